// The rules of what the player sees and hears: money and energy against their causes, the sound
// against its toggles, the street answering a swipe, buttons that look pressable being pressable,
// and the labels against the state they show (Invariants.h lists them).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "bargain/BargainWindow.h"
#include "bargain/InventoryWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WheelPiece.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/EnergyUI.h"
#include "meta/MenuWindowScript.h"
#include "meta/NextEnergyLabel.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/ShopWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/SoundFrame.h"
#include "meta/UIHandler.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/ObjectRef.h"
#include "platform/Pointer.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "run/ZarboController.h"
#include "scene/SponsorBreak.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/Life.h"
#include "tools/soak/Say.h"
#include "tools/soak/Screen.h"

namespace soak {
namespace {

// One frame at 60 a second. It is the step by which the covered and label rules add up their time,
// and the slack the timing rules allow for a value that moves a frame early or late.
constexpr double kFrame = 1.0 / 60;
// ShowsAmount needs a difference below this, and MoneyCause widens each allowed range by it at
// both ends, so float rounding in a sum of prices is not taken for a change of money.
constexpr float kCent = 0.005f;  // half a cent: amounts closer than this are the same amount

// Null when the scene's audio device is not a recording one. Callers must test it: Sound then
// checks nothing, and MoneyCause sees no coin or shop purchase, because it learns of both from the
// clips that start.
engine::RecordingAudioDevice* Recorder(Life& life) {
    return dynamic_cast<engine::RecordingAudioDevice*>(life.scene().services().audio.get());
}

// Looks at the direct children of the canvas only, and calls f for each one that is active, not
// about to be destroyed, and has a T on itself. It cannot stop early, so a caller that wants the
// first match has to ignore the later ones.
template <class T, class F>
void ForEachUnderCanvas(const GameEvents& hub, F&& f) {
    if (!hub.canv)
        return;
    for (const engine::Transform* child : hub.canv->transform().Children()) {
        const engine::GameObject& o = child->gameObject();
        if (o.IsDestroyPending() || !o.ActiveInHierarchy())
            continue;
        // The windows and pop-ups carry their behaviours on their root.
        if (T* t = o.GetComponent<T>())
            f(*t);
    }
}

// The objects the rules look at every frame that live as long as the scene, found once per scene.
struct Fixtures {
    // The scene pointer and the build number together are the cache key. FixturesOf searches again
    // when either differs.
    const engine::Scene* scene = nullptr;
    uint64_t built = 0;
    engine::ObjectRef sponsorBreak, soundToggle, musicToggle;
};
// The one static cache serves whichever scene asked last. Frames 0 to 599 give build number 1 and
// frame 600 gives 2, so the scene is walked once per 600 frames instead of at every call. The
// added 1 keeps the first number apart from the default 0.
Fixtures& FixturesOf(engine::Scene& scene) {
    static Fixtures f;
    if (f.scene != &scene || f.built != scene.clock().frameCount() / 600 + 1) {
        // Looked up again every ten seconds too, in case the scene rebuilt a toggle.
        f = Fixtures{&scene, scene.clock().frameCount() / 600 + 1, {}, {}, {}};
        // The walk visits the whole scene, so if two objects qualify for one slot the later one is
        // kept. A slot with no match stays an empty reference, which the readers test after Get().
        scene.ForEachObject([&](engine::GameObject& o) {
            if (o.GetComponent<SponsorBreak>())
                f.sponsorBreak = o.Ref();
            if (const SoundFrame* t = o.GetComponent<SoundFrame>()) {
                if (t->prefStr == SoundFrame::kSoundKey)
                    f.soundToggle = o.Ref();
                else if (t->prefStr == SoundFrame::kMusicKey)
                    f.musicToggle = o.Ref();
            }
        });
    }
    return f;
}

SponsorBreak* FindSponsorBreak(engine::Scene& scene) {
    engine::GameObject* o = FixturesOf(scene).sponsorBreak.Get();
    return o ? o->GetComponent<SponsorBreak>() : nullptr;
}

// A dollar amount as a label writes it ("$ 12.50", "$2.5"); NaN when the text holds none.
double LabelAmount(const std::string& text) {
    // The number is read from just after the first '$'. "$ 12.50" skips the space and gives 12.5.
    // A "$" with no number after it leaves end at p and gives NaN, so it cannot be mistaken for an
    // amount of zero.
    const size_t at = text.find('$');
    if (at == std::string::npos)
        return std::nan("");
    const char* p = text.c_str() + at + 1;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    return end == p ? std::nan("") : v;
}

// A missing label passes, since there is nothing on screen to be wrong, while a label without an
// amount fails. For 12.50 a label of "$12.50" passes and "$12.51" fails, being a whole cent off.
bool ShowsAmount(const engine::Text* label, double amount) {
    if (!label)
        return true;
    const double v = LabelAmount(label->text);
    return !std::isnan(v) && std::fabs(v - amount) < kCent;
}

// A window that stands for the player's attention on screen: the menu, the inventory, a pop-up or
// the sponsor break. Empty when none is.
std::string AttentionWindow(engine::Scene& scene, const GameEvents& hub) {
    const GameAssets* assets = GameAssets::i;
    float share = 0;
    if (assets && assets->menuWinScript &&
        (share = OnScreenShare(assets->menuWinScript->gameObject())) > 0.01f)
        return "menu (" + Num(share * 100) + "% of the screen)";
    std::string shown;
    ForEachUnderCanvas<InventoryWindow>(hub, [&](InventoryWindow& w) {
        // The empty test keeps the first window found, as the walk goes on after a match. It also
        // stops a later window from overwriting share once the text is made.
        if (shown.empty() && (share = OnScreenShare(w.gameObject())) > 0.01f)
            shown = "inventory window (" + Num(share * 100) + "% of the screen)";
    });
    if (!shown.empty())
        return shown;
    ForEachUnderCanvas<ZarbopPopUp>(hub, [&](ZarbopPopUp& p) {
        if (shown.empty() && (share = OnScreenShare(p.gameObject())) > 0.01f)
            shown = "pop-up " + p.gameObject().name + " (" + Num(share * 100) + "% of the screen)";
    });
    if (!shown.empty())
        return shown;
    if (const SponsorBreak* b = FindSponsorBreak(scene); b && b->Shown())
        return "sponsor break";
    return "";
}

// The four windows of a deal and the stands: on screen by a share of the screen.
std::string StreetWindow(const GameEvents& hub) {
    const GameAssets* assets = GameAssets::i;
    if (!assets)
        return "";
    float share = 0;
    if (assets->bargWindow && (share = OnScreenShare(assets->bargWindow->gameObject())) > 0.01f)
        return "bargain window";
    if (assets->winWindow && assets->winWindow->winWindow &&
        OnScreenShare(assets->winWindow->winWindow->gameObject()) > 0.01f)
        return "result window";
    if (assets->rouletteWind && OnScreenShare(assets->rouletteWind->gameObject()) > 0.01f)
        return "prize wheel window";
    (void)hub;
    return "";
}

// Finds a clip by the name the recorder logged, trying the sponsor jingle, the music and then the
// effects. If names repeat, the first in that order gives the length. Null means the name is
// unknown.
const engine::AudioClip* ClipNamed(engine::Scene& scene, const std::string& name) {
    const GameAssets* assets = GameAssets::i;
    if (!assets)
        return nullptr;
    if (const SponsorBreak* b = FindSponsorBreak(scene); b && b->jingle.name == name)
        return &b->jingle;
    if (assets->Music && assets->Music->clip.name == name)
        return &assets->Music->clip;
    for (const auto& entry : assets->ClipArr)
        if (entry.audioClip && entry.audioClip->name == name)
            return entry.audioClip;
    return nullptr;
}

// The enum value is used directly as an index into ClipArr, so the order of that array must follow
// the order of Sound. A value past the end gives null.
const engine::AudioClip* EffectClip(Sound sound) {
    const GameAssets* assets = GameAssets::i;
    const size_t k = static_cast<size_t>(sound);
    return assets && k < assets->ClipArr.size() ? assets->ClipArr[k].audioClip : nullptr;
}

// Returns the toggle's own value, or -1 when no toggle was found. Callers compare with 0, so a
// scene without the toggle is not treated as having its sound off. A key other than the sound key
// reads the music toggle.
int SoundSetting(engine::Scene& scene, const char* key) {
    const Fixtures& f = FixturesOf(scene);
    const engine::GameObject* o =
        (std::string(key) == SoundFrame::kSoundKey ? f.soundToggle : f.musicToggle).Get();
    const SoundFrame* toggle = o ? o->GetComponent<SoundFrame>() : nullptr;
    return toggle ? toggle->sound : -1;
}

// How visibly an object is drawn: the most opaque of its graphics and those of its children (a
// button's face is often clear, its picture a child).
float DrawnAlphaOf(const engine::GameObject& o) {
    if (!o.ActiveInHierarchy())
        return 0;
    float a = 0;
    if (const auto* g = o.GetComponent<engine::Graphic>(); g && g->IsActiveAndEnabled())
        a = g->DrawnAlpha();
    for (const engine::Transform* child : o.transform().Children())
        a = std::max(a, DrawnAlphaOf(child->gameObject()));
    return a;
}

// The right swipe's shape that every player expects to count: mostly sideways, long, quick.
bool LooksLikeARightSwipe(engine::Vec2 from, engine::Vec2 to, uint64_t frames) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    return dx >= 150 && std::fabs(dy) <= dx * 0.5f && frames <= 15;
}

}  // namespace

