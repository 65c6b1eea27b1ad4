#include "platform/web/WebPage.h"

#include <cstdio>
#include <utility>

#include <emscripten.h>

#include <emscripten/html5.h>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine::web {

namespace {

std::function<void()> gFrame;
std::function<void(bool)> gVisibility;
std::function<std::string()> gStateDump;
std::string gStateText;
// A ring of the last frame times; at 60 frames a second, a little over a minute.
constexpr size_t kFrameTimes = 4096;
float gFrameTimes[kFrameTimes];
size_t gFrameCount = 0;
std::string gFrameText;

void RunFrame(void*) {
    if (gFrame)
        gFrame();
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (gVisibility)
        gVisibility(!event->hidden);
    return EM_FALSE;  // SDL listens too
}

// clang-format off
EM_JS(void, StoreReplacedFile, (const char* path), {
    if (Module.hs && Module.hs.fileReplaced)
        Module.hs.fileReplaced(UTF8ToString(path));
});

// pagehide comes on every way out of the page (a reload, a navigation, a closed tab), also where
// visibilitychange does not; pageshow brings a page back from the back-forward cache.
EM_JS(void, ListenForPageHide, (), {
    window.addEventListener('pagehide', function() { Module._hs_web_page_visible(0); });
    window.addEventListener('pageshow', function(e) {
        if (e.persisted && document.visibilityState !== 'hidden')
            Module._hs_web_page_visible(1);
    });
});

EM_JS(void, VibratePhone, (int ms), {
    try {
        if (typeof navigator.vibrate === 'function')
            navigator.vibrate(ms);
    } catch (e) {
        // a browser may refuse it (no gesture yet, or vibration turned off): nothing to do
    }
});

EM_JS(void, MarkFirstFrame, (), {
    if (Module.hs)
        Module.hs.firstFrameAt = performance.now();
});

EM_JS(void, PageKeepsScreenOn, (int on), {
    if (Module.hs && Module.hs.onRunning)
        Module.hs.onRunning(!!on);
});

// clang-format on

void FileReplaced(const std::string& path) {
    StoreReplacedFile(path.c_str());
}

}  // namespace

void RunOnAnimationFrames(std::function<void()> frame) {
    gFrame = std::move(frame);
    // 0 frames a second: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, 1);
}

void OnVisibilityChange(std::function<void(bool visible)> handler) {
    gVisibility = std::move(handler);
    const EMSCRIPTEN_RESULT rc =
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    if (rc != EMSCRIPTEN_RESULT_SUCCESS)
        Log::Warning("The page cannot tell when it is hidden: the game keeps running in a hidden tab");
    ListenForPageHide();
}

void PhoneVibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0)
        return;
    VibratePhone(milliseconds);
    log_.Vibrate(milliseconds);
}

void KeepReplacedFilesInStorage() {
    AtomicFile::SetReplacedHook(FileReplaced);
}

void SetStateDump(std::function<std::string()> describe) {
    gStateDump = std::move(describe);
}

void RecordFrameTime(double ms) {
    if (gFrameCount == 0)
        MarkFirstFrame();
    gFrameTimes[gFrameCount % kFrameTimes] = static_cast<float>(ms);
    ++gFrameCount;
}

void KeepScreenOn(bool on) {
    PageKeepsScreenOn(on ? 1 : 0);
}

}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void hs_web_page_visible(int visible) {
    if (engine::web::gVisibility)
        engine::web::gVisibility(visible != 0);
}

// Read by pre.js: the frame times as a comma-separated text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hs_web_frame_times() {
    using namespace engine::web;
    gFrameText.clear();
    const size_t n = gFrameCount < kFrameTimes ? gFrameCount : kFrameTimes;
    char buf[32];
    for (size_t i = gFrameCount - n; i < gFrameCount; ++i) {
        std::snprintf(buf, sizeof buf, i + 1 < gFrameCount ? "%.3f," : "%.3f",
                      static_cast<double>(gFrameTimes[i % kFrameTimes]));
        gFrameText += buf;
    }
    return gFrameText.c_str();
}

// Read by pre.js; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hs_web_state_dump() {
    using engine::web::gStateDump;
    using engine::web::gStateText;
    gStateText = gStateDump ? gStateDump() : std::string();
    return gStateText.c_str();
}
