/*
 * Plays the game as a first-time player would, by looking at the live scene and answering with
 * planned taps, drags, swipes and keys rather than by calling game actions. Step is the frame
 * entry: it plays out the queued gesture, then sits through the pause, and only then lets Decide
 * pick the topmost screen and hand over to its handler. Handlers queue a gesture, set a pause and
 * return, so longer jobs such as haggling are spread over many calls and remembered in member
 * flags. Those flags are cleared when their screen is no longer showing, or by Reset.
 */
#include "tools/playtest/Newcomer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bargain/BargainCell.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/MenuWindowScript.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/ShopWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/Tutorial.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "run/Spawner.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/DumpValues.h"
#include "tools/soak/Event.h"
#include "tools/soak/Life.h"

namespace playtest {
namespace {

using soak::Event;

using Kind = app::ReplayEvent::Kind;
using KeyCode = engine::InputSystem::KeyCode;

// Plain substring test, case-sensitive. An empty part would match every text.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The first match in list order wins, so the part has to be specific enough to tell controls
// apart. The result points into the vector passed in and is good only while that view lives;
// nullptr means no match.
const soak::Control* Named(const std::vector<soak::Control>& controls, const std::string& part) {
    for (const soak::Control& c : controls)
        if (Contains(c.name, part))
            return &c;
    return nullptr;
}

// The shop pop-up that is open, if one is.
ShopWindow* OpenShop() {
    // Only direct children of the hub's canvas are searched. A shop that is closed, inactive or
    // waiting to be destroyed does not count, so the player stops acting on a window that is
    // already on its way out.
    const GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->canv)
        return nullptr;
    for (engine::Transform* child : hub->canv->transform().Children()) {
        engine::GameObject& o = child->gameObject();
        ShopWindow* w = o.GetComponent<ShopWindow>();
        if (w && o.ActiveInHierarchy() && !o.IsDestroyPending() && !w->IsClosed())
            return w;
    }
    return nullptr;
}

// Seconds until what lies ahead of the hero in lane `lane` (0 top) reaches his body, for the things
// a player watches for; a large number when nothing comes.
struct Ahead {
    double scooter = 1e9, trader = 1e9, stand = 1e9;
};

constexpr double kNothing = 1e9;
constexpr float kScreenRight = 100;  // what lies further right is not on screen yet

// Scans the whole scene and keeps the nearest arrival of each kind. An object belongs to the lane
// when its y is within 4 of laneY, and objects slightly behind the hero still count because they
// may overlap his body.
Ahead LookAhead(engine::Scene& scene, float heroX, float laneY) {
    Ahead a;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!o.ActiveInHierarchy() || o.IsDestroyPending() || o.tag.empty())
            return;
        const engine::Vec3 p = o.transform().Position();
        if (p.x > kScreenRight || p.x < heroX - 8 || std::fabs(p.y - laneY) > 4)
            return;
        const std::string& tag = o.tag;
        const bool scooter = tag == "Scooter" || tag == "Incosat";
        const bool trader = Contains(tag, "NPC");
        const bool stand = tag == "Shop" || tag == "Roulette";
        if (!scooter && !trader && !stand)
            return;
        // Fixed approach speeds turn distance into seconds, after taking off 7 units for the
        // bodies. A scooter 67 units ahead gives (67 - 7) / 60 = 1 s. Anything nearer than 7 units
        // gives 0, meaning it is here now.
        const float speed = scooter ? 60.0f : 50.0f;
        const double t = std::max(0.0f, p.x - heroX - 7) / speed;
        if (scooter)
            a.scooter = std::min(a.scooter, t);
        else if (trader)
            a.trader = std::min(a.trader, t);
        else
            a.stand = std::min(a.stand, t);
    });
    return a;
}

}  // namespace

// The trace is on whenever the variable exists, whatever its value, even "0".
Newcomer::Newcomer() : trace_(std::getenv("HS_PLAYTEST_TRACE") != nullptr) {}

// Silent until a GameEvents instance exists, since the time, money and energy in the line are read
// from it.
void Newcomer::Note(const std::string& what) {
    if (trace_ && GameEvents::instance)
        std::fprintf(stderr, "[%.2f] %s (money %.2f, energy %d)\n",
                     GameEvents::instance->scene().clock().time(), what.c_str(),
                     static_cast<double>(GameEvents::instance->Money()), GameEvents::instance->energy);
}

