// End-to-end runs of the game as `haggle-street --headless` plays them: the real scene from data/ and
// assets/, the real frame loop at 1/60 s, a seeded random source, and recorded input from
// tests/e2e/replays/*.replay handed to the input system (finger drags on the street go through the same
// swipe detector as touch; taps through hit testing onto the buttons).
//
// Touching a trader starts a bargain, which freezes the street until the bargain window is closed;
// these replays are about the street, not the bargain (BargainReplayTest.cpp has those), so they
// steer the hero clear of every trader with lane changes. The lane changes were found by an autopilot
// that watches the street (ReplayRecording below) for the replay's seed: a replay holds for the seed
// in its "# seed" line and the scene as it stands. When a change to the scene or its data moves the
// traffic, record the replays again with
//     HS_RECORD_REPLAYS=1 build/<preset>/tests/e2e_tests --gtest_filter='ReplayRecording.*'
// (it writes tests/e2e/replays/) and look at what the recorded runs do before keeping them.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "e2e/support/GameProcess.h"
#include "meta/NextEnergyLabel.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Material.h"
#include "platform/Services.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"

namespace {

using e2e::Json;
using e2e::kFrame;
using e2e::Preconditions;
using e2e::QuietLog;
using e2e::ReplayPath;
using testing_support::ReadWholeFile;

// The game, and what first knocked the hero down.
class Game : public e2e::Game {
public:
    using e2e::Game::Game;
    std::string hitBy;  // what first knocked the hero down, noted by whoever runs the frames
    double hitAt = -1;  // and when
};

// --- the autopilot that found the lane changes ---

// TradersUntilAFall lets the first scooter knock him down, then dodges everything.
enum class Dodge { Everything, TradersOnly, TradersUntilAFall };

// Watches the street each frame and changes lane when what is coming down the hero's lane would
// reach him soon, towards the neighbouring lane that stays clear longest; with nothing close it keeps
// to the middle lane, which has two ways out.
class Autopilot {
public:
    explicit Autopilot(Dodge dodge) : dodge_(dodge) {}

    // +1 for a lane up, -1 for a lane down, 0 to stay.
    int Decide(const Game& game) const {
        const GameEvents& hub = game.hub();
        const ZarboController& hero = game.hero();
        if (!hub.movement || hub.freeze || hero.IsMoving() || hero.HitByAScooter)
            return 0;
        const engine::Box2D body = e2e::HeroBody(game);
        const int lane = e2e::HeroLane(game);
        const double here = FirstThreat(game, body, lane, lane);
        if (here <= kDanger)  // a lane further down is a swipe down
            return -e2e::LatestNeighbour(lane, here,
                                         [&](int to) { return FirstThreat(game, body, lane, to); });
        if (lane != 1 && here > kCalm && FirstThreat(game, body, lane, 1) > kCalm)
            return lane == 0 ? -1 : +1;
        return 0;
    }

private:
    static constexpr double kDanger = 0.6;  // seconds: move away from what arrives sooner than this
    static constexpr double kCalm = 1.2;    // seconds: drift back to the middle when both are clear this long

    // When the first obstacle would touch the hero's body if he stood in lane `to` (he is in `from`);
    // a stand counts as a trader.
    double FirstThreat(const Game& game, const engine::Box2D& body, int from, int to) const {
        const e2e::Ahead ahead = e2e::Look(game, e2e::InLane(body, from, to), e2e::Stands::AsTraders);
        const bool scooters =
            dodge_ == Dodge::Everything || (dodge_ == Dodge::TradersUntilAFall && !game.hitBy.empty());
        return scooters ? std::min(ahead.trader, ahead.scooter) : ahead.trader;
    }

