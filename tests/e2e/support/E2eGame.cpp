/*
 * Launches the real game inside the test process and steps it frame by frame, with tools to record
 * replays and to steer while recording. A replay's header becomes Preconditions, which Write turns
 * into a data folder; Start then builds the scene on that folder, and Frame is the one step that
 * the other running methods repeat. Window, hero and traffic queries read the live scene and the
 * game's static instance pointers, so they need a scene that was built. A recorder steers with
 * Look and LatestNeighbour, and can send the same Touch to the game through Deliver and to the
 * replay text through ReplayLine.
 */
#include "e2e/support/E2eGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/PlayerData.h"
#include "core/SaveSystem.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "run/NpcController.h"
#include "run/Scooter.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"

namespace e2e {

std::vector<app::ReplayEvent> Events(const std::string& text, const std::string& what) {
    app::ReplayParse parsed = app::ParseReplay(text);
    // EXPECT does not stop the test, so the events parsed are still returned. The message reads
    // "name:12: reason", or "12: reason" when no name was given.
    EXPECT_TRUE(parsed.ok()) << what << (what.empty() ? "" : ":") << parsed.errorLine << ": " << parsed.error;
    return parsed.events;
}

// --- Preconditions ---

std::string Preconditions::Header() const {
    std::string h = "# seed " + std::to_string(seed) + "\n";
    for (const auto& [key, value] : settings)
        h += "# setting " + key + " " + std::to_string(value) + "\n";
    // Energy and items are written only along with money, because they share the save line. Money
    // 12.5, energy 3 and one item of index 2 give "# save 12.50 3 2:1". Two decimals are kept, so
    // finer amounts do not survive the trip through FromReplay.
    if (money) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", *money);
        h += std::string("# save ") + buf;
        if (energy)
            h += " " + std::to_string(*energy);
        for (const Owned& o : items)
            h += " " + std::to_string(o.index) + ":" + std::to_string(o.count);
        h += "\n";
    }
    if (!video.empty())
        h += "# video " + video + "\n";
    return h;
}

Preconditions Preconditions::FromReplay(const std::string& text) {
    Preconditions p;
    // A new Preconditions already holds FIRSTTIME 0. Unless it is cleared, a header without
    // settings would still describe a returning player, and one that names FIRSTTIME would list it
    // twice.
    p.settings.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, what;
        words >> hash >> what;
        // The "#" must stand as a word of its own. Blank lines leave `hash` empty and event lines
        // start with something else, so both are skipped here.
        if (hash != "#")
            continue;
        if (what == "seed") {
            words >> p.seed;
        } else if (what == "setting") {
            std::string key;
            int value = 0;
            if (words >> key >> value)
                p.settings.emplace_back(key, value);
        } else if (what == "save") {
            float money = 0;
            words >> money;
            p.money = money;
            // An item is INDEX:COUNT; a bare number is the energy.
            for (std::string word; words >> word;) {
                // "2:1" splits at the colon into index 2 and count 1, while "3" has no colon and
                // sets the energy. std::stoi throws on a word that does not start with a number,
                // so a malformed save line ends the parse with an exception.
                const size_t colon = word.find(':');
                if (colon == std::string::npos)
                    p.energy = std::stoi(word);
                else
                    p.items.push_back({std::stoi(word.substr(0, colon)), std::stoi(word.substr(colon + 1))});
            }
        } else if (what == "video") {
            words >> p.video;
        }
    }
    return p;
}

void Preconditions::Write(const std::string& dir) const {
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::ofstream settingsFile(dir + "/settings.txt");
    for (const auto& [key, value] : settings)
        settingsFile << key << "=" << value << "\n";
    // Without money no player.dat is written, and any items or energy that were set have no
    // effect.
    if (!money)
        return;
    PlayerData save;
    // Both lists are made even when there are no items, so the save holds empty lists rather than
    // absent ones.
    save.ItemIndexses.emplace();
    save.ItemCount.emplace();
    for (const Owned& o : items) {
        // The two lists run in parallel: entry k of one and entry k of the other describe the same
        // item, so they must grow together.
        save.ItemIndexses->push_back(o.index);
        save.ItemCount->push_back(o.count);
    }
    save.lockLevels = std::vector<bool>{true, false, false};
    save.playerMoney = *money;
    save.playerEnergy = energy.value_or(4);
    save.currLevel = 0;
    save.tries = 3;
    save.timeRemain = 20;
    // No time of the save: no energy comes back for the time the game was closed.
    ASSERT_TRUE(SaveSystem::WriteRecord(dir + "/player.dat", save).ok);
}

