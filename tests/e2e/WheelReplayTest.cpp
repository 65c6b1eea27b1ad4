// The prize wheel and the rewarded video end to end, as `haggle-street --headless` plays them: the real
// scene from data/ and assets/, the real frame loop at 1/60 s, a seeded random source and recorded input
// from tests/e2e/replays/wheel_*.replay and video_*.replay, delivered through the input system and its
// hit testing.
//
// A replay's header says what the data directory holds before the game starts:
//   # seed N                  the random seed the replay was recorded with
//   # setting KEY VALUE       a line of settings.txt (FIRSTTIME 0: not a first launch)
//   # save MONEY ENERGY       player.dat of a returning player with that money and energy
//   # video MODE              the game runs with --video MODE (the sponsor break instead of the fake)
//
// Where the wheel stand comes and in which lane follow from the seed, so the wheel replays were made by
// a recorder (WheelRecording below) that keeps the hero clear of traders and scooters, steers him into
// the stand's lane and taps the wheel's controls and the result window's button once they stand still.
// When a change to the scene or its data moves the traffic or the draws, record them again with
//     HS_RECORD_REPLAYS=1 build/<preset>/tests/e2e_tests --gtest_filter='WheelRecording.*'
// and look at what the recorded runs do before keeping them. The video replays are written by hand.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "bargain/WinWindowControl.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "e2e/support/GameProcess.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "run/ZarboController.h"
#include "scene/SponsorBreak.h"

namespace {

using e2e::Events;
using e2e::Game;
using e2e::Json;
using e2e::kFrame;
using e2e::Preconditions;
using e2e::QuietLog;
using e2e::ReplayPath;
using e2e::Screen;
using testing_support::ReadWholeFile;

// --- the recorder ---

// Keeps the hero out of the way of traders and scooters and, once the wheel stand is on the street,
// steers him into its lane. Traffic moves at constant speeds during a run, so what is on the street
// tells when it will meet him.
class Pilot {
public:
    // +1 for a lane up, -1 for a lane down, 0 to stay.
    int Decide(const Game& g) const {
        if (!e2e::CanChangeLane(g))
            return 0;
        const engine::Box2D body = e2e::HeroBody(g);
        const int lane = e2e::HeroLane(g);
        const int standLane = StandLane(g, body);
        auto clear = [&](int to) {
            return Threat(g, body, lane, to) > kDanger;
        };
        if (standLane >= 0 && standLane != lane) {
            const int step = standLane > lane ? 1 : -1;
            if (clear(lane + step))
                return -step;  // a lane further down is a swipe down
        }
        if (clear(lane))
            return 0;
        return -e2e::LatestNeighbour(lane, Threat(g, body, lane, lane),
                                     [&](int to) { return Threat(g, body, lane, to); });
    }

private:
    static constexpr double kDanger = 0.7;  // seconds

    // The lane (0 to 2) whose body box the wheel stand will cross, or -1 when it is not coming.
    static int StandLane(const Game& g, const engine::Box2D& body) {
        const int lane = e2e::HeroLane(g);
        engine::GameObject* stand = g.scene.Find("WheelStand");
        if (!stand || !stand->ActiveInHierarchy())
            return -1;
        const engine::Box2D box = stand->GetComponent<engine::Collider2D>()->WorldBox();
        if (box.max.x < body.min.x)
            return -1;
        for (int to = 0; to <= 2; ++to) {
            const engine::Box2D b = e2e::InLane(body, lane, to);
            if (box.min.y < b.max.y && b.min.y < box.max.y)
                return to;
        }
        return -1;
    }