// Drops the queued gesture and everything tied to the current screen or day. What was learnt
// stays: runs_, menuSeenOnce_, lastMenuMoney_ and the wheel direction in upSign_ are not touched
// here.
void Newcomer::Reset() {
    plan_.Clear();
    wait_ = 0;
    wantsBreak_ = false;
    dealPut_ = pricing_ = false;
    shopDone_ = wheelSpun_ = false;
    menuOpening_ = false;
    badgeToday_ = false;
}

void Newcomer::Tap(engine::Vec2 at, int delay) {
    Plan(delay, Event(Kind::Tap, at));
}

// Moves in eight equal parts so the drag passes through points between its ends instead of
// jumping. From x 100 to x 180 the moves land on 110, 120 and so on; the last one is exactly on
// the target before the release.
void Newcomer::Drag(engine::Vec2 from, engine::Vec2 to) {
    Note("drag");
    Plan(0, Event(Kind::Press, from));
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        Plan(2, Event(Kind::Move, from + (to - from) * (static_cast<float>(i) / kSteps)));
    Plan(3, Event(Kind::Release, to));
}

void Newcomer::Swipe(engine::Vec2 d) {
    Note(d.x > 0 ? "swipe right" : d.x < 0 ? "swipe left" : d.y > 0 ? "swipe down" : "swipe up");
    // A finger drawn across the street, as the soak bot and a thumb draw it.
    const engine::Vec2 from{640, 500};
    // The stroke is 180 units long with one stop halfway: a swipe right goes from x 640 through
    // 730 to 820, a swipe down from y 500 through 590 to 680.
    Plan(0, Event(Kind::Press, from));
    Plan(1, Event(Kind::Move, from + d * 90.0f));
    Plan(1, Event(Kind::Release, from + d * 180.0f));
}

void Newcomer::Key(KeyCode key, int delay) {
    app::ReplayEvent e = Event(Kind::Key);
    e.key = key;
    Plan(delay, e);
}

// wait_ counts down only while plan_ is empty, so a pause set together with a gesture starts after
// the gesture has been played. When Decide queues something, its first frame runs in this same
// call; when it only sets a pause, nothing is sent.
void Newcomer::Step(soak::Life& life) {
    if (plan_.Empty()) {
        if (wait_ > 0) {
            --wait_;
            return;
        }
        Decide(life);
        if (plan_.Empty())
            return;
    }
    plan_.Frame(life);
}

// Queues the tap and returns true only if such a button is in the view. Callers put it last in
// their conditions, so the tap is planned only after the price and state checks have passed, and
// they fall back to a key when it returns false.
bool Newcomer::PressNamed(const soak::ScreenView& view, const std::string& part) {
    if (const soak::Control* c = Named(view.buttons, part)) {
        Note("press " + c->name);
        Tap(c->center);
        return true;
    }
    return false;
}

