/*
 * Turns random choices into keyboard or controller presses for one Life at a time. A Step first
 * lets Observe count milestones; then, if plan_ is empty, Decide may fill it according to the top
 * window: Street, Bargain or Window. The latter two reach a control through GoTo, which works from
 * a fresh focus list. Presses wait in plan_ until Step hands them to the Life's queue, so a
 * planned sequence ends before the next decision. Reset belongs between two lives, because
 * sponsor_ points into the old scene.
 */
#include "tools/soak/KeyBot.h"

#include <algorithm>
#include <cmath>

#include "bargain/BargainWindow.h"
#include "bargain/DragTest.h"
#include "bargain/DragTestNew.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/MenuWindowScript.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/Tutorial.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/UiWindow.h"
#include "scene/SponsorBreak.h"
#include "tools/soak/Bot.h"
#include "tools/soak/Life.h"
#include "tools/soak/Screen.h"

namespace soak {
namespace {

using Kind = app::ReplayEvent::Kind;

// The button flag or the name is enough, so an object without a Button can match too. The name
// search is case-sensitive. The answer only shifts the weights in Window.
bool LooksLikeClose(const engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    return (b && b->isCloseButton) || o.name.find("Close") != std::string::npos ||
           o.name.find("Leave") != std::string::npos;
}

// Cents from zero, a dial reading: dollars and cents of the two wheels.
int Dialled(const BargainWindow& w) {
    // A missing wheel counts as 0. Dollars at 12 and cents at 34 give 1234.
    return (w.dollars ? w.dollars->GetCurrentValue() : 0) * 100 + (w.cents ? w.cents->GetCurrentValue() : 0);
}

}  // namespace

// The unsigned product wraps, which spreads neighbouring seeds over the whole 64-bit range. One
// seed gives one sequence of draws, so adding or reordering a draw anywhere changes what follows
// it.
KeyBot::KeyBot(uint64_t seed, Hands hands) : hands_(hands), rng_(seed * 0xD1B54A32D192ED03ull + 5) {
    // A starting capacity, not a limit.
    controls_.reserve(64);
}

// Forgets what belonged to the old life: presses still planned, edges seen, the price in mind.
// counts_ and rng_ carry on, so the totals cover every life this bot played.
void KeyBot::Reset() {
    plan_.Clear();
    resultShown_ = spinning_ = breakShown_ = false;
    sponsor_ = nullptr;
    // Makes the next Observe search the new scene.
    sponsorLooked_ = false;
    target_ = -1;
    // The tutorial is a first launch's: a life that starts after it finished does not see it again.
}

// Only plans the press; Step sends it later. Callers name keyboard keys in both modes, and the
// translation to a pad button happens here.
void KeyBot::Press(Key key, int delay) {
    app::ReplayEvent e;
    if (hands_ == Hands::Pad) {
        e.kind = Kind::Pad;
        // A key for which PadOf has no button goes out as B.
        e.pad = engine::InputSystem::PadOf(key).value_or(engine::InputSystem::PadButton::B);
    } else {
        e.kind = Kind::Key;
        // A keyboard player uses either name of a direction, and Space as often as Enter.
        const auto either = [&](Key a, Key b) {
            // The first name is taken seven times in ten. This draw happens only in keyboard mode,
            // so the two modes part ways in the random sequence even with equal seeds.
            return Chance(0.7) ? a : b;
        };
        switch (key) {
            case Key::Up:
                key = either(Key::Up, Key::W);
                break;
            case Key::Down:
                key = either(Key::Down, Key::S);
                break;
            case Key::Left:
                key = either(Key::Left, Key::A);
                break;
            case Key::Right:
                key = either(Key::Right, Key::D);
                break;
            case Key::Enter:
                key = either(Key::Enter, Key::Space);
                break;
            default:
                break;
        }
        e.key = key;
    }
    plan_.Add(delay, e);
}

// Observe comes before the early returns, so the edges it remembers stay current in calls where
// nothing is pressed.
void KeyBot::Step(Life& life, double stuckFor) {
    Observe(life);
    // A player sees the screen before pressing anything: a key in a life's first frame would start a
    // run before the restart has shown what was saved.
    if (life.frame() < kFirstLook)
        return;
    if (plan_.Empty()) {
        // One call in ten decides, which leaves a pause of about ten calls on average between two
        // plans.
        if (!Chance(1.0 / 10))
            return;
        Decide(life, stuckFor);
        // Decide may plan nothing, for instance while a sponsor break is being watched.
        if (plan_.Empty())
            return;
    }
    plan_.Frame([&](const app::ReplayEvent& e) {
        // A controller player moves with the left stick about as often as with the d-pad.
        if (hands_ == Hands::Pad && e.kind == Kind::Pad && Chance(0.4)) {
            // QueueByStick queues the event whatever it returns, so a second Queue here would
            // double the press. It returns false for buttons other than the d-pad's, and those are
            // not counted as stick moves.
            if (life.QueueByStick(e))
                Count("left stick");
        } else {
            life.Queue(e);
        }
        return false;
    });
}

// Counts a milestone when its state turns from false to true, not on every call while it lasts.
// With no hub or assets it returns early and the remembered state stays as it was.
void KeyBot::Observe(Life& life) {
    const GameEvents* hub = GameEvents::instance;
    const GameAssets* assets = GameAssets::i;
    if (!hub || !assets)
        return;
    if (const auto* t = dynamic_cast<const Tutorial*>(hub->tutorial); t && t->enabled()) {
        const bool done = t->StepReached() == Tutorial::Step::BargainEnded;
        if (done && !tutorialDone_)
            Count("reached the end of the tutorial's bargain");
        tutorialDone_ = done;
    }
    if (const WinWindowControl* r = assets->winWindow; r && r->winWindow) {
        // A share above 5% counts as shown. resultShown_ is stored even when nothing was counted,
        // so one appearance is judged once, at its first sight.
        const bool shown = OnScreenShare(r->winWindow->gameObject()) > 0.05f;
        if (shown && !resultShown_ && !r->ShowsWheelOutcome() && assets->bargWindow)
            Count(assets->bargWindow->isItPlayers ? "reached a deal won that sells"
                                                  : "reached a deal won that buys");
        resultShown_ = shown;
    }
    const float money = hub->Money();
    // A purchase is inferred from money falling while the menu covers more than 20% of the screen.
    // The margin of 0.001, a tenth of a cent, absorbs float rounding: 5.00 to 4.50 counts, 5.00 to
    // 4.9995 does not.
    if (const MenuWindowScript* m = assets->menuWinScript;
        m && OnScreenShare(m->gameObject()) > 0.2f && money < money_ - 0.001f)
        Count("reached a purchase in the menu");
    // Stored with the menu hidden too, so that money spent elsewhere is not taken for a purchase
    // once the menu opens.
    money_ = money;
    if (const RoulleteWindow* w = assets->rouletteWind; w && w->pickerWheel) {
        const bool spinning = w->pickerWheel->IsSpinning();
        if (spinning && !spinning_)
            Count("reached a spin of the wheel");
        spinning_ = spinning;
    }
    // Walking all objects is done once per life, even if none carries a SponsorBreak; with
    // several, the last one visited is kept.
    if (!sponsorLooked_) {
        sponsorLooked_ = true;
        life.scene().ForEachObject([&](engine::GameObject& o) {
            if (const auto* s = o.GetComponent<SponsorBreak>())
                sponsor_ = s;
        });
    }
    if (sponsor_) {
        const bool shown = sponsor_->Shown();
        if (shown && !breakShown_)
            Count("reached a sponsor break");
        breakShown_ = shown;
    }
}

// Checks the hub, and for a bargain GameAssets::i and its window, before the helpers run: Street
// and Bargain dereference them without a check of their own.
void KeyBot::Decide(Life& life, double stuckFor) {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    engine::InputSystem& input = life.scene().input();
    engine::UiWindow* top = input.TopWindow();
    if (!top) {
        // No window means no deal, so a price left from an earlier one must not steer the next.
        target_ = -1;
        Street();
        return;
    }
    const BargainWindow* w = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    // In 8% of the decisions a bargain is treated like an ordinary window, so its other controls
    // get pressed too.
    if (w && engine::UiWindow::Of(w->gameObject()) == top && !Chance(0.08)) {
        Bargain(life);
        return;
    }
    Window(life, stuckFor > 20);
}

// One draw is cut into bands: 3% pause, 2% toggles, 4% Tab, and the remaining 91% starting a run,
// opening the menu or changing lanes.
void KeyBot::Street() {
    const GameEvents& hub = *GameEvents::instance;
    const double r = Uniform(0, 1);
    if (r < 0.03) {
        Count("key pause");
        Press(Key::P);
    } else if (r < 0.05) {
        static constexpr Key kToggles[] = {Key::M, Key::N, Key::V};
        Count("key toggle");
        Press(kToggles[Int(0, 2)]);
    } else if (r < 0.09) {
        // The controls outside every window: the pause, the inventory, the toggles.
        Count("tab on the street");
        Press(Chance(0.8) ? Key::Tab : Key::BackTab);
        if (Chance(0.5))
            Press(Key::Enter, Int(2, 10));
    } else if (!hub.movement) {
        if (Chance(0.8)) {
            Count("key run");
            Press(Key::Right);
        } else {
            Count("key menu");
            Press(Key::Left);
        }
    } else {
        // Heads for the side the stand is on; otherwise a coin flip picks Up or Down.
        const Stand stand = StandAhead(hub);
        Count(stand == Stand::Above || stand == Stand::Below ? "key towards a stand" : "key lane");
        Press(stand == Stand::Above   ? Key::Up
              : stand == Stand::Below ? Key::Down
              : Chance(0.5)           ? Key::Up
                                      : Key::Down);
    }
}

// Plans the way from the focused control to the target. The target pointer is passed by value, so
// refilling controls_ here does not disturb a caller that took it from there.
void KeyBot::GoTo(Life& life, const engine::GameObject* target, bool press) {
    engine::FocusModel& focus = life.scene().input().focus();
    focus.Collect(controls_);
    int at = -1, want = -1;
    const engine::GameObject* current = focus.Focused();
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].object == current)
            at = static_cast<int>(i);
        if (controls_[i].object == target)
            want = static_cast<int>(i);
    }
    // The target is not in the focus list now, so nothing is planned and a later decision chooses
    // again.
    if (want < 0)
        return;
    if (at != want) {
        const int n = static_cast<int>(controls_.size());
        if (at >= 0 && Chance(0.35)) {
            // The arrows: one press the way the control lies, then a look again.
            const engine::Vec2 d =
                controls_[static_cast<size_t>(want)].Center() - controls_[static_cast<size_t>(at)].Center();
            Count("arrow to a control");
            // The longer axis wins, and positive y is up: an offset of (120, -40) gives Right,
            // (30, -90) gives Down. Returning without Enter matters, as the arrow may have landed
            // on another control.
            Press(std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? Key::Right : Key::Left)
                                                  : (d.y > 0 ? Key::Up : Key::Down));
            return;
        }
        // Tab steps round the ring. With 10 controls, from 8 to 1, (1 - 8) % 10 is -7 in C++, so
        // 10 is added and the result is 3 forward against 7 back. With nothing focused, the first
        // Tab is taken to land on index 0 and the first BackTab on the last one: index 9 is 10
        // forward or 1 back.
        const int forward = at < 0 ? want + 1 : ((want - at) % n + n) % n;
        const int back = at < 0 ? n - want : n - forward;
        const bool ahead = forward <= back;
        Count("tab to a control");
        for (int i = 0, steps = ahead ? forward : back; i < steps; ++i)
            Press(ahead ? Key::Tab : Key::BackTab, i == 0 ? 0 : Int(1, 4));
    }
    if (press) {
        Count("enter on " + target->name);
        Press(Key::Enter, Int(1, 6));
    }
}

