#include "tools/soak/Bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/TraderReaction.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Transform.h"
#include "run/ColisionReport.h"
#include "run/ObjectPooler.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "tools/soak/Event.h"
#include "tools/soak/Life.h"

namespace soak {
namespace {

using Kind = app::ReplayEvent::Kind;
using Key = engine::InputSystem::KeyCode;

// Keeps planned positions within the 1280 by 720 canvas, edges included, so callers may aim past
// the border and get a shorter movement instead of an outside point.
engine::Vec2 OnCanvas(engine::Vec2 p) {
    return {std::clamp(p.x, 0.0f, 1280.0f), std::clamp(p.y, 0.0f, 720.0f)};
}

bool LooksLikeClose(const std::string& name) {
    return name.find("Close") != std::string::npos || name.find("close") != std::string::npos;
}

// Once the world has stood frozen this long, the bot looks for a way out.
constexpr double kLookForWayOut = 20;

}  // namespace

Stand StandAhead(const GameEvents& hub) {
    const GameAssets* assets = GameAssets::i;
    if (!assets || !assets->zarbo || !hub.Gps)
        return Stand::None;
    const engine::Collider2D* body = nullptr;
    for (const engine::Transform* child : assets->zarbo->transform().Children())
        if (child->gameObject().GetComponent<ColisionReport>())
            body = child->gameObject().GetComponent<engine::Collider2D>();
    if (!body)
        return Stand::None;
    const engine::Box2D hero = body->WorldBox();
    // The stands, and the people walking the street: each one met is a bargain.
    std::vector<const engine::GameObject*> ahead{hub.Gps->RouletteNpc, hub.Gps->ShopNpc};
    if (const ObjectPooler* pool = ObjectPooler::SharedInstance)
        for (const engine::ObjectRef& ref : pool->pooledObjects)
            if (const engine::GameObject* o = ref.Get();
                o && o->tag.rfind("NPC", 0) == 0 && o->ActiveInHierarchy())
                ahead.push_back(o);
    const engine::Collider2D* nearest = nullptr;
    for (const engine::GameObject* stand : ahead) {
        const engine::Collider2D* box = stand ? stand->GetComponent<engine::Collider2D>() : nullptr;
        if (!box || !stand->ActiveInHierarchy() || !box->IsActiveAndEnabled())
            continue;
        const engine::Box2D s = box->WorldBox();
        if (s.max.x < hero.min.x)
            continue;  // gone past
        if (!nearest || s.min.x < nearest->WorldBox().min.x)
            nearest = box;
    }
    // With nobody ahead, the coins: a broke player picks them up to have something to trade with.
    if (!nearest && ObjectPooler::SharedInstance)
        for (const engine::ObjectRef& ref : ObjectPooler::SharedInstance->pooledObjects) {
            const engine::GameObject* o = ref.Get();
            const engine::Collider2D* box = o && o->tag == "Coin" && o->ActiveInHierarchy()
                                                ? o->GetComponent<engine::Collider2D>()
                                                : nullptr;
            if (!box || box->WorldBox().max.x < hero.min.x)
                continue;
            if (!nearest || box->WorldBox().min.x < nearest->WorldBox().min.x)
                nearest = box;
        }
    if (!nearest)
        return Stand::None;
    const engine::Box2D s = nearest->WorldBox();
    if (s.min.y < hero.max.y && s.max.y > hero.min.y)
        return Stand::InTheWay;
    return s.min.y + s.max.y > hero.min.y + hero.max.y ? Stand::Above : Stand::Below;
}

// Seeds the generator through a fixed multiply and add, which wrap in 64 bits, so equal seeds
// start equal sequences. The standard distributions used below may still pick differently with
// another standard library.
Bot::Bot(uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 17) {}

void Bot::Reset() {
    plan_.Clear();
    wait_ = 0;
    pointerDown_ = false;
    focusLost_ = false;
    suggestedAt_ = 0;
}

void Bot::Step(Life& life, double stuckFor) {
    if (life.frame() < kFirstLook)
        return;
    if (plan_.Empty()) {
        // A player acts a few times a second, not every frame.
        if (!Chance(1.0 / 12))
            return;
        Decide(life, stuckFor);
        if (plan_.Empty())
            return;
    }
    plan_.Frame([&](const app::ReplayEvent& e) {
        if (e.kind == Kind::Press)
            pointerDown_ = true;
        if (e.kind == Kind::Release)
            pointerDown_ = false;
        if (e.kind == Kind::Focus)
            focusLost_ = !e.focus;
        life.Queue(e);
        // A focus change is the only event of its frame, so that the save it makes is of a known state.
        return e.kind == Kind::Focus;
    });
}

void Bot::Tap(engine::Vec2 at) {
    Plan(0, Event(Kind::Tap, OnCanvas(at)));
}

// Plans a press, evenly spaced moves and a release. The last move has t = 1, so the pointer
// reaches the target before it lets go, and the release has a delay of at least 1 to keep it out
// of that move's step. At least one move is planned even if frames is zero or negative.
void Bot::Gesture(engine::Vec2 from, engine::Vec2 to, int frames, int holdFrames) {
    from = OnCanvas(from);
    to = OnCanvas(to);
    Plan(0, Event(Kind::Press, from));
    frames = std::max(frames, 1);
    const bool loseFocus = Chance(0.03);
    const int lostAt = Int(1, frames);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Plan(1, Event(Kind::Move, from + (to - from) * t));
        if (loseFocus && i == lostAt) {
            // The phone rings in the middle of the drag.
            app::ReplayEvent lost = Event(Kind::Focus);
            lost.focus = false;
            Plan(1, lost);
            app::ReplayEvent back = Event(Kind::Focus);
            back.focus = true;
            // The return of focus is planned together with its loss, so the drag resumes with its
            // remaining moves and still ends in a release.
            Plan(Int(1, 30), back);
            Count("focus lost mid-drag");
        }
    }
    Plan(std::max(holdFrames, 0) + 1, Event(Kind::Release, to));
}