// The order of the checks is the stacking order of the screens, and each branch returns, so one
// call answers one screen. The street comes last, when nothing else holds the player.
void Newcomer::Decide(soak::Life& life) {
    GameEvents* hub = GameEvents::instance;
    GameAssets* assets = GameAssets::i;
    if (!hub || !assets)
        return;
    // Holds only until the next decision; OnStreet raises it again if the hero still stands there
    // without energy.
    wantsBreak_ = false;
    BargainWindow* bargain = assets->bargWindow;
    WinWindowControl* result = assets->winWindow;
    RoulleteWindow* wheel = assets->rouletteWind;
    MenuWindowScript* menu = assets->menuWinScript;

    // The result window first: it lies over the bargain and the wheel.
    if (result && result->winWindow && authored::InView(*result->winWindow)) {
        const soak::ScreenView view = soak::Look(life.scene());
        if (PressNamed(view, "Take"))
            Think(1.0);
        else
            Think(0.2);
        // The deal is over once its result shows, so the next bargain starts from choosing an
        // item.
        dealPut_ = pricing_ = false;
        return;
    }
    if (bargain && authored::InView(bargain->transform()) && hub->freeze) {
        const soak::ScreenView view = soak::Look(life.scene());
        AtBargain(view);
        return;
    }
    if (wheel && wheel->Shown()) {
        // The wheel is left alone while it slides or its controls are dead; a tap then could be
        // lost while wheelSpun_ was already set.
        if (!wheel->ControlsLive() || wheel->Sliding()) {
            Think(0.2);
            return;
        }
        const soak::ScreenView view = soak::Look(life.scene());
        if (!wheelSpun_ && PressNamed(view, "Spin")) {
            wheelSpun_ = true;
            Think(1.0);
        } else {
            PressNamed(view, "Leave");
            Think(0.5);
        }
        return;
    }
    // Reached only when the wheel is not showing, so the next wheel gets its one spin. shopDone_
    // below is cleared in the same way for the next shop.
    wheelSpun_ = false;
    if (OpenShop()) {
        AtShop(soak::Look(life.scene()));
        return;
    }
    shopDone_ = false;
    if (menu && authored::InView(menu->transform())) {
        AtMenu(soak::Look(life.scene()));
        return;
    }
    if (hub->notEnougfEnerg) {
        // The notice that the gauge is empty: its button closes it.
        const soak::ScreenView view = soak::Look(life.scene());
        if (!PressNamed(view, "Close"))
            Key(KeyCode::Escape, 0);
        Think(0.5);
        return;
    }
    if (hub->freeze || hub->blockInput || life.scene().clock().timeScale() == 0) {
        // Something slides in or out: a player waits for it.
        Think(0.1);
        return;
    }
    OnStreet(life);
}

// Tells whether a menu visit could buy something. Prices must be strictly below the money, so
// having exactly the price is not enough. The badge is judged here by its bare price, while AtMenu
// also wants it cheap, so a visit may end without a purchase; lastMenuMoney_ keeps that from
// repeating.
bool SomethingAffordable() {
    const GameAssets* assets = GameAssets::i;
    const GameEvents* hub = GameEvents::instance;
    if (!assets || !hub || !assets->menuWinScript)
        return false;
    const MenuWindowScript& m = *assets->menuWinScript;
    const float money = hub->Money();
    const bool seconds = hub->timer && hub->timer->timeRemaining < MenuWindowScript::kMaxSecondsPerUnit &&
                         m.EnergyPriceTp * static_cast<float>(std::max(1, m.ExtraSeconds())) < money;
    const bool attempt = m.attempsCurrent < MenuWindowScript::kMaxAttempts && m.BuyPriceTp < money;
    const bool badge = m.BadgePrice < money;
    bool level = false;
    const UIHandler* ui = UIHandler::instance;
    // Only the first locked level is priced, since levels are bought in order. Level 0 is not
    // considered for buying.
    for (size_t l = 1; ui && l < m.priceLevel.size() && l < ui->lockedLevels.size(); ++l)
        if (!ui->lockedLevels[l]) {
            level = m.priceLevel[l] < money;
            break;
        }
    return seconds || attempt || badge || level;
}

// Standing and running are handled separately. Standing, the player chooses between the menu, a
// break and a new run; running, he obeys the tutorial's hand first and steers by himself
// otherwise.
void Newcomer::OnStreet(soak::Life& life) {
    GameEvents& hub = *GameEvents::instance;
    const ZarboController* hero = GameAssets::i->zarbo;
    if (!hub.movement) {
        if (hero && hero->HitByAScooter) {
            Think(0.3);
            return;
        }
        // Standing: the menu first when there is money for something in it or a level to go to
        // (and once, for the tutorial's hint), then a run.
        const UIHandler* ui = UIHandler::instance;
        int highest = 0;
        for (size_t l = 0; ui && l < ui->lockedLevels.size(); ++l)
            if (ui->lockedLevels[l])
                highest = static_cast<int>(l);
        const bool worthIt = SomethingAffordable() || highest != hub.currentLevel;
        // The tutorial's menu hint: the hand shows the way left.
        const Tutorial* tutorial = dynamic_cast<const Tutorial*>(hub.tutorial);
        const bool menuHint = tutorial && tutorial->SwipeToMenu();
        // menuOpening_ allows one swipe towards the menu per stop: if the street is still there at
        // the next decision, the run starts instead of swiping for ever. Comparing with
        // lastMenuMoney_ avoids reopening a menu that was left with the same money.
        if (!menuOpening_ &&
            (menuHint || (runs_ > 0 && !menuSeenOnce_) || (worthIt && hub.Money() != lastMenuMoney_))) {
            menuSeenOnce_ = true;
            menuOpening_ = true;
            Swipe({-1, 0});
            Think(1.0);
            return;
        }
        menuOpening_ = false;
        if (hub.energy <= 0) {
            wantsBreak_ = true;
            Think(1.0);
            return;
        }
        ++runs_;
        Swipe({1, 0});
        Think(1.5);
        return;
    }
    // The tutorial's hand on the street during a run asks for a lane change.
    const GameAssets& assets = *GameAssets::i;
    const bool hint = assets.cursorParent && assets.cursorParent->gameObject().ActiveInHierarchy() &&
                      assets.cursor && assets.cursor->ActiveInHierarchy();
    // From the top lane the only way is down; from any other lane he goes up. Waiting until the
    // hero is not moving keeps one hint from causing a second swipe in mid-change.
    if (hint && hero && !hero->IsMoving()) {
        Note("the hand asks for a lane change");
        Swipe({0, hero->Zone() == 0 ? 1.0f : -1.0f});
        Think(1.0);
        return;
    }
    Steer();
    (void)life;
}