    Dodge dodge_;
};

// A recorded run: the fixed part of its input, how the hero is steered, and what its seed must give.
struct Scenario {
    const char* file;
    const char* about;
    std::vector<std::string> script;  // replay lines, times in seconds
    Dodge dodge;
    double until;
    std::function<bool(Game&)> wanted;  // checked at the end of the recording
};

std::vector<app::ReplayEvent> Parse(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return e2e::Events(text);
}

// Plays the scenario with the autopilot; returns the replay's text when the seed gives what is wanted.
std::optional<std::string> Record(const Scenario& s, uint64_t seed) {
    Preconditions pre;
    pre.seed = seed;
    Game game(pre, Parse(s.script));
    if (!game.built)
        return std::nullopt;
    const Autopilot pilot(s.dodge);
    std::vector<std::pair<double, std::string>> steered;
    while (game.Now() < s.until - kFrame / 2) {
        const uint64_t frame = game.FrameCount() + 1;
        const auto& events = game.replay.events();
        const bool scripted = game.replay.Remaining() > 0 && events[game.replay.Delivered()].time <=
                                                                 game.Now() + kFrame + app::kTimeTolerance;
        if (!scripted)
            if (const int move = pilot.Decide(game))
                for (const e2e::Touch& t : e2e::LaneChange(move)) {
                    e2e::Deliver(game.scene.input(), t);
                    steered.emplace_back((static_cast<double>(frame) - 0.5) * kFrame,
                                         e2e::ReplayLine(frame, t));
                }
        const bool down = game.hero().HitByAScooter;
        game.Frame();
        if (!down && game.hero().HitByAScooter && game.hitBy.empty()) {
            game.hitBy = game.Touching();
            game.hitAt = game.Now();
        }
    }
    if (!s.wanted(game))
        return std::nullopt;
    std::vector<std::pair<double, std::string>> lines;
    for (size_t i = 0; i < s.script.size(); ++i)
        lines.emplace_back(Parse({s.script[i]}).front().time, s.script[i]);
    lines.insert(lines.end(), steered.begin(), steered.end());
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text = std::string("# ") + s.about + "\n";
    text +=
        "# Recorded by ReplayRecording (see ReplayGameTest.cpp); the drags up and down the street after\n"
        "# the script are the autopilot's lane changes for this seed.\n";
    text += pre.Header();
    for (const auto& [time, line] : lines)
        text += line + "\n";
    return text;
}

// --- the runs ---

// A run cut short by a fall before its first unit is spent, then a run on the three units left, too
// short for the finish; once it is over, forward swipes meet the notice that energy has run out, its
// button closes it, and the idle gauge fills up again.
const std::vector<std::string> kFullGaugeScript = {
    "1.0 press 400 520",  "1.0 move 550 520",  "1.0 release 700 520",   // forward: the first run starts
    "25.0 press 400 520", "25.0 move 550 520", "25.0 release 700 520",  // the second run, on three units
    "90.0 swipe 300 0",   // the gauge is empty: the notice opens
    "91.0 swipe 300 0",   // ignored while it is open
    "92.0 tap 495 510",   // its button
    "92.3 swipe -300 0",  // still closing: ignored
    "92.7 swipe -300 0",  // gone: the menu rolls in
};

const std::vector<std::string> kRunScript = {"1.0 press 400 520", "1.0 move 550 520", "1.0 release 700 520"};

bool Logged(const Game& g, const char* line) {
    return g.log.Contains(line);
}

const Scenario kScenarios[] = {
    {"full_gauge.replay",
     "A scooter knocks the hero down early in a run from a full gauge; a second run on the three units left "
     "ends with the gauge empty, short of the finish. Then the no-energy notice, and the menu.",
     kFullGaugeScript, Dodge::TradersUntilAFall, 94,
     [](Game& g) {
         return g.hitBy == "Scooter" && g.hitAt < 18 && g.log.Count("Timer didnt stop") == 1 &&
                !Logged(g, "Incrise money price") && !g.hub().freeze && g.hub().energy == 0 &&
                g.hub().blockInput;
     }},
    {"scooter_fall.replay",
     "A run in which the hero keeps clear of the traders but not of the scooters: one knocks him down.",
     kRunScript, Dodge::TradersOnly, 30,
     [](Game& g) {
         return g.hitBy == "Scooter" && !g.hub().freeze && !Logged(g, "Incrise money price");
     }},
    {"finish.replay",
     "A run from a full gauge that reaches the finish, at the end of the route, as its last unit runs out: "
     "the coin rain, a full gauge, and the end of the run 20 s later.",
     kRunScript, Dodge::Everything, 106,
     [](Game& g) {
         return Logged(g, "Incrise money price") && Logged(g, "Clien UP") && !Logged(g, "Timer didnt stop") &&
                !g.hub().freeze && !g.hub().movement;
     }},
};

// The recorded replay of a scenario, ready to play.
using Played = e2e::Played<Game>;

TEST(ReplayRecording, RecordsTheReplays) {
    if (!std::getenv("HS_RECORD_REPLAYS"))
        GTEST_SKIP() << "set HS_RECORD_REPLAYS=1 to record tests/e2e/replays/ again";
    QuietLog quiet;
    for (const Scenario& s : kScenarios)
        ASSERT_TRUE(
            e2e::RecordReplay(s.file, 400, [&](uint64_t seed, std::string&) { return Record(s, seed); }));
}

TEST(ReplayGame, ARunLastsOneUnitPerTwentySecondsAndEndsWithTheGaugeEmpty) {
    QuietLog quiet;
    Played p("full_gauge.replay");
    Game& g = *p.game;
    g.RunTo(1.5);
    ASSERT_TRUE(g.hub().movement) << "the drag across the street started the run";
    EXPECT_EQ(g.hub().energy, 3);
    EXPECT_EQ(g.Plays("Run"), 1);
    // A scooter ends the first run before its first unit is spent.
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().timerActive; }, 25));
    EXPECT_TRUE(g.log.Contains("Timer didnt stop"));
    EXPECT_EQ(g.hub().energy, 3);
    g.RunTo(25.5);
    ASSERT_TRUE(g.hub().movement) << "the second run";
    EXPECT_EQ(g.hub().energy, 2);

    // The gauge loses one unit every 20 seconds of the run; the unit taken at 0 ends it.
    std::vector<std::pair<int, double>> changes;
    int last = g.hub().energy;
    ASSERT_TRUE(g.RunUntil(
        [&] {
            if (g.hub().energy != last) {
                last = g.hub().energy;
                changes.emplace_back(last, g.Now());
            }
            return !g.hub().movement;
        },
        90));
    const double end = g.Now();
    EXPECT_FALSE(g.hub().freeze) << "the hero never met a trader";
    EXPECT_EQ(g.log.Count("Timer didnt stop"), 1) << "nor fell again";
    EXPECT_FALSE(g.log.Contains("Incrise money price")) << "three units are too few for the finish";
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, 1);
    EXPECT_EQ(changes[1].first, 0);
    EXPECT_NEAR(changes[1].second - changes[0].second, 20, kFrame);
    EXPECT_NEAR(end - changes[1].second, 20, kFrame);
    // Three units of 20 s from the swipe at 25 s; the count starts at the timer's next whole second.
    EXPECT_GE(end - 25.0, 60);
    EXPECT_LE(end - 25.0, 61 + kFrame);

    g.RunTo(end + 1.1);
    const Json dump = g.Dump();
    EXPECT_EQ(dump["energy"], 0);
    EXPECT_EQ(dump["movement"], false);
    EXPECT_EQ(dump["timerActive"], false);
    EXPECT_EQ(dump["hero"]["running"], false);
    EXPECT_EQ(dump["hero"]["state"], "Standing");
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(g.IsActive("EnergyIcon" + std::to_string(i))) << "icon " << i;
    // The line has rolled back off the bar with its green dot at its start.
    const engine::Transform& marker = g.route().transform();
    EXPECT_EQ(marker.LocalPosition(), (engine::Vec3{2, 0, 0}));
    EXPECT_GT(marker.Position().y, 56) << "above the top of the screen";
}

