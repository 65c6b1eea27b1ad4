#pragma once
// One start of the game, as the player's device would run it: the real scene built the way the game
// binary builds it, on a data directory that outlives it, a fixed frame time, a seeded random source
// and a wall clock that moves with game time (so the energy earned while away is repeatable).
//
// Everything the bot does goes through Queue(), is delivered in the input phase of the next frame
// exactly as a replay delivers it, and is recorded; ReplayText() is that life as a replay file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "app/StateDump.h"
#include "core/PlayerData.h"
#include "platform/Scene.h"

namespace soak {

// What a life starts from; written beside every failure so that the life can be run again.
struct LifeStart {
    uint64_t seed = 1;
    int64_t clock = 1'800'000'000;  // UTC seconds since 1970 at the first frame
    std::string lang = "ru";
    std::string video;       // how rewarded videos end: "" (at once), "ready", "unavailable", "fail", "skip"
    std::string contentDir;  // the folder holding data/ and assets/

    nlohmann::json ToJson() const;
    static std::optional<LifeStart> FromJson(const nlohmann::json& j, std::string& error);
};

// Frames a player looks at a fresh start before touching anything: input in a life's first frame
// would start a run before the restart has shown what was saved.
inline constexpr uint64_t kFirstLook = 30;

class Life {
public:
    // Headless, or with the SDL back end's devices for a window (RunWindowed then runs the frames,
    // calling Deliver before and Advance after each).
    Life(std::string dataDir, LifeStart start, bool windowed = false);
    ~Life();
    Life(const Life&) = delete;
    Life& operator=(const Life&) = delete;

    bool built() const { return built_; }
    const LifeStart& start() const { return start_; }
    const std::string& dataDir() const { return dataDir_; }

    // Delivered in the input phase of the next frame, stamped with that frame's time.
    void Queue(app::ReplayEvent event);
    // A d-pad press (`pad` dpup, dpdown, dpleft or dpright) made with the left stick instead: in the
    // next frame's input phase the stick is pushed that way, with some wobble, past the point where
    // the SDL back end turns it into that press, and it eases back to the middle over the frames
    // after. The replay records the presses the game got. Any other event, or any event in a build
    // without the SDL back end, is queued as it is; returns whether the stick makes it.
    bool QueueByStick(app::ReplayEvent press);
    size_t Queued() const { return pending_.size(); }
    // What the next frame will deliver, in order.
    const std::vector<app::ReplayEvent>& PendingEvents() const { return pending_; }
    bool QueuedFocusLost() const;
    // Delivers what is queued, runs one frame of 1/60 s and moves the wall clock on by the same.
    void Frame();
    // The two halves of a frame around the scene's own RunFrame, for a loop that runs it.
    void Deliver();
    void Advance();

    uint64_t frame() const { return scene_->clock().frameCount(); }
    double unscaledTime() const { return scene_->clock().unscaledTime(); }
    // Since a focus loss was delivered and until focus came back: the game is in the background.
    bool background() const { return background_; }
    // A focus change the game heard from elsewhere (a real window's): the game hears whichever came
    // last, the bot's or the window's.
    void NoteFocus(bool focused) { background_ = !focused; }
    engine::Scene& scene() { return *scene_; }
    const std::vector<app::ReplayEvent>& recorded() const { return recorded_; }
    std::string ReplayText() const;
    nlohmann::json Dump() const;

private:
    std::string dataDir_;
    LifeStart start_;
    std::unique_ptr<engine::Scene> scene_;
    app::StateDump dump_;
    bool built_ = false;
    std::vector<app::ReplayEvent> pending_;
    std::vector<bool> byStick_;  // beside pending_: which of its presses the stick makes
    std::vector<app::ReplayEvent> recorded_;
    class Controller;
    std::unique_ptr<Controller> controller_;
    bool background_ = false;
};

// A time as a replay line writes it: enough decimals that the event lands in the frame it was given in.
std::string ReplayTime(double seconds);
// One event as a replay line ("12.016666667 tap 640 360").
std::string ReplayLine(const app::ReplayEvent& e);

}  // namespace soak
