// Bargains end to end, as `haggle-street --headless` plays them: the real scene from data/ and assets/,
// the real frame loop at 1/60 s, a seeded random source and recorded pointer input from
// tests/e2e/replays/bargain_*.replay, delivered through the input system and its hit testing. The hero
// runs into traders, the player drags items between the trader's slot, his list and the deal slot,
// turns the digit wheels with strokes of the finger, presses the suggest button and takes the result.
//
// A replay's header says what the data directory holds before the game starts:
//   # seed N                              the random seed the replay was recorded with
//   # setting KEY VALUE                   a line of settings.txt (FIRSTTIME 0: not a first launch)
//   # save MONEY [INDEX:COUNT ...]        player.dat of a returning player with that money and items
//
// Where a trader comes and where the hidden zones lie follow from the seed, so the replays were made by
// a recorder (BargainRecording below) that steers the hero into traders' lanes, reads the zones once an
// item lies on the deal and dials a price inside one of them. When a change to the scene or its data
// moves the traffic or the draws, record them again with
//     HS_RECORD_REPLAYS=1 build/<preset>/tests/e2e_tests --gtest_filter='BargainRecording.*'
// and look at what the recorded runs do before keeping them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "bargain/BargainCell.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/Item.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "e2e/support/GameProcess.h"
#include "meta/UIHandler.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TempDir.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "run/NpcController.h"
#include "run/ZarboController.h"

namespace {

using e2e::Events;
using e2e::Game;
using e2e::Json;
using e2e::kFrame;
using e2e::Owned;
using e2e::Preconditions;
using e2e::QuietLog;
using e2e::ReplayPath;
using e2e::Screen;
using testing_support::ReadWholeFile;

// --- the recorder ---

// Steers the hero into the lane of the next trader that reaches him before any scooter, and out of a
// scooter's way otherwise. Traffic moves at constant speeds during a run, so what is on the street
// tells when it will meet him.
class Autopilot {
public:
    // +1 for a lane up, -1 for a lane down, 0 to stay.
    int Decide(const Game& g) const {
        if (!e2e::CanChangeLane(g))
            return 0;
        const engine::Box2D body = e2e::HeroBody(g);
        const int lane = e2e::HeroLane(g);
        const e2e::Ahead here = Look(g, body, lane, lane);
        if (here.trader < here.scooter)
            return 0;
        int best = 0;
        double soonest = std::numeric_limits<double>::infinity();
        for (int step : {-1, +1}) {
            const int to = lane + step;
            if (to < 0 || to > 2)
                continue;
            const e2e::Ahead there = Look(g, body, lane, to);
            if (there.scooter > kDanger && there.trader < there.scooter && there.trader < soonest) {
                soonest = there.trader;
                best = step;
            }
        }
        if (best == 0 && here.scooter <= kDanger)
            best = e2e::LatestNeighbour(lane, here.scooter,
                                        [&](int to) { return Look(g, body, lane, to).scooter; });
        return -best;  // a lane further down is a swipe down
    }

private:
    static constexpr double kDanger = 0.6;  // seconds

    // When the first scooter and the first trader would touch the body if he stood in lane `to`.
    static e2e::Ahead Look(const Game& g, const engine::Box2D& body, int from, int to) {
        return e2e::Look(g, e2e::InLane(body, from, to), e2e::Stands::Ignored);
    }
};

// Pointer input scheduled frame by frame, delivered to the input system just as the replay player
// will deliver the recorded lines, and written down as those lines.
class Fingers {
public:
    explicit Fingers(Game& g) : g_(g) {}

    void Press(int inFrames, engine::Vec2 p) { Add(inFrames, "press", p); }
    void Move(int inFrames, engine::Vec2 p) { Add(inFrames, "move", p); }
    void Release(int inFrames, engine::Vec2 p) { Add(inFrames, "release", p); }
    void Tap(int inFrames, engine::Vec2 p) { Add(inFrames, "tap", p); }

    // A finger that picks something up at `from` and lets it go at `to`; the first move goes
    // sideways, so a cell of the player's list pulls its item out instead of scrolling. Returns the
    // frames it takes.
    int Carry(int inFrames, engine::Vec2 from, engine::Vec2 to) {
        Press(inFrames, from);
        engine::Vec2 at = from + engine::Vec2{40, 0};
        Move(inFrames + 1, at);
        constexpr int kSteps = 8;
        const engine::Vec2 step = (to - at) / static_cast<float>(kSteps);
        for (int i = 1; i <= kSteps; ++i)
            Move(inFrames + 1 + i, at + step * static_cast<float>(i));
        Release(inFrames + kSteps + 3, to);
        return kSteps + 4;
    }

    // Turns a drum by `entries` (positive: to higher values, the finger going up), at most five per
    // stroke, holding still before letting go so that the drum does not coast.
    int Turn(int inFrames, engine::Vec2 drum, int entries, float entryHeight) {
        int frames = 0;
        while (entries != 0) {
            const int k = std::clamp(entries, -5, 5);
            const float dir = k > 0 ? -1.0f : 1.0f;  // up on the screen is y down in queue units
            engine::Vec2 p{drum.x, drum.y - dir * 100};
            const int f = inFrames + frames;
            Press(f, p);
            p.y += dir * 8;  // crosses the drag threshold; the drum starts following from here
            Move(f + 1, p);
            const int n = std::abs(k);
            for (int i = 1; i <= n; ++i)
                Move(f + 1 + i, {p.x, p.y + dir * entryHeight * static_cast<float>(i)});
            Release(f + n + 3, {p.x, p.y + dir * entryHeight * static_cast<float>(n)});
            frames += n + 5;
            entries -= k;
        }
        return frames;
    }

    bool Idle() const { return pending_.empty(); }

    // Before each frame: what is due goes to the input system now and into the replay's lines.
    void Deliver() {
        const uint64_t frame = g_.FrameCount() + 1;
        while (!pending_.empty() && pending_.front().frame <= frame) {
            const Pending e = pending_.front();
            pending_.erase(pending_.begin());
            e2e::Deliver(g_.scene.input(), {e.kind, e.p.x, e.p.y});
            Line(frame, e.kind, e.p);
        }
    }

    // A line due in `frame` (half a frame before its end, so rounding cannot move it).
    void Line(uint64_t frame, const char* kind, engine::Vec2 p) {
        lines.push_back(e2e::ReplayLine(frame, {kind, p.x, p.y}));
    }

    std::vector<std::string> lines;