TEST(ReplayGame, AtZeroEnergyTheNoticeOpensOnceAndItsButtonLetsSwipesThroughHalfASecondLater) {
    QuietLog quiet;
    Played p("full_gauge.replay");
    Game& g = *p.game;
    g.RunTo(89.9);
    ASSERT_EQ(g.hub().energy, 0);
    ASSERT_FALSE(g.hub().movement);
    const int runSounds = g.Plays("Run");

    g.RunTo(90.6);
    Json dump = g.Dump();
    EXPECT_EQ(dump["notEnougfEnerg"], true);
    EXPECT_EQ(dump["windows"]["popups"], Json::array({"NoEnergyPopup"}));
    EXPECT_EQ(g.Plays("Button"), 1);
    EXPECT_EQ(g.hub().energy, 0);

    g.RunTo(91.5);  // the second forward swipe
    dump = g.Dump();
    EXPECT_EQ(dump["windows"]["popups"].size(), 1u);
    EXPECT_EQ(g.Plays("Button"), 1);
    EXPECT_EQ(g.Plays("Run"), runSounds);

    g.RunTo(92.45);  // the button was tapped at 92.0; the left swipe at 92.3 came too early
    dump = g.Dump();
    EXPECT_EQ(dump["notEnougfEnerg"], true);
    EXPECT_EQ(g.Plays("Transition"), 0) << "the menu did not open";
    g.RunTo(92.55);
    dump = g.Dump();
    EXPECT_EQ(dump["notEnougfEnerg"], false);
    EXPECT_EQ(dump["windows"]["popups"], Json::array());
    EXPECT_EQ(g.CountActive("PopupBackground"), 0);

    g.RunTo(93.6);  // the left swipe at 92.7 worked
    dump = g.Dump();
    EXPECT_EQ(dump["windows"]["menu"], true);
    EXPECT_EQ(dump["blockInput"], true);
    EXPECT_EQ(g.Plays("Transition"), 1);
}