// Scores the three lanes and swipes towards the best. Nothing is decided while the hero changes
// lanes, lies hit by a scooter, or the spawner that knows the lane positions is absent.
void Newcomer::Steer() {
    const ZarboController* hero = GameAssets::i->zarbo;
    const GameEvents& hub = *GameEvents::instance;
    if (!hero || hero->IsMoving() || hero->HitByAScooter || !hub.Gps || !hub.Gps->peoplesSpawn) {
        Think(0.05);
        return;
    }
    const std::vector<int>& range = hub.Gps->peoplesSpawn->range;
    // Zones count downwards from 0 at the top, so the negated zone is the lane index, 0 to 2.
    const int lane = -hero->Zone();
    const float heroX = hero->transform().Position().x;
    Ahead ahead[3];
    // LookAhead accepts 4 units either way, so a range value of 10 gives a centre of 6 and covers
    // y from 2 to 10.
    for (int k = 0; k < 3 && k < static_cast<int>(range.size()); ++k)
        ahead[k] = LookAhead(hero->scene(), heroX, static_cast<float>(range[static_cast<size_t>(k)] - 4));
    const bool wantsTraders = hub.PlayerItems.Count() > 0 || hub.Money() >= 0.3f || hub.IsPlayerBroke;
    // A lane is worth what comes down it soon: a scooter is to be kept away from, a stand and (with
    // something to trade) a trader to be met. Reaching a lane takes 0.2 s per lane on the way.
    double best = -1e18;
    int target = lane;
    for (int k = 0; k < 3; ++k) {
        const double travel = 0.25 * std::abs(k - lane);
        double score = 0;
        bool blocked = false;
        // Every lane on the way is checked, including the present one, against the travel time
        // plus 0.7 s. Going from lane 0 to lane 2 takes 0.5 s here, so a scooter 1.1 s away in
        // lane 1 blocks the move.
        for (int via = std::min(k, lane); via <= std::max(k, lane); ++via)
            blocked = blocked || ahead[via].scooter < travel + 0.7;
        if (blocked)
            score -= 100;
        // A stand must be further off than the travel time, or it would be gone on arrival. In the
        // present lane travel is 0, so a stand stops scoring once it is reached.
        if (ahead[k].stand < 3.5 && ahead[k].stand > travel)
            score += 10;
        if (wantsTraders && ahead[k].trader < 3 && ahead[k].trader > travel)
            score += 4;
        if (!blocked && ahead[k].scooter < 2.5)
            score -= 8;
        score -= 0.5 * std::abs(k - lane);  // moving costs attention
        // Strictly greater, so equal scores go to the upper lane. With a scooter 2 s away in lane
        // 1 and nothing else about, staying scores -8 and both neighbours -0.5, so lane 0 is
        // taken.
        if (score > best) {
            best = score;
            target = k;
        }
    }
    // One swipe is sent even when the target is two lanes away; the next call scores the lanes
    // afresh from where the hero then is.
    if (target != lane) {
        Swipe({0, target > lane ? 1.0f : -1.0f});  // down the screen is a lane further down
        Think(0.25);
        return;
    }
    Think(0.1);
}