// The deal windows are tried before the menu and pop-ups, so with both on screen the deal window
// is named. Empty means the street is clear, which BeforeAccounts requires of an idle street. It
// is also empty while there is no GameEvents.
std::string StreetWindowOnScreen(engine::Scene& scene) {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return "";
    std::string w = StreetWindow(*hub);
    return w.empty() ? AttentionWindow(scene, *hub) : w;
}

// Runs ahead of a frame and stores in before_ what the rules compare with afterwards. It also
// reads the input still pending for that frame and starts the wait that SwipeAnswers counts down.
void Invariants::BeforeAccounts(Life& life) {
    const GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    engine::Scene& scene = life.scene();
    Before& b = before_;
    // Money, energy and the run are taken as the last frame left them (AfterFrame keeps them): what
    // changes them between two frames is not the game's doing and must not pass unseen.
    if (!b.valid || life.frame() == 0) {
        b.money = hub->Money();
        b.energy = hub->energy;
        b.timerActive = hub->timerActive;
    }
    // Stays false at frame 0, so MoneyCause and EnergyAccount only record their values there and
    // judge from the next frame on.
    b.valid = life.frame() > 0;
    b.gameTime = scene.clock().time();
    const GameAssets* assets = GameAssets::i;
    const BargainWindow* barg = assets ? assets->bargWindow : nullptr;
    // This flag and wheelOutcome are kept so MoneyCause can act on the frame in which a deal or
    // outcome appears, and not again on each frame it stays on screen.
    b.dealStruck = barg && barg->DealStruck();
    b.wheelOutcome = assets && assets->winWindow && assets->winWindow->ShowsWheelOutcome();
    // Prices are collected before the frame, so a purchase is matched with what was on offer when
    // it was pressed, even if buying changes the price.
    b.prices.clear();
    if (const MenuWindowScript* m = assets ? assets->menuWinScript : nullptr) {
        for (float p : m->priceLevel)
            b.prices.push_back(p);
        b.prices.push_back(m->BadgePrice);
        b.prices.push_back(m->BuyPriceTp);
        // The seconds are priced together, and at least one is charged for. At 2 a second, 3 extra
        // seconds cost 6, and 0 extra seconds still give 2. Labels uses the same formula for the
        // button's text.
        b.prices.push_back(m->EnergyPriceTp * static_cast<float>(std::max(1, m->ExtraSeconds())));
    }
    ForEachUnderCanvas<ShopWindow>(*hub, [&](ShopWindow& w) {
        b.prices.push_back(w.EnergyPrice);
        b.prices.push_back(w.BadgePrice);
    });
    // Reads the flag set just above, so the count is taken here only at frame 0. After that
    // MoneyCause moves it on, and clips started before the first judged frame are not counted as
    // causes.
    if (const auto* rec = Recorder(life); rec && !b.valid)
        b.starts = rec->Starts().size();
    // -1 means that no price could be read, and MoneyCause then records no check. Otherwise 12 on
    // the dollars and 50 on the cents give 12.5.
    b.dialled = -1;
    if (barg && barg->dollars && barg->cents)
        b.dialled = static_cast<float>(barg->dollars->GetCurrentValue()) +
                    static_cast<float>(barg->cents->GetCurrentValue()) / 100.0f;

    // A right swipe begun now on an idle street.
    const bool paused = scene.clock().timeScale() == 0;
    const bool tutorial = hub->tutorial && hub->tutorial->enabled();
    // Every state in which a swipe may rightly go unanswered must be ruled out here, or
    // SwipeAnswers would report a failure that is none. The window search comes last, so it runs
    // only when the cheap flags have passed.
    b.idleStreet = !hub->movement && !hub->timerActive && !hub->freeze && !hub->blockInput && !paused &&
                   !hub->notEnougfEnerg && hub->energy > 0 && !tutorial &&
                   StreetWindowOnScreen(scene).empty();
    for (const app::ReplayEvent& e : life.PendingEvents()) {
        using Kind = app::ReplayEvent::Kind;
        if (e.kind == Kind::Press) {
            // Only a press on the street itself: on a control it is that control's.
            const engine::RaycastResult hit = scene.input().Raycast(e.x, e.y);
            engine::GameObject* o = hit.isValid() ? hit.gameObject : nullptr;
            const bool onControl = o && (o->GetComponent<engine::Button>() ||
                                         engine::GetEventHandler<engine::IBeginDragHandler>(o) ||
                                         engine::GetEventHandler<engine::IPointerClickHandler>(o));
            // The street must be idle at the press and again at the release. A press that starts
            // on a control is left out, since the drag then belongs to that control.
            swipeFromIdle_ = b.idleStreet && !onControl;
            pressAt_ = {e.x, e.y};
            pressFrame_ = life.frame();
        } else if (e.kind == Kind::Release) {
            // The shape is judged from the press to the release alone, in replay coordinates and
            // frames. The path between the two is not looked at.
            if (swipeFromIdle_ && b.idleStreet &&
                LooksLikeARightSwipe(pressAt_, {e.x, e.y}, life.frame() - pressFrame_))
                runDue_ = kSwipeFrames;
            swipeFromIdle_ = false;
        } else if (e.kind == Kind::Focus || e.kind == Kind::Tap) {
            // Losing or gaining focus, or a tap in between, ends the pending gesture, so a later
            // release is not paired with an old press.
            swipeFromIdle_ = false;
        } else if (e.kind == Kind::Swipe && b.idleStreet && e.x >= 150 && std::fabs(e.y) <= e.x * 0.5f) {
            runDue_ = kSwipeFrames;
        }
    }
    // SwipeAnswers counts runDue_ down after each frame, so the full value here means that a swipe
    // was accepted in this very call. Two in one call count once.
    if (runDue_ == kSwipeFrames)
        ++tally_.swipesChecked;
}