// Directions are 0 right, 1 left, 2 up and 3 down, with canvas y growing downwards; the mask keeps
// other values inside the table. The start area leaves room for the longest swipe right, left or
// up, while a downward one can be cut short: from y = 620 only 100 units remain before Gesture
// clamps it.
void Bot::StreetSwipe(int direction) {
    static constexpr engine::Vec2 kDirections[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    const engine::Vec2 d = kDirections[direction & 3];
    const engine::Vec2 from{static_cast<float>(Uniform(350, 900)), static_cast<float>(Uniform(380, 620))};
    const float length = static_cast<float>(Uniform(120, 320));
    const engine::Vec2 jitter{static_cast<float>(Uniform(-25, 25)), static_cast<float>(Uniform(-25, 25))};
    Gesture(from, from + d * length + jitter, Int(2, 8), Int(0, 2));
}

// The key has delay 0, so two calls in a row go out in the same step. Callers that want a pause
// plan the event themselves.
void Bot::PressKey(Key key) {
    app::ReplayEvent e = Event(Kind::Key);
    e.key = key;
    Plan(0, e);
}

void Bot::ClickButton(const ScreenView& view, bool lookingForWayOut, bool suggest, bool dealing,
                      bool guided) {
    if (view.buttons.empty())
        return;
    std::vector<double> weights;
    // A window's main button (suggest, spin, take, ...) is what a player presses most there.
    for (const Control& c : view.buttons) {
        double w = 1.0;
        if (LooksLikeClose(c.name))
            w = guided ? 0.0 : lookingForWayOut ? 4.0 : dealing ? 0.05 : 0.35;
        else if (c.mainButton)
            w = suggest ? 60.0 : guided ? 0.0 : dealing ? 0.3 : 3.0;  // the hand shows the wheels first
        weights.push_back(w);
    }
    // At a bargain, where the close button may be the only one on screen, a player with a deal in
    // mind mostly thinks better of pressing anything.
    weights.push_back(dealing && !lookingForWayOut ? 1.0 : 0.0);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const size_t chosen = pick(rng_);
    if (chosen >= view.buttons.size())
        return;
    const Control& c = view.buttons[chosen];
    Count("button " + c.name);

    const engine::Vec2 half = c.size * 0.4f;
    const engine::Vec2 at = c.center + engine::Vec2{static_cast<float>(Uniform(-half.x, half.x)),
                                                    static_cast<float>(Uniform(-half.y, half.y))};
    const double how = Uniform(0, 1);
    if (how < 0.7)
        Tap(at);
    else if (how < 0.9)
        Gesture(at, at, 1, Int(0, 20));  // a press held a moment
    else
        Gesture(
            at,
            at + engine::Vec2{static_cast<float>(Uniform(-200, 200)), static_cast<float>(Uniform(-200, 200))},
            Int(2, 6), 0);  // pressed, then the finger slides off
}

void Bot::DragToDrop(const ScreenView& view) {
    std::vector<const Control*> sources;
    for (const Control& c : view.drags)
        if (!c.wheel && !c.list)
            sources.push_back(&c);
    if (sources.empty() || view.drops.empty())
        return;
    // A player who cannot pay even the bottom of the offer's band sells rather than buys.
    std::vector<double> likes;
    const GameEvents* hub = GameEvents::instance;
    for (const Control* c : sources) {
        const engine::GameObject* o = c->object.Get();
        const Item* item = o ? o->GetComponent<Item>() : nullptr;
        const bool unaffordable =
            item && !item->IsItemPlayers && item->data && hub && hub->Money() < item->data->minPrice;
        likes.push_back(unaffordable ? 0.15 : 1.0);
    }
    std::discrete_distribution<size_t> which(likes.begin(), likes.end());
    const Control& from = *sources[which(rng_)];
    // A player trading drags the item onto the deal slot; now and then it lands somewhere else.
    std::vector<double> weights;
    for (const Control& d : view.drops)
        weights.push_back(d.name.find("Deal") != std::string::npos ? 12.0 : 1.0);
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const Control& to = view.drops[pick(rng_)];
    Count("drag " + from.name + " to " + to.name);
    const engine::Vec2 miss{static_cast<float>(Uniform(-10, 10)), static_cast<float>(Uniform(-10, 10))};
    Gesture(from.center, Chance(0.9) ? to.center + miss : to.center + miss * 30.0f, Int(4, 20), Int(0, 5));
}

const ScrollMechanic* Bot::WheelOf(const Control& c) {
    engine::GameObject* o = c.object.Get();
    return o ? o->GetComponent<ScrollMechanic>() : nullptr;
}

double Bot::TargetPrice() {
    const GameEvents* hub = GameEvents::instance;
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    const Item* deal =
        hub && hub->ItemOnBargain ? hub->ItemOnBargain->gameObject().GetComponent<Item>() : nullptr;
    if (!hub || !w || !deal || !deal->data || w->maxPrice <= 0) {
        target_ = -1;
        targetDeal_ = nullptr;
        return Uniform(0, 20);
    }
    // The paying side's money as its label shows it, in whole cents.
    const double budget =
        std::floor(static_cast<double>(w->isItPlayers ? w->currrentNPCmoney : hub->Money()) * 100 + 1e-3) /
        100;
    if (targetDeal_ != deal || w->attempts > targetAttempts_) {
        // A new deal (a pooled view comes back with the attempts refilled): nothing said yet.
        targetDeal_ = deal;
        saidLo_ = 0;
        saidHi_ = 1e9;
        reactionSeen_ = w->LastReaction().serial;
        target_ = -1;
    }
    // The trader's word on the last miss, when the bubble is on to say it, narrows the search.
    const PriceReaction& said = w->LastReaction();
    if (said.serial != reactionSeen_) {
        reactionSeen_ = said.serial;
        if (ReactionsShown() && said.kind == PriceReaction::Kind::TooHigh)
            saidHi_ = std::min(saidHi_, static_cast<double>(said.price) - 0.01);
        else if (ReactionsShown() && said.kind == PriceReaction::Kind::TooLow)
            saidLo_ = std::max(saidLo_, static_cast<double>(said.price) + 0.01);
        target_ = -1;
    }
    // What a player knows of an item after a few deals is its band: the prices it goes for.
    double lo = std::max<double>(deal->data->minPrice, saidLo_);
    double hi = std::min<double>(deal->data->maxPrice, saidHi_);
    if (hi < lo)
        std::swap(lo, hi);
    if (target_ >= 0 && targetAttempts_ == w->attempts)
        return target_;
    // A whole number of cents from `from` to `to` (at most `to`, which wins when they cross).
    const auto cents = [&](double from, double to) {
        const int b = static_cast<int>(std::floor(std::max(0.0, to) * 100 + 1e-3));
        const int a = static_cast<int>(std::ceil(std::max(0.0, from) * 100 - 1e-3));
        return Int(std::min(a, b), b) / 100.0;
    };
    // Mostly inside the band, never more than the paying side has as the label shows it; else
    // anywhere on the bar, now and then past its end (a greedy guess or a slip of the finger).
    const double r = Uniform(0, 1);
    double price;
    if (r < 0.75) {
        const double top = std::min(hi, budget);
        price = cents(std::min(lo, top), top);
    } else if (r < 0.92) {
        price = Uniform(w->minPrice, w->maxPrice);
    } else {
        price = Uniform(w->maxPrice, w->maxPrice * 1.3);
    }
    // Too dear for the paying side: mostly thought better of, towards what it has.
    if (price > budget && Chance(0.8))
        price = cents(std::min(lo, budget), budget);
    target_ = std::floor(std::max(0.0, price) * 100 + 1e-3) / 100;
    targetAttempts_ = w->attempts;
    return target_;
}

bool Bot::ReactionsShown() {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return false;
    const engine::SettingsStore& store = hub->scene().services().settings;
    return !store.HasKey(TraderReaction::kSettingKey) || store.GetInt(TraderReaction::kSettingKey, 1) != 0;
}

bool Bot::PriceDialled(uint64_t frame) {
    // The pointer takes a second to run to a price: a player watches it before trying again.
    if (frame < suggestedAt_ + 75)
        return false;
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    if (!w || !w->dollars || !w->cents || target_ < 0 || w->dollars->IsDragging() || w->cents->IsDragging())
        return false;
    const int cents = static_cast<int>(std::lround(target_ * 100));
    return w->dollars->GetCurrentValue() == (cents / 100) % 100 && w->cents->GetCurrentValue() == cents % 100;
}

int Bot::StepsTowardsAPrice(const ScrollMechanic& wheel) {
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    double price = TargetPrice();
    const bool isCents = w && &wheel == w->cents;
    const int want = isCents ? static_cast<int>(std::lround((price - std::floor(price)) * 100)) % 100
                             : static_cast<int>(std::floor(price)) % 100;
    int steps = want - wheel.GetCurrentValue();
    if (steps > 50)
        steps -= 100;
    if (steps < -50)
        steps += 100;
    if (steps == 0)
        steps = Int(-2, 2);
    return steps;
}

// Notes the wheel's value before the planned events have been sent. LearnWheel needs this starting
// point, so the call belongs in the same Decide that plans the turn.
void Bot::Expect(const std::string& wheel, const std::string& how, const ScrollMechanic& w, int steps) {
    lastWheel_ = wheel;
    lastWheelHow_ = how;
    lastWheelFrom_ = w.GetCurrentValue();
    lastWheelSteps_ = steps;
}

// Returns a reference into wheelSign_, so the caller can flip the stored value. Each pairing of
// input method and wheel learns its own sign. Zero marks an entry not used yet, which starts at -1
// for drags, meaning the finger moves up the canvas to raise the value, and at 1 for the rest.
float& Bot::Sign(const std::string& wheel, const std::string& how) {
    float& sign = wheelSign_[how + " " + wheel];
    if (sign == 0)
        sign = how == "drag" ? -1 : 1;
    return sign;
}

// Drags by one row height per step, using 27 when the wheel gives no usable height. Three steps up
// with the starting sign make -81 units, spread over 5 moves. The limit of 300 is reached at 12
// steps of 27, so a longer turn falls short but keeps its direction, which is what LearnWheel
// checks.
void Bot::DialWheel(const Control& c) {
    const ScrollMechanic* wheel = WheelOf(c);
    if (!wheel)
        return;
    const int steps = StepsTowardsAPrice(*wheel);
    const float pitch = wheel->heightTemplate > 1 ? wheel->heightTemplate : 27;
    const float dy = std::clamp(Sign(c.name, "drag") * static_cast<float>(steps) * pitch, -300.0f, 300.0f);
    Count("dial " + c.name);
    Gesture(c.center, c.center + engine::Vec2{static_cast<float>(Uniform(-4, 4)), dy},
            std::max(3, static_cast<int>(std::fabs(dy) / 15)), Int(6, 14));
    // Learnt from the next look: if the wheel went the other way, the finger goes the other way.
    Expect(c.name, "drag", *wheel, steps);
}

// Turns the wheel by scroll events in one of three styles: single notches, bursts or touchpad
// fractions. The learnt sign is multiplied by the direction wanted, so each event's amount already
// carries the way to turn.
void Bot::WheelByMouse(const Control& c) {
    const ScrollMechanic* wheel = WheelOf(c);
    if (!wheel)
        return;
    const int steps = StepsTowardsAPrice(*wheel);
    const int notches = std::min(std::abs(steps), 60);
    const float sign = Sign(c.name, "mouse wheel") * (steps < 0 ? -1.0f : 1.0f);
    // Draws a new point over the wheel for each event, so the pointer wanders a little during a
    // scroll.
    const auto over = [&] {
        const engine::Vec2 half = c.size * 0.4f;
        return c.center + engine::Vec2{static_cast<float>(Uniform(-half.x, half.x)),
                                       static_cast<float>(Uniform(-half.y, half.y))};
    };
    const auto turn = [&](int delay, float amount) {
        app::ReplayEvent e = Event(Kind::Wheel, over());
        e.steps = amount;
        Plan(delay, e);
    };
    const double how = Uniform(0, 1);
    if (how < 0.55) {
        // A notch at a time, as a mouse wheel turns.
        Count("mouse wheel " + c.name);
        for (int i = 0; i < notches; ++i)
            turn(i == 0 ? 0 : Int(1, 4), sign);
    } else if (how < 0.8) {
        // A fast spin: several notches in one event.
        Count("mouse wheel spun " + c.name);
        for (int left = notches; left > 0;) {
            // The burst is capped by what is left, so the bursts add up to exactly the number of
            // notches.
            const int n = std::min(left, Int(2, 6));
            turn(left == notches ? 0 : Int(1, 3), sign * static_cast<float>(n));
            left -= n;
        }
    } else {
        // A touchpad's fractions, some too small to turn anything.
        Count("touchpad scroll " + c.name);
        for (int i = 0, n = Int(1, 12); i < n; ++i)
            turn(i == 0 ? 0 : Int(1, 3), sign * static_cast<float>(Uniform(0.1, 1.6)));
        return;  // no telling how far that went
    }
    Expect(c.name, "mouse wheel", *wheel, steps);
}

// Turns the wheel with up and down keys, usually after a key that moves the focus to it. The
// bargain window is required here, since comparing with its dollars wheel tells which focus key to
// press.
void Bot::WheelByKeys(const Control& c) {
    const ScrollMechanic* wheel = WheelOf(c);
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    if (!wheel || !w)
        return;
    const int steps = StepsTowardsAPrice(*wheel);
    Count("wheel keys " + c.name);
    // Left puts the dollars in focus, Right the cents; now and then the player forgets and turns
    // whichever wheel has the focus.
    const bool focus = Chance(0.85);
    if (focus)
        PressKey(wheel == w->dollars ? (Chance(0.7) ? Key::Left : Key::A)
                                     : (Chance(0.7) ? Key::Right : Key::D));
    const bool up = Sign(c.name, "keys") * static_cast<float>(steps) > 0;
    for (int i = 0, n = std::min(std::abs(steps), 40); i < n; ++i) {
        app::ReplayEvent e = Event(Kind::Key);
        e.key = up ? (Chance(0.8) ? Key::Up : Key::W) : (Chance(0.8) ? Key::Down : Key::S);
        Plan(i == 0 && !focus ? 0 : Int(1, 6), e);
    }
    // Without the focus key the other wheel may have turned, so nothing is recorded for LearnWheel
    // to judge.
    if (focus)
        Expect(c.name, "keys", *wheel, steps);
}

// A quick drag up or down that is released without an extra hold, unlike DialWheel, which rests
// before letting go. It aims at no value and so records no expectation.
void Bot::Flick(const Control& c) {
    const float dy = static_cast<float>(Uniform(-250, 250));
    Count(std::string(c.wheel ? "flick wheel " : "flick list ") + c.name);
    Gesture(c.center, c.center + engine::Vec2{0, dy}, Int(1, 4), 0);
}

void Bot::Decide(Life& life, double stuckFor) {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    LearnWheel();
    if (focusLost_) {
        app::ReplayEvent back = Event(Kind::Focus);
        back.focus = true;
        Plan(Int(0, 20), back);
        Count("focus gained");
        return;
    }
    if (pointerDown_) {
        Plan(0, Event(Kind::Release, {640, 360}));
        return;
    }
    const ScreenView view = Look(life.scene());
    const bool paused = life.scene().clock().timeScale() == 0;
    const bool stuck = hub->freeze || hub->blockInput || paused;
    const bool wayOut = stuckFor > kLookForWayOut;
    const bool running = hub->movement;
    const Stand stand = running && !stuck ? StandAhead(*hub) : Stand::None;
    std::vector<const Control*> wheels, lists, others;
    for (const Control& c : view.drags)
        (c.wheel ? wheels : c.list ? lists : others).push_back(&c);

    enum Action {
        Run,
        Lane,
        SeekStand,
        Menu,
        KeySwipe,
        RawSwipe,
        Button,
        Drop,
        Dial,
        MouseWheel,
        WheelKeys,
        ScrollAnywhere,
        FlickIt,
        DragAnywhere,
        Pause,
        Enter,
        TapAnywhere,
        FocusLoss,
        TwoAtOnce,
        Count_
    };
    double weight[Count_] = {};
    weight[Run] = stuck ? 0.3 : (running ? 0.8 : 6);
    weight[Lane] = running && !stuck ? (stand == Stand::InTheWay ? 1 : 6) : 0.5;
    weight[SeekStand] = stand == Stand::Above || stand == Stand::Below ? 10 : 0;
    weight[Menu] = stuck ? 0.2 : (running ? 0.3 : 1.2);
    weight[KeySwipe] = 1.5;
    weight[RawSwipe] = 0.4;
    weight[Button] = view.buttons.empty() ? 0 : (wayOut ? 20 : stuck ? 4 : 1.2);
    // The price in mind is on the wheels: the player suggests it.
    const bool suggest = !wayOut && PriceDialled(life.frame());
    if (suggest && !view.buttons.empty())
        weight[Button] = 30;
    // At a deal the player mostly deals: drags an item onto the slot, dials, suggests.
    const bool dealing = hub->ItemOnBargain && hub->ItemOnBargain->gameObject().ActiveInHierarchy();
    if (!dealing) {
        // The next deal is a new one, even on the same pooled view, with no price in mind yet.
        targetDeal_ = nullptr;
        target_ = -1;
    }
    const BargainWindow* bargain = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    const int attemptsLeft = bargain ? bargain->attempts : -1;
    if (dealing && attemptsLeft == 0 && !view.buttons.empty())
        weight[Button] = std::max(weight[Button], 8.0);
    weight[Drop] = !others.empty() && !view.drops.empty() ? (dealing ? 2 : 8) : 0;
    weight[Dial] = wheels.empty() ? 0 : (dealing ? 6 : 1);
    weight[MouseWheel] = wheels.empty() ? 0 : (dealing ? 3 : 0.5);
    weight[WheelKeys] = wheels.empty() ? 0 : (dealing ? 3 : 0.5);
    weight[ScrollAnywhere] = 0.2;
    weight[FlickIt] = wheels.empty() && lists.empty() ? 0 : 1;
    weight[DragAnywhere] = view.drags.empty() ? 0 : 0.5;
    weight[Pause] = wayOut ? 2 : 0.4;
    weight[Enter] = wayOut ? 2 : 0.6;
    weight[TapAnywhere] = 0.8;
    weight[FocusLoss] = 0.25;
    weight[TwoAtOnce] = view.buttons.size() >= 2 ? 0.3 : 0;
    const bool atBargain = bargain && bargain->Open() && !wayOut;
    const bool guided = atBargain && hub->IsPlayerBroke;
    if (guided && !suggest)
        weight[Button] = 0;  // nothing to press before the price is on the wheels
    for (const Action a : {Run, Lane, Menu, KeySwipe, RawSwipe, ScrollAnywhere, FlickIt, DragAnywhere, Pause,
                           Enter, TapAnywhere, FocusLoss, TwoAtOnce}) {
        // The first launch's bargain, with the tutorial's hand showing what to do: a newcomer does
        // that and nothing else (closing it would leave them with a cent and nothing to sell). At
        // any other bargain a player mostly deals, the slips of the fingers fewer.
        if (guided)
            weight[a] = 0;
        else if (atBargain)
            weight[a] *= a == Pause ? 0.05 : 0.25;  // Escape there is the close button
    }
    std::discrete_distribution<int> pick(std::begin(weight), std::end(weight));
    switch (pick(rng_)) {
        case Run:
            Count("swipe right");
            StreetSwipe(0);
            break;
        case Lane:
            Count("swipe up/down");
            StreetSwipe(Chance(0.5) ? 2 : 3);
            break;
        case SeekStand:
            Count("swipe towards a stand");
            StreetSwipe(stand == Stand::Above ? 2 : 3);
            break;
        case Menu:
            Count("swipe left");
            StreetSwipe(1);
            break;
        case KeySwipe: {
            static constexpr Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down,
                                            Key::W,    Key::A,     Key::S,  Key::D};
            Count("arrow key");
            PressKey(kKeys[Int(0, 7)]);
            break;
        }
        case RawSwipe: {
            app::ReplayEvent e = Event(Kind::Swipe);
            e.x = static_cast<float>(Uniform(-300, 300));
            e.y = static_cast<float>(Uniform(-300, 300));
            Count("swipe vector");
            Plan(0, e);
            break;
        }
        case Button:
            // With no attempt left a player closes the bargain (or takes the video's attempt).
            ClickButton(view, wayOut || (dealing && attemptsLeft == 0), suggest, atBargain, guided);
            // Suggested (or refused as too dear): the next try is at a price thought of anew, once the
            // pointer has shown where this one fell.
            if (suggest) {
                target_ = -1;
                suggestedAt_ = life.frame();
            }
            break;
        case Drop:
            DragToDrop(view);
            break;
        case Dial:
            DialWheel(*wheels[static_cast<size_t>(Int(0, static_cast<int>(wheels.size()) - 1))]);
            break;
        case MouseWheel:
            WheelByMouse(*wheels[static_cast<size_t>(Int(0, static_cast<int>(wheels.size()) - 1))]);
            break;
        case WheelKeys:
            WheelByKeys(*wheels[static_cast<size_t>(Int(0, static_cast<int>(wheels.size()) - 1))]);
            break;
        case ScrollAnywhere: {
            app::ReplayEvent e = Event(
                Kind::Wheel, {static_cast<float>(Uniform(0, 1280)), static_cast<float>(Uniform(0, 720))});
            e.steps = static_cast<float>(Int(-5, 5));
            Count("mouse wheel anywhere");
            Plan(0, e);
            break;
        }
        case FlickIt: {
            std::vector<const Control*> all = wheels;
            all.insert(all.end(), lists.begin(), lists.end());
            Flick(*all[static_cast<size_t>(Int(0, static_cast<int>(all.size()) - 1))]);
            break;
        }
        case DragAnywhere: {
            const Control& c =
                view.drags[static_cast<size_t>(Int(0, static_cast<int>(view.drags.size()) - 1))];
            Count("drag " + c.name + " anywhere");
            Gesture(c.center, {static_cast<float>(Uniform(0, 1280)), static_cast<float>(Uniform(0, 720))},
                    Int(2, 15), Int(0, 3));
            break;
        }
        case Pause:
            Count("escape/p");
            PressKey(Chance(0.5) ? Key::Escape : Key::P);
            break;
        case Enter:
            Count("enter/space");
            PressKey(Chance(0.5) ? Key::Enter : Key::Space);
            break;
        case TapAnywhere:
            Count("tap anywhere");
            Tap({static_cast<float>(Uniform(0, 1280)), static_cast<float>(Uniform(0, 720))});
            break;
        case FocusLoss: {
            app::ReplayEvent lost = Event(Kind::Focus);
            lost.focus = false;
            Count("focus lost");
            Plan(0, lost);
            break;
        }
        case TwoAtOnce: {
            const size_t a = static_cast<size_t>(Int(0, static_cast<int>(view.buttons.size()) - 1));
            size_t b = static_cast<size_t>(Int(0, static_cast<int>(view.buttons.size()) - 2));
            if (b >= a)
                ++b;
            Count("two buttons in one frame");
            Tap(view.buttons[a].center);
            Tap(view.buttons[b].center);
            break;
        }
        default:
            break;
    }
}

// Checks the last recorded turn against the wheel's present value and flips the stored sign if it
// went the other way. Only the direction counts, not the distance. No movement, a wheel still
// being dragged or a missing window teaches nothing.
void Bot::LearnWheel() {
    if (lastWheel_.empty())
        return;
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    const ScrollMechanic* wheel = nullptr;
    if (w && w->dollars && w->dollars->gameObject().name == lastWheel_)
        wheel = w->dollars;
    if (w && w->cents && w->cents->gameObject().name == lastWheel_)
        wheel = w->cents;
    if (wheel && !wheel->IsDragging() && lastWheelSteps_ != 0) {
        // The difference is taken round the ring of 100 as well: from 98 to 3 is -95, which
        // becomes 5 forward.
        int moved = wheel->GetCurrentValue() - lastWheelFrom_;
        if (moved > 50)
            moved -= 100;
        if (moved < -50)
            moved += 100;
        if (moved != 0 && (moved > 0) != (lastWheelSteps_ > 0)) {
            float& sign = Sign(lastWheel_, lastWheelHow_);
            sign = -sign;
        }
    }
    // Cleared even when nothing could be judged, so an old expectation is not compared with a
    // value that later actions have changed.
    lastWheel_.clear();
}

}  // namespace soak