// Returns true only when the wheel already shows the target. Otherwise it queues the key presses
// and returns false, and the caller must come back after they are played to check the result.
bool Newcomer::Dial(ScrollMechanic& wheel, int target, bool dollars) {
    const int value = wheel.GetCurrentValue();
    // Learnt from the last turn: if the wheel went the other way, Up means the other thing.
    if (lastDialWheel_ == &wheel && lastDialSteps_ != 0 && value != lastDialValue_) {
        // The wheel wraps at 100, so the shorter way round is taken as the real movement: from 2
        // to 98 is 96 on paper but counts as -4.
        int moved = value - lastDialValue_;
        if (moved > 50)
            moved -= 100;
        if (moved < -50)
            moved += 100;
        if ((moved > 0) != (lastDialSteps_ > 0))
            upSign_ = -upSign_;
    }
    // Each turn is learnt from once; without this, a later call could flip upSign_ again on the
    // same evidence.
    lastDialSteps_ = 0;
    if (value == target)
        return true;
    // The shorter way round again: from 98 to 3 the difference of -95 becomes 5 steps forward
    // through 0.
    int steps = target - value;
    if (steps > 50)
        steps -= 100;
    if (steps < -50)
        steps += 100;
    // 1 stands for the dollars wheel and 2 for the cents wheel. The keys act on the wheel in
    // focus, so the focus has to be moved before any turning.
    const int focus = dollars ? 1 : 2;
    if (dialFocus_ != focus) {
        Key(dollars ? KeyCode::Left : KeyCode::Right, 0);
        dialFocus_ = focus;
    }
    const bool up = steps * upSign_ > 0;
    for (int i = 0; i < std::abs(steps); ++i)
        Key(up ? KeyCode::Up : KeyCode::Down, i == 0 ? 1 : 4);
    lastDialWheel_ = &wheel;
    lastDialValue_ = value;
    lastDialSteps_ = steps;
    Think(0.4);
    return false;
}

// First an item has to lie in the deal slot, then a price is haggled over. dealPut_ marks that a
// drag was sent and pricing_ that the price range was set up, so neither is done twice for one
// deal.
void Newcomer::AtBargain(const soak::ScreenView& view) {
    GameEvents& hub = *GameEvents::instance;
    BargainWindow& w = *GameAssets::i->bargWindow;
    const DeployItems* offers = w.gameObject().GetComponent<DeployItems>();
    const bool lying = hub.ItemOnBargain && hub.ItemOnBargain->gameObject().ActiveInHierarchy() && hub.slot &&
                       hub.ItemOnBargain->transform().Parent() == hub.slot;
    if (!lying) {
        if (dealPut_ && !pricing_) {
            Think(0.2);  // the drop is being taken in
            return;
        }
        dealPut_ = pricing_ = false;
        dialFocus_ = 2;  // every bargain starts with the cents in focus
        // Sell the dearest thing owned; owning nothing, buy the offer when it looks affordable.
        const soak::Control* sell = nullptr;
        float sellValue = -1;
        const soak::Control* buy = nullptr;
        // Items with a BargainCell are the player's own and the dearest by maxPrice is kept, the
        // first one on a tie; the offer view is the trader's item.
        for (const soak::Control& c : view.drags) {
            engine::GameObject* o = c.object.Get();
            if (!o)
                continue;
            if (const BargainCell* cell = o->GetComponent<BargainCell>(); cell && cell->contactInfo) {
                if (cell->contactInfo->maxPrice > sellValue) {
                    sellValue = cell->contactInfo->maxPrice;
                    sell = &c;
                }
            } else if (offers && o == offers->OfferView()) {
                buy = &c;
            }
        }
        const soak::Control* slot = nullptr;
        for (const soak::Control& c : view.drops)
            if (Contains(c.name, "DealSlot"))
                slot = &c;
        if (trace_) {
            std::string seen = "bargain: drags";
            for (const soak::Control& c : view.drags)
                seen += " " + c.name;
            seen += "; drops";
            for (const soak::Control& c : view.drops)
                seen += " " + c.name;
            Note(seen);
        }
        const ItemData* offered = nullptr;
        if (buy)
            if (const Item* item = buy->object.Get()->GetComponent<Item>())
                offered = item->data;
        // A broke player takes any offer; otherwise the lowest price must be below his money.
        // Selling is preferred, so this matters only when he owns nothing to sell.
        const bool cheap = offered && (hub.IsPlayerBroke || offered->minPrice < hub.Money());
        if (slot && sell) {
            Drag(sell->center, slot->center);
            selling_ = true;
        } else if (slot && buy && cheap) {
            Drag(buy->center, slot->center);
            selling_ = false;
        } else {
            // Nothing to trade here: on with the run.
            if (!PressNamed(view, "BargainClose"))
                Key(KeyCode::Escape, 0);
            Think(1.0);
            return;
        }
        dealPut_ = true;
        ++doings_.bargains;
        Think(1.5);
        return;
    }
    if (!pricing_) {
        // The bar's ends are the prices the player can try between; the paying side's money caps it.
        pricing_ = true;
        lo_ = w.minPrice;
        const float budget = selling_ ? w.currrentNPCmoney : hub.Money();
        hi_ = std::min(w.maxPrice, budget);
        // The opening price leans towards the player's own gain without being extreme. With a
        // range of 2 to 12 he asks 8 when selling and offers 6 when buying.
        guess_ = lo_ + (hi_ - lo_) * (selling_ ? 0.6f : 0.4f);
        attemptsBefore_ = w.attempts;
        reactionsSeen_ = w.LastReaction().serial;
        settleFrames_ = 0;
        offerCounted_ = false;
    }
    Price(view);
}