// The notice says when the next unit comes, and counts down to it second by second.
// A tap in the very first frame: the inventory icon of a save with two items opens the list of both
// over the dimmed street, as a tap a moment later does.
TEST(ReplayGame, ATapInTheFirstFrameOpensTheInventoryWithItsItemsOverTheDimmedStreet) {
    QuietLog quiet;
    Preconditions pre;
    pre.money = 2;
    pre.items = {{3, 1}, {5, 2}};
    Game g(pre, e2e::Events(e2e::ReplayLine(1, {"tap", 1222, 664}) + "\n"));
    ASSERT_TRUE(g.built);
    g.RunTo(1.5);
    const Json d = g.Dump();
    EXPECT_EQ(d["windows"]["inventory"], true);
    EXPECT_EQ(g.CountActive("InventoryRow"), 2) << "the list of the save's items";
    EXPECT_TRUE(g.hub().freeze);
    const auto* dim = g.Named("Dim").GetComponent<engine::CanvasGroup>();
    ASSERT_NE(dim, nullptr);
    EXPECT_GT(dim->alpha, 0.4f) << "the street is dimmed under the window";
}

TEST(ReplayGame, TheNoEnergyNoticeCountsDownToTheNextUnit) {
    QuietLog quiet;
    Played p("full_gauge.replay");
    Game& g = *p.game;
    // The gauge runs empty on the run, then a forward swipe opens the notice.
    ASSERT_TRUE(g.RunUntil([&] { return g.scene.Find("NextEnergy") != nullptr; }, 120)) << "no notice";
    g.RunTo(g.Now() + 0.5);  // grown in
    ASSERT_EQ(g.Dump()["windows"]["popups"], Json::array({"NoEnergyPopup"}));
    const engine::GameObject* line = g.scene.Find("NextEnergy");
    ASSERT_NE(line, nullptr);
    const engine::Text& text = *line->GetComponent<engine::Text>();
    const SimpleTimer& timer = *g.hub().timer;
    const int left = timer.SecondsToNextUnit();
    ASSERT_GT(left, 1);
    ASSERT_LE(left, g.hub().EnergyTimeRestore);
    EXPECT_EQ(text.text, "Энергия через " + NextEnergyLabel::Clock(left));

    g.RunTo(g.Now() + 1);
    EXPECT_EQ(timer.SecondsToNextUnit(), left - 1);
    EXPECT_EQ(text.text, "Энергия через " + NextEnergyLabel::Clock(left - 1));
    g.scene.services().localization.SetLanguage("en");
    g.Frame();
    EXPECT_EQ(text.text, "Next energy in " + NextEnergyLabel::Clock(left - 1));
}