// Makes one move per call: without an active deal it picks an item or escapes, otherwise it turns
// one wheel or suggests the price. A deal therefore takes several decisions, with target_ holding
// the price between them.
void KeyBot::Bargain(Life& life) {
    const GameEvents& hub = *GameEvents::instance;
    BargainWindow& w = *GameAssets::i->bargWindow;
    engine::FocusModel& focus = life.scene().input().focus();
    const bool dealing = hub.ItemOnBargain && hub.ItemOnBargain->gameObject().ActiveInHierarchy();
    if (!dealing) {
        target_ = -1;
        focus.Collect(controls_);
        std::vector<const engine::GameObject*> mine, theirs;
        for (const auto& c : controls_)
            if (c.object->GetComponent<DragTestNew>())
                mine.push_back(c.object);
            else if (c.object->GetComponent<DragTest>())
                theirs.push_back(c.object);
        // Leaving when both lists are empty also guarantees that the pool chosen below has an
        // item, so Int gets a valid range.
        if ((mine.empty() && theirs.empty()) || Chance(0.05)) {
            Count("key escape from a bargain");
            Press(Key::Escape);
            return;
        }
        // With both kinds on offer, 55% go to the player's own items; with one kind, that one is
        // taken.
        const bool sell = !mine.empty() && (theirs.empty() || Chance(0.55));
        const auto& pool = sell ? mine : theirs;
        GoTo(life, pool[static_cast<size_t>(Int(0, static_cast<int>(pool.size()) - 1))], true);
        return;
    }
    if (target_ < 0) {
        // The price in mind: mostly inside a zone, otherwise anywhere on the bar.
        double price = Uniform(w.minPrice, std::max(w.minPrice, w.maxPrice));
        // 45% aim at the first zone, 20% at the second, and 35% keep the price drawn from the
        // whole bar.
        const double r = Uniform(0, 1);
        if (r < 0.45)
            price = Uniform(w.GetOneXZone(), w.GetOneXZone() + w.GetZoneDOne());
        else if (r < 0.65)
            price = Uniform(w.GetTwoXZone(), w.GetTwoXZone() + w.GetZoneDTwo());
        // Rounded to cents and held to two digits per wheel: 12.346 becomes 1235, and 123.40
        // becomes 9999.
        target_ = std::clamp(static_cast<int>(std::lround(price * 100)), 0, 9999);
    }
    const int now = Dialled(w);
    // Each wheel gets its own signed distance, with no carry between them. Target 1234 against a
    // dialled 950 gives +3 dollars and -16 cents.
    const int dollars = target_ / 100 - now / 100, cents = target_ % 100 - now % 100;
    if (dollars != 0 || cents != 0) {
        // Left for the dollars, Right for the cents, then a few steps.
        const bool onDollars = dollars != 0 && (cents == 0 || Chance(0.5));
        const int steps = onDollars ? dollars : cents;
        Count(onDollars ? "wheel keys dollars" : "wheel keys cents");
        Press(onDollars ? Key::Left : Key::Right);
        // At most 12 steps per plan. For -16 cents that is 12 times Down; the next decision reads
        // the wheels again and works on what is left.
        for (int i = 0, n = std::min(std::abs(steps), 12); i < n; ++i)
            Press(steps > 0 ? Key::Up : Key::Down, Int(2, 4));
        return;
    }
    // Dialled: suggest it (the window's main button), and pick a new price for the next attempt.
    target_ = -1;
    if (const engine::Button* main = life.scene().input().FindMainButton())
        GoTo(life, &main->gameObject(), true);
}