// Called again and again during one deal. A drop in w.attempts since the last look means a price
// was spent and the answer must be read; otherwise the wheels are set to guess_ and the price is
// sent.
void Newcomer::Price(const soak::ScreenView& view) {
    GameEvents& hub = *GameEvents::instance;
    BargainWindow& w = *GameAssets::i->bargWindow;
    if (w.attempts <= 0 || hi_ < 0.01f) {
        if (!PressNamed(view, "BargainClose"))
            Key(KeyCode::Escape, 0);
        Think(1.0);
        return;
    }
    if (w.attempts < attemptsBefore_) {
        // The last price was spent: the pointer runs to it, and then either the deal comes or the
        // trader says what he thinks of the price.
        const PriceReaction& r = w.LastReaction();
        // The answer may take several calls to arrive, so the flag keeps one spent price from
        // being counted more than once.
        if (!offerCounted_) {
            offerCounted_ = true;
            ++doings_.pricedOffers;
        }
        if (w.DealStruck())
            return;  // the result window comes
        // A changed serial is the sign of a new reaction. Without one, the player waits up to
        // eleven times and then goes on as if nothing was said.
        if (r.serial == reactionsSeen_ && ++settleFrames_ < 12) {
            Think(0.25);
            return;
        }
        attemptsBefore_ = w.attempts;
        settleFrames_ = 0;
        offerCounted_ = false;
        const bool heard = r.serial != reactionsSeen_;
        reactionsSeen_ = r.serial;
        // Taken before the range shrinks, so the short step is measured on the old width. With 2
        // to 12 and 8 called too high but close, hi_ becomes 7.99 and the next guess is 8 - 1.2 =
        // 6.8; if not close, it is the middle, about 5.
        const float span = hi_ - lo_;
        const bool tooHigh = heard && r.kind == PriceReaction::Kind::TooHigh;
        // The refused price itself is left out by one cent. Any answer other than too high,
        // silence included, raises the lower end.
        if (tooHigh)
            hi_ = guess_ - 0.01f;
        else
            lo_ = guess_ + 0.01f;
        if (hi_ < lo_)
            std::swap(hi_, lo_);
        // Close: a short step from the miss rather than halfway; far: halfway.
        if (heard && r.close)
            guess_ = tooHigh ? std::max(lo_, guess_ - 0.12f * span) : std::min(hi_, guess_ + 0.12f * span);
        else
            guess_ = (lo_ + hi_) / 2;
        Think(1.0);
        return;
    }
    // The price is rounded to whole cents and held between one cent and what the paying side has.
    // A guess of 6.8 gives 6 on the dollars wheel and 80 on the cents wheel.
    const float budget = selling_ ? w.currrentNPCmoney : hub.Money();
    const float price = std::clamp(std::round(guess_ * 100) / 100, 0.01f, std::max(0.01f, budget));
    const int dollars = static_cast<int>(std::floor(price));
    const int cents = static_cast<int>(std::lround((price - static_cast<float>(dollars)) * 100)) % 100;
    if (!w.dollars || !w.cents)
        return;
    // The wheels are set one after the other, over several calls. The price is sent only in a call
    // where both already show the right values.
    if (!Dial(*w.dollars, dollars, true))
        return;
    if (!Dial(*w.cents, cents, false))
        return;
    // The next narrowing must start from the price really offered, not from the unrounded guess.
    guess_ = price;
    if (!PressNamed(view, "Suggest"))
        Key(KeyCode::Enter, 0);
    Think(0.3);
}

