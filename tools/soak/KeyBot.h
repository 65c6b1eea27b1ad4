#pragma once
// The player without a pointer: the soak bot's keys-only and controller-only modes. It plays through
// the keyboard focus (platform/Focus.h) as such a player would: on the street the arrows (or the
// d-pad), in a window Tab (the shoulder buttons) or the arrows to the control it wants, then Enter
// (A); in a bargain it picks an item, dials a price with the wheel keys and suggests it. It never
// presses, moves or taps a pointer. The controller mode sends only `pad` events, which the life hands
// to the input system through the SDL back end's translation of game-controller events where the
// build has it; now and then it uses the left stick instead of the d-pad.
//
// What it reached (the tutorial's bargain, deals won that buy and that sell, a purchase in the menu,
// a spin of the wheel, a sponsor break) is counted among its actions as "reached ...", so that a
// report shows that the game can be played to there without a pointer.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "tools/soak/Schedule.h"

class SponsorBreak;

namespace soak {

class Life;

class KeyBot {
public:
    enum class Hands { Keys, Pad };
    KeyBot(uint64_t seed, Hands hands);

    void Step(Life& life, double stuckFor);
    void Reset();
    const std::map<std::string, int>& Counts() const { return counts_; }

private:
    using Key = engine::InputSystem::KeyCode;
    void Decide(Life& life, double stuckFor);
    void Observe(Life& life);
    void Street();
    void Bargain(Life& life);
    void Window(Life& life, bool lookingForWayOut);
    // Tab or the arrows towards the control, then Enter (or not, when `press` is false).
    void GoTo(Life& life, const engine::GameObject* target, bool press);
    void Press(Key key, int delay = 0);
    void Count(const std::string& what) { ++counts_[what]; }

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    Hands hands_;
    std::mt19937_64 rng_;
    Schedule plan_;
    std::vector<engine::FocusModel::Control> controls_;
    std::map<std::string, int> counts_;
    // What Observe saw last frame.
    bool resultShown_ = false, spinning_ = false, breakShown_ = false, tutorialDone_ = false;
    float money_ = 0;
    const SponsorBreak* sponsor_ = nullptr;
    bool sponsorLooked_ = false;
    int target_ = -1;  // the price in cents the bot dials towards in this deal; -1 before it chose
};

}  // namespace soak
