/*
 * Runs one game from a recorded start and keeps a replay of the input it received. The constructor
 * builds the scene, and callers check built() before going on. Queue and QueueByStick hold events
 * until Frame, which delivers them, runs the scene by one fixed step and then moves the settable
 * clock by the same step. Delivered input is also recorded with its frame's time, and ReplayText
 * writes it out as text lines.
 */
#include "tools/soak/Life.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/App.h"
#include "app/GameScene.h"
#include "app/HeadlessLoop.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Services.h"
#if HS_HAVE_SDL
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/SdlApp.h"
#endif

namespace soak {

#if !HS_HAVE_SDL
// Empty, but it must be a complete type for the unique_ptr in Life to be destroyed. With kStick
// false, QueueByStick marks nothing and pad events take the ordinary replay path.
class Life::Controller {};
constexpr bool kStick = false;
#else
constexpr bool kStick = true;

// The one controller of a life, as the SDL back end sees it: its buttons go in as the SDL events a
// real controller sends, through the window's own translation of them, and so does its left stick,
// whose translation remembers where the stick was pushed last.
class Life::Controller {
public:
    // PadButtonOf maps from SDL's buttons to the game's, so the reverse is found by trying each.
    // The return after the first match keeps it to one press if several SDL buttons share a
    // meaning.
    void Button(engine::InputSystem::PadButton button, engine::InputSystem& input) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            if (engine::sdl::InputTranslator::PadButtonOf(static_cast<Uint8>(b)) != button)
                continue;
            SDL_Event sdl{};
            sdl.type = SDL_CONTROLLERBUTTONDOWN;
            sdl.cbutton.button = static_cast<Uint8>(b);
            sdl.cbutton.state = SDL_PRESSED;
            translator_.Translate(sdl, input);
            return;
        }
    }

    // Pushes the stick the way of a d-pad button and leaves it to come back; returns how many presses
    // the translation queued.
    int Push(engine::InputSystem::PadButton towards, engine::InputSystem& input) {
        using B = engine::InputSystem::PadButton;
        // A stick still on its way back is let go first, as a thumb does before pushing again.
        while (Ease(input)) {
        }
        // "along" is the axis of the push, "across" the one at right angles to it, where the drift
        // goes.
        const bool vertical = towards == B::DpadUp || towards == B::DpadDown;
        const Uint8 along = vertical ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_LEFTX;
        const Uint8 across = vertical ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
        const int sign = towards == B::DpadUp || towards == B::DpadLeft ? -1 : 1;  // SDL's y grows down
        // A thumb drifts a little sideways, overshoots and settles back a bit while held.
        const Sample push[] = {{along, 9000},  {across, 2500},  {along, 17000},
                               {along, 26000}, {across, -4000}, {along, 32767},
                               {along, 23000}, {along, 31000},  {across, 3000}};
        int queued = 0;
        // The sign applies to the push axis only: for DpadUp, 17000 is sent as -17000 on the Y
        // axis, while the drift of 2500 stays as it is. The sum counts presses, not samples, as
        // Send returns 0 for motion that queued nothing.
        for (const Sample& s : push)
            queued += Send(s.axis, s.axis == along ? sign * s.value : s.value, input);
        // The way back is stored rather than sent, with the signs already applied. Ease then plays
        // one sample per delivery, so the stick needs five frames to reach the middle unless
        // another push hurries it.
        const Sample back[] = {{along, 21000}, {across, 0}, {along, 12000}, {along, 4000}, {along, 0}};
        returning_.clear();
        for (const Sample& s : back)
            returning_.push_back({s.axis, s.axis == along ? sign * s.value : s.value});
        next_ = 0;
        return queued;
    }

    // One step of the stick coming back to the middle; false once it is there.
    bool Ease(engine::InputSystem& input) {
        // Played samples stay in the list; next_ at its end means the stick is at rest, as it also
        // is before the first push.
        if (next_ >= returning_.size())
            return false;
        const Sample s = returning_[next_++];
        Send(s.axis, s.value, input);
        return true;
    }

