/*
 * Plays a game time as a chain of lives on one data folder and checks the rules after every frame,
 * then can play a recorded failure again. RunSoak gives each life a start, lets a bot queue input,
 * runs the frame between BeforeFrame and AfterFrame, and carries the folder and the wall clock
 * over to the next life. The first broken rule ends the run and leaves a folder with the start,
 * the input and the data files as they were before that life. Reproduce reads such a folder,
 * copies its data to a temporary place and delivers the same events in the same frames. Both
 * depend on the data files being read before a Life is built on them, since the life may save over
 * them.
 */
#include "tools/soak/Soak.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <unistd.h>

#include "app/HeadlessLoop.h"
#include "app/StateDump.h"
#include "core/GameEvents.h"
#include "core/PlayerData.h"
#include "core/PlayerDataCodec.h"
#include "platform/AtomicFile.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "tools/soak/Bot.h"
#include "tools/soak/KeyBot.h"
#include "tools/soak/Screen.h"

namespace soak {
namespace fs = std::filesystem;
namespace {

constexpr int64_t kFirstClock = 1'800'000'000;  // a Friday in 2027, UTC

// No value when the file cannot be opened; an empty file gives an empty string, so the two stay
// apart when DataFiles puts them back. Binary mode keeps the save's bytes as they are.
std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The files of the data directory that the next start reads.
struct DataFiles {
    // No value means the file was not there. Write then leaves it out instead of making an empty
    // one, so a first launch is reproduced as a first launch. It does not delete a file already in
    // the target, so the target should start empty.
    std::optional<std::string> player, settings;
    static DataFiles Read(const fs::path& dir) {
        return {ReadFile(dir / "player.dat"), ReadFile(dir / "settings.txt")};
    }
    // False when the folder cannot be made or a file not written (a full disk, say).
    bool Write(const fs::path& dir) const {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec)
            return false;
        bool ok = true;
        // Both files are tried even when the first fails; the result is true only if neither
        // failed.
        if (player)
            ok &= WriteFile(dir / "player.dat", *player);
        if (settings)
            ok &= WriteFile(dir / "settings.txt", *settings);
        return ok;
    }
};

// Must be called while the life still exists, as the replay, the dump and the frame come from it.
// Returns the folder's path, or an empty string when it could not be made. Life 2 of seed 7 goes
// to "seed7-life2-" and the rule's name.
std::string WriteFailure(const SoakOptions& o, int lifeIndex, const Life& life, const DataFiles& before,
                         const Failure& f) {
    const fs::path dir = fs::path(o.failuresDir) / ("seed" + std::to_string(o.seed) + "-life" +
                                                    std::to_string(lifeIndex) + "-" + f.invariant);
    std::error_code ec;
    // The same seed failing the same way again lands in the same folder; clearing it keeps files
    // of the earlier failure from mixing in. The error that counts is the one from making the
    // folder, which overwrites this one.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec)
        return "";  // the report still says what failed; only the folder to reproduce it is missing
    nlohmann::json start = life.start().ToJson();
    // Added to the life's own start values. Reproduce reads back "detail", to decide on the stuck
    // rule, and "unscaledTime", to know how far to play, so these keys must match there.
    start["invariant"] = f.invariant;
    start["detail"] = f.detail;
    start["frame"] = life.frame();
    start["unscaledTime"] = life.unscaledTime();
    start["runSeed"] = o.seed;
    start["life"] = lifeIndex;
    WriteFile(dir / "start.json", start.dump(2) + "\n");
    WriteFile(dir / "life.replay", life.ReplayText());
    // The files from before the life, not those in its folder now: the life may have saved since,
    // and a replay from the later state would play differently.
    before.Write(dir / "data");
    WriteFile(dir / "dump.json", app::DumpText(life.Dump()));
    if (auto log = ReadFile(fs::path(life.dataDir()) / "haggle-street.log"))
        WriteFile(dir / "haggle-street.log", *log);
    return dir.string();
}

// The world's state in one line, for tracing a reproduced failure.
std::string Flags(Life& life) {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return "no hub";
    const nlohmann::json dump = life.Dump();
    // A word appears only while its flag is set, so two lines differ exactly when something traced
    // has changed; Reproduce compares them as text.
    std::string s = std::string(hub->freeze ? "freeze " : "") + (hub->blockInput ? "blockInput " : "") +
                    (life.scene().clock().timeScale() == 0 ? "paused " : "") + (hub->movement ? "run " : "") +
                    (hub->notEnougfEnerg ? "notEnougfEnerg " : "") + "energy " + std::to_string(hub->energy) +
                    " money " + std::to_string(hub->Money());
    if (dump.contains("windows"))
        s += " windows " + dump["windows"].dump();
    return s;
}

// Positions are in replay coordinates, so a printed centre can be compared directly with the taps
// in life.replay.
void PrintScreen(Life& life) {
    const ScreenView view = Look(life.scene());
    const auto print = [](const char* what, const std::vector<Control>& list) {
        for (const Control& c : list)
            std::printf("  %s %s at (%.0f, %.0f) size %.0f x %.0f\n", what, c.name.c_str(), c.center.x,
                        c.center.y, c.size.x, c.size.y);
    };
    std::printf("on screen:\n");
    print("button", view.buttons);
    print("drag", view.drags);
    print("drop", view.drops);
}

// Expects the folder to exist already; RunSoak makes it first. Each pick draws from the run's
// generator, so adding, removing or reordering one changes everything that follows for the same
// seed.
void WriteVeteranSave(const std::string& dir, std::mt19937_64& rng, int64_t clock) {
    const auto pick = [&](int a, int b) {
        return std::uniform_int_distribution<int>(a, b)(rng);
    };
    PlayerData d;
    // Drawn in hundredths, 20.00 to 400.00, then passed through the game's own rule for money.
    d.playerMoney = GameEvents::ApplyMoneyRule(static_cast<float>(pick(2000, 40000)) / 100.0f);
    d.playerEnergy = pick(0, 4);
    d.lockLevels = std::vector<bool>{true, pick(0, 1) == 1, pick(0, 1) == 1};
    d.currLevel = 0;
    // From the top down, each open level is taken on a coin flip, else the first level stays. With
    // all three open that is level 2 half the time, and level 1 or 0 a quarter each.
    for (int level = 2; level > 0; --level)
        if ((*d.lockLevels)[static_cast<size_t>(level)] && pick(0, 1) == 1) {
            d.currLevel = level;
            break;
        }
    d.ItemIndexses.emplace();
    d.ItemCount.emplace();
    // Items of the open levels, 11 to a level, one to three of each.
    for (int n = pick(2, 7); n > 0; --n) {
        int level = pick(0, 2);
        // A closed level falls back to level 0, so the save holds no item of a level the player
        // has not opened.
        if (!(*d.lockLevels)[static_cast<size_t>(level)])
            level = 0;
        // Level 2 gives 22 to 32. An index already drawn is skipped, as each item has one entry,
        // so the save may hold fewer items than were drawn but has at least one.
        const int index = level * 11 + pick(0, 10);
        if (std::find(d.ItemIndexses->begin(), d.ItemIndexses->end(), index) != d.ItemIndexses->end())
            continue;
        // The two lists run in parallel: the count at a position belongs to the index at that
        // position.
        d.ItemIndexses->push_back(index);
        d.ItemCount->push_back(pick(1, 3));
    }
    d.tries = pick(0, 3) == 0 ? 4 : 3;
    d.timeRemain = 20;
    // Up to 4000 seconds before the first frame and never after it, so the time away is not
    // negative.
    d.lastTimePlayed = engine::DateTime::FromUnixSeconds(clock - pick(0, 4000)).ToText();
    const std::vector<uint8_t> bytes = EncodePlayerData(d);
    WriteFile(fs::path(dir) / "player.dat", std::string(bytes.begin(), bytes.end()));
    WriteFile(fs::path(dir) / "settings.txt", "FIRSTTIME=0\n");
}

}  // namespace