    // `kind` is a replay line's word: press, move, release or tap.
    void Add(int inFrames, const char* kind, engine::Vec2 p) {
        // Whole canvas units: the replay carries them so.
        p = {std::round(p.x), std::round(p.y)};
        Pending e{g_.FrameCount() + 1 + static_cast<uint64_t>(std::max(0, inFrames)), kind, p};
        auto at = std::upper_bound(pending_.begin(), pending_.end(), e,
                                   [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
        pending_.insert(at, e);
    }

private:
    struct Pending {
        uint64_t frame;
        const char* kind;
        engine::Vec2 p;
    };

    Game& g_;
    std::vector<Pending> pending_;
};

// What the player does in one bargain.
enum class Deal {
    Buy,       // takes the trader's offer into the deal and dials a price in a zone he can pay
    Sell,      // pulls his first item out of the list into the deal and dials a price in a zone
    Miss,      // takes the offer into the deal, spends every attempt at $0.00, asks for more, closes
    Withdraw,  // pulls his first item out of the list into the deal and closes without a price
    Look,      // closes the bargain as soon as the window is in
};

struct Plan {
    Deal deal;
    bool dropOutsideFirst = false;  // carries the item onto the bare panel first (it goes back)
    bool bonus = true;              // dials into the bonus zone when it can, else into the plain one
};

// Where a dropped item lands when no slot takes it: the bare panel right of the price bar.
constexpr engine::Vec2 kOutside{940, 215};

// The cents of a price inside [from, to] that the suggest button would judge inside, as close to the
// middle as the cents allow; none when no cent lies there or the payer cannot afford one.
std::optional<int> PriceInZone(float from, float to, float budget, float barMax) {
    std::optional<int> best;
    const int lo = static_cast<int>(std::ceil(from * 100)) - 1;
    const int hi = static_cast<int>(std::floor(to * 100)) + 1;
    const float middle = (from + to) / 2;
    for (int c = std::max(lo, 0); c <= hi; ++c) {
        const float price = static_cast<float>(c / 100) + static_cast<float>(c % 100) / 100.0f;
        if (price < from || price > to || price > budget || price > barMax || c / 100 > 99)
            continue;
        if (!best || std::fabs(price - middle) < std::fabs((*best / 100 + (*best % 100) / 100.0f) - middle))
            best = c;
    }
    return best;
}

// Entries to turn a 100-entry endless drum from `from` to `to` the short way round.
int Steps(int from, int to) {
    int d = ((to - from) % 100 + 100) % 100;
    return d > 50 ? d - 100 : d;
}

// One bargain's script, run frame by frame while the world is frozen.
class BargainScript {
public:
    BargainScript(Game& g, Fingers& f, Plan plan) : g_(g), f_(f), plan_(plan) {}

    // False once the script cannot go on (the reason is in `failure`).
    bool Step() {
        if (!f_.Idle())
            return true;
        if (g_.Now() < waitUntil_)
            return true;
        switch (phase_) {
            case Phase::Open:
                if (!g_.BargainIn())
                    return true;
                if (plan_.deal == Deal::Look)
                    return Close(0);
                if (plan_.dropOutsideFirst) {
                    Wait(f_.Carry(0, Source(), kOutside), 0.3);
                    phase_ = Phase::Back;
                } else {
                    Wait(f_.Carry(0, Source(), Screen(*g_.hub().slot)), 0.2);
                    phase_ = Phase::Dropped;
                }
                return true;
            case Phase::Back:
                Wait(f_.Carry(0, Source(), Screen(*g_.hub().slot)), 0.2);
                phase_ = Phase::Dropped;
                return true;
            case Phase::Dropped:
                if (plan_.deal == Deal::Withdraw) {
                    if (!g_.hub().ItemOnBargain) {
                        failure = "nothing lies on the deal after the drop";
                        return false;
                    }
                    return Close(0);
                }
                return Dial();
            case Phase::Dialled:
                return Suggest();
            case Phase::Pressed:
                return AfterPress();
            case Phase::Closing:
                if (g_.hub().freeze || g_.BargainIn() || g_.ResultIn())
                    return true;
                phase_ = Phase::Done;
                return true;
            case Phase::Done:
                return true;
        }
        return true;
    }
    bool Done() const { return phase_ == Phase::Done; }
    std::string failure;

private:
    enum class Phase { Open, Back, Dropped, Dialled, Pressed, Closing, Done };

    void Wait(int frames, double seconds) { waitUntil_ = g_.Now() + (frames + 1) * kFrame + seconds; }

    bool Close(int inFrames) {
        f_.Tap(inFrames, Screen(g_.Named("BargainClose").transform()));
        Wait(inFrames + 1, 0.2);
        phase_ = Phase::Closing;
        return true;
    }

    engine::Vec2 Source() const {
        if (plan_.deal == Deal::Sell || plan_.deal == Deal::Withdraw) {
            engine::GameObject* cell = g_.hub().scRect->CellForRow(0);
            return cell ? Screen(cell->transform()) : engine::Vec2{};
        }
        return Screen(g_.offers().NpcSlot1->transform());
    }

    bool Dial() {
        GameEvents& hub = g_.hub();
        if (!hub.ItemOnBargain) {
            failure = "nothing lies on the deal after the drop";
            return false;
        }
        BargainWindow& w = g_.window();
        int cents = 0;
        if (plan_.deal != Deal::Miss) {
            const float budget = w.isItPlayers ? w.currrentNPCmoney : hub.Money();
            const std::optional<int> bonus =
                PriceInZone(w.GetTwoXZone(), w.GetTwoXZone() + w.GetZoneDTwo(), budget, w.maxPrice);
            const std::optional<int> plain =
                PriceInZone(w.GetOneXZone(), w.GetOneXZone() + w.GetZoneDOne(), budget, w.maxPrice);
            std::optional<int> price = plan_.bonus ? (bonus ? bonus : plain) : plain;
            // A plain deal needs a price outside the bonus zone: that one is tested first.
            if (!plan_.bonus && price) {
                const float p = static_cast<float>(*price / 100) + static_cast<float>(*price % 100) / 100.0f;
                if (w.GetTwoXZone() <= p && p <= w.GetTwoXZone() + w.GetZoneDTwo())
                    price.reset();
            }
            if (!price) {
                failure = "no price the payer can afford lies in a zone";
                return false;
            }
            cents = *price;
        }
        target_ = cents;
        const float entry = w.dollars->heightTemplate;
        int frames = f_.Turn(0, Screen(w.dollars->transform()),
                             Steps(w.dollars->GetCurrentValue(), cents / 100), entry);
        frames += f_.Turn(frames, Screen(w.cents->transform()),
                          Steps(w.cents->GetCurrentValue(), cents % 100), entry);
        Wait(frames, 1.0);
        phase_ = Phase::Dialled;
        return true;
    }

    bool Suggest() {
        BargainWindow& w = g_.window();
        if (w.dollars->GetCurrentValue() * 100 + w.cents->GetCurrentValue() != target_) {
            failure = "the wheels show " + std::to_string(w.dollars->GetCurrentValue()) + "." +
                      std::to_string(w.cents->GetCurrentValue()) + " instead of the dialled " +
                      std::to_string(target_);
            return false;
        }
        f_.Tap(0, Screen(g_.Named("SuggestButton").transform()));
        ++presses_;
        // The pointer runs for a second; a hit slides the result window in for another.
        Wait(0, plan_.deal == Deal::Miss ? 1.3 : 2.4);
        phase_ = Phase::Pressed;
        return true;
    }

    bool AfterPress() {
        if (plan_.deal != Deal::Miss) {
            if (!g_.ResultIn()) {
                const BargainWindow& w = g_.window();
                failure = "the price " + std::to_string(target_) +
                          " cents did not strike the deal (attempts " + std::to_string(w.attempts) +
                          ", zones from " + std::to_string(w.GetOneXZone()) + " and " +
                          std::to_string(w.GetTwoXZone()) + ", bar to " + std::to_string(w.maxPrice) +
                          ", pointer at " + std::to_string(w.pointer->LocalPosition().x) + ", money " +
                          std::to_string(g_.hub().Money()) + ")";
                return false;
            }
            f_.Tap(0, Screen(g_.Named("TakeButton").transform()));
            Wait(0, 0.2);
            phase_ = Phase::Closing;
            return true;
        }
        // One press more than there are attempts: the last one does nothing.
        if (presses_ <= g_.window().MaxAttempts) {
            f_.Tap(0, Screen(g_.Named("SuggestButton").transform()));
            ++presses_;
            Wait(0, 1.3);
            return true;
        }
        if (!g_.window().AddButton->ActiveSelf()) {
            failure = "the extra-attempt button did not show";
            return false;
        }
        f_.Tap(0, Screen(g_.window().AddButton->transform()));
        return Close(30);
    }

    Game& g_;
    Fingers& f_;
    Plan plan_;
    Phase phase_ = Phase::Open;
    double waitUntil_ = 0;
    int target_ = 0;
    int presses_ = 0;
};

struct Scenario {
    const char* file;
    const char* about;
    Preconditions pre;
    std::vector<Plan> plans;
    double until;  // the recording runs this long after the last bargain
};

// Plays a scenario with the autopilot and the bargain scripts; returns the replay's text when the seed
// lets every bargain happen as planned.
std::optional<std::string> Record(Scenario s, uint64_t seed, std::string& why) {
    s.pre.seed = seed;
    Game g(s.pre, {});
    if (!g.built) {
        why = "the scene was not built";
        return std::nullopt;
    }
    Fingers fingers(g);
    fingers.Line(60, "press", {400, 520});  // the run starts with a drag across the street at 1 s
    fingers.Line(60, "move", {550, 520});
    fingers.Line(60, "release", {700, 520});
    g.RunTo(1.0 - kFrame);
    g.scene.input().PointerDown(400, 520);
    g.scene.input().PointerMove(550, 520);
    g.scene.input().PointerUp(700, 520);
    g.Frame();

    const Autopilot pilot;
    size_t next = 0;
    std::unique_ptr<BargainScript> script;
    double end = std::numeric_limits<double>::infinity();
    constexpr double kLimit = 75;  // a run lasts 80 s of energy
    while (g.Now() < std::min(end, kLimit)) {
        if (g.hero().HitByAScooter) {
            why = "a scooter knocked the hero down";
            return std::nullopt;
        }
        if (!script && g.hub().freeze && g.BargainIn()) {
            if (next >= s.plans.size()) {
                why = "one trader more than planned";
                return std::nullopt;
            }
            script = std::make_unique<BargainScript>(g, fingers, s.plans[next++]);
        }
        if (script) {
            if (!script->Step()) {
                why = "bargain " + std::to_string(next) + ": " + script->failure;
                return std::nullopt;
            }
            if (script->Done()) {
                script.reset();
                if (next == s.plans.size())
                    end = g.Now() + s.until;
            }
        } else if (const int move = pilot.Decide(g)) {
            for (const e2e::Touch& t : e2e::LaneChange(move))
                fingers.Add(0, t.kind, {t.x, t.y});
        }
        fingers.Deliver();
        g.Frame();
    }
    if (next < s.plans.size() || script) {
        why =
            "only " + std::to_string(next) + " of " + std::to_string(s.plans.size()) + " traders met in time";
        return std::nullopt;
    }
    std::string text;
    std::istringstream words(s.about);
    std::string word, line = "#";
    while (words >> word) {
        if (line.size() + 1 + word.size() > 100) {
            text += line + "\n";
            line = "#";
        }
        line += " " + word;
    }
    text += line + "\n";
    text +=
        "# Recorded by BargainRecording (see BargainReplayTest.cpp): the drags on the street are the lane\n"
        "# changes that meet the traders for this seed, the rest is the player's hands in the bargains.\n";
    text += s.pre.Header();
    for (const std::string& line : fingers.lines)
        text += line + "\n";
    return text;
}

const Preconditions kFreshLater{1, {{"FIRSTTIME", 0}}, std::nullopt, {}};
const Preconditions kFiveDollars{1, {{"FIRSTTIME", 0}}, 5.0f, {}};
const Preconditions kTwoPens{1, {{"FIRSTTIME", 0}}, 1.0f, {{0, 2}}};
const Preconditions kOneEach{1, {{"FIRSTTIME", 0}}, 1.0f, {{0, 1}, {3, 1}}};

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> s = {
        {"bargain_buy_sell.replay",
         "A returning player with $5 and nothing to sell buys the first trader's offer, then sells it to "
         "the next trader; before that sale he drops the item he pulled out of his list on the bare panel "
         "once, and it goes back.",
         kFiveDollars,
         {{Deal::Buy, false}, {Deal::Sell, true}},
         2},
        {"bargain_sell_stack.replay",
         "A returning player with two pens sells one at a price in the plain zone: the list shows one while "
         "a pen is pulled out, two again after a drop beside the slot, then one after the sale.",
         kTwoPens,
         {{Deal::Sell, true, false}},
         2},
        {"bargain_miss.replay",
         "A player with a cent carries the trader's offer onto the bare panel (it goes back to its slot), "
         "then into the deal, offers $0.00 until no attempt is left, asks for one more and closes the "
         "bargain.",
         kFreshLater,
         {{Deal::Miss, true}},
         2},
        {"bargain_withdraw.replay",
         "A returning player with one pen and one other item pulls the pen, his last, into the deal and "
         "closes the bargain without a price; he closes the next bargain at once.",
         kOneEach,
         {{Deal::Withdraw, false}, {Deal::Look, false}},
         2},
    };
    return s;
}

TEST(BargainRecording, RecordsTheReplays) {
    if (!std::getenv("HS_RECORD_REPLAYS"))
        GTEST_SKIP() << "set HS_RECORD_REPLAYS=1 to record tests/e2e/replays/bargain_*.replay again "
                        "(HS_RECORD_ONLY=FILE for one of them)";
    QuietLog quiet;
    const char* only = std::getenv("HS_RECORD_ONLY");  // one file's name, to record just that one
    for (const Scenario& s : Scenarios()) {
        if (only && s.file != std::string(only))
            continue;
        ASSERT_TRUE(e2e::RecordReplay(s.file, 300,
                                      [&](uint64_t seed, std::string& why) { return Record(s, seed, why); }));
    }
}

// --- playing the recorded replays ---

using Played = e2e::Played<>;

// Runs until a bargain stands open with the window in view.
void UntilBargain(Game& g, double limit) {
    ASSERT_TRUE(g.RunUntil([&] { return g.hub().freeze && g.BargainIn(); }, limit))
        << "no trader met by " << limit;
}
void UntilDrop(Game& g, double limit) {
    ASSERT_TRUE(g.RunUntil(
        [&] { return g.hub().ItemOnBargain != nullptr && g.Dump()["bargain"]["item"] != nullptr; }, limit));
}
void UntilResult(Game& g, double limit) {
    ASSERT_TRUE(g.RunUntil([&] { return g.ResultIn(); }, limit)) << "no deal by " << limit;
}
void UntilClosed(Game& g, double limit) {
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze && !g.ResultIn() && !g.BargainIn(); }, limit));
}

