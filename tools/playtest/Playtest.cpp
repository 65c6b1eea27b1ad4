/*
 * Plays one seed of the game headlessly as a chain of lives on one data folder, and measures what
 * happens by comparing the game's state from frame to frame. PlaySeed drives the loop: the player
 * queues input, the life runs a frame, and the money, levels, stands and deals are then read from
 * the game's own hubs. Nothing in the game reports an event to it; a purchase, deal or met stand
 * is seen as a change against the values kept from the frame before, so those values have to be
 * updated after the comparisons. SeedResult carries the figures out and converts them to and from
 * JSON.
 */
#include "tools/playtest/Playtest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/HeadlessLoop.h"
#include "bargain/BargainWindow.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/MenuWindowScript.h"
#include "meta/RoulleteWindow.h"
#include "meta/ShopWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "run/Spawner.h"
#include "run/moveGPS.h"
#include "scene/DumpValues.h"
#include "tools/playtest/Newcomer.h"
#include "tools/soak/Life.h"

namespace playtest {
namespace {

// Start of the game clock, in seconds, for a seed's first life. It is a constant, so the start
// does not depend on the real date; PlaySeed moves the clock on between lives.
constexpr int64_t kFirstClock = 1'800'000'000;

// Searches the canvas's direct children for a live ShopWindow. A window that is inactive, waiting
// to be destroyed or marked closed does not count, so a shop that is on its way out reads as shut.
bool ShopOpen() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->canv)
        return false;
    for (const engine::Transform* child : hub->canv->transform().Children()) {
        const engine::GameObject& o = child->gameObject();
        const ShopWindow* w = o.GetComponent<ShopWindow>();
        if (w && o.ActiveInHierarchy() && !o.IsDestroyPending() && !w->IsClosed())
            return true;
    }
    return false;
}

// The lane (0 top) whose objects stand at height y.
int LaneOf(float y) {
    // Without a hub or a spawner the answer is lane 0, so the result can index the per-lane arrays
    // in that case too.
    const GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->Gps || !hub->Gps->peoplesSpawn)
        return 0;
    const std::vector<int>& range = hub->Gps->peoplesSpawn->range;
    // Nearest lane wins, each one standing 4 below its range value. With a range of 10, 0, -10 the
    // heights are 6, -4 and -14, so y = -3 gives lane 1. On a tie the lower index stays, as the
    // comparison is strict.
    int best = 0;
    for (size_t k = 1; k < range.size(); ++k)
        if (std::fabs(static_cast<float>(range[k] - 4) - y) <
            std::fabs(static_cast<float>(range[static_cast<size_t>(best)] - 4) - y))
            best = static_cast<int>(k);
    return best;
}

// Follows one stand: each placing at the right edge, and each window it opened.
struct StandWatch {
    // The state of the frame before: Frame finds placings and openings as changes against it, so
    // it must be called once per frame with the same stand.
    bool wasActive = false;
    float lastX = 0;
    bool metThisPlacing = false;
    bool wasOpen = false;

    void Frame(const engine::GameObject* stand, bool windowOpen, SeedResult& r) {
        if (!stand)
            return;
        const bool active = stand->ActiveInHierarchy();
        const float x = stand->transform().Position().x;
        // A stand counts as placed anew when it turns active or when it jumps more than 50 to the
        // right. Going from x = -300 to x = 400 is a new placing; drifting left or a small shift
        // right is not.
        if (active && (!wasActive || x > lastX + 50)) {
            metThisPlacing = false;
            ++r.standsPlaced[static_cast<size_t>(LaneOf(stand->transform().Position().y))];
        }
        // Counts the frame on which the window opens, not the frames it stays open. The placing
        // check comes first, so a window opening on the very frame of a new placing belongs to
        // that placing and is not taken for a reopening.
        if (windowOpen && !wasOpen) {
            if (metThisPlacing)
                ++r.reopened;
            metThisPlacing = true;
            ++r.standsMet[static_cast<size_t>(LaneOf(stand->transform().Position().y))];
        }
        wasActive = active;
        lastX = x;
        wasOpen = windowOpen;
    }
};

}  // namespace

// The keys must match those in FromJson: a seed's figures pass from the child process to the
// parent as this JSON, and a key spelt differently would silently read back as its default.
nlohmann::json SeedResult::ToJson() const {
    return {{"seed", seed},
            {"playSeconds", playSeconds},
            {"wallSeconds", wallSeconds},
            {"frames", frames},
            {"lives", lives},
            {"firstPurchase", firstPurchase},
            {"level2", level2},
            {"level3", level3},
            {"secondsOnLevel", secondsOnLevel},
            {"earnedOnLevel", earnedOnLevel},
            {"sales", sales},
            {"unwinnable", unwinnable},
            {"deals", deals},
            {"pricedOffers", pricedOffers},
            {"bargains", bargains},
            {"purchases", purchases},
            {"longestStuck", longestStuck},
            {"stuckFrom", stuckFrom},
            {"standsPlaced", standsPlaced},
            {"standsMet", standsMet},
            {"reopened", reopened},
            {"money", money},
            {"spent", spent},
            {"error", error}};
}