SoakReport RunSoak(const SoakOptions& o) {
    SoakReport report;
    report.seed = o.seed;
    const auto wallStart = std::chrono::steady_clock::now();
    // Serves the choices made in this file: the veteran save, the videos, how long lives last and
    // the time between them. The bots are given the plain seed and not this generator, so their
    // draws do not shift these.
    std::mt19937_64 rng(o.seed ^ 0xA5A5'5A5A'1234'4321ull);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    // A full disk or a path that cannot be a folder ends the run with a report, not an exception.
    std::error_code dirError;
    fs::create_directories(o.dataDir, dirError);
    if (dirError) {
        report.failure =
            Failure{"setup", "cannot make the data folder " + o.dataDir + ": " + dirError.message()};
        return report;
    }
    Bot bot(o.seed);
    std::optional<KeyBot> keyBot;
    if (o.hands != SoakOptions::Hands::Any)
        keyBot.emplace(o.seed, o.hands == SoakOptions::Hands::Pad ? KeyBot::Hands::Pad : KeyBot::Hands::Keys);
    // Seeds start at different hours: seed 25 begins 25 hours after kFirstClock, at 1800090000.
    // The remainder keeps the shift below 100000 hours.
    int64_t clock = kFirstClock + static_cast<int64_t>(o.seed % 100000) * 3600;
    const std::string lang = o.seed % 3 == 0 ? "en" : "ru";
    const uint64_t totalFrames = app::FramesFor(o.seconds);
    // A third of the seeds play on from a player who has played for weeks: money to spend, items to
    // sell, levels bought; the others start from a first launch (with its tutorial).
    if (!keyBot && o.seed % 3 == 1 && !fs::exists(fs::path(o.dataDir) / "player.dat"))
        WriteVeteranSave(o.dataDir, rng, clock);

    while (report.frames < totalFrames && !report.failure) {
        // Read before the Life is built on the folder, for WriteFailure to store if this life
        // breaks a rule.
        const DataFiles before = DataFiles::Read(o.dataDir);
        LifeStart start;
        // Every life gets its own seed: life 3 of seed 2 has 2000009. Uses the count before it is
        // raised below, so the first life adds 0.
        start.seed = o.seed * 1000003 + static_cast<uint64_t>(report.lives);
        start.clock = clock;
        start.lang = lang;
        // Each start meets rewarded videos that end another way.
        static const char* const kVideos[] = {"", "ready", "unavailable", "fail", "skip"};
        start.video = kVideos[std::uniform_int_distribution<int>(0, 4)(rng)];
        start.contentDir = o.contentDir;
        const int lifeIndex = report.lives++;
        Life life(o.dataDir, start);
        if (!life.built()) {
            report.failure = Failure{"scene", "the game scene could not be built"};
            break;
        }
        Invariants checks(life);
        bot.Reset();
        if (keyBot)
            keyBot->Reset();
        // How this start ends: closed by the player (a focus loss saves) or killed (nothing is saved).
        const uint64_t lifeFrames = static_cast<uint64_t>(std::max(
            60.0, std::exponential_distribution<double>(1.0 / o.meanLifeSeconds)(rng) * app::kFrameRate));
        const bool killed = uniform(0, 1) < 0.4;
        uint64_t ran = 0;
        while (ran < lifeFrames && report.frames < totalFrames) {
            // In a life that is quit, the last frame carries the focus loss in place of a bot's
            // step: of 60 frames the bot plays 59. A killed life, or one cut off by the end of the
            // run, gets no such event.
            const bool last = ran + 1 == lifeFrames && !killed;
            if (last) {
                app::ReplayEvent lost;
                lost.kind = app::ReplayEvent::Kind::Focus;
                lost.focus = false;
                life.Queue(lost);
            } else {
                if (keyBot)
                    keyBot->Step(life, checks.StuckFor());
                else
                    bot.Step(life, checks.StuckFor());
            }
            // The order matters: input is queued first, BeforeFrame sees the world before that
            // input is delivered, Frame delivers it and runs, and AfterFrame judges the result.
            checks.BeforeFrame(life);
            life.Frame();
            ++ran;
            ++report.frames;
            if (auto f = checks.AfterFrame(life)) {
                report.failure = f;
                // Written at once, while the life still stands in the failing frame. The tallies
                // below are still added before the outer loop ends.
                report.failureFolder = WriteFailure(o, lifeIndex, life, before, *f);
                break;
            }
        }
        report.savesChecked += checks.SavesChecked();
        report.restoresChecked += checks.RestoreChecked() ? 1 : 0;
        const Tally& t = checks.Counted();
        Tally& all = report.tally;
        all.dealsWon += t.dealsWon;
        all.sales += t.sales;
        all.purchases += t.purchases;
        all.bargains += t.bargains;
        all.itemsOnDeal += t.itemsOnDeal;
        all.checks += t.checks;
        all.checksInBand += t.checksInBand;
        all.coins += t.coins;
        all.shopBuys += t.shopBuys;
        all.wheelOutcomes += t.wheelOutcomes;
        all.runsStarted += t.runsStarted;
        all.swipesChecked += t.swipesChecked;
        all.regenerations += t.regenerations;
        all.voicesChecked += t.voicesChecked;
        // A peak, not a sum: the run reports the highest mark that any single life reached for
        // each tag.
        for (const auto& [tag, n] : checks.PoolHighWater())
            report.poolHighWater[tag] = std::max(report.poolHighWater[tag], n);
        // A life cut short by the end of the run was neither quit nor killed.
        if (!report.failure && ran == lifeFrames)
            ++(killed ? report.kills : report.quits);
        // Time away: mostly a moment, sometimes minutes, now and then hours.
        const double r = uniform(0, 1);
        // Six in ten are under 30 seconds, three in ten up to 15 minutes, and one in ten up to
        // 30000 seconds, a little over 8 hours.
        const double away = r < 0.6 ? uniform(0, 30) : r < 0.9 ? uniform(30, 900) : uniform(900, 30000);
        // Rounded up to whole seconds, so the next life never starts before this one ended: 3601
        // frames and 10.5 seconds away move the clock on by 71.
        clock += static_cast<int64_t>(std::ceil(static_cast<double>(ran) / app::kFrameRate + away));
        // Now and then the settings file is lost between two starts (a cleaner app, a restored
        // backup): the next start must still show the saved progress.
        if (!report.failure && uniform(0, 1) < 0.03) {
            std::error_code ec;
            fs::remove(fs::path(o.dataDir) / "settings.txt", ec);
            ++report.settingsLost;
        }
    }
    report.gameSeconds = static_cast<double>(report.frames) / app::kFrameRate;
    report.actions = keyBot ? keyBot->Counts() : bot.Counts();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

ReproduceResult Reproduce(const std::string& folder, double extraSeconds, bool trace) {
    ReproduceResult result;
    const fs::path dir(folder);
    const auto startText = ReadFile(dir / "start.json");
    const auto replayText = ReadFile(dir / "life.replay");
    if (!startText || !replayText) {
        result.error = folder + ": needs start.json and life.replay";
        return result;
    }
    // Exceptions are off: malformed text gives a discarded value, which is left to FromJson to
    // turn down.
    const nlohmann::json startJson = nlohmann::json::parse(*startText, nullptr, false);
    std::string error;
    std::optional<LifeStart> start = LifeStart::FromJson(startJson, error);
    if (!start) {
        result.error = folder + "/start.json: " + error;
        return result;
    }
    app::ReplayParse replay = app::ParseReplay(*replayText);
    if (!replay.ok()) {
        result.error = folder + "/life.replay:" + std::to_string(replay.errorLine) + ": " + replay.error;
        return result;
    }
    std::error_code ec;
    // The process id and the clock's ticks keep runs side by side apart. Playing on a copy leaves
    // the recorded data as it was, so the folder can be reproduced again.
    const fs::path data = fs::temp_directory_path() /
                          ("haggle-soak-reproduce-" + std::to_string(::getpid()) + "-" +
                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(data, ec);
    DataFiles files = DataFiles::Read(dir / "data");
    files.Write(data);
    {
        // The block around it ends the life before the folder it runs on is removed.
        Life life(data.string(), *start);
        if (!life.built()) {
            result.error = "the game scene could not be built";
        } else {
            Invariants checks(life);
            // The rule that needs a player reacting to the screen is checked only when it is the
            // one that broke in the recorded life (then the replay is that player's input).
            checks.CheckStuck(startJson.value("detail", std::string()).find("pressed every control") !=
                              std::string::npos);
            // A rule can break long after the last input, so play goes on to the later of the last
            // event and the recorded time of the failure, plus the extra seconds.
            double until = replay.events.empty() ? 0 : replay.events.back().time;
            if (startJson.contains("unscaledTime") && startJson["unscaledTime"].is_number())
                until = std::max(until, startJson["unscaledTime"].get<double>());
            const uint64_t frames = app::FramesFor(until + extraSeconds);
            size_t next = 0;
            std::string lastFlags, lastButtons;
            while (life.frame() < frames) {
                // The time of the frame about to run, one past the count so far. An event written
                // as 12.016666667 belongs to frame 721, whose time is a hair smaller; without the
                // tolerance it would slip to frame 722.
                const double time = static_cast<double>(life.frame() + 1) / app::kFrameRate;
                while (next < replay.events.size() &&
                       replay.events[next].time <= time + app::kTimeTolerance) {
                    if (trace)
                        std::printf("frame %llu: %s\n", static_cast<unsigned long long>(life.frame() + 1),
                                    ReplayLine(replay.events[next]).c_str());
                    life.Queue(replay.events[next++]);
                }
                checks.BeforeFrame(life);
                life.Frame();
                if (trace && life.frame() % 30 == 0) {
                    // The buttons on screen, whenever they change (looked at twice a second).
                    std::string buttons;
                    for (const Control& c : Look(life.scene()).buttons)
                        buttons += " " + c.name + "@" + std::to_string(static_cast<int>(c.center.x)) + "," +
                                   std::to_string(static_cast<int>(c.center.y));
                    if (buttons != lastButtons)
                        std::printf("frame %llu: buttons%s\n", static_cast<unsigned long long>(life.frame()),
                                    buttons.c_str());
                    lastButtons = buttons;
                }
                if (trace) {
                    // Taken after every frame but printed only on a change, which includes any
                    // change of energy or money.
                    const std::string now = Flags(life);
                    if (now != lastFlags)
                        std::printf("frame %llu: %s\n", static_cast<unsigned long long>(life.frame()),
                                    now.c_str());
                    lastFlags = now;
                }
                // Counted before the check, so the failing frame is included.
                ++result.frames;
                if (auto f = checks.AfterFrame(life)) {
                    result.failure = f;
                    if (trace)
                        PrintScreen(life);
                    break;
                }
            }
        }
    }
    fs::remove_all(data, ec);
    return result;
}

}  // namespace soak