std::string MoneyText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$ %.2f", v);
    return buf;
}

float Rule(double amount) {
    return GameEvents::ApplyMoneyRule(static_cast<float>(amount));
}

bool InZone(double price, const Json& zone) {
    return zone[0].get<double>() <= price + 1e-6 && price <= zone[1].get<double>() + 1e-6;
}

TEST(BargainReplay, BuysTheTradersOfferAndSellsItToTheNextTrader) {
    QuietLog quiet;
    Played p("bargain_buy_sell.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);

    // The first trader: the window has slid down, the offer lies in his slot.
    UntilBargain(g, 60);
    Json d = g.Dump();
    EXPECT_EQ(d["windows"]["bargain"], true);
    EXPECT_EQ(d["blockInput"], true);
    EXPECT_EQ(d["bargain"]["attempts"], 3);
    EXPECT_EQ(d["bargain"]["labels"]["attempts"], "3/3");
    EXPECT_EQ(d["bargain"]["labels"]["ZarbopMoney"], "$ 5.00");
    EXPECT_EQ(d["bargain"]["labels"]["NPCmoney"], MoneyText(d["bargain"]["currrentNPCmoney"].get<double>()));
    EXPECT_EQ(d["bargain"]["deal"], "");
    EXPECT_EQ(d["bargain"]["suggest"], false);
    ASSERT_TRUE(d["bargain"]["offer"].is_object());
    const int bought = d["bargain"]["offer"]["index"];
    EXPECT_GE(bought, 0);
    EXPECT_LT(bought, 11) << "a level-0 trader offers from the first block";
    EXPECT_TRUE(d["bargain"]["list"].empty()) << "nothing to sell yet";

    // The offer is dragged into the deal: a purchase.
    UntilDrop(g, g.Now() + 5);
    g.Frame();
    d = g.Dump();
    EXPECT_EQ(d["bargain"]["item"]["index"], bought);
    EXPECT_EQ(d["bargain"]["item"]["IsItemPlayers"], false);
    EXPECT_EQ(d["bargain"]["deal"], "Купить");
    EXPECT_EQ(d["bargain"]["suggest"], true);
    EXPECT_EQ(d["bargain"]["offer"], nullptr) << "the slot is empty once its item is on the deal";
    const ItemData& def = *g.hub().AllStaticItems[static_cast<size_t>(bought)];
    const double above = d["bargain"]["maxPrice"].get<double>() - def.maxPrice;
    EXPECT_TRUE(std::fabs(above - 1) < 1e-4 || std::fabs(above - 2) < 1e-4) << above;
    for (const char* zone : {"one", "two"}) {
        EXPECT_GE(d["bargain"]["zones"][zone][0].get<double>(), def.minPrice - 1e-6);
        EXPECT_LE(d["bargain"]["zones"][zone][0].get<double>(), def.maxPrice + 1e-6);
    }

    // The price is dialled and offered; the pointer stops in a zone and the result window comes.
    const int energy = g.hub().energy;
    ASSERT_LT(energy, 4) << "the run has taken a unit, so a bonus has room";
    UntilResult(g, g.Now() + 20);
    d = g.Dump();
    const double price = d["bargain"]["price"];
    const bool bonus = InZone(price, d["bargain"]["zones"]["two"]);
    EXPECT_EQ(d["energy"], energy + (bonus ? 1 : 0));
    EXPECT_TRUE(bonus || InZone(price, d["bargain"]["zones"]["one"])) << price;
    EXPECT_EQ(d["bargain"]["attempts"], 2);
    EXPECT_EQ(d["bargain"]["dealStruck"], true);
    EXPECT_EQ(d["windows"]["result"], true);
    EXPECT_EQ(d["result"]["header"], "Успех!");
    EXPECT_EQ(d["result"]["ok"], "Взять");
    EXPECT_EQ(d["result"]["MoneyOrName"], def.ItemName + (bonus ? " + Энергия" : ""));
    EXPECT_EQ(d["result"]["energyIcon"], bonus);
    EXPECT_EQ(d["result"]["shineTurning"], true);
    EXPECT_FLOAT_EQ(d["money"].get<float>(), Rule(5.0 - price));
    EXPECT_EQ(d["inventory"], Json::array({Json::array({bought, 1})}));
    EXPECT_FALSE(g.BargainIn()) << "the bargain window has slid out";
    EXPECT_EQ(g.Plays("YouWin"), 1);
    // The bought item is shown in the result window's slot.
    engine::GameObject& winSlot = g.Named("WinSlot");
    ASSERT_EQ(winSlot.transform().ChildCount(), 1);
    EXPECT_EQ(winSlot.transform().Children()[0]->gameObject().GetComponent<Item>()->data, &def);
    const float afterBuy = g.hub().Money();

    // "Take" ends the bargain: the world runs on, the item view goes back to the pool.
    UntilClosed(g, g.Now() + 5);
    g.RunTo(g.Now() + 1.1);
    d = g.Dump();
    EXPECT_EQ(d["freeze"], false);
    EXPECT_EQ(d["blockInput"], false);
    EXPECT_EQ(d["movement"], true);
    EXPECT_EQ(d["hero"]["running"], true);
    EXPECT_EQ(d["windows"]["result"], false);
    EXPECT_EQ(d["result"]["shineTurning"], false);
    EXPECT_FALSE(winSlot.transform().Children()[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(g.log.Contains("update zarbop inventory class"));

    // The next trader: the bought item is in the list.
    UntilBargain(g, g.Now() + 60);
    d = g.Dump();
    ASSERT_EQ(d["bargain"]["list"].size(), 1u);
    EXPECT_EQ(d["bargain"]["list"][0]["index"], bought);
    EXPECT_EQ(d["bargain"]["list"][0]["count"], "1");
    EXPECT_EQ(d["bargain"]["deal"], "") << "the last deal's name is gone";
    // Coins picked up on the way may have added a few cents since.
    const float beforeSale = g.hub().Money();
    EXPECT_GE(beforeSale, afterBuy);
    EXPECT_EQ(d["bargain"]["labels"]["ZarbopMoney"], MoneyText(beforeSale));

    // The pulled copy dropped on the bare panel goes back: the cell shows its picture again.
    ASSERT_TRUE(g.RunUntil([&] { return g.Dump()["bargain"]["list"][0]["picture"] == false; }, g.Now() + 3))
        << "the last copy pulled out hides the cell's picture";
    EXPECT_EQ(g.Dump()["bargain"]["list"][0]["count"], "") << "and its count: the card is empty";
    ASSERT_TRUE(g.RunUntil([&] { return g.Dump()["bargain"]["list"][0]["picture"] == true; }, g.Now() + 3))
        << "dropped beside the slot, it comes back";
    EXPECT_EQ(g.Dump()["bargain"]["list"][0]["count"], "1");
    EXPECT_EQ(g.Dump()["bargain"]["item"], nullptr);

    // Then into the deal: a sale.
    UntilDrop(g, g.Now() + 5);
    g.Frame();
    d = g.Dump();
    EXPECT_EQ(d["bargain"]["item"]["index"], bought);
    EXPECT_EQ(d["bargain"]["item"]["IsItemPlayers"], true);
    EXPECT_EQ(d["bargain"]["deal"], "Продать");
    EXPECT_EQ(d["bargain"]["list"][0]["picture"], false);
    EXPECT_EQ(d["bargain"]["list"][0]["count"], "") << "no \"1\" on the emptied card";
    EXPECT_EQ(d["inventory"], Json::array({Json::array({bought, 1})})) << "nothing changes before a deal";

    UntilResult(g, g.Now() + 20);
    d = g.Dump();
    const double sold = d["bargain"]["price"];
    const bool bonus2 = InZone(sold, d["bargain"]["zones"]["two"]);
    EXPECT_LE(sold, d["bargain"]["currrentNPCmoney"].get<double>()) << "the trader could pay it";
    EXPECT_EQ(d["result"]["MoneyOrName"], MoneyText(sold) + (bonus2 ? " + Энергия" : ""));
    EXPECT_FLOAT_EQ(d["money"].get<float>(), Rule(beforeSale + sold));
    EXPECT_EQ(d["inventory"], Json::array()) << "the last one was sold";
    EXPECT_TRUE(g.hub().inventoryItems.empty());
    UntilClosed(g, g.Now() + 5);
}

TEST(BargainReplay, SellsOneOfTwoPensAndTheListCountsDownWhileOneIsPulledOut) {
    QuietLog quiet;
    Played p("bargain_sell_stack.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    g.RunTo(0.5);
    EXPECT_EQ(g.Dump()["inventory"], Json::array({Json::array({0, 2})})) << "the save is back";
    EXPECT_TRUE(g.Named("InventoryIcon").ActiveInHierarchy()) << "a player who owns something sees the icon";

    UntilBargain(g, 60);
    Json d = g.Dump();
    ASSERT_EQ(d["bargain"]["list"].size(), 1u);
    EXPECT_EQ(d["bargain"]["list"][0]["count"], "2");
    EXPECT_EQ(d["bargain"]["labels"]["ZarbopMoney"], "$ 1.00");

    // One of the two pulled out: the cell counts one; dropped beside the slot: two again.
    ASSERT_TRUE(g.RunUntil([&] { return g.Dump()["bargain"]["list"][0]["count"] == "1"; }, g.Now() + 3));
    EXPECT_EQ(g.Dump()["bargain"]["list"][0]["picture"], true)
        << "the cell keeps its picture while one is left";
    EXPECT_EQ(g.Plays("Pop"), 1);
    ASSERT_TRUE(g.RunUntil([&] { return g.Dump()["bargain"]["list"][0]["count"] == "2"; }, g.Now() + 3));
    EXPECT_EQ(g.Dump()["inventory"], Json::array({Json::array({0, 2})}));

    UntilDrop(g, g.Now() + 5);
    g.Frame();
    d = g.Dump();
    EXPECT_EQ(d["bargain"]["item"]["index"], 0);
    EXPECT_EQ(d["bargain"]["item"]["IsItemPlayers"], true);
    EXPECT_EQ(d["bargain"]["deal"], "Продать");
    EXPECT_EQ(d["bargain"]["list"][0]["count"], "1") << "the cell shows what is left until the list reloads";
    EXPECT_TRUE(g.log.Contains("drop BargainSlot"));

    const int energy = g.hub().energy;
    UntilResult(g, g.Now() + 20);
    d = g.Dump();
    const double sold = d["bargain"]["price"];
    // A plain deal: no bonus energy.
    EXPECT_TRUE(InZone(sold, d["bargain"]["zones"]["one"]));
    EXPECT_FALSE(InZone(sold, d["bargain"]["zones"]["two"]));
    EXPECT_EQ(d["result"]["MoneyOrName"], MoneyText(sold));
    EXPECT_EQ(d["result"]["energyIcon"], false);
    EXPECT_EQ(d["energy"], energy);
    EXPECT_FLOAT_EQ(d["money"].get<float>(), Rule(1.0 + sold));
    EXPECT_EQ(d["inventory"], Json::array({Json::array({0, 1})}));
    EXPECT_EQ(g.hub().AllStaticItems[0]->count, 1);

    // The next bargain would list one pen; the inventory window lists it too.
    UntilClosed(g, g.Now() + 5);
    g.RunTo(g.Now() + 1.2);
    const engine::Vec2 icon = Screen(g.Named("InventoryIcon").transform());
    g.scene.input().Tap(icon.x, icon.y);
    g.RunTo(g.Now() + 1.2);
    d = g.Dump();
    EXPECT_EQ(d["windows"]["inventory"], true);
    EXPECT_EQ(d["freeze"], true);
    engine::GameObject& row = g.Named("InventoryRow");
    EXPECT_EQ(row.transform().Children()[1]->gameObject().GetComponent<engine::Text>()->text, "Ручка");
}

TEST(BargainReplay, SpendsEveryAttemptWithoutAHitAndClosesTheBargain) {
    QuietLog quiet;
    Played p("bargain_miss.replay");
    Game& g = *p.game;
    ASSERT_TRUE(g.built);
    UntilBargain(g, 60);
    Json d = g.Dump();
    ASSERT_TRUE(d["bargain"]["offer"].is_object());
    const int offered = d["bargain"]["offer"]["index"];
    EXPECT_EQ(d["money"], 0.01);

    // Carried onto the bare panel, the offer goes back into the trader's slot.
    engine::Transform& traderSlot = g.offers().NpcSlot1->transform();
    ASSERT_TRUE(g.RunUntil([&] { return traderSlot.ChildCount() == 0; }, g.Now() + 3)) << "picked up";
    ASSERT_TRUE(g.RunUntil([&] { return traderSlot.ChildCount() == 1; }, g.Now() + 3)) << "put back";
    EXPECT_EQ(traderSlot.Children()[0]->LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(g.Dump()["bargain"]["item"], nullptr);

    UntilDrop(g, g.Now() + 5);
    g.Frame();
    d = g.Dump();
    EXPECT_EQ(d["bargain"]["item"]["index"], offered);
    EXPECT_EQ(d["bargain"]["price"], 0);
    ASSERT_NE(g.hub().ItemOnBargain, nullptr);
    engine::GameObject& onTheDeal = g.hub().ItemOnBargain->gameObject();

    // Three presses at $0.00 spend the three attempts, each a miss; the third shows the video button.
    for (int left = 2; left >= 0; --left) {
        ASSERT_TRUE(g.RunUntil([&] { return g.window().attempts == left; }, g.Now() + 3)) << left;
        EXPECT_EQ(g.Dump()["bargain"]["extraAttempt"], left == 0);
        g.RunTo(g.Now() + 1.1);  // the pointer's run to the price
        EXPECT_EQ(g.Dump()["bargain"]["labels"]["attempts"], std::to_string(left) + "/3");
    }
    EXPECT_EQ(g.log.Count("Default case"), 3);
    // The fourth press does nothing but tell the tutorial.
    g.RunTo(g.Now() + 1.5);
    EXPECT_EQ(g.window().attempts, 0);
    EXPECT_EQ(g.log.Count("Default case"), 3);
    EXPECT_FALSE(g.ResultIn());

    // The video button plays a rewarded video (the headless service finishes it at once): one more
    // attempt, and the button goes for the rest of the bargain; then the close button ends it.
    ASSERT_TRUE(g.RunUntil([&] { return g.window().attempts == 1; }, g.Now() + 3));
    d = g.Dump();
    EXPECT_EQ(d["bargain"]["extraAttempt"], false);
    EXPECT_EQ(d["bargain"]["labels"]["attempts"], "1/3");
    EXPECT_TRUE(g.window().adBeenShown);
    EXPECT_EQ(d["video"]["last"], "finished");
    EXPECT_EQ(g.log.Count("Video started"), 1);
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 3));
    g.RunTo(g.Now() + 0.6);
    d = g.Dump();
    EXPECT_EQ(d["windows"]["bargain"], false);
    EXPECT_EQ(d["bargain"]["extraAttempt"], false);
    EXPECT_EQ(d["bargain"]["suggest"], false);
    EXPECT_EQ(d["blockInput"], false);
    EXPECT_EQ(d["movement"], true);
    EXPECT_EQ(d["hero"]["running"], true);
    EXPECT_EQ(d["money"], 0.01);
    EXPECT_EQ(d["inventory"], Json::array());
    EXPECT_EQ(d["result"]["shown"], false) << "no deal, no result window";
    EXPECT_FALSE(onTheDeal.ActiveSelf()) << "the offer on the deal went back to the pool";
    EXPECT_EQ(g.hub().ItemOnBargain, nullptr) << "and the hub no longer points at the pooled view";
    // The window is back where it waits, above the screen.
    EXPECT_GT(g.window().transform().Position().y, 360 + 345);
}

// --- the windows' controls, as a player trips on them ---

// A recorded replay played with some of its lines changed: `change` rewrites an event in place, or
// returns false to drop it. Returns the game and how many events were changed.
struct Variant {
    std::unique_ptr<Game> game;
    int changed = 0;
    Variant(const std::string& file, const std::function<bool(app::ReplayEvent&, bool&)>& change) {
        const std::string text = ReadWholeFile(ReplayPath(file));
        std::vector<app::ReplayEvent> kept;
        for (app::ReplayEvent e : Events(text)) {
            bool touched = false;
            if (change(e, touched))
                kept.push_back(e);
            changed += touched || false;
        }
        game = std::make_unique<Game>(Preconditions::FromReplay(text), std::move(kept));
        EXPECT_TRUE(game->built);
    }
};

bool IsTapAt(const app::ReplayEvent& e, float x, float y) {
    return e.kind == app::ReplayEvent::Kind::Tap && e.x == x && e.y == y;
}

// The close button takes no tap, and Escape does nothing, while the window still slides in: a bargain
// must not end while its window cannot leave. Once the window is in, Escape closes the bargain.
TEST(BargainWindowControls, TheCloseButtonAndEscapeWaitUntilTheWindowIsIn) {
    QuietLog quiet;
    // Only the run's start: the first trader comes, the player's hands stay off the window.
    Variant v("bargain_miss.replay", [](app::ReplayEvent& e, bool&) { return e.time < 2; });
    Game& g = *v.game;
    ASSERT_TRUE(g.RunUntil([&] { return g.hub().freeze; }, 60)) << "no trader met";
    // A tap on the button every frame of the slide until one reaches it (its picture says "press").
    engine::Transform& close = g.Named("BargainClose").transform();
    const int pressesBefore = g.log.Count("press");
    while (g.log.Count("press") == pressesBefore && !g.BargainIn()) {
        const engine::Vec2 at = Screen(close);
        if (at.y > 0)
            g.scene.input().Tap(at.x, at.y);
        g.Frame();
    }
    ASSERT_GT(g.log.Count("press"), pressesBefore) << "no tap reached the button";
    ASSERT_FALSE(g.BargainIn()) << "the tap came while the window still slid in";
    g.scene.input().Key(engine::InputSystem::KeyCode::Escape);
    g.Frame();
    ASSERT_FALSE(g.BargainIn()) << "so did Escape";
    g.RunTo(g.Now() + 1);

    Json d = g.Dump();
    EXPECT_TRUE(g.BargainIn());
    EXPECT_EQ(d["freeze"], true) << "the tap in the slide ended the bargain under a window that stays";
    EXPECT_EQ(d["blockInput"], true);
    EXPECT_EQ(d["hero"]["running"], false);
    EXPECT_EQ(d["windows"]["bargain"], true);
    EXPECT_FLOAT_EQ(g.scene.clock().timeScale(), 1) << "Escape over an open window never pauses";

    g.scene.input().Key(engine::InputSystem::KeyCode::Escape);
    UntilClosed(g, g.Now() + 2);
    g.RunTo(g.Now() + 0.6);  // the slide out
    d = g.Dump();
    EXPECT_EQ(d["blockInput"], false);
    EXPECT_EQ(d["hero"]["running"], true);
    EXPECT_GT(g.window().transform().Position().y, 360 + 345) << "parked above the screen again";
    EXPECT_FLOAT_EQ(g.scene.clock().timeScale(), 1);
}

// The missed bargain again, every button tapped two units below its top edge: a press moves only the
// button's picture, so the release still lands on the button and the bargain goes as before.
TEST(BargainWindowControls, TapsOnTheTopEdgesOfTheButtonsLand) {
    QuietLog quiet;
    // Centres in the recording: the suggest and the extra-attempt buttons (84 high) at y 626, the
    // close button (60 high) at y 48.
    Variant v("bargain_miss.replay", [](app::ReplayEvent& e, bool& touched) {
        if (IsTapAt(e, 773, 626) || IsTapAt(e, 490, 626)) {
            e.y = 626 - 42 + 2;
            touched = true;
        } else if (IsTapAt(e, 1198, 48)) {
            e.y = 48 - 30 + 2;
            touched = true;
        }
        return true;
    });
    ASSERT_EQ(v.changed, 6) << "four suggests, one extra attempt, one close";
    Game& g = *v.game;
    UntilBargain(g, 60);
    ASSERT_TRUE(g.RunUntil([&] { return g.window().attempts == 0; }, g.Now() + 8))
        << "the suggest taps were lost: " << g.window().attempts << " attempts left";
    ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze; }, g.Now() + 4)) << "the close tap was lost";
    EXPECT_EQ(g.log.Count("Video started"), 1) << "the extra-attempt tap landed";
    EXPECT_EQ(g.log.Count("Default case"), 3);
    UntilClosed(g, g.Now() + 1);
}