// Waits up to kSwipeFrames calls for movement to begin. If that number were 3, runDue_ would go 3,
// 2, 1, and the third call would fail. A run that begins earlier ends the wait with -1, which also
// means nothing is due. The hub must exist.
std::optional<Failure> Invariants::SwipeAnswers(Life& life) {
    (void)life;
    if (runDue_ < 0)
        return std::nullopt;
    if (GameEvents::instance->movement) {
        runDue_ = -1;
        return std::nullopt;
    }
    if (--runDue_ > 0)
        return std::nullopt;
    runDue_ = -1;
    return Fail("swipe", "a right swipe on an idle street with " + std::to_string(before_.energy) +
                             " energy started no run within " + std::to_string(kSwipeFrames) + " frames");
}

// Gathers what could have changed the money this frame, works out the totals those causes allow,
// and fails if the real change fits none. The bargain's state is followed first, even on frames
// that are not judged, because a deal refers back to checks made earlier.
std::optional<Failure> Invariants::MoneyCause(Life& life) {
    const GameEvents& hub = *GameEvents::instance;
    // A copy, not a reference: before_.money and before_.starts are overwritten below for the next
    // frame while the old values are still needed here.
    const Before b = before_;
    const GameAssets* assets = GameAssets::i;
    const BargainWindow* barg = assets ? assets->bargWindow : nullptr;
    // The prices suggested in this bargain: a check spends an attempt with the price dialled before
    // the press; the deal it may strike comes when the pointer stops, frames later.
    if (barg) {
        // Cleared only once the freeze is over and no deal is standing. Clearing at each check
        // would lose the price before the pointer stops and the deal is struck.
        if (!hub.freeze && !barg->DealStruck())
            checkedPrices_.clear();
        if (barg->Open() && !bargainWasOpen_)
            ++tally_.bargains;
        bargainWasOpen_ = barg->Open();
        const Item* deal = hub.ItemOnBargain && barg->Open()
                               ? hub.ItemOnBargain->gameObject().GetComponent<Item>()
                               : nullptr;
        // Counts a change to another item, not the frames it stays on the table. Closing the
        // window sets itemOnDeal_ to null, so the same item counts again in its next bargain.
        if (deal && deal != itemOnDeal_)
            ++tally_.itemsOnDeal;
        itemOnDeal_ = deal;
        // A drop of exactly one is a check. Going from 5 to 4 records the dialled price, while a
        // refill from 1 to 5 does not. The price comes from before the frame, as the wheels may
        // have moved since.
        if (lastAttempts_ >= 0 && barg->attempts == lastAttempts_ - 1 && b.dialled >= 0) {
            checkedPrices_.push_back(b.dialled);
            ++tally_.checks;
            if (deal && deal->data && b.dialled >= deal->data->minPrice && b.dialled <= deal->data->maxPrice)
                ++tally_.checksInBand;
        }
        lastAttempts_ = barg->attempts;
    }
    const std::vector<float>& offers = b.prices;
    const float after = hub.Money();
    const float change = after - b.money;
    // Stored before any return, so a failure or an unjudged frame is not charged again to the next
    // one.
    before_.money = after;
    if (const auto* rec = Recorder(life))
        before_.starts = rec->Starts().size();
    if (!b.valid)
        return std::nullopt;

    // The causes of this frame, each with the amounts it may bring: [low, high] ranges summed.
    struct Range {
        double low, high;
    };
    // One entry per cause, each a list of alternatives of which exactly one applies. A coin has
    // one range, and a shop purchase has one fixed amount for each price on offer.
    std::vector<std::vector<Range>> causes;
    std::string seen;
    const auto note = [&](const std::string& what) {
        seen += (seen.empty() ? "" : ", ") + what;
    };
    if (const auto* rec = Recorder(life)) {
        const auto& starts = rec->Starts();
        for (size_t i = b.starts; i < starts.size(); ++i) {
            const std::string& clip = starts[i].clip;
            const engine::AudioClip* coin = EffectClip(Sound::MoneyGet);
            const engine::AudioClip* buy = EffectClip(Sound::Buy);
            // The sound stands for the event: each start of the coin clip is one coin, worth
            // anything from coinMinValue to coinMaxValue. Two starts in a frame make two causes.
            if (coin && clip == coin->name && assets && assets->zarbo) {
                causes.push_back({{assets->zarbo->coinMinValue, assets->zarbo->coinMaxValue}});
                note("a coin");
                ++tally_.coins;
            } else if (buy && clip == buy->name) {
                std::vector<Range> r;
                // Nothing tells which article was bought, so the money may fall by any one of the
                // offered prices.
                for (float p : offers)
                    r.push_back({-p, -p});
                causes.push_back(r);
                note("a purchase");
                ++tally_.shopBuys;
            }
        }
    }
    // Only the frame in which the deal appears counts. Selling the player's item adds a checked
    // price and buying a trader's takes one away. Every price checked in this bargain stays
    // possible, since the deal does not say which one won.
    if (barg && barg->DealStruck() && !b.dealStruck) {
        std::vector<Range> r;
        for (float p : checkedPrices_)
            r.push_back(barg->isItPlayers ? Range{p, p} : Range{-p, -p});
        causes.push_back(r);
        note(barg->isItPlayers ? "a sale" : "a purchase from a trader");
        ++tally_.dealsWon;
        ++(barg->isItPlayers ? tally_.sales : tally_.purchases);
    }
    const WinWindowControl* win = assets ? assets->winWindow : nullptr;
    if (win && win->ShowsWheelOutcome() && !b.wheelOutcome && assets->rouletteWind &&
        assets->rouletteWind->pickerWheel) {
        std::vector<Range> r;
        for (const WheelPiece& p : assets->rouletteWind->pickerWheel->wheelPieces) {
            // Keeps the wheel pieces whose label or alternative label is the text shown in the
            // result window. Pieces that share a label all remain as alternatives, and without a
            // text to compare every piece does.
            if (win->MoneyOrName && p.Label != win->MoneyOrName->text && p.LabelAlt != win->MoneyOrName->text)
                continue;
            const double a = p.Amount;
            if (p.info == WheelPiece::kMoneyWin)
                r.push_back({a, a});
            else if (p.info == WheelPiece::kMoneyLoss)
                r.push_back(b.money > a ? Range{a, a} : Range{-b.money, -b.money});
            else
                r.push_back({0, 0});
        }
        // With no matching piece, the outcome is taken to bring no money, so a change still needs
        // another cause to explain it.
        if (r.empty())
            r.push_back({0, 0});
        causes.push_back(r);
        note("a wheel outcome");
        ++tally_.wheelOutcomes;
    }
    // The sums the causes allow (a frame rarely has more than one or two).
    std::vector<Range> sums{{0, 0}};
    // Adds each alternative of a cause to each sum so far. A coin of [1, 2] with purchases of 5 or
    // 3 gives [-4, -3] and [-2, -1]. The limit of 64 stops the combinations from multiplying
    // without end, and a cause with no alternatives leaves the sums as they were.
    for (const auto& options : causes) {
        std::vector<Range> next;
        for (const Range& s : sums)
            for (const Range& o : options)
                if (next.size() < 64)
                    next.push_back({s.low + o.low, s.high + o.high});
        sums = next.empty() ? sums : next;
    }
    for (const Range& s : sums) {
        // Money never goes below 0: a loss larger than the purse leaves it empty.
        const double low = std::max(-static_cast<double>(b.money), s.low);
        const double high = std::max(-static_cast<double>(b.money), s.high);
        if (change >= low - kCent && change <= high + kCent)
            return std::nullopt;
    }
    if (causes.empty())
        return Fail("money", "money went from " + Num(b.money) + " to " + Num(after) + " with no cause");
    std::string allowed;
    for (const Range& s : sums)
        allowed += " [" + Num(s.low) + ", " + Num(s.high) + "]";
    return Fail("money", "money went from " + Num(b.money) + " to " + Num(after) + " (" + Num(change) +
                             ") for " + seen + ", which allow" + allowed);
}

