#pragma once
// Recorded input played back into the scene.
//
// The file is text, one event per line: `SECONDS EVENT ARGUMENTS`, columns separated by blanks or
// tabs; `#` starts a comment, blank lines are skipped. Times are unscaled game seconds and never go
// back. Positions are canvas units of the 1280 x 720 canvas, origin top left, y down, and must lie on
// the canvas (edges included).
//
//   swipe DX DY        a swipe vector, y down as on the screen: `swipe 0 -120` is an up swipe;
//                      no longer than the canvas on either axis
//   key NAME           left right up down w a s d escape p enter space m n v tab shift+tab
//   pad BUTTON         a game controller's button: a b x y back start dpup dpdown dpleft dpright
//                      leftshoulder rightshoulder (the left stick arrives as d-pad presses)
//   press X Y          pointer down
//   move X Y           pointer move
//   release X Y        pointer up
//   tap X Y            press and release at one spot in the same frame (a click on a button)
//   wheel X Y STEPS    mouse wheel steps over a spot (positive: away from the user), -100 to 100
//   focus lost|gained  the application loses or gains focus
//
// Everything is handed to the scene's InputSystem, which delivers it in the input phase of the frame:
// a swipe's y turns up there, and focus goes to Scene::SendFocus in its place among the other events.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace app {

struct ReplayEvent {
    enum class Kind { Swipe, Key, Press, Move, Release, Tap, Focus, Wheel, Pad };
    double time = 0;
    Kind kind = Kind::Tap;
    float x = 0, y = 0;  // swipe: the vector; pointer events: the position
    engine::InputSystem::KeyCode key = engine::InputSystem::KeyCode::Left;
    engine::InputSystem::PadButton pad = engine::InputSystem::PadButton::A;
    float steps = 0;     // wheel: the steps
    bool focus = false;  // focus: gained
    int line = 0;        // where it came from, for messages
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayParse {
    std::vector<ReplayEvent> events;
    int errorLine = 0;  // 1-based; 0 when there is no error
    std::string error;  // what is wrong on that line
    bool ok() const { return errorLine == 0; }
};

// Stops at the first line that cannot be used; nothing of the file is played then.
ReplayParse ParseReplay(std::string_view text);

struct ReplayLoad {
    std::vector<ReplayEvent> events;
    std::string error;  // "FILE:LINE: what is wrong" or "FILE: the system's reason"; empty when fine
    bool ok() const { return error.empty(); }
};

// Reads the whole file (pipes too, so `--replay <(...)` works), up to kMaxReplayBytes.
ReplayLoad LoadReplay(const std::string& path);
inline constexpr size_t kMaxReplayBytes = 16u << 20;

// Times closer than this count as equal: a millionth of a 60 Hz frame, so that an event at 0.1 s is
// due in frame 6 however the sums round. The headless loop counts its frames with the same margin.
inline constexpr double kTimeTolerance = 1e-6 / 60.0;

// Hands events to the input system once their time has come, in file order.
class ReplayPlayer {
public:
    ReplayPlayer() = default;
    explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}

    // Queues every event not yet delivered whose time is at or before `time` (within kTimeTolerance).
    // Returns how many.
    size_t DeliverDue(engine::InputSystem& input, double time);
    size_t Delivered() const { return next_; }
    size_t Remaining() const { return events_.size() - next_; }
    const std::vector<ReplayEvent>& events() const { return events_; }

    static void Deliver(const ReplayEvent& event, engine::InputSystem& input);

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
};

}  // namespace app