// Needs a JSON object. A missing key leaves the field at its default, and for the three times that
// default is -1, which means the event did not happen, not that it came at second 0.
SeedResult SeedResult::FromJson(const nlohmann::json& j) {
    SeedResult r;
    r.seed = j.value("seed", uint64_t{0});
    r.playSeconds = j.value("playSeconds", 0.0);
    r.wallSeconds = j.value("wallSeconds", 0.0);
    r.frames = j.value("frames", uint64_t{0});
    r.lives = j.value("lives", 0);
    r.firstPurchase = j.value("firstPurchase", -1.0);
    r.level2 = j.value("level2", -1.0);
    r.level3 = j.value("level3", -1.0);
    r.secondsOnLevel = j.value("secondsOnLevel", r.secondsOnLevel);
    r.earnedOnLevel = j.value("earnedOnLevel", r.earnedOnLevel);
    r.sales = j.value("sales", r.sales);
    r.unwinnable = j.value("unwinnable", r.unwinnable);
    r.deals = j.value("deals", 0);
    r.pricedOffers = j.value("pricedOffers", 0);
    r.bargains = j.value("bargains", 0);
    r.purchases = j.value("purchases", 0);
    r.longestStuck = j.value("longestStuck", 0.0);
    r.stuckFrom = j.value("stuckFrom", 0.0);
    r.standsPlaced = j.value("standsPlaced", r.standsPlaced);
    r.standsMet = j.value("standsMet", r.standsMet);
    r.reopened = j.value("reopened", 0);
    r.money = j.value("money", 0.0f);
    r.spent = j.value("spent", r.spent);
    r.error = j.value("error", std::string());
    return r;
}