// --- Game ---

Game::Game(const Preconditions& pre, std::vector<app::ReplayEvent> events) {
    // The folder must be filled before Start, which launches the game on it.
    pre.Write(dir_ / "data");
    Start(dir_ / "data", pre.seed, "ru", pre.video, std::move(events));
}

Game::Game(const std::string& dataDir, uint64_t seed, const std::string& lang) {
    Start(dataDir, seed, lang, "", {});
}

void Game::Start(const std::string& dataDir, uint64_t seed, const std::string& lang, const std::string& video,
                 std::vector<app::ReplayEvent> events) {
    app::CommandLine options;
    options.headless = true;
    options.dataDir = dataDir;
    options.seed = seed;
    options.lang = lang;
    options.video = video;
    config_ = app::MakeGameConfig(options);
    // Now() multiplies the frame count by kFrame, so the clock has to advance by exactly that
    // step, whatever the real time a frame takes.
    scene.clock().SetFixedDelta(kFrame);
    // The result is only stored here; a test has to check `built` itself, as Played does.
    built = app::StartGame(scene, config_, dump_);
    replay = app::ReplayPlayer(std::move(events));
}

Game::~Game() {
    // A destructor's body runs before the members are destroyed, so the log file is closed while
    // dir_ still exists.
    engine::Log::CloseFile();
}

void Game::Frame() {
    if (beforeFrame)
        beforeFrame();
    // The end time is taken after beforeFrame and lies one step past the current time, which makes
    // this call run a single frame.
    app::RunHeadless(scene, replay, Now() + kFrame);
    if (afterFrame)
        afterFrame();
}

void Game::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void Game::Seconds(double seconds) {
    // Rounded rather than truncated: a quotient that comes out as 5.9999999 must still give 6
    // frames. Half a second gives 30.
    Frames(static_cast<int>(std::lround(seconds / kFrame)));
}

void Game::RunTo(double seconds) {
    // The time counts from the launch, not from now as in Seconds; if it has already passed, no
    // frame runs.
    const uint64_t last = app::FramesFor(seconds);
    while (FrameCount() < last)
        Frame();
}

bool Game::RunUntil(const std::function<bool()>& condition, double limit) {
    while (!condition()) {
        // `limit` is a time since launch too. The half frame absorbs floating-point error: with a
        // limit of 1 s, frame 59 (0.983) runs on and frame 60 (1.0) stops. The condition is tested
        // first, so one that comes true in the last frame still counts.
        if (Now() >= limit - kFrame / 2)
            return false;
        Frame();
    }
    return true;
}

// This and the getters below go through static pointers, not through this object's scene, so two
// Games alive at once would both return the same objects.
GameEvents& Game::hub() const {
    return *GameEvents::instance;
}
GameAssets& Game::assets() const {
    return *GameAssets::i;
}
ZarboController& Game::hero() const {
    return *GameAssets::i->zarbo;
}
moveGPS& Game::route() const {
    return *GameEvents::instance->Gps;
}
BargainWindow& Game::window() const {
    return *GameAssets::i->bargWindow;
}
DeployItems& Game::offers() const {
    return *window().gameObject().GetComponent<DeployItems>();
}
WinWindowControl& Game::result() const {
    return *GameAssets::i->winWindow;
}
RoulleteWindow& Game::wheelWindow() const {
    return *GameAssets::i->rouletteWind;
}
PickerWheel& Game::wheel() const {
    return *wheelWindow().pickerWheel;
}

engine::GameObject& Game::Named(const std::string& name) const {
    engine::GameObject* o = scene.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
}