// The bought-and-sold replay with the hands off the buttons: Enter presses the suggest button and
// Space the result window's, through the same path as the taps, so the game comes out the same.
TEST(BargainWindowControls, EnterAndSpacePressTheSuggestAndTheResultButtons) {
    QuietLog quiet;
    const double end = 40;
    Played taps("bargain_buy_sell.replay");
    taps.game->RunTo(end);
    const Json tapped = taps.game->Dump();

    Variant keys("bargain_buy_sell.replay", [](app::ReplayEvent& e, bool& touched) {
        using Kind = app::ReplayEvent::Kind;
        if (IsTapAt(e, 773, 626)) {  // the suggest button
            e.kind = Kind::Key;
            e.key = engine::InputSystem::KeyCode::Enter;
            touched = true;
        } else if (IsTapAt(e, 640, 534)) {  // the result window's button
            e.kind = Kind::Key;
            e.key = engine::InputSystem::KeyCode::Space;
            touched = true;
        }
        return true;
    });
    ASSERT_GE(keys.changed, 4) << "two suggests and two takes at least";
    Game& g = *keys.game;
    UntilResult(g, 30);
    g.RunTo(end);
    const Json pressed = g.Dump();
    for (const char* key : {"money", "energy", "inventory", "freeze", "blockInput", "windows"})
        EXPECT_EQ(pressed[key], tapped[key]) << key;
    EXPECT_NE(pressed["money"], 5.0) << "the deals were struck";
}