// Buys at most one thing per visit, a badge before energy. shopDone_ is set before trying, so the
// next call goes straight to leaving even if nothing was bought.
void Newcomer::AtShop(const soak::ScreenView& view) {
    ShopWindow* shop = OpenShop();
    GameEvents& hub = *GameEvents::instance;
    if (!shop)
        return;
    if (!shopDone_) {
        shopDone_ = true;
        if (hub.Badge() == 0 && shop->BadgePrice < hub.Money() && PressNamed(view, "Badge")) {
            Think(1.0);
            return;
        }
        if (hub.energy <= 1 && shop->EnergyPrice < hub.Money() && PressNamed(view, "Energy")) {
            Think(1.0);
            return;
        }
    }
    if (!PressNamed(view, "ShopLeave"))
        Key(KeyCode::Escape, 0);
    Think(1.0);
}

// One purchase or level choice per call; the menu is then looked at afresh with the new money. It
// is closed only when nothing on the list applies any more.
void Newcomer::AtMenu(const soak::ScreenView& view) {
    GameEvents& hub = *GameEvents::instance;
    MenuWindowScript& m = *GameAssets::i->menuWinScript;
    const UIHandler* ui = UIHandler::instance;
    if (!m.IsSettled()) {
        Think(0.2);
        return;
    }
    const float money = hub.Money();
    // What the player can afford, in the order he wants it.
    if (hub.timer && hub.timer->timeRemaining < MenuWindowScript::kMaxSecondsPerUnit &&
        m.EnergyPriceTp * static_cast<float>(std::max(1, m.ExtraSeconds())) < money &&
        PressNamed(view, "BuySeconds")) {
        Think(0.8);
        return;
    }
    if (m.attempsCurrent < MenuWindowScript::kMaxAttempts && m.BuyPriceTp < money &&
        PressNamed(view, "BuyAttempts")) {
        Think(0.8);
        return;
    }
    // One badge in hand is enough (it forgives the next hit), one a day (a start of the game) at
    // most, and only for small change: a player saving for a street does not spend his savings on
    // insurance.
    const bool cheapBadge = m.BadgePrice <= 0.1f * money;
    if (hub.Badge() == 0 && !badgeToday_ && cheapBadge && m.BadgePrice < money &&
        PressNamed(view, "BuyBadge")) {
        badgeToday_ = true;
        Think(0.8);
        return;
    }
    if (ui) {
        for (size_t l = 1; l < m.priceLevel.size() && l < ui->lockedLevels.size(); ++l) {
            if (ui->lockedLevels[l])
                continue;
            // If the first locked level is too dear or has no card in view, the search ends and
            // the highest open level is chosen instead.
            if (m.priceLevel[l] < money && PressNamed(view, "LevelCard" + std::to_string(l))) {
                Think(0.8);
                return;
            }
            break;  // levels are bought in order
        }
        // Play the highest open level.
        int highest = 0;
        for (size_t l = 0; l < ui->lockedLevels.size(); ++l)
            if (ui->lockedLevels[l])
                highest = static_cast<int>(l);
        if (highest != hub.currentLevel && PressNamed(view, "LevelCard" + std::to_string(highest))) {
            Think(0.8);
            return;
        }
    }
    // Remembered on leaving, so OnStreet does not come back for purchases until the amount has
    // changed.
    lastMenuMoney_ = money;
    menuOpening_ = false;
    if (!PressNamed(view, "CloseButton"))
        Key(KeyCode::Escape, 0);
    Think(1.0);
}

}  // namespace playtest