// Checks three things: a run costs one unit, the countdown falls one second at a time, and it
// yields a unit when it runs out. countdown_ and countdownSince_ hold the last value seen and the
// game time at which it appeared.
std::optional<Failure> Invariants::EnergyAccount(Life& life) {
    const GameEvents& hub = *GameEvents::instance;
    const Before b = before_;
    before_.energy = hub.energy;
    before_.timerActive = hub.timerActive;
    const double now = life.scene().clock().time();
    // Without a timer or an earlier frame there is nothing to compare, so the countdown is only
    // noted, with -1 for none.
    if (!b.valid || !hub.timer) {
        countdown_ = hub.timer ? hub.timer->SecondsToNextUnit() : -1;
        countdownSince_ = now;
        return std::nullopt;
    }
    // A run starts by spending one unit: the swipe takes it before the run begins. The idle timer may
    // yield a unit in that very frame (its last second ends as the swipe lands): that one counts.
    if (hub.timerActive && !b.timerActive) {
        ++tally_.runsStarted;
        const int next = hub.timer->SecondsToNextUnit();
        // The countdown stood at 1 or 0 and is now higher, so it has started over. With energy 3,
        // the new unit makes 4 and the run takes it back to 3, which looks as if nothing was
        // spent.
        const bool yielded = countdown_ >= 0 && countdown_ <= 1 && next > countdown_;
        const bool spent =
            hub.energy == b.energy - 1 || (yielded && hub.energy == std::min(b.energy, EnergyUI::kMaxEnergy));
        if (!spent)
            return Fail("energy", "a run started with energy going from " + std::to_string(b.energy) +
                                      " to " + std::to_string(hub.energy) + " instead of spending one unit");
    }
    // Idle for the timer: no run, and no freeze holding a countdown that the run's end has not left yet.
    const bool idle = !hub.timerActive && !hub.freeze;
    // Holds the game time at which the present idle stretch began, or -1 outside one. The
    // standstill test below needs it to leave time for the countdown to get going.
    if (idle && idleSince_ < 0)
        idleSince_ = now;
    if (!idle)
        idleSince_ = -1;
    const int r = hub.EnergyTimeRestore;
    const int c = hub.timer->SecondsToNextUnit();
    // With no restore time set, or no earlier reading, the present value becomes the new starting
    // point and nothing is judged.
    if (r <= 0 || countdown_ < 0) {
        countdown_ = c;
        countdownSince_ = now;
        return std::nullopt;
    }
    if (c != countdown_) {
        // With a restore time of 30, going from 12 to 11 is a step and from 1 to 30 is a wrap.
        // Going from 12 to 10, or from 12 back to 30, is a jump and fails.
        const bool step = c == countdown_ - 1;
        const bool wrap = countdown_ == 1 && c == r;
        if (!step && !wrap)
            return Fail("energy", "the countdown to the next unit jumped from " + std::to_string(countdown_) +
                                      " to " + std::to_string(c) + " s");
        // A second of the routine is a second of game time (a frame either way of it).
        if (now - countdownSince_ < 1 - 1.5 * kFrame)
            return Fail("energy", "the countdown to the next unit fell from " + std::to_string(countdown_) +
                                      " after " + Num(now - countdownSince_) + " s of game time");
        if (wrap) {
            ++tally_.regenerations;
            // Other causes of energy in the same frame would hide it; they are seldom together.
            const bool other = GameAssets::i && GameAssets::i->winWindow &&
                               (GameAssets::i->winWindow->ShowsWheelOutcome() != b.wheelOutcome);
            // A run started in the same frame took one back (checked above).
            const int spent = hub.timerActive && !b.timerActive ? 1 : 0;
            // From energy 2 a wrap must leave at least 3, or at least 2 if a run also started. At
            // the maximum no gain is expected.
            if (b.energy < EnergyUI::kMaxEnergy && hub.energy < b.energy + 1 - spent && !other)
                return Fail("energy",
                            "the countdown ran out but energy stayed at " + std::to_string(hub.energy));
        }
        countdown_ = c;
        countdownSince_ = now;
    } else if (idle && idleSince_ >= 0 && now - idleSince_ > 2 + 2 * kFrame &&
               now - countdownSince_ > 1 + 2 * kFrame) {
        // Leaving a held countdown takes up to a second, then the first idle second is counted.
        return Fail("energy", "the countdown to the next unit has stood at " + std::to_string(c) + " s for " +
                                  Num(now - countdownSince_) + " s of idle game time");
    }
    return std::nullopt;
}