// The missed bargain with Enter where the extra-attempt button was tapped: with the attempts spent
// and that button shown, Enter presses it (the suggest button can do nothing more), and the video's
// attempt comes.
TEST(BargainWindowControls, AtNoAttemptsEnterPressesTheExtraAttemptButton) {
    QuietLog quiet;
    Variant keys("bargain_miss.replay", [](app::ReplayEvent& e, bool& touched) {
        if (IsTapAt(e, 490, 626)) {  // the "+1 attempt" button
            e.kind = app::ReplayEvent::Kind::Key;
            e.key = engine::InputSystem::KeyCode::Enter;
            touched = true;
        }
        return true;
    });
    ASSERT_EQ(keys.changed, 1);
    Game& g = *keys.game;
    UntilBargain(g, 60);
    ASSERT_TRUE(g.RunUntil([&] { return g.window().attempts == 0; }, g.Now() + 8));
    ASSERT_TRUE(g.window().AddButton->ActiveSelf());
    ASSERT_TRUE(g.RunUntil([&] { return g.log.Count("Video started") == 1; }, g.Now() + 3))
        << "Enter went elsewhere";
    g.Frames(2);
    EXPECT_EQ(g.window().attempts, 1) << "the video's attempt";
    EXPECT_FALSE(g.window().AddButton->ActiveSelf());
}