    // When the first trader or scooter would touch the body if he stood in lane `to` (he is in `from`).
    static double Threat(const Game& g, const engine::Box2D& body, int from, int to) {
        if (to < 0 || to > 2)
            return 0;
        const e2e::Ahead ahead = e2e::Look(g, e2e::InLane(body, from, to), e2e::Stands::Ignored);
        return std::min(ahead.trader, ahead.scooter);
    }
};

enum class AtTheWheel { Spin, Leave };

struct Scenario {
    const char* file;
    const char* about;
    AtTheWheel choice;
    double after;  // the recording runs this long after the wheel's business is done
};

std::optional<std::string> Record(const Scenario& s, uint64_t seed, std::string& why) {
    Preconditions pre;
    pre.seed = seed;
    Game g(pre, {});
    if (!g.built) {
        why = "the scene was not built";
        return std::nullopt;
    }
    std::vector<std::string> lines;
    auto input = [&](const e2e::Touch& t) {
        lines.push_back(e2e::ReplayLine(g.FrameCount() + 1, t));
        e2e::Deliver(g.scene.input(), t);
    };
    auto tap = [&](engine::Vec2 p) {
        input({"tap", std::round(p.x), std::round(p.y)});
    };

    g.RunTo(1.0 - kFrame);
    input({"swipe", 300, 0});
    g.Frame();

    const Pilot pilot;
    bool tapped = false, taken = false;
    double end = std::numeric_limits<double>::infinity();
    constexpr double kLimit = 78;  // a run lasts 80 s of energy
    while (g.Now() < std::min(end, kLimit)) {
        if (g.hero().HitByAScooter) {
            why = "a scooter knocked the hero down";
            return std::nullopt;
        }
        if (g.hub().freeze && !g.wheelWindow().Shown() && !g.ResultIn() &&
            g.Dump()["windows"]["bargain"] == true) {
            why = "the hero ran into a trader";
            return std::nullopt;
        }
        RoulleteWindow& w = g.wheelWindow();
        if (!tapped && g.WheelIn() && !w.Sliding() && w.ControlsLive()) {
            tap(Screen(s.choice == AtTheWheel::Spin ? w.button->transform() : w.buttonExit->transform()));
            tapped = true;
            if (s.choice == AtTheWheel::Leave)
                end = g.Now() + s.after;
        } else if (tapped && !taken && s.choice == AtTheWheel::Spin && g.ResultIn() &&
                   !g.wheel().IsSpinning()) {
            tap(Screen(g.Named("TakeButton").transform()));
            taken = true;
            end = g.Now() + s.after;
        } else if (const int move = pilot.Decide(g)) {
            input({"swipe", 0, move > 0 ? -120.0f : 120.0f});
        }
        g.Frame();
    }
    if (!tapped) {
        why = "the hero never met the wheel";
        return std::nullopt;
    }
    if (s.choice == AtTheWheel::Spin && !taken) {
        why = "the result window never came";
        return std::nullopt;
    }
    std::string text = std::string("# ") + s.about + "\n";
    text +=
        "# Recorded by WheelRecording (see WheelReplayTest.cpp): the swipes up and down are the lane "
        "changes\n"
        "# that meet the wheel stand for this seed, the taps the player's at the wheel and the result.\n";
    text += pre.Header();
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> s = {
        {"wheel_spin.replay", "A run that meets the prize wheel, spins it and takes the prize.",
         AtTheWheel::Spin, 3},
        {"wheel_leave.replay", "A run that meets the prize wheel and leaves it without a spin.",
         AtTheWheel::Leave, 3},
    };
    return s;
}

TEST(WheelRecording, RecordsTheReplays) {
    if (!std::getenv("HS_RECORD_REPLAYS"))
        GTEST_SKIP() << "set HS_RECORD_REPLAYS=1 to record tests/e2e/replays/wheel_*.replay again";
    QuietLog quiet;
    for (const Scenario& s : Scenarios())
        ASSERT_TRUE(e2e::RecordReplay(s.file, 200,
                                      [&](uint64_t seed, std::string& why) { return Record(s, seed, why); }));
}

// --- playing the replays ---

using Played = e2e::Played<>;

TEST(WheelReplay, ARunMeetsTheWheelSpinsItAndTakesThePrizeThroughTheResultWindow) {
    QuietLog quiet;
    Played p("wheel_spin.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    ASSERT_TRUE(g.RunUntil([&] { return g.wheelWindow().Shown(); }, 78)) << "the hero never met the wheel";
    EXPECT_TRUE(g.hub().freeze);
    EXPECT_TRUE(g.hub().blockInput);
    EXPECT_EQ(g.Dump()["hero"]["running"], false);
    Json d = g.Dump();
    ASSERT_EQ(d["wheel"]["slots"].size(), 8u);
    for (const Json& slot : d["wheel"]["slots"])
        EXPECT_FALSE(slot["Label"].get<std::string>().empty()) << slot.dump();
    const float money = g.hub().Money();
    const int energy = g.hub().energy;

    ASSERT_TRUE(g.RunUntil([&] { return g.wheel().IsSpinning(); }, g.Now() + 3)) << "the spin tap";
    EXPECT_FALSE(g.wheelWindow().ControlsLive());
    const double spinStart = g.Now();
    ASSERT_TRUE(g.RunUntil([&] { return !g.wheel().IsSpinning(); }, g.Now() + 10));
    EXPECT_NEAR(g.Now() - spinStart, 8.0, 0.05);
    EXPECT_GT(g.Plays("WheelTick"), 20) << "the wheel ticks as it turns";
    d = g.Dump();
    const int chosen = d["wheel"]["chosen"];
    ASSERT_GE(chosen, 0);
    const Json prize = d["wheel"]["slots"][static_cast<size_t>(chosen)];
    // The chosen slot stands under the pointer, within three quarters of half a slot of its centre.
    const double want = std::fmod(45.0 * chosen, 360.0);
    double off = std::fabs(d["wheel"]["angle"].get<double>() - want);
    off = std::min(off, 360.0 - off);
    EXPECT_LE(off, 0.75 * 22.5 + 1e-3);

    ASSERT_TRUE(g.RunUntil([&] { return g.ResultIn(); }, g.Now() + 2)) << "the result window";
    EXPECT_TRUE(g.result().ShowsWheelOutcome());
    EXPECT_EQ(g.Dump()["result"]["MoneyOrName"], prize["Label"]);
    const int info = prize["info"];
    if (info == 94) {
        EXPECT_FLOAT_EQ(g.hub().Money(), money + prize["Amount"].get<float>());
    } else if (info == 93) {
        EXPECT_EQ(g.hub().energy, std::min(energy + 1, 4));
    } else if (info == 103) {
        EXPECT_EQ(g.hub().energy, energy - 1);
    } else if (info == 104) {
        EXPECT_FLOAT_EQ(g.hub().Money(), std::max(0.0f, money + prize["Amount"].get<float>()));
    } else {
        bool owned = false;
        const Json inventory = g.Dump()["inventory"];
        for (const Json& pair : inventory)
            owned = owned || pair[0] == info;
        EXPECT_TRUE(owned) << "the item " << info << " is in the inventory";
    }
    EXPECT_TRUE(g.hub().freeze) << "until the result window is closed";

    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 5)) << "the take tap";
    g.RunTo(g.Now() + 1.2);
    d = g.Dump();
    EXPECT_EQ(d["movement"], true);
    EXPECT_EQ(d["hero"]["running"], true);
    EXPECT_EQ(d["blockInput"], false);
    EXPECT_EQ(d["windows"]["wheel"], false);
    EXPECT_EQ(d["windows"]["result"], false);
    EXPECT_EQ(g.log.Count("dsffsdfdsf " + std::to_string(info)), 1);
}