// Follows each voice from its start until it stops and checks on every frame whether it may be
// heard. It keeps its own place in the recorder's list, apart from the one MoneyCause uses, so
// neither method takes starts from the other.
std::optional<Failure> Invariants::Sound(Life& life) {
    engine::RecordingAudioDevice* rec = Recorder(life);
    const GameAssets* assets = GameAssets::i;
    if (!rec || !assets)
        return std::nullopt;
    engine::Scene& scene = life.scene();
    const auto& starts = rec->Starts();
    for (size_t i = startsSeen_; i < starts.size(); ++i) {
        const auto& s = starts[i];
        const engine::AudioClip* clip = ClipNamed(scene, s.clip);
        const double length = clip && s.pitch > 0 ? clip->Duration() / s.pitch : 0;
        // The end is in unscaled time, like now below. A 2 s clip at pitch 2 started at 10 s ends
        // at 11 s plus two frames. A loop gets an end that is never reached, so only its other
        // rules apply.
        voices_.push_back({s.voice, s.clip, s.loop, s.loop ? 1e300 : s.time + length + 2 * kFrame});
        ++tally_.voicesChecked;
    }
    startsSeen_ = starts.size();
    // Compares with 0, not with "not on", because SoundSetting gives -1 when the toggle is
    // missing.
    const bool soundOff = SoundSetting(scene, SoundFrame::kSoundKey) == 0;
    const bool musicOff = SoundSetting(scene, SoundFrame::kMusicKey) == 0;
    const bool paused = scene.clock().timeScale() == 0;
    const std::string music = assets->Music ? assets->Music->clip.name : "";
    const double now = life.unscaledTime();
    std::optional<Failure> bad;
    voices_.erase(
        std::remove_if(
            voices_.begin(), voices_.end(),
            [&](const Voice& v) {
                // A voice that has stopped is dropped before any rule, so it cannot be reported
                // late. This still happens after a failure is found, while the remaining playing
                // voices are kept unexamined.
                if (!rec->IsVoicePlaying(v.id))
                    return true;
                if (bad)
                    return false;
                // The first three rules look at the volume actually heard, so a voice may go on
                // playing silently while muted, paused or in the background. The loop and length
                // rules apply even to a silent voice.
                const float heard = rec->EffectiveVolume(v.id);
                if (heard > 0 && soundOff)
                    bad = Fail("sound", "'" + v.clip + "' is heard at " + Num(heard) + " with the sound off");
                else if (heard > 0 && life.background())
                    bad = Fail("sound", "'" + v.clip + "' is heard at " + Num(heard) +
                                            " while the game is in the background");
                else if (heard > 0 && paused)
                    bad = Fail("sound",
                               "'" + v.clip + "' is heard at " + Num(heard) + " while the game is paused");
                else if (heard > 0 && musicOff && v.clip == music)
                    bad = Fail("sound", "the music is heard at " + Num(heard) + " with the music off");
                else if (v.loop && v.clip != music)
                    bad = Fail("sound", "'" + v.clip + "' loops");
                else if (now > v.end)
                    bad = Fail("sound", "'" + v.clip + "' plays on past its length");
                return false;
            }),
        voices_.end());
    return bad;
}