// A pulled-out last copy hides its cell's picture until the drop is settled. Once it has lain on the
// deal and the bargain closed, the list of the next bargain shows every picture again.
TEST(BargainWindowControls, TheListShowsEveryPictureAfterALastCopyLayOnTheDeal) {
    QuietLog quiet;
    Played p("bargain_withdraw.replay");
    Game& g = *p.game;
    UntilBargain(g, 60);
    Json list = g.Dump()["bargain"]["list"];
    ASSERT_EQ(list.size(), 2u);
    UntilDrop(g, g.Now() + 3);
    EXPECT_EQ(g.Dump()["bargain"]["list"][0]["picture"], false) << "the pen, his last, is on the deal";
    UntilClosed(g, g.Now() + 3);
    EXPECT_EQ(g.Dump()["inventory"].size(), 2u) << "nothing was sold";

    UntilBargain(g, g.Now() + 30);
    list = g.Dump()["bargain"]["list"];
    ASSERT_EQ(list.size(), 2u);
    for (const Json& row : list)
        EXPECT_EQ(row["picture"], true) << "row " << row["row"] << " (item " << row["index"] << ")";
    for (int row = 0; row < 2; ++row) {
        const auto* cell = g.hub().scRect->CellForRow(row)->GetComponent<BargainCell>();
        ASSERT_NE(cell->donut->sprite, nullptr);
        EXPECT_EQ(cell->donut->sprite, &cell->contactInfo->MainSprite());
    }
}

