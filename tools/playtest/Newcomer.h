#pragma once
// The model player: an attentive newcomer who plays the game through the same input as the soak bot
// (a soak::Life's queue: swipes, keys, presses, moves, releases and taps, delivered in the next
// frame's input phase). Where the soak bot is random on purpose, this one plays to get on:
//
// - it follows the tutorial's hand (a run, a lane change, the pen, the swipe to the menu);
// - on the street it runs, and changes lanes to keep out of the way of the scooters it can see and
//   to meet the traders and stands coming down another lane;
// - at a bargain it sells what it owns (the dearest first) or, owning nothing, buys an offer it can
//   pay for; it prices by bisection on the bar, steered by the trader's reaction to a miss (too
//   high, too low, close), starting low when it buys and high when it sells;
// - at the wheel it spins and takes the prize; at the shop it buys a badge or a refill it can pay
//   for; in the menu, whenever it stands with money, it buys what it can afford: seconds first, then
//   the fourth attempt, badges and the next level, and plays the highest level it has.
//
// It looks only at what the screen shows a player: the controls (soak::Look), the street ahead, the
// labels' values (money, prices, attempts, the bar's ends) and the trader's reaction; and, for
// whether an offer is cheap, the item's lower price, which stands for what a player learns of an
// item after a few deals.
#include <string>

#include "app/Replay.h"
#include "platform/Math.h"
#include "tools/soak/Schedule.h"
#include "tools/soak/Screen.h"

class ItemData;
class ScrollMechanic;

namespace soak {
class Life;
}

namespace playtest {

// What the player saw happen, for the measurements (Playtest.h): the bot notes its own doings here.
struct Doings {
    int pricedOffers = 0;  // checks that spent an attempt
    int bargains = 0;      // bargains with an item put on the deal
};

class Newcomer {
public:
    Newcomer();

    // Queues this frame's input. Call once per frame, before Life::Frame.
    void Step(soak::Life& life);
    // A new start of the game: nothing is under way.
    void Reset();

    // True when the player would put the phone down: the gauge is empty and nothing is open.
    bool WantsABreak() const { return wantsBreak_; }
    const Doings& doings() const { return doings_; }

private:
    void Plan(int delay, app::ReplayEvent e) { plan_.Add(delay, e); }
    void Tap(engine::Vec2 at, int delay = 0);
    void Drag(engine::Vec2 from, engine::Vec2 to);
    void Swipe(engine::Vec2 direction);
    void Key(engine::InputSystem::KeyCode key, int delay);
    // Frames of thought before the next action (a newcomer reads before pressing).
    void Think(double seconds) { wait_ = static_cast<int>(seconds * 60); }

    void Decide(soak::Life& life);
    void OnStreet(soak::Life& life);
    void Steer();
    void AtBargain(const soak::ScreenView& view);
    void Price(const soak::ScreenView& view);
    void AtMenu(const soak::ScreenView& view);
    void AtShop(const soak::ScreenView& view);
    bool PressNamed(const soak::ScreenView& view, const std::string& part);
    // Turns a wheel towards a value with Up / Down, learning which way turns it up.
    bool Dial(ScrollMechanic& wheel, int target, bool dollars);

    void Note(const std::string& what);

    bool trace_ = false;
    soak::Schedule plan_;
    int wait_ = 0;
    bool wantsBreak_ = false;
    Doings doings_;

    // The bargain under way.
    bool dealPut_ = false;
    bool selling_ = false;
    float lo_ = 0, hi_ = 0, guess_ = 0;
    int attemptsBefore_ = 0;
    unsigned reactionsSeen_ = 0;
    int settleFrames_ = 0;
    bool offerCounted_ = false;  // the attempt just spent is counted
    int dialFocus_ = 0;          // 0 none, 1 dollars, 2 cents
    int upSign_ = 1;             // +1 when Up turns a wheel up
    int lastDialValue_ = -1;
    int lastDialSteps_ = 0;
    ScrollMechanic* lastDialWheel_ = nullptr;
    bool pricing_ = false;

    // The menu: opened once a run has ended and there is money for something.
    bool menuSeenOnce_ = false;
    int runs_ = 0;  // runs started in this game
    bool menuOpening_ = false;
    float lastMenuMoney_ = -1;  // the money when the menu was last closed
    bool badgeToday_ = false;
    bool shopDone_ = false;
    bool wheelSpun_ = false;
};

// Whether the menu has something the money pays for (prices are strict: more than the price).
bool SomethingAffordable();

}  // namespace playtest