// Tests the centre of each button that looks usable, and fails when something undrawn has caught
// presses there for longer than kCoveredGrace. The grace leaves room for a window that is still
// fading.
std::optional<Failure> Invariants::Covered(Life& life) {
    // Looking costs a walk over the scene and a hit test per button: four times a second.
    if (lookedCoveredAt_ >= 0 && life.unscaledTime() - lookedCoveredAt_ < 0.25) {
        // Between two looks the last result is taken to hold, so the time goes on growing frame by
        // frame and not in quarter-second jumps.
        coveredFor_ = covered_.empty() ? 0 : coveredFor_ + kFrame;
    } else {
        lookedCoveredAt_ = life.unscaledTime();
        covered_.clear();
        engine::InputSystem& input = life.scene().input();
        life.scene().ForEachObject([&](engine::GameObject& o) {
            // Only the first covered button is described. The walk cannot be stopped, so the rest
            // are passed over cheaply.
            if (!covered_.empty() || !o.ActiveInHierarchy() || o.IsDestroyPending())
                return;
            const auto* button = o.GetComponent<engine::Button>();
            if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable() ||
                OnScreenShare(o) <= 0 || DrawnAlphaOf(o) < 0.5f)
                return;
            engine::Vec3 c[4];
            const auto* rt = o.GetComponent<engine::RectTransform>();
            if (!rt)
                return;
            rt->GetWorldCorners(c);
            // Corners 0 and 2 are opposite, so their mean is the centre. It is converted because
            // Raycast takes replay coordinates, in which the screen is 1280 by 720. A centre
            // outside it cannot be pressed and is skipped.
            const engine::Vec2 at = ToReplay({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
            if (at.x < 1 || at.y < 1 || at.x > 1279 || at.y > 719)
                return;
            const engine::RaycastResult hit = input.Raycast(at.x, at.y);
            if (!hit.isValid() || !hit.gameObject)
                return;
            // Hit by the button or something on it, or by a drawn thing in front: as it looks.
            for (const engine::GameObject* h = hit.gameObject; h;
                 h = h->transform().Parent() ? &h->transform().Parent()->gameObject() : nullptr)
                if (h == &o)
                    return;
            // What catches the press belongs to a panel of the canvas; a window that is drawn may take
            // presses over what shows through it, but a panel with nothing drawn at all is one left
            // behind (a closed window's clear face, a dim that faded out and stayed).
            const engine::GameObject* panel = hit.gameObject;
            // Climbs until the parent is the root itself. For canvas, window, dim and image, a hit
            // on the image gives the window, and the whole window must be undrawn to count as left
            // behind.
            while (panel->transform().Parent() && panel->transform().Parent()->Parent())
                panel = &panel->transform().Parent()->gameObject();
            if (DrawnAlphaOf(*panel) <= 0.01f)
                covered_ = "the button " + o.name + " looks pressable but " + hit.gameObject->name +
                           " of the undrawn " + panel->name + " catches its presses";
        });
        // Runs on while any button is covered, even if a different one is found at the next look.
        // One look that finds none sets it back to 0.
        coveredFor_ = covered_.empty() ? 0 : coveredFor_ + kFrame;
    }
    if (coveredFor_ > kCoveredGrace)
        return Fail("covered", covered_ + " (for " + Num(coveredFor_) + " s)");
    return std::nullopt;
}

// Compares each visible text with the state it stands for, and fails only when something has been
// wrong without a break for longer than kLabelGrace, since a label may be rewritten a little after
// its value changes.
std::optional<Failure> Invariants::Labels(Life& life) {
    const GameEvents& hub = *GameEvents::instance;
    const GameAssets* assets = GameAssets::i;
    std::string wrong;
    // Keeps the first mismatch of the frame. The message is built before the call even when ok is
    // true, so every label named in it has to be tested for null by the caller.
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok && wrong.empty())
            wrong = what;
    };
    const float money = hub.Money();
    if (const UIHandler* ui = UIHandler::instance) {
        if (ui->moneyText)
            check(ShowsAmount(ui->moneyText, money),
                  "the money label shows '" + ui->moneyText->text + "' for " + Num(money));
        if (const EnergyUI* gauge = ui->energyUI)
            for (size_t i = 0; i < gauge->energyIcons.size() && i < 4; ++i)
                if (const engine::GameObject* icon = gauge->energyIcons[i])
                    check(icon->ActiveSelf() == (hub.energy > static_cast<int>(i)),
                          "energy icon " + std::to_string(i) + (icon->ActiveSelf() ? " shown" : " hidden") +
                              " at energy " + std::to_string(hub.energy));
    }
    const BargainWindow* barg = assets ? assets->bargWindow : nullptr;
    // The texts are compared only while the bargain is running. Once the deal is struck they may
    // show the state before it.
    if (barg && hub.freeze && !barg->DealStruck() && OnScreenShare(barg->gameObject()) > 0.01f) {
        if (barg->attemptsText)
            check(barg->attemptsText->text ==
                      std::to_string(barg->attempts) + "/" + std::to_string(barg->MaxAttempts),
                  "the bargain window's attempts read '" + barg->attemptsText->text + "' for " +
                      std::to_string(barg->attempts) + " of " + std::to_string(barg->MaxAttempts));
        check(ShowsAmount(barg->ZarbopMoney, money), "the bargain window's money reads '" +
                                                         (barg->ZarbopMoney ? barg->ZarbopMoney->text : "") +
                                                         "' for " + Num(money));
        check(ShowsAmount(barg->NPCmoney, barg->currrentNPCmoney),
              "the trader's money reads '" + (barg->NPCmoney ? barg->NPCmoney->text : "") + "' for " +
                  Num(barg->currrentNPCmoney));
    }
    const MenuWindowScript* menu = assets ? assets->menuWinScript : nullptr;
    if (menu && OnScreenShare(menu->gameObject()) > 0.01f) {
        // The bargain window's limit is used when there is one, and the menu's own number only
        // when there is not.
        const int tries = barg ? barg->MaxAttempts : menu->attempsCurrent;
        // The attempts a bargain starts with, out of the most the menu sells.
        if (menu->AttempsCount)
            check(menu->AttempsCount->text ==
                      std::to_string(tries) + "/" + std::to_string(MenuWindowScript::kMaxAttempts),
                  "the menu's attempts read '" + menu->AttempsCount->text + "' for " + std::to_string(tries));
        if (menu->secondsCount && hub.timer)
            check(menu->secondsCount->text == std::to_string(hub.timer->timeRemaining),
                  "the menu's seconds read '" + menu->secondsCount->text + "' for " +
                      std::to_string(hub.timer->timeRemaining));
        check(ShowsAmount(menu->ButtonPriceBadge, menu->BadgePrice),
              "the menu's badge price reads '" +
                  (menu->ButtonPriceBadge ? menu->ButtonPriceBadge->text : "") + "' for " +
                  Num(menu->BadgePrice));
        // Once the attempts are at their maximum there is no price to hold the button to, so its
        // text is left alone. The price of a second below follows the same rule with its own
        // maximum.
        if (menu->ButtonPriceBuy && tries < MenuWindowScript::kMaxAttempts)
            check(ShowsAmount(menu->ButtonPriceBuy, menu->BuyPriceTp), "the menu's attempt price reads '" +
                                                                           menu->ButtonPriceBuy->text +
                                                                           "' for " + Num(menu->BuyPriceTp));
        const float second = menu->EnergyPriceTp * static_cast<float>(std::max(1, menu->ExtraSeconds()));
        if (menu->ButtonPriceEnergy && hub.timer &&
            hub.timer->timeRemaining < MenuWindowScript::kMaxSecondsPerUnit)
            check(ShowsAmount(menu->ButtonPriceEnergy, second), "the menu's price of a second reads '" +
                                                                    menu->ButtonPriceEnergy->text + "' for " +
                                                                    Num(second));
        if (menu->moneyText)
            check(ShowsAmount(menu->moneyText, money),
                  "the menu's money reads '" + menu->moneyText->text + "' for " + Num(money));
    }
    ForEachUnderCanvas<ShopWindow>(hub, [&](ShopWindow& w) {
        if (OnScreenShare(w.gameObject()) <= 0.01f && !w.gameObject().ActiveInHierarchy())
            return;
        check(ShowsAmount(w.EnergyPriceTxt, w.EnergyPrice),
              "the shop's energy price reads '" + (w.EnergyPriceTxt ? w.EnergyPriceTxt->text : "") +
                  "' for " + Num(w.EnergyPrice));
        check(ShowsAmount(w.BadgePriceTxt, w.BadgePrice), "the shop's badge price reads '" +
                                                              (w.BadgePriceTxt ? w.BadgePriceTxt->text : "") +
                                                              "' for " + Num(w.BadgePrice));
    });
    // The not-enough-energy notice counts down to the next unit.
    if (hub.timer) {
        const int seconds = hub.timer->SecondsToNextUnit();
        ForEachUnderCanvas<NextEnergyLabel>(hub, [&](NextEnergyLabel& l) {
            // The clock may stand anywhere in the line, with other words around it. A negative
            // number of seconds means there is no countdown to show.
            if (l.label && seconds >= 0)
                check(l.label->text.find(NextEnergyLabel::Clock(seconds)) != std::string::npos,
                      "the next-energy line reads '" + l.label->text + "' with " + std::to_string(seconds) +
                          " s to the next unit");
        });
    }
    // One frame with every label right starts the count again. While something is wrong it grows,
    // even if the label at fault changes, and the message names the latest one.
    labelWrongFor_ = wrong.empty() ? 0 : labelWrongFor_ + kFrame;
    (void)life;
    if (labelWrongFor_ > kLabelGrace)
        return Fail("label", wrong + " (for " + Num(labelWrongFor_) + " s)");
    return std::nullopt;
}

}  // namespace soak