// Closing the inventory raises onFreeze, which parked pedestrians hear too; the ones placed on the
// street after it must walk, not glide in their standing pose.
TEST(BargainWindowControls, PedestriansPlacedAfterTheInventoryClosesWalk) {
    QuietLog quiet;
    Game g(Preconditions{1, {{"FIRSTTIME", 0}}, 1.0f, {{0, 2}}}, {});
    ASSERT_TRUE(g.built);
    // Only a copy that has been out on the street once listens to the hub: wait for one back in the
    // pool (they walk the street in about ten seconds while the hero stands).
    auto parkedVeterans = [&] {
        std::vector<engine::GameObject*> out;
        g.scene.ForEachObject([&](engine::GameObject& o) {
            const auto* npc = o.GetComponent<NpcController>();
            if (npc && npc->HasStarted() && o.tag.rfind("NPC", 0) == 0 && !o.ActiveSelf())
                out.push_back(&o);
        });
        return out;
    };
    ASSERT_TRUE(g.RunUntil([&] { return !parkedVeterans().empty(); }, 30));
    engine::Transform& icon = g.Named("InventoryIcon").transform();
    g.scene.input().Tap(Screen(icon).x, Screen(icon).y);
    g.RunTo(g.Now() + 1.2);
    ASSERT_EQ(g.Dump()["windows"]["inventory"], true);
    engine::Transform& close = g.Named("InventoryClose").transform();
    g.scene.input().Tap(Screen(close).x, Screen(close).y);
    g.Frame();
    ASSERT_FALSE(g.hub().freeze);

    const std::vector<engine::GameObject*> parked = parkedVeterans();
    ASSERT_FALSE(parked.empty());
    for (engine::GameObject* o : parked)
        ASSERT_TRUE(o->GetComponent<NpcController>()->anim->GetBool("NPCStop")) << "heard the freeze";
    auto placed = [&] {
        for (engine::GameObject* o : parked)
            if (o->ActiveSelf())
                return o;
        return static_cast<engine::GameObject*>(nullptr);
    };
    ASSERT_TRUE(g.RunUntil([&] { return placed() != nullptr; }, g.Now() + 60)) << "no pedestrian placed";
    const NpcController* walker = placed()->GetComponent<NpcController>();
    ASSERT_NE(walker->anim, nullptr);
    EXPECT_FALSE(walker->anim->GetBool("NPCStop")) << "placed in its standing pose on a running street";
    const float x = walker->transform().Position().x;
    g.RunTo(g.Now() + 0.5);
    EXPECT_LT(walker->transform().Position().x, x) << "and it does walk";
}