TEST(WheelReplay, ARunLeavesTheWheelWithoutASpinAndGoesOn) {
    QuietLog quiet;
    Played p("wheel_leave.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    ASSERT_TRUE(g.RunUntil([&] { return g.wheelWindow().Shown(); }, 78));
    const float money = g.hub().Money();
    const int energy = g.hub().energy;
    const auto inventory = g.Dump()["inventory"];
    ASSERT_TRUE(g.RunUntil([&] { return !g.wheelWindow().Shown(); }, g.Now() + 3)) << "the leave tap";
    EXPECT_FALSE(g.hub().freeze);
    EXPECT_FALSE(g.hub().blockInput);
    EXPECT_EQ(g.Dump()["hero"]["running"], true);
    // Leaving took nothing (checked as it closes: the run goes on and may pick up a coin soon after).
    EXPECT_FLOAT_EQ(g.hub().Money(), money);
    EXPECT_EQ(g.hub().energy, energy);
    EXPECT_EQ(g.Dump()["inventory"], inventory);
    g.RunTo(g.Now() + 1.1);
    const Json d = g.Dump();
    EXPECT_EQ(d["wheel"]["chosen"], -1) << "no spin";
    EXPECT_EQ(d["windows"]["wheel"], false);
    EXPECT_FALSE(g.ResultIn());
    EXPECT_EQ(d["movement"], true);
    // The window waits above the screen again.
    EXPECT_GT(g.wheelWindow().transform().Position().y, 700);
}

// At 0 energy a forward swipe opens the notice; its video button plays a video (the headless service
// finishes it at once), the gauge is full and the notice closes, and the next swipe starts a run.
TEST(VideoReplay, AtZeroEnergyTheNoticesVideoFillsTheGaugeAndTheNextSwipeRuns) {
    QuietLog quiet;
    Played p("video_energy.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    g.RunTo(1.5);
    ASSERT_EQ(g.hub().energy, 0);
    ASSERT_TRUE(g.hub().notEnougfEnerg);
    g.RunTo(2.1);  // the video button at 2.0
    EXPECT_EQ(g.hub().energy, 4);
    Json d = g.Dump();
    EXPECT_EQ(d["video"]["last"], "finished");
    EXPECT_EQ(d["video"]["rewards"], 1);
    g.RunTo(3.2);  // the notice closed with the reward, gone half a second later
    EXPECT_FALSE(g.hub().notEnougfEnerg);
    EXPECT_FALSE(g.hub().movement);
    g.RunTo(3.6);  // the swipe at 3.5
    d = g.Dump();
    EXPECT_EQ(d["movement"], true);
    EXPECT_EQ(d["energy"], 3) << "the run spent one unit of the full gauge";
    EXPECT_EQ(d["hero"]["running"], true);
}

// The same with the sponsor break the window plays: five seconds with a countdown, then the reward.
// A second break is skipped: it earns nothing.
TEST(VideoReplay, TheSponsorBreakCountsDownFiveSecondsBeforeTheGaugeFillsAndASkipEarnsNothing) {
    QuietLog quiet;
    Played p("video_sponsor.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    g.RunTo(2.05);  // the video button at 2.0
    Json d = g.Dump();
    ASSERT_EQ(d["video"]["service"], "local");
    EXPECT_EQ(d["video"]["state"], "showing");
    EXPECT_EQ(d["windows"]["video"], true);
    EXPECT_EQ(d["video"]["secondsLeft"], 5);
    EXPECT_EQ(g.hub().energy, 0);
    g.RunTo(4.55);
    EXPECT_EQ(g.Dump()["video"]["secondsLeft"], 3);
    EXPECT_EQ(g.hub().energy, 0) << "nothing before the end";
    g.RunTo(6.95);
    EXPECT_EQ(g.hub().energy, 0);
    g.RunTo(7.1);
    d = g.Dump();
    EXPECT_EQ(g.hub().energy, 4);
    EXPECT_EQ(d["video"]["last"], "finished");
    EXPECT_EQ(d["windows"]["video"], false);
    EXPECT_EQ(g.Plays("SponsorJingle"), 1);
    // Its work done, the notice goes (its closing takes half a second).
    g.RunTo(7.7);
    EXPECT_FALSE(g.hub().notEnougfEnerg);
    EXPECT_EQ(g.CountActive("NoEnergyPopup"), 0);
    EXPECT_EQ(g.log.Count("Video started"), 1);
}

// A break skipped from the notice earns nothing; the notice stays for another try.
TEST(VideoReplay, ASkippedSponsorBreakEarnsNothingAndTheNoticeStays) {
    QuietLog quiet;
    Played p("video_sponsor_skip.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    g.RunTo(2.05);
    ASSERT_EQ(g.Dump()["video"]["state"], "showing");
    g.RunTo(2.6);  // the skip control at 2.5
    const Json d = g.Dump();
    EXPECT_EQ(d["video"]["last"], "skipped");
    EXPECT_EQ(d["video"]["rewards"], 0) << "a skipped break earns nothing";
    EXPECT_EQ(d["windows"]["video"], false);
    EXPECT_EQ(g.hub().energy, 0);
    EXPECT_TRUE(g.hub().notEnougfEnerg);
    EXPECT_EQ(g.CountActive("NoEnergyPopup"), 1);
}

// Each break shows the next of the street's sponsors, with its own card, mascot and promise, and
// after the last the first again.
TEST(VideoReplay, TheBreaksRotateThroughTheSponsors) {
    QuietLog quiet;
    std::string text = ReadWholeFile(ReplayPath("video_sponsor_skip.replay"));
    // Four more breaks from the notice, each skipped after half a second.
    for (int k = 1; k <= 4; ++k)
        text += std::to_string(2 + k) + ".0 tap 785 490\n" + std::to_string(2 + k) + ".5 tap 1170 670\n";
    Game g(Preconditions::FromReplay(text), Events(text));
    ASSERT_TRUE(g.built);
    engine::GameObject* canvas = g.scene.Find("SponsorCanvas");
    ASSERT_NE(canvas, nullptr);
    const auto* view = canvas->GetComponent<SponsorBreak>();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->looks.size(), 4u) << "at least four sponsors";
    const std::vector<std::string> cards = {"SponsorCardBakery", "SponsorCardBike", "SponsorCardFlowers",
                                            "SponsorCardTea", "SponsorCardBakery"};
    for (size_t k = 0; k < cards.size(); ++k) {
        SCOPED_TRACE(cards[k]);
        g.RunTo(2.2 + static_cast<double>(k));
        ASSERT_TRUE(view->Shown());
        EXPECT_EQ(view->CurrentLook(), k % view->looks.size());
        std::vector<std::string> shown;
        for (const SponsorBreak::Look& look : view->looks)
            if (look.card->gameObject().ActiveInHierarchy())
                shown.push_back(look.card->gameObject().name);
        EXPECT_EQ(shown, std::vector<std::string>{cards[k]}) << "exactly one card at a time";
        EXPECT_TRUE(view->looks[view->CurrentLook()].mascot->gameObject().ActiveInHierarchy());
    }
}

// The keys during the break: Enter has nothing to press there and must not reach the notice under it;
// Escape skips, as the corner control does, and pauses nothing.
TEST(VideoReplay, DuringTheSponsorBreakEnterReachesNothingUnderItAndEscapeSkips) {
    QuietLog quiet;
    std::string text = ReadWholeFile(ReplayPath("video_sponsor_skip.replay"));
    ASSERT_NE(text.find("2.5 tap 1170 670"), std::string::npos);
    text.replace(text.find("2.5 tap 1170 670"), 16, "2.2 key enter\n2.5 key escape");
    Game g(Preconditions::FromReplay(text), Events(text));
    ASSERT_TRUE(g.built);
    g.RunTo(2.3);
    Json d = g.Dump();
    EXPECT_EQ(d["windows"]["video"], true) << "Enter closed the break";
    EXPECT_TRUE(g.hub().notEnougfEnerg) << "Enter pressed the notice under the break";
    g.RunTo(2.6);
    d = g.Dump();
    EXPECT_EQ(d["video"]["last"], "skipped");
    EXPECT_EQ(d["windows"]["video"], false);
    EXPECT_EQ(d["video"]["rewards"], 0) << "a skipped break pays nothing";
    EXPECT_EQ(g.scene.clock().timeScale(), 1) << "Escape paused the game instead";
}

// Taps that come in the frame in which a break starts land on the break, which already covers the
// screen, and not on the window that called it: the notice's close or its video button again, the
// bargain's close.
struct SameFrameTap {
    const char* name;
    const char* file;
    std::function<void(std::string&)> edit;  // the replay's text, made into this case
    double during, after;                    // a moment of the break, and one after its end
    std::function<void(Game&)> check;        // after the break
};

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::string WatchLabel(const Game& g) {
    const auto* label = g.Named("WatchVideoButton").GetComponentInChildren<engine::Text>();
    return label ? label->text : std::string();
}

TEST(VideoReplay, TapsInTheFrameTheBreakStartsReachTheBreakNotTheWindowUnderIt) {
    const std::vector<SameFrameTap> cases{
        {"the notice closed with the same frame's tap", "video_sponsor.replay",
         [](std::string& t) { Replace(t, "2.0 tap 785 490", "2.0 tap 785 490\n2.0 tap 495 490"); }, 2.05, 7.2,
         [](Game& g) {
             EXPECT_EQ(g.hub().energy, 4);
             EXPECT_TRUE(g.hub().notEnougfEnerg) << "the notice closed under the break";
             EXPECT_EQ(g.CountActive("NoEnergyPopup"), 1);
         }},
        {"the video button tapped twice", "video_sponsor.replay",
         [](std::string& t) { Replace(t, "2.0 tap 785 490", "2.0 tap 785 490\n2.0 tap 785 490"); }, 2.05, 7.2,
         [](Game& g) {
             EXPECT_EQ(g.hub().energy, 4);
             EXPECT_EQ(WatchLabel(g), "Смотреть видео") << "the second tap said there was no video";
         }},
        {"the bargain closed with the same frame's tap", "bargain_miss.replay",
         [](std::string& t) {
             Replace(t, "# setting FIRSTTIME 0", "# setting FIRSTTIME 0\n# video ready");
             Replace(t, "13.7917 tap 1198 48\n", "");
             Replace(t, "13.2917 tap 490 626", "13.2917 tap 490 626\n13.2917 tap 1198 48");
         },
         13.35, 18.6,
         [](Game& g) {
             const Json d = g.Dump();
             EXPECT_EQ(d["windows"]["bargain"], true) << "the bargain closed under the break";
             EXPECT_EQ(d["bargain"]["attempts"], 1) << "the attempt the break earned";
             EXPECT_TRUE(g.hub().freeze);
             EXPECT_FALSE(g.hero().HitByAScooter) << "the run went on blind under the break";
         }},
    };
    QuietLog quiet;
    for (const SameFrameTap& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = ReadWholeFile(ReplayPath(c.file));
        c.edit(text);
        if (testing::Test::HasFatalFailure())
            return;
        Game g(Preconditions::FromReplay(text), Events(text, c.name));
        ASSERT_TRUE(g.built);
        g.RunTo(c.during);
        Json d = g.Dump();
        ASSERT_EQ(d["video"]["state"], "showing");
        EXPECT_EQ(d["windows"]["video"], true);
        g.RunTo(c.after);
        d = g.Dump();
        EXPECT_EQ(d["video"]["last"], "finished");
        EXPECT_EQ(d["video"]["rewards"], 1);
        EXPECT_EQ(g.log.Count("Video started"), 1);
        c.check(g);
    }
}

// The binary plays the wheel replay to the same end: the prize paid, the run going on.
TEST(WheelReplayBinary, DumpsTheWheelOfTheReplay) {
    const std::string path = ReplayPath("wheel_spin.replay");
    const Preconditions pre = Preconditions::FromReplay(ReadWholeFile(path));
    testing_support::TempDir dir;
    pre.Write((dir / "data"));
    const testing_support::GameOutcome out = testing_support::RunGame(
        {"--headless", "--data-dir", (dir / "data"), "--seed", std::to_string(pre.seed), "--lang", "ru",
         "--replay", path, "--until", "60", "--dump-state", "-"},
        dir);
    ASSERT_EQ(out.status, 0) << out.err;
    const Json d = Json::parse(out.out);
    EXPECT_GE(d["wheel"]["chosen"], 0);
    EXPECT_EQ(d["wheel"]["spinning"], false);
    EXPECT_EQ(d["freeze"], false);
    EXPECT_EQ(d["windows"]["wheel"], false);
}

}  // namespace