private:
    struct Sample {
        Uint8 axis;
        int value;
    };
    int Send(Uint8 axis, int value, engine::InputSystem& input) {
        SDL_Event sdl{};
        sdl.type = SDL_CONTROLLERAXISMOTION;
        sdl.caxis.axis = axis;
        // SDL's axis value is 16 bits wide, so clamping comes before the cast, which could
        // otherwise flip the sign.
        sdl.caxis.value = static_cast<Sint16>(std::clamp(value, -32768, 32767));
        return translator_.Translate(sdl, input) == engine::sdl::InputTranslator::Result::Queued ? 1 : 0;
    }

    engine::sdl::InputTranslator translator_;
    std::vector<Sample> returning_;
    // Index of the next sample in returning_ to send.
    size_t next_ = 0;
};
#endif

// FromJson reads the same keys, so a renamed one has to change in both. Note that contentDir is
// stored as "content".
nlohmann::json LifeStart::ToJson() const {
    return {{"seed", seed}, {"clock", clock}, {"lang", lang}, {"video", video}, {"content", contentDir}};
}

// seed, clock and lang are required, and a negative seed is refused. video and content are
// optional: if absent or not text, they keep their defaults without an error. error is written
// only on failure.
std::optional<LifeStart> LifeStart::FromJson(const nlohmann::json& j, std::string& error) {
    LifeStart s;
    // contains() must come before each j[...], because reading a missing key from a const json
    // object is undefined.
    if (!j.is_object() || !j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("clock") ||
        !j["clock"].is_number_integer() || !j.contains("lang") || !j["lang"].is_string()) {
        error = "start.json needs seed (unsigned), clock (integer) and lang (text)";
        return std::nullopt;
    }
    s.seed = j["seed"].get<uint64_t>();
    s.clock = j["clock"].get<int64_t>();
    s.lang = j["lang"].get<std::string>();
    if (j.contains("video") && j["video"].is_string())
        s.video = j["video"].get<std::string>();
    if (j.contains("content") && j["content"].is_string())
        s.contentDir = j["content"].get<std::string>();
    return s;
}

// The parameters are moved into the members, so the body must read dataDir_ and start_, not the
// emptied arguments.
Life::Life(std::string dataDir, LifeStart start, bool windowed)
    : dataDir_(std::move(dataDir)), start_(std::move(start)), scene_(std::make_unique<engine::Scene>()) {
    app::GameConfig config;
    config.dataDir = dataDir_;
    // Without a content folder in the start, the one compiled in as HS_SOURCE_DIR is used.
    config.contentDir = start_.contentDir.empty() ? std::string(HS_SOURCE_DIR) : start_.contentDir;
    config.seed = start_.seed;
    config.lang = start_.lang;
    config.video = start_.video;
    config.headless = !windowed;
    // A fixed step makes game time depend on the number of frames, not on how fast the machine
    // runs them.
    scene_->clock().SetFixedDelta(app::kFrameTime);
    const int64_t clock = start_.clock;
    // Failure to start is kept in built_ and not thrown. The callback sets the clock to the
    // start's Unix time, so the date the game sees comes from LifeStart and not from the machine.
    built_ = app::StartGame(*scene_, config, dump_, app::SetUpGameScene, [clock, windowed](engine::Scene& s) {
        s.services().settableClock().Set(engine::DateTime::FromUnixSeconds(clock));
#if HS_HAVE_SDL
        if (windowed)
            engine::sdl::InstallDevices(s.services(), false);
#endif
    });
    pending_.reserve(16);
    byStick_.reserve(16);
}

// The scene goes first, so that anything logged during its teardown still finds the log file open.
Life::~Life() {
    scene_.reset();
    engine::Log::CloseFile();
}

void Life::Queue(app::ReplayEvent event) {
    // Whole canvas units on the canvas, so that the replay file says exactly what was delivered.
    const bool vector = event.kind == app::ReplayEvent::Kind::Swipe;
    // A swipe is a displacement and may be negative; other events are positions. A tap at x =
    // 1300.4 becomes 1280 and one at -5 becomes 0, while a swipe of -300.6 becomes -301.
    event.x = std::round(std::clamp(event.x, vector ? -1280.0f : 0.0f, 1280.0f));
    event.y = std::round(std::clamp(event.y, vector ? -720.0f : 0.0f, 720.0f));
    pending_.push_back(event);
    // byStick_ runs parallel to pending_: Deliver reads both with one index, so they must grow and
    // be cleared together.
    byStick_.push_back(false);
}

// Queues the press in any case and returns whether it will go by the stick, which takes an SDL
// build and one of the four d-pad buttons.
bool Life::QueueByStick(app::ReplayEvent press) {
    using B = engine::InputSystem::PadButton;
    Queue(press);
    byStick_.back() = kStick && press.kind == app::ReplayEvent::Kind::Pad &&
                      (press.pad == B::DpadUp || press.pad == B::DpadDown || press.pad == B::DpadLeft ||
                       press.pad == B::DpadRight);
    return byStick_.back();
}