// While the bargain window is open the mouse wheel turns the wheel under the pointer and, once an item
// lies in the deal slot, Up / Down the wheel in focus (the cents, or the last one the player touched),
// one entry a step. Before that the arrows pick the item and leave the wheels alone.
TEST(BargainWindowControls, TheWheelsStepByTheMouseWheelAndTheArrowKeys) {
    QuietLog quiet;
    Variant v("bargain_miss.replay", [](app::ReplayEvent& e, bool&) { return e.time < 2; });
    Game& g = *v.game;
    UntilBargain(g, 60);
    g.RunTo(g.Now() + 0.2);
    BargainWindow& w = g.window();
    ASSERT_EQ(w.dollars->GetCurrentValue(), 0);
    ASSERT_EQ(w.cents->GetCurrentValue(), 0);
    engine::InputSystem& input = g.scene.input();
    using Key = engine::InputSystem::KeyCode;
    input.Key(Key::Up);
    g.Frame();
    input.Key(Key::Down);
    g.Frame();
    EXPECT_EQ(w.cents->GetCurrentValue(), 0) << "no item in the slot: no price to dial";
    engine::GameObject* item = input.focus().Focused();
    ASSERT_NE(item, nullptr) << "the arrows focused an item";
    input.Key(Key::Enter);
    g.Frame();
    ASSERT_NE(g.hub().ItemOnBargain, nullptr) << "Enter put the focused item into the deal slot";
    for (Key k : {Key::Up, Key::Up, Key::W, Key::Down, Key::Up}) {
        input.Key(k);
        g.Frame();
    }
    g.RunTo(g.Now() + 1);
    EXPECT_EQ(w.cents->GetCurrentValue(), 3);
    EXPECT_EQ(w.dollars->GetCurrentValue(), 0);
    EXPECT_EQ(g.Dump()["hero"]["zone"], 0) << "no lane change under the window";

    const engine::Vec2 dollars = Screen(w.dollars->transform());
    input.Scroll(dollars.x, dollars.y, 2);
    g.Frame();
    input.Key(Key::Down);  // the dollars have the focus now
    g.Frame();
    input.Key(Key::D);  // and the cents again
    g.Frame();
    input.Key(Key::S);
    g.RunTo(g.Now() + 1);
    EXPECT_EQ(w.dollars->GetCurrentValue(), 1);
    EXPECT_EQ(w.cents->GetCurrentValue(), 2);
}

// --- the game binary ---

// The binary, given the replay and the data directory its header asks for, dumps the same bargain as
// the game in this process.
TEST(BargainReplayBinary, DumpsTheBargainOfTheReplay) {
    QuietLog quiet;
    const std::string file = ReplayPath("bargain_buy_sell.replay");
    const Preconditions pre = Preconditions::FromReplay(ReadWholeFile(file));
    testing_support::TempDir dir;
    pre.Write(dir / "data");
    constexpr double kAt = 10.0;  // the first deal's result window is in
    const testing_support::GameOutcome o = testing_support::RunGame(
        {"--headless", "--data-dir", dir / "data", "--seed", std::to_string(pre.seed), "--lang", "ru",
         "--replay", file, "--until", std::to_string(kAt), "--dump-state", dir / "dump.json"},
        dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const Json dump = Json::parse(ReadWholeFile(dir / "dump.json"));

    Played p("bargain_buy_sell.replay");
    p.game->RunTo(kAt);
    const Json here = p.game->Dump();
    EXPECT_EQ(dump["result"]["shown"], true);
    for (const char* key : {"money", "energy", "inventory", "MaxAttempts", "bargain", "result", "windows"})
        EXPECT_EQ(dump[key], here[key]) << key;
}

}  // namespace
