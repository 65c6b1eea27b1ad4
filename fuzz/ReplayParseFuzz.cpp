// Feeds arbitrary text to the replay parser. Besides the sanitizers' checks it holds the parser to its
// contract: an error names a line of the input and leaves no events; accepted events keep their
// order in time, lie within the longest run and on the canvas; and written out again, they read back
// as the same events.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Replay.h"

namespace {

using Kind = app::ReplayEvent::Kind;

// Nine significant digits read back as the same float, as "%.9g" would write them, but without the
// exponent ("6.32976434e-07") that replay numbers do not take: the places after the point grow as
// the number gets smaller.
std::string Number(double v) {
    int decimals = 0;
    if (v != 0)
        decimals = std::max(0, 8 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Line(const app::ReplayEvent& e) {
    char buf[400];
    // The last kind is named here, so that a kind added after it fails this build, not a fuzz run.
    const char* names[] = {"swipe", "key", "press", "move", "release", "tap", "focus", "wheel", "pad"};
    static_assert(std::size(names) == static_cast<size_t>(Kind::Pad) + 1, "a name for every event");
    const char* name = names[static_cast<int>(e.kind)];
    if (e.kind == Kind::Pad)
        std::snprintf(buf, sizeof buf, "%.17f pad %s\n", e.time,
                      std::string(engine::InputSystem::PadButtonName(e.pad)).c_str());
    else if (e.kind == Kind::Key)
        std::snprintf(buf, sizeof buf, "%.17f key %s\n", e.time,
                      std::string(engine::InputSystem::KeyName(e.key)).c_str());
    else if (e.kind == Kind::Focus)
        std::snprintf(buf, sizeof buf, "%.17f focus %s\n", e.time, e.focus ? "gained" : "lost");
    else if (e.kind == Kind::Wheel)
        std::snprintf(buf, sizeof buf, "%.17f wheel %s %s %s\n", e.time, Number(e.x).c_str(),
                      Number(e.y).c_str(), Number(e.steps).c_str());
    else
        std::snprintf(buf, sizeof buf, "%.17f %s %s %s\n", e.time, name, Number(e.x).c_str(),
                      Number(e.y).c_str());
    return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ReplayParse parse = app::ParseReplay(text);
    if (!parse.ok()) {
        size_t lines = 1;
        for (char c : text)
            lines += c == '\n';
        if (parse.errorLine < 1 || static_cast<size_t>(parse.errorLine) > lines || parse.error.empty() ||
            !parse.events.empty())
            __builtin_trap();
        return 0;
    }
    double previous = 0;
    std::string again;
    for (const app::ReplayEvent& e : parse.events) {
        if (!(e.time >= previous) || e.time > app::kMaxSeconds)
            __builtin_trap();
        previous = e.time;
        const bool vector = e.kind == Kind::Swipe;
        if (e.kind != Kind::Key && e.kind != Kind::Focus && e.kind != Kind::Pad &&
            (vector ? (e.x < -1280 || e.x > 1280 || e.y < -720 || e.y > 720)
                    : (e.x < 0 || e.x > 1280 || e.y < 0 || e.y > 720)))
            __builtin_trap();
        if (e.kind == Kind::Wheel && (e.steps < -100 || e.steps > 100))
            __builtin_trap();
        again += Line(e);
    }
    const app::ReplayParse reread = app::ParseReplay(again);
    if (!reread.ok() || reread.events.size() != parse.events.size())
        __builtin_trap();
    for (size_t i = 0; i < parse.events.size(); ++i) {
        app::ReplayEvent a = parse.events[i], b = reread.events[i];
        a.line = b.line = 0;
        // A time printed with 17 decimals reads back within a rounding of the original.
        if (a.time - b.time > 1e-12 || b.time - a.time > 1e-12)
            __builtin_trap();
        a.time = b.time;
        if (!(a == b))
            __builtin_trap();
    }
    return 0;
}
