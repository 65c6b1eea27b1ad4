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

nlohmann::json LifeStart::ToJson() const {
    return {{"seed", seed}, {"clock", clock}, {"lang", lang}, {"video", video}, {"content", contentDir}};
}

std::optional<LifeStart> LifeStart::FromJson(const nlohmann::json& j, std::string& error) {
    LifeStart s;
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

Life::Life(std::string dataDir, LifeStart start, bool windowed)
    : dataDir_(std::move(dataDir)), start_(std::move(start)), scene_(std::make_unique<engine::Scene>()) {
    app::GameConfig config;
    config.dataDir = dataDir_;
    config.contentDir = start_.contentDir.empty() ? std::string(HS_SOURCE_DIR) : start_.contentDir;
    config.seed = start_.seed;
    config.lang = start_.lang;
    config.video = start_.video;
    config.headless = !windowed;
    scene_->clock().SetFixedDelta(app::kFrameTime);
    const int64_t clock = start_.clock;
    built_ = app::StartGame(*scene_, config, dump_, app::SetUpGameScene, [clock, windowed](engine::Scene& s) {
        s.services().settableClock().Set(engine::DateTime::FromUnixSeconds(clock));
#if HS_HAVE_SDL
        if (windowed)
            engine::sdl::InstallDevices(s.services(), false);
#endif
    });
    pending_.reserve(16);
}

Life::~Life() {
    scene_.reset();
    engine::Log::CloseFile();
}

void Life::Queue(app::ReplayEvent event) {
    // Whole canvas units on the canvas, so that the replay file says exactly what was delivered.
    const bool vector = event.kind == app::ReplayEvent::Kind::Swipe;
    event.x = std::round(std::clamp(event.x, vector ? -1280.0f : 0.0f, 1280.0f));
    event.y = std::round(std::clamp(event.y, vector ? -720.0f : 0.0f, 720.0f));
    pending_.push_back(event);
}

bool Life::QueuedFocusLost() const {
    for (const app::ReplayEvent& e : pending_)
        if (e.kind == app::ReplayEvent::Kind::Focus && !e.focus)
            return true;
    return false;
}

namespace {

// A controller button goes in as the SDL event a real controller sends, through the window's own
// translation of it (where the build has the SDL back end); the replay still records it as `pad`.
void DeliverEvent(const app::ReplayEvent& e, engine::InputSystem& input) {
#if HS_HAVE_SDL
    if (e.kind == app::ReplayEvent::Kind::Pad) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            if (engine::sdl::InputTranslator::PadButtonOf(static_cast<Uint8>(b)) != e.pad)
                continue;
            SDL_Event sdl{};
            sdl.type = SDL_CONTROLLERBUTTONDOWN;
            sdl.cbutton.button = static_cast<Uint8>(b);
            sdl.cbutton.state = SDL_PRESSED;
            engine::sdl::InputTranslator().Translate(sdl, input);
            return;
        }
    }
#endif
    app::ReplayPlayer::Deliver(e, input);
}

}  // namespace

void Life::Frame() {
    Deliver();
    scene_->RunFrame(app::kFrameTime);
    Advance();
}

void Life::Deliver() {
    const uint64_t next = scene_->clock().frameCount() + 1;
    const double time = static_cast<double>(next) / app::kFrameRate;
    for (app::ReplayEvent& e : pending_) {
        e.time = time;
        if (e.kind == app::ReplayEvent::Kind::Focus)
            background_ = !e.focus;
        DeliverEvent(e, scene_->input());
        recorded_.push_back(e);
    }
    pending_.clear();
}

void Life::Advance() {
    scene_->services().settableClock().Advance(app::kFrameTime);
}

std::string ReplayTime(double seconds) {
    char buf[48];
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