int Game::CountActive(const std::string& name) const {
    int n = 0;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (o.name == name && o.ActiveInHierarchy())
            ++n;
    });
    return n;
}

int Game::Plays(const char* clip) {
    auto* device = dynamic_cast<engine::RecordingAudioDevice*>(scene.services().audio.get());
    // Zero can also mean that the audio device is not a recording one.
    return device ? device->CountStarts(clip) : 0;
}

std::string Game::Touching() const {
    const engine::Collider2D* body = nullptr;
    for (engine::Transform* c : hero().transform().Children())
        if (c->gameObject().name == "Body")
            body = c->gameObject().GetComponent<engine::Collider2D>();
    std::string tag;
    // Compares boxes as they stand now. When several tagged objects overlap the body, the last one
    // visited gives the tag.
    scene.ForEachObject([&](engine::GameObject& o) {
        const auto* other = o.GetComponent<engine::Collider2D>();
        if (body && other && o.ActiveInHierarchy() && &o != &body->gameObject() &&
            other->WorldBox().Overlaps(body->WorldBox()) && o.tag != "Untagged")
            tag = o.tag;
    });
    return tag;
}

bool Game::InView(const engine::Transform& t) {
    // The windows are compared with the interface's target point; the small tolerance allows for a
    // position that is not exactly equal.
    return (t.Position() - UIHandler::instance->target->Position()).Magnitude() < 0.01f;
}
bool Game::BargainIn() const {
    return InView(window().transform());
}
bool Game::ResultIn() const {
    return InView(*result().winWindow);
}
bool Game::WheelIn() const {
    return InView(wheelWindow().transform());
}

engine::Vec2 Screen(const engine::Transform& t) {
    const engine::Vec3 p = t.Position();
    // World coordinates have their origin mid-canvas with y up, the queue's start at the top left
    // with y down: (100, 50) becomes (740, 310).
    return {p.x + 640, 360 - p.y};
}

::testing::AssertionResult RecordReplay(const std::string& file, uint64_t lastSeed, const Recorder& record) {
    std::optional<std::string> text;
    std::string why;
    uint64_t seed = 1;
    // The increment also runs after the seed that succeeds, before `text` ends the loop. If seed 3
    // works, `seed` is left at 4, hence the `seed - 1` in the final message.
    for (; seed <= lastSeed && !text; ++seed) {
        text = record(seed, why);
        if (!text && std::getenv("HS_RECORD_VERBOSE"))
            std::printf("%s, seed %llu: %s\n", file.c_str(), static_cast<unsigned long long>(seed),
                        why.c_str());
    }
    if (!text)
        return ::testing::AssertionFailure() << "no seed up to " << lastSeed << " gives " << file
                                             << (why.empty() ? "" : " (last: " + why + ")");
    std::ofstream(ReplayPath(file), std::ios::binary) << *text;
    std::printf("recorded %s with seed %llu\n", file.c_str(), static_cast<unsigned long long>(seed - 1));
    return ::testing::AssertionSuccess();
}

// --- fingers and replay lines ---

void Deliver(engine::InputSystem& input, const Touch& touch) {
    using Kind = app::ReplayEvent::Kind;
    // Copied into a std::string so that == compares the text; on the bare pointers it would
    // compare addresses.
    const std::string kind = touch.kind;
    app::ReplayEvent e;
    e.x = touch.x;
    e.y = touch.y;
    if (kind == "press") {
        e.kind = Kind::Press;
    } else if (kind == "move") {
        e.kind = Kind::Move;
    } else if (kind == "release") {
        e.kind = Kind::Release;
    } else if (kind == "tap") {
        e.kind = Kind::Tap;
    } else if (kind == "swipe") {
        e.kind = Kind::Swipe;
    } else {
        ADD_FAILURE() << "no finger makes a \"" << kind << "\"";
        return;
    }
    app::ReplayPlayer::Deliver(e, input);
}

std::vector<Touch> LaneChange(int direction) {
    // Screen y grows downwards, so a swipe up goes from 560 to 460, with the move event halfway at
    // 510.
    const float from = direction > 0 ? 560 : 460, to = direction > 0 ? 460 : 560;
    return {{"press", 640, from}, {"move", 640, (from + to) / 2}, {"release", 640, to}};
}

