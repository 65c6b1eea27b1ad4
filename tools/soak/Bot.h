#pragma once
// The player that never tires: each frame it looks at what is on screen (Screen.h) and now and then
// does something a player could do there, with the same input a replay gives (swipes, keys, press,
// move and release, taps, focus lost and gained). It is not a script: the weights below make every
// control on screen reachable, and what it finds on screen decides what it can do.
//
// It is bad input on purpose as well: it taps where nothing is, swipes while windows slide, presses
// two controls in one frame and loses focus in the middle of a drag. Once the world has stood frozen
// for a while it looks for a way out, as a player would, pressing what it finds and Escape.
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "app/Replay.h"
#include "platform/Math.h"
#include "tools/soak/Schedule.h"
#include "tools/soak/Screen.h"

class ScrollMechanic;

class GameEvents;

namespace soak {

class Life;

// Where a stand coming down the street (the prize wheel's or the shop's) is against the hero's
// lane: a player who wants the wheel or the shop steers into its way.
enum class Stand { None, InTheWay, Above, Below };
Stand StandAhead(const GameEvents& hub);

class Bot {
public:
    explicit Bot(uint64_t seed);

    // Queues this frame's input into the life. `stuckFor` is how long the world has stood frozen.
    void Step(Life& life, double stuckFor);
    // Forgets a gesture under way (a new life starts with the finger lifted).
    void Reset();

    // What it did, for the report: action and control names with how often.
    const std::map<std::string, int>& Counts() const { return counts_; }

private:
    void Decide(Life& life, double stuckFor);
    void Plan(int delay, app::ReplayEvent e) { plan_.Add(delay, e); }
    void Count(const std::string& what) { ++counts_[what]; }

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    void Tap(engine::Vec2 at);
    void Gesture(engine::Vec2 from, engine::Vec2 to, int frames, int holdFrames);
    void StreetSwipe(int direction);
    void PressKey(engine::InputSystem::KeyCode key);
    // `dealing`: at a bargain. `guided`: the tutorial's hand shows the way, so the player does not
    // close what it points at.
    void ClickButton(const ScreenView& view, bool lookingForWayOut, bool suggest = false,
                     bool dealing = false, bool guided = false);
    void DragToDrop(const ScreenView& view);
    // The digit wheels, towards a price the bot has in mind: by a slow drag, by the mouse wheel over
    // the wheel, or by the keys (Left / Right for the focus, Up / Down a step each).
    void DialWheel(const Control& wheel);
    void WheelByMouse(const Control& wheel);
    void WheelByKeys(const Control& wheel);
    static const ScrollMechanic* WheelOf(const Control& c);
    int StepsTowardsAPrice(const ScrollMechanic& wheel);
    // The price the player has in mind for the deal under way (both wheels dial towards it), chosen
    // anew for each item put on the deal and after each suggestion, inside the item's band as the
    // trader's reactions narrow it; negative when there is no deal.
    double TargetPrice();
    // Whether the trader's bubble is switched on, so that a player reads the reactions.
    static bool ReactionsShown();
    // Both wheels show the price in mind: time to suggest it.
    bool PriceDialled(uint64_t frame);
    void Flick(const Control& c);
    // Which way each of the three ways turns each wheel up is learnt from what the wheel did.
    void LearnWheel();
    void Expect(const std::string& wheel, const std::string& how, const ScrollMechanic& w, int steps);
    float& Sign(const std::string& wheel, const std::string& how);

    std::mt19937_64 rng_;
    Schedule plan_;
    int wait_ = 0;
    bool pointerDown_ = false;
    bool focusLost_ = false;
    std::map<std::string, float> wheelSign_;  // "<way> <wheel>": which way turns the wheel up, learnt
    std::string lastWheel_;  // the wheel dialled last, how, and from where by how many entries
    std::string lastWheelHow_;
    int lastWheelFrom_ = 0;
    int lastWheelSteps_ = 0;
    std::map<std::string, int> counts_;
    double target_ = -1;
    const void* targetDeal_ = nullptr;  // the item on the deal the price is for
    int targetAttempts_ = -1;           // the attempts left when it was chosen
    double saidLo_ = 0, saidHi_ = 0;    // the prices the trader's reactions leave in this deal
    unsigned reactionSeen_ = 0;         // the trader's last reaction read
    uint64_t suggestedAt_ = 0;          // the frame of the last suggestion
};

}  // namespace soak