// Escape, Enter or a weighted pick among the controls. Looking for a way out favours Escape and
// the closing controls.
void KeyBot::Window(Life& life, bool lookingForWayOut) {
    engine::InputSystem& input = life.scene().input();
    // A sponsor break is watched, not skipped, most of the time.
    if (sponsor_ && sponsor_->Shown() && !Chance(0.05))
        return;
    const double r = Uniform(0, 1);
    // The same draw serves both tests: normally 8% Escape and 4% Enter. When looking for a way
    // out, Escape takes everything below 0.3, which leaves the Enter band empty.
    if (r < (lookingForWayOut ? 0.3 : 0.08)) {
        Count("key escape");
        Press(Key::Escape);
        return;
    }
    if (r < 0.12) {
        Count("key enter");
        Press(Key::Enter);
        return;
    }
    input.focus().Collect(controls_);
    if (controls_.empty()) {
        Press(Chance(0.5) ? Key::Enter : Key::Escape);
        return;
    }
    // One weight per control, in the order of controls_, so the drawn index fits both. The main
    // button is tested first and keeps 3.0 even if its name looks like a closing one.
    std::vector<double> weights;
    const engine::Button* main = input.FindMainButton();
    const engine::UiWindow* top = input.TopWindow();
    for (const auto& c : controls_)
        weights.push_back(main && c.object == &main->gameObject() ? 3.0
                          : LooksLikeClose(*c.object)             ? (lookingForWayOut ? 4.0 : 0.4)
                          // the street's own controls (pause, toggles) beside the window: now and then
                          : engine::UiWindow::Of(*c.object) != top ? 0.1
                                                                   : 1.0);
    // Weights need not add up to 1. A main button, a closing one and two plain ones weigh 3 + 0.4
    // + 1 + 1 = 5.4, so the main button gets about 56%; looking for a way out, the closing one
    // gets 4 of 9.
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    GoTo(life, controls_[pick(rng_)].object, true);
}

}  // namespace soak