TEST(ReplayGame, WhileTheHeroStandsAUnitComesBackEveryEnergyTimeRestoreSeconds) {
    QuietLog quiet;
    Played p("full_gauge.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.RunUntil([&] { return g.Now() > 26 && !g.hub().timerActive; }, 90));
    const double end = g.Now();
    const int restore = g.hub().EnergyTimeRestore;
    ASSERT_EQ(g.hub().energy, 0);
    ASSERT_TRUE(g.RunUntil([&] { return g.hub().energy == 1; }, end + restore + 1));
    const double first = g.Now();
    EXPECT_LE(first - end, restore + kFrame) << "the idle seconds before the run count too";
    EXPECT_TRUE(g.log.Contains("energy 1"));
    ASSERT_TRUE(g.RunUntil([&] { return g.hub().energy == 2; }, first + restore + 1));
    EXPECT_NEAR(g.Now() - first, restore, kFrame);
    EXPECT_TRUE(g.log.Contains("energy 2"));
}

TEST(ReplayGame, AScooterKnocksTheHeroDownAndHeGetsUpWithTheRunOver) {
    QuietLog quiet;
    Played p("scooter_fall.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.RunUntil([&] { return g.hero().HitByAScooter; }, 30));
    const double hit = g.Now();
    EXPECT_EQ(g.Touching(), "Scooter");
    EXPECT_FALSE(g.hub().movement) << "the fall ends the run at once";
    EXPECT_TRUE(g.hub().timerActive) << "the timer only stops when he gets up";
    EXPECT_EQ(g.Plays("Bump"), 1);
    EXPECT_EQ(g.hub().Badge(), 0);
    g.RunTo(hit + 0.2);
    EXPECT_GT(UIHandler::instance->HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0.5f)
        << "the screen flashes";
    Json dump = g.Dump();
    EXPECT_EQ(dump["hero"]["HitByAScooter"], true);
    EXPECT_EQ(dump["hero"]["state"], "Falling");

    ASSERT_TRUE(g.RunUntil([&] { return !g.hero().HitByAScooter; }, hit + 5));
    const double up = g.Now();
    EXPECT_GT(up - hit, 1.5);
    EXPECT_TRUE(g.log.Contains("MOVE"));
    g.Frame();
    dump = g.Dump();
    EXPECT_EQ(dump["movement"], false);
    EXPECT_EQ(dump["timerActive"], false);
    EXPECT_EQ(dump["hero"]["HitByAScooter"], false);
    EXPECT_EQ(dump["hero"]["state"], "Standing");
    EXPECT_EQ(dump["freeze"], false);
    EXPECT_GE(dump["energy"].get<int>(), 2);
    EXPECT_FLOAT_EQ(UIHandler::instance->HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0);
}

TEST(ReplayGame, TheFinishRefillsTheGaugeAndTheRunEndsTwentySecondsLaterWithItFull) {
    QuietLog quiet;
    Played p("finish.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.RunUntil([&] { return g.log.Contains("Incrise money price"); }, 85));
    const double finish = g.Now();
    // At the end of the route: the swipe came at 1 s, and a full gauge lasts 80 s, with a few seconds
    // to spare for the freezes of a run.
    EXPECT_GT(finish - 1.0, 75);
    EXPECT_LT(finish - 1.0, 77);
    EXPECT_TRUE(g.hub().movement) << "the celebration runs on";
    EXPECT_EQ(g.hub().energy, 4);
    EXPECT_EQ(g.Plays("YouWinFinal"), 1);
    Json dump = g.Dump();
    EXPECT_EQ(dump["route"]["moving"], false) << "the marker stopped at the finish";
    EXPECT_TRUE(g.IsActive("Confetti"));
    EXPECT_FALSE(g.IsActive("EndPointStar"));

    // Coins rain on the street for 13 seconds; those in his lane pay.
    const float money = g.hub().Money();
    g.RunTo(finish + 12);
    EXPECT_GE(g.CountActive("Coin"), 10);
    EXPECT_GT(g.hub().Money(), money + 1) << "a coin pays one to two dollars now";

    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().movement; }, finish + 22));
    EXPECT_NEAR(g.Now() - finish, 20, kFrame);
    g.Frame();
    dump = g.Dump();
    EXPECT_EQ(dump["energy"], 4);
    EXPECT_EQ(dump["timerActive"], false);
    EXPECT_TRUE(g.log.Contains("Clien UP"));
    EXPECT_FALSE(g.IsActive("Confetti"));
    EXPECT_FLOAT_EQ(g.hero().coinMaxValue, 0.1f);
}