std::string ReplayLine(uint64_t frame, const Touch& touch) {
    char buf[96];
    // Frame 1 is stamped 0.0083 and frame 61 1.0083. Four decimals are off by at most 0.00005 s,
    // far less than the half-frame margin. std::round takes halves away from zero, whereas %.0f
    // alone would usually print 2.5 as 2.
    std::snprintf(buf, sizeof buf, "%.4f %s %.0f %.0f", (static_cast<double>(frame) - 0.5) * kFrame,
                  touch.kind, std::round(touch.x), std::round(touch.y));
    return buf;
}

// --- the street ---

engine::Box2D HeroBody(const Game& g) {
    for (engine::Transform* c : g.hero().transform().Children())
        if (c->gameObject().name == "Body")
            return c->gameObject().GetComponent<engine::Collider2D>()->WorldBox();
    ADD_FAILURE() << "the hero has no body collider";
    return {};
}

int HeroLane(const Game& g) {
    // Zones count downwards from 0 to -2, so zone -2 is lane 2.
    return -g.hero().Zone();
}

engine::Box2D InLane(engine::Box2D body, int from, int to) {
    // Lanes are numbered from the top while world y points up: from lane 0 to lane 2 the box moves
    // by -20.
    const float dy = -static_cast<float>(to - from) * kLaneHeight;
    body.min.y += dy;
    body.max.y += dy;
    return body;
}

bool CanChangeLane(const Game& g) {
    const GameEvents& hub = g.hub();
    const ZarboController& hero = g.hero();
    return hub.movement && !hub.freeze && !hub.blockInput && !hero.IsMoving() && !hero.HitByAScooter;
}

int LatestNeighbour(int lane, double here, const std::function<double(int)>& when) {
    int best = 0;
    double latest = here;
    for (int step : {-1, +1}) {
        const int to = lane + step;
        if (to < 0 || to > 2)
            continue;
        const double t = when(to);
        // Strictly later, so a tie with `here` keeps him in his lane, and a tie between the
        // neighbours goes to -1, which is tried first. If `here` is infinite, nothing beats it and
        // the result is 0.
        if (t > latest) {
            latest = t;
            best = step;
        }
    }
    return best;
}

Ahead Look(const Game& g, const engine::Box2D& body, Stands stands) {
    Ahead a;
    g.scene.ForEachObject([&](engine::GameObject& o) {
        if (!o.ActiveInHierarchy())
            return;
        float speed = 0;
        bool trader = false;
        if (auto* npc = o.GetComponent<NpcController>()) {
            // Stands have an NpcController as well, so only the tag tells them from traders.
            if (stands == Stands::Ignored && o.tag.find("NPC") == std::string::npos)
                return;
            speed = npc->Speed();
            trader = true;
        } else if (auto* scooter = o.GetComponent<Scooter>()) {
            speed = scooter->Speed();
        } else {
            return;
        }
        const auto* collider = o.GetComponent<engine::Collider2D>();
        if (!collider)
            return;
        const engine::Box2D box = collider->WorldBox();
        // Only traffic whose height overlaps the body's matters; boxes that merely share an edge
        // do not count. To ask about another lane, pass a body moved by InLane.
        if (!(box.min.y < body.max.y && body.min.y < box.max.y))
            return;
        // A positive speed means moving left, towards him. With the body's right edge at 10, a box
        // starting at 40 and speed 15, contact comes in 2 s. Requiring speed > 0 also keeps the
        // division from meeting zero.
        double enter = 0;
        if (box.min.x < body.max.x && body.min.x < box.max.x)
            enter = 0;  // already touching
        else if (box.min.x >= body.max.x && speed > 0)
            enter = (box.min.x - body.max.x) / speed;
        else
            return;  // behind him, or not coming
        double& first = trader ? a.trader : a.scooter;
        // Both times start at infinity, so the minimum finds the earliest contact in whatever
        // order the objects are visited.
        first = std::min(first, enter);
    });
    return a;
}

}  // namespace e2e