// Runs one seed to the end of its play time. The game's hubs are shared by the whole process, so
// two seeds must not be played at once in one process.
SeedResult PlaySeed(uint64_t seed, const PlaytestOptions& options) {
    SeedResult r;
    r.seed = seed;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::filesystem::path dataDir =
        std::filesystem::path(options.dataRoot) / ("seed-" + std::to_string(seed));
    std::error_code ec;
    // Clearing the folder makes the first life a first launch. It is not cleared again between
    // lives, which is how money and levels carry over from one life to the next.
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);

    Newcomer player;
    const double limit = options.playMinutes * 60;
    int64_t clock = kFirstClock;
    double lastAffordable = -1;
    StandWatch shopWatch, wheelWatch;
    while (r.playSeconds < limit) {
        soak::LifeStart start;
        // Each life gets its own random seed: seed 7 starts its lives with 7000, 7001 and so on.
        // Seeds do not overlap as long as one has fewer than 1000 lives.
        start.seed = seed * 1000 + static_cast<uint64_t>(r.lives);
        start.clock = clock;
        start.lang = "ru";
        start.contentDir = options.contentDir;
        soak::Life life(dataDir.string(), start);
        if (!life.built()) {
            r.error = "the game did not build";
            break;
        }
        ++r.lives;
        player.Reset();
        double lifeSeconds = 0;
        // The balance at the start is the baseline, so money brought over from an earlier life is
        // not booked as income.
        float money = GameEvents::instance ? GameEvents::instance->Money() : 0;
        bool dealBefore = false;
        // These zeros are below the real values when a save is loaded. That does no harm, because
        // the first half second is not examined for purchases and the real values replace them in
        // that time.
        int secondsBefore = 0, levelsBefore = 0, badgesBefore = 0;
        bool saleCounted = false;
        // A life that makes no progress for a long while is ended (the player would restart).
        while (r.playSeconds < limit) {
            player.Step(life);
            life.Frame();
            ++r.frames;
            lifeSeconds += app::kFrameTime;
            r.playSeconds += app::kFrameTime;
            GameEvents* hub = GameEvents::instance;
            GameAssets* assets = GameAssets::i;
            if (!hub || !assets)
                break;
            // Levels count from 0 and the per-level arrays have three slots, so a number outside
            // that range is booked on the nearest slot.
            const size_t level = static_cast<size_t>(std::clamp(hub->currentLevel, 0, 2));
            r.secondsOnLevel[level] += app::kFrameTime;
            const float now = hub->Money();
            // A purchase is money paid in the menu or the shop.
            const bool menuOpen =
                assets->menuWinScript && authored::InView(assets->menuWinScript->transform());
            const int seconds = hub->timer ? hub->timer->timeRemaining : 0;
            int open = 0;
            // A true entry in lockedLevels means the level is open, despite the name; the level 2
            // and level 3 times below read it the same way.
            if (const UIHandler* ui = UIHandler::instance)
                open = static_cast<int>(std::count(ui->lockedLevels.begin(), ui->lockedLevels.end(), true));
            if (lifeSeconds < 0.5) {
                // The save is put back and the windows park while the game starts: no income.
            } else if (now < money && (menuOpen || ShopOpen())) {
                // The kind of purchase is told from what rose since the last frame, and the first
                // match wins. If money falls from 50 to 38 in the menu while the timer goes from
                // 20 to 30, 12 is added under "seconds". An attempt is what remains when nothing
                // else rose.
                const std::string what = ShopOpen()                    ? "shop"
                                         : open > levelsBefore         ? "level"
                                         : seconds > secondsBefore     ? "seconds"
                                         : hub->Badge() > badgesBefore ? "badge"
                                                                       : "attempt";
                r.spent[what] += money - now;
                ++r.purchases;
                if (r.firstPurchase < 0)
                    r.firstPurchase = r.playSeconds;
            } else {
                // What the play itself brings in (deals, coins, prizes) less what it costs (items
                // bought, fines): the money a minute of play is worth on this level.
                r.earnedOnLevel[level] += now - money;
            }
            money = now;
            secondsBefore = seconds;
            levelsBefore = open;
            badgesBefore = hub->Badge();
            if (const UIHandler* ui = UIHandler::instance) {
                // The time is taken once, on the first frame the level is seen open; -1 marks it
                // as not reached yet.
                if (r.level2 < 0 && ui->lockedLevels.size() > 1 && ui->lockedLevels[1])
                    r.level2 = r.playSeconds;
                if (r.level3 < 0 && ui->lockedLevels.size() > 2 && ui->lockedLevels[2])
                    r.level3 = r.playSeconds;
            }
            if (r.firstPurchase >= 0) {
                // The first purchase starts the measurement even if nothing is affordable at that
                // moment. From then on each frame with something affordable moves the mark
                // forward, and the gap since the mark is the current stretch: mark at 1000 s,
                // still nothing at 1450 s, gives 450. A stretch still running when play ends is
                // therefore included.
                if (SomethingAffordable() || lastAffordable < 0)
                    lastAffordable = r.playSeconds;
                if (r.playSeconds - lastAffordable > r.longestStuck) {
                    r.longestStuck = r.playSeconds - lastAffordable;
                    r.stuckFrom = lastAffordable;
                }
            }
            if (BargainWindow* w = assets->bargWindow) {
                const bool struck = w->DealStruck();
                // DealStruck stays true over several frames, so the deal is counted on the change
                // from false to true.
                if (struck && !dealBefore)
                    ++r.deals;
                dealBefore = struck;
                const bool onDeal = hub->ItemOnBargain && hub->slot &&
                                    hub->ItemOnBargain->gameObject().ActiveInHierarchy() &&
                                    hub->ItemOnBargain->transform().Parent() == hub->slot;
                // The first frame with the item in the slot decides. saleCounted is set below
                // whoever owns the item, so a bargain that starts as a purchase is not counted
                // later on.
                if (onDeal && w->isItPlayers && !saleCounted && !hub->IsPlayerBroke) {
                    ++r.sales[level];
                    // Comparing the lower zone is enough: zones at 40 and 55 against a trader with
                    // 30 are both out of reach, while 25 and 55 leave one that can be paid.
                    if (std::min(w->GetOneXZone(), w->GetTwoXZone()) > w->currrentNPCmoney)
                        ++r.unwinnable[level];
                }
                saleCounted = onDeal;
            }
            if (hub->Gps) {
                shopWatch.Frame(hub->Gps->ShopNpc, ShopOpen(), r);
                wheelWatch.Frame(hub->Gps->RouletteNpc, assets->rouletteWind && assets->rouletteWind->Shown(),
                                 r);
            }
            if (player.WantsABreak())
                break;
        }
        // The phone goes down: the game saves as it loses focus, and is closed.
        app::ReplayEvent lost;
        lost.kind = app::ReplayEvent::Kind::Focus;
        lost.focus = false;
        // The event is delivered by the next frame, so one more is run before the life ends. That
        // frame is not added to the frames or the play time.
        life.Queue(lost);
        life.Frame();
        r.money = GameEvents::instance ? GameEvents::instance->Money() : 0;
        // Back when the gauge is full again (a unit a minute while away), a little later.
        const int restore = GameEvents::instance ? GameEvents::instance->EnergyTimeRestore : 60;
        // A life of 90.2 s with a restore time of 60 moves the clock by 91 + 240 + 30 = 361 s. The
        // time away is not added to playSeconds.
        clock += static_cast<int64_t>(std::ceil(lifeSeconds)) + 4 * restore + 30;
    }
    r.pricedOffers = player.doings().pricedOffers;
    r.bargains = player.doings().bargains;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::filesystem::remove_all(dataDir, ec);
    return r;
}

}  // namespace playtest