// --- the game binary ---

using Outcome = testing_support::GameOutcome;
using testing_support::GameBinary;
using testing_support::RunGame;

// The binary plays a replay to the same end as the game in this process.
TEST(GameBinaryReplay, PlaysTheFinishReplayToAFullGauge) {
    QuietLog quiet;
    const std::string file = ReplayPath("finish.replay");
    ASSERT_NE(ReadWholeFile(file).find("# seed "), std::string::npos);
    const Preconditions pre = Preconditions::FromReplay(ReadWholeFile(file));
    testing_support::TempDir dir;
    pre.Write(dir / "data");
    const Outcome o = RunGame({"--headless", "--data-dir", dir / "data", "--seed", std::to_string(pre.seed),
                               "--replay", file, "--until", "105", "--dump-state", dir / "dump.json"},
                              dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const Json dump = Json::parse(ReadWholeFile(dir / "dump.json"));
    EXPECT_EQ(dump["energy"], 4);
    EXPECT_EQ(dump["movement"], false);
    EXPECT_EQ(dump["freeze"], false);

    Played p("finish.replay");
    p.game->RunTo(105);
    const Json here = p.game->Dump();
    for (const char* key : {"money", "energy", "badge", "hero", "route", "windows", "objects"})
        EXPECT_EQ(dump[key], here[key]) << key;
}

// A designer's broken copy of the content stops the game before its first frame, naming the file
// and the key.
TEST(GameBinaryContent, ABrokenDataFileStopsTheGameBeforeTheFirstFrame) {
    struct Case {
        const char* pointer;
        std::optional<Json> value;  // none: the key is taken away
        const char* line;
    };
    const Case cases[] = {
        {"/SimpleTimer/timeRemaining", std::nullopt,
         "The scene cannot be built: data/tuning.json: missing key \"SimpleTimer.timeRemaining\""},
        {"/GameEvents/EnergyTimeRestore", Json("sixty"),
         "The scene cannot be built: data/tuning.json: \"GameEvents.EnergyTimeRestore\" must be a whole "
         "number, "
         "not the text \"sixty\""},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        namespace fs = std::filesystem;
        fs::create_directories(dir / "content");
        fs::copy(std::string(HS_SOURCE_DIR) + "/data", dir / "content/data", fs::copy_options::recursive);
        fs::copy(std::string(HS_SOURCE_DIR) + "/assets", dir / "content/assets", fs::copy_options::recursive);
        Json tuning = Json::parse(ReadWholeFile(dir / "content/data/tuning.json"));
        const Json::json_pointer at(c.pointer);
        if (c.value)
            tuning[at] = *c.value;
        else
            tuning[at.parent_pointer()].erase(at.back());
        std::ofstream(dir / "content/data/tuning.json") << tuning.dump(2);

        const Outcome o = RunGame({"--headless", "--content", dir / "content", "--data-dir", dir / "data",
                                   "--until", "5", "--dump-state", dir / "dump.json"},
                                  dir);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("Headless run:"), std::string::npos) << "no frame ran";
        EXPECT_FALSE(fs::exists(dir / "dump.json"));
    }
}

}  // namespace
