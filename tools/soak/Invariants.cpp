/*
 * Judges a running game against a set of rules, once per frame. The save is read before the first
 * frame; before each frame the code notes what a queued focus loss should write, and after it the
 * checks run one by one until the first failure, which is returned. Some checks judge the frame at
 * once, others add up time in member counters and fail only when a wrong state outlasts its grace.
 * The game's state is read through its global instances, above all the hub, so the hub's presence
 * is tested before anything uses it. Both calls are needed around each frame, in that order.
 */
#include "tools/soak/Invariants.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "bargain/BargainCell.h"
#include "bargain/BargainWindow.h"
#include "bargain/DemoCell.h"
#include "bargain/DragTestNew.h"
#include "bargain/InventoryWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SaveSystem.h"
#include "meta/EnergyUI.h"
#include "meta/RoulleteWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "run/ObjectPooler.h"
#include "run/ZarboController.h"
#include "tools/soak/Life.h"
#include "tools/soak/Say.h"
#include "tools/soak/Screen.h"

namespace soak {
namespace {

// A missing list prints as null and an empty one as [], so a report can tell the two apart. The
// cast to int lets lists of flags and lists of numbers share this code: true, false comes out as
// [1,0].
template <class T>
std::string List(const std::optional<std::vector<T>>& v) {
    if (!v)
        return "null";
    std::string s = "[";
    for (size_t i = 0; i < v->size(); ++i)
        s += (i ? "," : "") + std::to_string(static_cast<int>((*v)[i]));
    return s + "]";
}

// Joins the save's two parallel lists by position and stops at the shorter one; if either is
// missing the result is empty. A repeated index keeps its last count: indexes 3, 7, 3 with counts
// 1, 2, 5 give 3:5 and 7:2. The map sorts by index, so the order in the save does not matter when
// Restore compares.
std::map<int, int> Pairs(const PlayerData& d) {
    std::map<int, int> out;
    if (!d.ItemIndexses || !d.ItemCount)
        return out;
    for (size_t i = 0; i < d.ItemIndexses->size() && i < d.ItemCount->size(); ++i)
        out[(*d.ItemIndexses)[i]] = (*d.ItemCount)[i];
    return out;
}

// The string starts as a lone brace, so a size above 1 means an entry is already there and a comma
// is due: {3:5,7:2}.
std::string Pairs(const std::map<int, int>& m) {
    std::string s = "{";
    for (const auto& [k, v] : m)
        s += (s.size() > 1 ? "," : "") + std::to_string(k) + ":" + std::to_string(v);
    return s + "}";
}

}  // namespace

// Fields are compared exactly: lists by order as well as content, a null list as different from an
// empty one, and money without a tolerance. The differences are gathered instead of stopping at
// the first, so one report shows them all.
std::string CompareRecords(const PlayerData& want, const PlayerData& got) {
    std::string out;
    // Takes the wanted value before the found one but prints the found one first; keep the
    // argument order when adding a field.
    const auto note = [&](const std::string& field, const std::string& w, const std::string& g) {
        out += (out.empty() ? "" : "; ") + field + " " + g + " (expected " + w + ")";
    };
    if (want.ItemIndexses != got.ItemIndexses)
        note("ItemIndexses", List(want.ItemIndexses), List(got.ItemIndexses));
    if (want.ItemCount != got.ItemCount)
        note("ItemCount", List(want.ItemCount), List(got.ItemCount));
    if (want.lockLevels != got.lockLevels)
        note("lockLevels", List(want.lockLevels), List(got.lockLevels));
    if (want.playerMoney != got.playerMoney)
        note("playerMoney", Num(want.playerMoney), Num(got.playerMoney));
    if (want.playerEnergy != got.playerEnergy)
        note("playerEnergy", std::to_string(want.playerEnergy), std::to_string(got.playerEnergy));
    if (want.currLevel != got.currLevel)
        note("currLevel", std::to_string(want.currLevel), std::to_string(got.currLevel));
    if (want.lastTimePlayed != got.lastTimePlayed)
        note("lastTimePlayed", want.lastTimePlayed.value_or("null"), got.lastTimePlayed.value_or("null"));
    if (want.tries != got.tries)
        note("tries", std::to_string(want.tries), std::to_string(got.tries));
    if (want.timeRemain != got.timeRemain)
        note("timeRemain", std::to_string(want.timeRemain), std::to_string(got.timeRemain));
    return out;
}

Invariants::Invariants(Life& life) : savePath_(life.dataDir() + "/player.dat") {
    LoadResult loaded = SaveSystem::ReadRecord(savePath_);
    // Without a record startSave_ stays empty. Restore then has nothing to compare, and a focus
    // loss in the first frame is held against the game as it started.
    if (loaded.record) {
        startSave_ = std::move(loaded.record);
        // Reads the time from startSave_, because the record has just been moved out of the load
        // result. With no time, or one that does not parse, awaySeconds_ stays 0 and Restore
        // expects no energy for the absence.
        if (startSave_->lastTimePlayed) {
            const engine::ParsedDateTime then = engine::DateTime::Parse(*startSave_->lastTimePlayed);
            if (then)
                awaySeconds_ =
                    engine::DateTime::FromUnixSeconds(life.start().clock).SecondsSince(*then.value);
        }
    }
}

void Invariants::BeforeFrame(Life& life) {
    // Runs ahead of the early returns below, so the accounts get their call before every frame,
    // not just those with a focus loss. The expectation is then cleared, so that Save judges only
    // a frame that had a focus loss queued.
    BeforeAccounts(life);
    expectedSave_.reset();
    expectStartedSave_ = false;
    if (!life.QueuedFocusLost() || !GameEvents::instance)
        return;
    if (life.frame() == 0) {
        // The game starts before the first frame's input, so a focus loss then saves what the start
        // read: the save it started from, or a fresh game (read once the frame has run). Writing the
        // defaults before reading the file would lose the save.
        if (startSave_)
            expectedSave_ = startSave_;
        else
            expectStartedSave_ = true;
        return;
    }
    // The focus loss is delivered first thing in the frame, so it saves the game as it stands now.
    expectedSave_ = PlayerData::Snapshot();
}

std::optional<Failure> Invariants::AfterFrame(Life& life) {
    const double now = life.unscaledTime();
    const double dt = now - last_;
    last_ = now;
    // Has to come before the checks, since they dereference the hub without asking again.
    if (!GameEvents::instance)
        return Fail("scene", "the game's hub is gone");
    // The order decides which failure is reported when several rules break in one frame. A failure
    // also ends the call, so the later checks are not run and their clocks do not advance for that
    // frame.
    if (auto f = Restore(life))
        return f;
    if (auto f = Save(life))
        return f;
    if (auto f = Money())
        return f;
    if (auto f = Energy())
        return f;
    if (auto f = Inventory())
        return f;
    if (auto f = Lane())
        return f;
    if (auto f = Pool())
        return f;
    if (auto f = MoneyCause(life))
        return f;
    if (auto f = EnergyAccount(life))
        return f;
    if (auto f = Sound(life))
        return f;
    if (auto f = SwipeAnswers(life))
        return f;
    // The rules below allow a moment of transition, so they count time.
    (void)dt;
    if (auto f = List(life))
        return f;
    if (auto f = Windows(life))
        return f;
    if (auto f = Softlock(life))
        return f;
    if (auto f = Covered(life))
        return f;
    if (auto f = Labels(life))
        return f;
    return std::nullopt;
}

std::optional<Failure> Invariants::Money() const {
    const float m = GameEvents::instance->Money();
    // Written as a negated comparison so that NaN fails too: every comparison with NaN is false,
    // and a plain test for below zero would let it pass.
    if (!(m >= 0))
        return Fail("money", "money is " + Num(m));
    // Applying the rule to a value that already obeys it must give back the very same float, so
    // the comparison is exact and a rounding tolerance would weaken it.
    if (GameEvents::ApplyMoneyRule(m) != m)
        return Fail("money", "money " + Num(m) + " is not a whole number of cents (the rule makes it " +
                                 Num(GameEvents::ApplyMoneyRule(m)) + ")");
    return std::nullopt;
}

std::optional<Failure> Invariants::Energy() const {
    const int e = GameEvents::instance->energy;
    if (e < 0 || e > EnergyUI::kMaxEnergy)
        return Fail("energy", "energy is " + std::to_string(e) + " at the end of a frame");
    return std::nullopt;
}

// Checks the counts against the catalogue first, then the list of owned definitions against the
// counts. Both sides are gathered as sets of indexes, so an item missing from either one shows up;
// the order of the list is not judged here.
std::optional<Failure> Invariants::Inventory() const {
    const GameEvents& hub = *GameEvents::instance;
    std::optional<Failure> bad;
    std::set<int> owned;
    hub.PlayerItems.ForEach([&](int index, int count) {
        owned.insert(index);
        // The callback cannot stop the walk, so the first failure is kept and the later items only
        // add their index to the owned set.
        if (bad)
            return;
        // The negative test must stay first: cast to size_t, a negative index would turn into a
        // huge number. The entry is looked up only once the index is known to be in range.
        if (index < 0 || static_cast<size_t>(index) >= hub.AllStaticItems.size() ||
            !hub.AllStaticItems[static_cast<size_t>(index)])
            bad = Fail("inventory", "item index " + std::to_string(index) + " is not in the catalogue of " +
                                        std::to_string(hub.AllStaticItems.size()));
        else if (count < 1)
            bad = Fail("inventory",
                       "item " + std::to_string(index) + " has the count " + std::to_string(count));
    });
    if (bad)
        return bad;
    std::set<int> listed;
    for (const ItemData* d : hub.inventoryItems) {
        if (!d)
            return Fail("inventory", "an empty entry in the owned definitions");
        // The duplicate has to be caught here, because the comparison of sets further down would
        // swallow it: a list of 2, 2, 5 and counts for 2 and 5 give equal sets.
        if (!listed.insert(d->index).second)
            return Fail("inventory", "item " + std::to_string(d->index) + " is listed twice among the owned");
    }
    if (listed != owned) {
        std::string o, l;
        for (int i : owned)
            o += " " + std::to_string(i);
        for (int i : listed)
            l += " " + std::to_string(i);
        return Fail("inventory", "the counts hold items{" + o + " } but the owned list shows{" + l + " }");
    }
    return std::nullopt;
}

namespace {

// The inventory window's list, while the window is on screen: row by row the owned items, each with
// its picture, its name and the count the inventory holds.
std::string InventoryList(const GameEvents& hub) {
    // Looks only at the direct children of the canvas, and the last match wins if there are
    // several. An empty result means either that nothing is wrong or that the list cannot be
    // judged now: no window, not set up yet, under the finger or off the screen.
    const InventoryWindow* window = nullptr;
    if (hub.canv)
        for (const engine::Transform* child : hub.canv->transform().Children())
            if (const auto* w = child->gameObject().GetComponent<InventoryWindow>())
                window = w;
    const engine::RecyclingList* list = window ? window->rectScr : nullptr;
    if (!list || !list->IsInitialized() || list->IsDragging() || OnScreenShare(window->gameObject()) <= 0)
        return "";
    // This has to hold before the rows are walked, as each row number is then used as an index
    // into the owned items.
    if (list->ItemCount() != static_cast<int>(hub.inventoryItems.size()))
        return "the inventory window lists " + std::to_string(list->ItemCount()) + " rows for " +
               std::to_string(hub.inventoryItems.size()) + " owned items";
    for (int row = 0; row < list->ItemCount(); ++row) {
        const engine::GameObject* cell = list->CellForRow(row);
        const DemoCell* c = cell ? cell->GetComponent<DemoCell>() : nullptr;
        // Rows without a live cell are skipped, so only those the list currently shows through an
        // active cell are compared.
        if (!c || !cell->ActiveInHierarchy())
            continue;
        const ItemData* want = hub.inventoryItems[static_cast<size_t>(row)];
        const std::string item =
            "inventory window row " + std::to_string(row) + " (item " + std::to_string(want->index) + ")";
        // The picture is compared by address: the cell must point at the item's own sprite, and
        // another sprite with the same look would count as wrong.
        if (!c->donut || !c->donut->gameObject().ActiveInHierarchy() ||
            c->donut->sprite != &want->MainSprite())
            return item + " does not show the item's picture";
        // The name in the player's language: the English one where the entry has it.
        const bool english = window->scene().services().localization.IsEnglish();
        const std::string& name = english && !want->name.empty() ? want->name : want->ItemName;
        if (c->nameLabel && c->nameLabel->text != name)
            return item + " shows the name '" + c->nameLabel->text + "' for '" + name + "'";
        const int count = hub.PlayerItems[want->index];
        if (c->Count && c->Count->text != std::to_string(count))
            return item + " shows the count " + c->Count->text + " where the inventory holds " +
                   std::to_string(count);
    }
    return "";
}

// The player's last copy of `item` out of the list: in the finger (the cell pulling it) or lying in
// the deal slot. Pulling a last copy out hides its cell's picture until the drop is settled, and the
// picture stays hidden while the copy lies on the deal: that row alone may show none, and only while
// the copy is out.
bool LastCopyOut(const GameEvents& hub, const engine::GameObject& cell, const ItemData* item) {
    // With two or more copies left the row must keep its picture, so only a count of exactly 1 can
    // excuse a hidden one.
    if (!item || hub.PlayerItems[item->index] != 1)
        return false;
    // The finger is tried before the deal slot. The item being pulled must be this row's own, or a
    // pull of something else would excuse the wrong row.
    if (const DragTestNew* drag = cell.GetComponent<DragTestNew>(); drag && drag->IsPulling()) {
        const engine::GameObject* copy = drag->ItemToSpawn.Get();
        if (copy && copy->ActiveInHierarchy() && drag->itemDat == item)
            return true;
    }
    if (!hub.ItemOnBargain || !hub.slot)
        return false;
    const engine::GameObject& view = hub.ItemOnBargain->gameObject();
    const Item* onDeal = view.GetComponent<Item>();
    // A view that is inactive, waiting to be destroyed or no longer under the slot does not count,
    // nor does an item that belongs to the trader.
    return view.ActiveInHierarchy() && !view.IsDestroyPending() && view.transform().Parent() == hub.slot &&
           onDeal && onDeal->IsItemPlayers && onDeal->data == item;
}

}  // namespace

std::optional<Failure> Invariants::List(Life& life) {
    // Each call counts as 1/60 of a second, so the one second of kListGrace is about 60 calls in a
    // row with something wrong.
    const double dt = 1.0 / 60;
    (void)life;
    const GameEvents& hub = *GameEvents::instance;
    const engine::RecyclingList* list = hub.scRect;
    const BargainWindow* window = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    std::string wrong;
    // Only while the bargain is on and no deal struck: after a deal, and once the bargain has ended,
    // the window shows (or takes out, or holds half-way in a pause) the list of the deal that was
    // made, which the next opening reloads. The world may still stand frozen then (the result).
    if (list && window && hub.freeze && window->Open() && !window->DealStruck() && list->IsInitialized() &&
        OnScreenShare(window->gameObject()) > 0 && !list->IsDragging()) {
        // A wrong row count is reported by itself: it fills the message, and the loop below runs
        // only while the message is empty.
        if (list->ItemCount() != static_cast<int>(hub.inventoryItems.size()))
            wrong = "the list has " + std::to_string(list->ItemCount()) + " rows for " +
                    std::to_string(hub.inventoryItems.size()) + " owned items";
        for (int row = 0; wrong.empty() && row < list->ItemCount(); ++row) {
            const engine::GameObject* cell = list->CellForRow(row);
            const BargainCell* c = cell ? cell->GetComponent<BargainCell>() : nullptr;
            if (!c || !cell->ActiveInHierarchy())
                continue;
            const ItemData* want = static_cast<size_t>(row) < hub.inventoryItems.size()
                                       ? hub.inventoryItems[static_cast<size_t>(row)]
                                       : nullptr;
            if (c->contactInfo != want)
                wrong = "row " + std::to_string(row) + " shows item " +
                        (c->contactInfo ? std::to_string(c->contactInfo->index) : std::string("none")) +
                        " where the inventory has " +
                        (want ? std::to_string(want->index) : std::string("none"));
            else if ((!c->donut || !c->donut->gameObject().ActiveInHierarchy()) &&
                     !LastCopyOut(hub, *cell, want))
                wrong = "row " + std::to_string(row) + " (item " + std::to_string(want ? want->index : -1) +
                        ") shows no picture";
        }
    }
    // The inventory window is looked at only when the bargain list gave no complaint. Both share
    // one clock, so a fault that passes from one list to the other without a right frame between
    // goes on counting.
    if (wrong.empty())
        wrong = InventoryList(hub);
    // One right frame sets the clock back to 0; only an unbroken wrong stretch can reach the
    // limit.
    listWrongFor_ = wrong.empty() ? 0 : listWrongFor_ + dt;
    if (listWrongFor_ > kListGrace)
        return Fail("inventory", "a list is wrong for " + Num(listWrongFor_) + " s: " + wrong);
    return std::nullopt;
}

std::optional<Failure> Invariants::Pool() {
    const ObjectPooler* pool = ObjectPooler::SharedInstance;
    if (!pool)
        return std::nullopt;
    std::map<std::string, int> copies;
    // References whose object is gone are passed over, so the count is of copies that still exist,
    // in use or not.
    for (const engine::ObjectRef& ref : pool->pooledObjects)
        if (const engine::GameObject* o = ref.Get())
            ++copies[o->tag];
    std::map<std::string, int> authored;
    // Added up, because the same tag may stand in several authored entries.
    for (const ObjectPoolItem& item : pool->itemsToPool)
        authored[item.tag] += item.amountToPool;
    for (const auto& [tag, n] : copies) {
        // The high-water mark is raised before the bound is tested, so the report includes the
        // count that broke the rule.
        int& high = poolHigh_[tag];
        high = std::max(high, n);
        const auto it = authored.find(tag);
        const int base = it == authored.end() ? 0 : it->second;
        // The allowance of 4 extra copies matters for small counts: 1 authored copy gives max(3,
        // 5) = 5, while 5 give max(15, 9) = 15. A tag nobody authored has base 0 and may reach 4.
        const int bound = std::max(kPoolGrowth * base, base + 4);
        if (n > bound)
            return Fail("pool", "the pool holds " + std::to_string(n) + " copies of '" + tag +
                                    "', authored " + std::to_string(base) + ", bound " +
                                    std::to_string(bound));
    }
    return std::nullopt;
}

std::optional<Failure> Invariants::Softlock(Life& life) {
    const double dt = 1.0 / 60;
    const GameEvents& hub = *GameEvents::instance;
    // Any one of the three is enough, and moving from one to another without a free frame keeps
    // the same clock running.
    const bool stuck = hub.freeze || hub.blockInput || life.scene().clock().timeScale() == 0;
    if (!stuck) {
        stuckFor_ = noWayOutFor_ = 0;
        // Makes the next freeze look at the screen afresh instead of reusing an answer from the
        // last one.
        lookedAt_ = -1;
        wayOut_ = true;
        return std::nullopt;
    }
    stuckFor_ += dt;
    if (checkStuck_ && stuckFor_ > kStuck)
        return Fail("softlock", "the world has been frozen or input blocked for " + Num(stuckFor_) +
                                    " s although the player pressed every control on screen");
    // The search for controls starts only 1.5 s into a freeze, half of kNoWayOut. As the 3 s
    // without a control are counted from there, a freeze with nothing to press fails after about
    // 4.5 s.
    if (stuckFor_ < kNoWayOut * 0.5)
        return std::nullopt;
    // Looking costs a walk over the scene: four times a second is enough for a rule of seconds.
    if (lookedAt_ < 0 || life.unscaledTime() - lookedAt_ >= 0.25) {
        lookedAt_ = life.unscaledTime();
        wayOut_ = !Look(life.scene()).buttons.empty();
    }
    // Between two looks the last answer stands, so a control that appears may be noticed up to a
    // quarter of a second late; it then clears the whole count.
    noWayOutFor_ = wayOut_ ? 0 : noWayOutFor_ + dt;
    if (noWayOutFor_ > kNoWayOut)
        return Fail("softlock", std::string("frozen ") + (hub.freeze ? "world" : "") +
                                    (hub.blockInput ? " blocked input" : "") +
                                    (life.scene().clock().timeScale() == 0 ? " paused" : "") + " for " +
                                    Num(stuckFor_) + " s with no control on screen for " + Num(noWayOutFor_) +
                                    " s");
    return std::nullopt;
}

std::optional<Failure> Invariants::Windows(Life& life) {
    const double dt = 1.0 / 60;
    const GameEvents& hub = *GameEvents::instance;
    const GameAssets* assets = GameAssets::i;
    std::string shown;
    // A pause stands everything still, a window's slide included: only a running world counts.
    const bool running = !hub.freeze && life.scene().clock().timeScale() > 0;
    if (running && assets) {
        float share = 0;
        // The share is assigned inside each condition, so the message prints the figure just
        // measured. A window counts from more than 1% of the screen, and the first one found ends
        // the chain.
        if (assets->bargWindow && (share = OnScreenShare(assets->bargWindow->gameObject())) > 0.01f)
            shown = "bargain window (" + Num(share * 100) + "% of the screen)";
        else if (assets->winWindow && assets->winWindow->winWindow &&
                 (share = OnScreenShare(assets->winWindow->winWindow->gameObject())) > 0.01f)
            shown = "result window (" + Num(share * 100) + "% of the screen)";
        else if (assets->rouletteWind && (share = OnScreenShare(assets->rouletteWind->gameObject())) > 0.01f)
            shown = "prize wheel window (" + Num(share * 100) + "% of the screen)";
        else if (hub.canv)
            // The shop stand's pop-up freezes the world as the other stand's wheel does.
            for (const engine::Transform* child : hub.canv->transform().Children()) {
                const engine::GameObject& o = child->gameObject();
                if (o.name == "ShopPopup" && !o.IsDestroyPending() && (share = OnScreenShare(o)) > 0.01f)
                    shown = "shop pop-up (" + Num(share * 100) + "% of the screen)";
            }
    }
    // The windows that hold a standing street (the menu, the inventory, a pop-up, the sponsor break)
    // have no business over a running hero either.
    if (shown.empty() && running && hub.movement) {
        // Asked only when no window was found above, so its text never replaces a more exact one
        // with its share.
        const std::string w = StreetWindowOnScreen(life.scene());
        if (!w.empty())
            shown = w + " (with the hero running)";
    }
    // One clock serves all the windows: if one follows another without a clear frame, the time
    // adds up and the failure names the one on screen last.
    windowUnfrozenFor_ = shown.empty() ? 0 : windowUnfrozenFor_ + dt;
    if (windowUnfrozenFor_ > kWindowGrace)
        return Fail("window", "the " + shown + " has been on screen for " + Num(windowUnfrozenFor_) +
                                  " s while the world runs");
    return std::nullopt;
}

std::optional<Failure> Invariants::Lane() const {
    const GameAssets* assets = GameAssets::i;
    if (!assets || !assets->zarbo)
        return Fail("lane", "the hero is gone");
    const int zone = assets->zarbo->Zone();
    // Lane 0 is where he starts; the other two lie below it.
    if (zone < -2 || zone > 0)
        return Fail("lane", "the hero is in lane " + std::to_string(zone));
    return std::nullopt;
}

std::optional<Failure> Invariants::Save(Life& life) {
    (void)life;
    // The frame has run by now, so the hub holds what the start set up and the snapshot can stand
    // in for the missing save.
    if (expectStartedSave_) {
        expectStartedSave_ = false;
        expectedSave_ = PlayerData::Snapshot();
    }
    if (!expectedSave_)
        return std::nullopt;
    // Copied and cleared before the file is read, so each expectation is used once, whether or not
    // the check passes.
    const PlayerData want = *expectedSave_;
    expectedSave_.reset();
    ++savesChecked_;
    LoadResult got = SaveSystem::ReadRecord(savePath_);
    if (!got.record)
        return Fail("save", "the save after a focus loss does not read back: " +
                                got.error.value_or("no record in " + savePath_));
    const std::string diff = CompareRecords(want, *got.record);
    if (!diff.empty())
        return Fail("save", "the save after a focus loss reads back different: " + diff);
    return std::nullopt;
}

std::optional<Failure> Invariants::Restore(Life& life) {
    (void)life;
    if (restoreChecked_)
        return std::nullopt;
    // Set before the test for a save, so the comparison can happen after the first frame only;
    // later the player's own actions would make the state differ from the save.
    restoreChecked_ = true;
    if (!startSave_)
        return std::nullopt;
    const PlayerData& saved = *startSave_;
    const GameEvents& hub = *GameEvents::instance;
    std::string diff;
    const auto note = [&](const std::string& what, const std::string& want, const std::string& got) {
        diff += (diff.empty() ? "" : "; ") + what + " " + got + " (saved " + want + ")";
    };
    const float money = GameEvents::ApplyMoneyRule(saved.playerMoney);
    // A saved 0 comes back as the one cent every start grants an empty purse.
    if (hub.Money() != money && !(money == 0 && hub.Money() == GameEvents::ApplyMoneyRule(0.01f)))
        note("money", Num(money), Num(hub.Money()));
    // What the game can hold: a stored value outside it comes back at the nearest end, the first
    // level is always open and a level that is not open is not played.
    const int tries = std::clamp(saved.tries, 3, 4);
    const int seconds = std::clamp(saved.timeRemain, 20, 25);
    // In spite of the name, true here means open. The flags begin as the game's own and are
    // overwritten by the saved ones, so levels past the end of a shorter saved list are compared
    // with themselves and cannot differ.
    std::vector<bool> flags = UIHandler::instance ? UIHandler::instance->lockedLevels : std::vector<bool>{};
    if (UIHandler::instance && saved.lockLevels) {
        for (size_t i = 0; i < flags.size() && i < saved.lockLevels->size(); ++i)
            flags[i] = (*saved.lockLevels)[i];
        if (!flags.empty())
            flags[0] = true;
    }
    // With three levels a saved 5 becomes 2, and then 0 if level 2 is not open. Without flags
    // there is no range to clamp to, so the saved level is expected unchanged.
    int level =
        flags.empty() ? saved.currLevel : std::clamp(saved.currLevel, 0, static_cast<int>(flags.size()) - 1);
    if (!flags.empty() && !flags[static_cast<size_t>(level)])
        level = 0;
    int energy = std::clamp(saved.playerEnergy, 0, EnergyUI::kMaxEnergy);
    const double rate = hub.EnergyTimeRestore;
    // With a rate of 100 and 250 s away, a saved 1 becomes 1 + floor(2.5) = 3. An absence of
    // exactly one rate adds nothing, as the test is strict, and neither does a clock that went
    // backwards. The cap is applied in double before the cast, so a very long absence cannot
    // overflow the int.
    if (rate > 0 && awaySeconds_ > rate)
        energy = static_cast<int>(
            std::min<double>(EnergyUI::kMaxEnergy, energy + std::floor(awaySeconds_ / rate)));
    if (hub.energy != energy)
        note("energy",
             std::to_string(saved.playerEnergy) + " + " + Num(awaySeconds_) +
                 " s away = " + std::to_string(energy),
             std::to_string(hub.energy));
    if (hub.currentLevel != level)
        note("level", std::to_string(saved.currLevel) + " = " + std::to_string(level),
             std::to_string(hub.currentLevel));
    if (UIHandler::instance) {
        const std::vector<bool>& open = UIHandler::instance->lockedLevels;
        for (size_t i = 0; i < open.size() && i < flags.size(); ++i)
            if (open[i] != flags[i])
                note("open level " + std::to_string(i), flags[i] ? "open" : "locked",
                     open[i] ? "open" : "locked");
    }
    std::map<int, int> items;
    hub.PlayerItems.ForEach([&](int index, int count) { items[index] = count; });
    // The inner call turns the saved lists into a map and the outer one prints it. Both sides are
    // sorted by index, so only the items and their counts can differ.
    if (items != Pairs(saved))
        note("inventory", Pairs(Pairs(saved)), Pairs(items));
    if (GameAssets::i && GameAssets::i->bargWindow && GameAssets::i->bargWindow->MaxAttempts != tries)
        note("attempts", std::to_string(saved.tries) + " = " + std::to_string(tries),
             std::to_string(GameAssets::i->bargWindow->MaxAttempts));
    if (hub.timer && hub.timer->timeRemaining != seconds)
        note("seconds per energy unit", std::to_string(saved.timeRemain) + " = " + std::to_string(seconds),
             std::to_string(hub.timer->timeRemaining));
    if (!diff.empty())
        return Fail("restore", "the first frame after a restart differs from the save: " + diff);
    return std::nullopt;
}

}  // namespace soak