// Looks only at events not yet delivered; a focus gain queued after the loss does not cancel it.
bool Life::QueuedFocusLost() const {
    for (const app::ReplayEvent& e : pending_)
        if (e.kind == app::ReplayEvent::Kind::Focus && !e.focus)
            return true;
    return false;
}

// Input goes in before the scene runs, so this same frame can react to it. The clock moves last,
// so the frame sees the time from before its own step.
void Life::Frame() {
    Deliver();
    scene_->RunFrame(app::kFrameTime);
    Advance();
}

void Life::Deliver() {
    // The frame about to run has not been counted yet, hence + 1: after 119 frames the events are
    // stamped 120 / kFrameRate. Events of one frame share that time and keep their queue order.
    const uint64_t next = scene_->clock().frameCount() + 1;
    const double time = static_cast<double>(next) / app::kFrameRate;
    engine::InputSystem& input = scene_->input();
#if HS_HAVE_SDL
    if (!controller_)
        controller_ = std::make_unique<Controller>();
    // Runs before this frame's events, so a push made now begins to return in the next frame.
    controller_->Ease(input);
#endif
    for (size_t i = 0; i < pending_.size(); ++i) {
        app::ReplayEvent& e = pending_[i];
        e.time = time;
        if (e.kind == app::ReplayEvent::Kind::Focus)
            background_ = !e.focus;
        // The replay gets one pad line per press that arose. A push that queued two is recorded
        // twice and one that queued none not at all, so a replay needs no stick.
        int presses = 1;
#if HS_HAVE_SDL
        if (byStick_[i])
            presses = controller_->Push(e.pad, input);
        else if (e.kind == app::ReplayEvent::Kind::Pad)
            controller_->Button(e.pad, input);
        else
#endif
            app::ReplayPlayer::Deliver(e, input);
        for (int n = 0; n < presses; ++n)
            recorded_.push_back(e);
    }
    pending_.clear();
    byStick_.clear();
}

void Life::Advance() {
    // Uses the step given to RunFrame, which keeps the date in pace with game time.
    scene_->services().settableClock().Advance(app::kFrameTime);
}

std::string ReplayTime(double seconds) {
    char buf[48];
    // Nine decimals keep neighbouring frames apart: a sixtieth of a second prints as 0.016666667.
    std::snprintf(buf, sizeof buf, "%.9f", seconds);
    return buf;
}

namespace {

std::string Coordinate(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

}  // namespace

// One event as time, name and values, such as "2.000000000 tap 640.000 360.000". A wheel event
// adds its steps as a third number.
std::string ReplayLine(const app::ReplayEvent& e) {
    using Kind = app::ReplayEvent::Kind;
    std::string line = ReplayTime(e.time) + " ";
    const auto xy = [&](const char* name) {
        return std::string(name) + " " + Coordinate(e.x) + " " + Coordinate(e.y);
    };
    switch (e.kind) {
        case Kind::Swipe:
            return line + xy("swipe");
        case Kind::Key:
            return line + "key " + std::string(engine::InputSystem::KeyName(e.key));
        case Kind::Pad:
            return line + "pad " + std::string(engine::InputSystem::PadButtonName(e.pad));
        case Kind::Press:
            return line + xy("press");
        case Kind::Move:
            return line + xy("move");
        case Kind::Release:
            return line + xy("release");
        case Kind::Tap:
            return line + xy("tap");
        case Kind::Focus:
            return line + "focus " + (e.focus ? "gained" : "lost");
        case Kind::Wheel:
            return line + xy("wheel") + " " + Coordinate(e.steps);
    }
    return line;
}

// Holds delivered events only; what still waits in pending_ is left out. The first line names
// seed, language and clock, but not the video setting or content folder, which ToJson does store.
std::string Life::ReplayText() const {
    std::string text = "# recorded by haggle-soak: seed " + std::to_string(start_.seed) + ", lang " +
                       start_.lang + ", clock " + std::to_string(start_.clock) + "\n";
    for (const app::ReplayEvent& e : recorded_)
        text += ReplayLine(e) + "\n";
    return text;
}

nlohmann::json Life::Dump() const {
    return dump_.Build(*scene_);
}

}  // namespace soak
