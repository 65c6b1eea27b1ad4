/*
 * Turns a replay's text into a list of timed input events and plays them into the input system as
 * game time reaches them. Loading reads the whole file with a size cap, splits each line into
 * columns and checks it; the first bad line rejects the file with a message giving path and line
 * number. The player walks the list with one index that only moves forward, so it depends on the
 * parser refusing times that go back.
 */
#include "app/Replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/Decimal.h"

namespace app {
namespace {

// Pointer positions are accepted from 0 to these values, both ends included; a swipe's deltas from
// minus to plus the same values.
constexpr float kCanvasWidth = 1280;
constexpr float kCanvasHeight = 720;

using Kind = ReplayEvent::Kind;

struct EventSpec {
    std::string_view name;
    Kind kind;
    std::string_view arguments;  // for messages
    int count;
};

// The count is what makes the column indexing in ParseLine valid: a row that reaches the shared
// coordinate code needs at least 2 arguments, and wheel needs its third.
constexpr EventSpec kEvents[] = {
    {"swipe", Kind::Swipe, "DX DY", 2},       {"key", Kind::Key, "NAME", 1},
    {"press", Kind::Press, "X Y", 2},         {"move", Kind::Move, "X Y", 2},
    {"release", Kind::Release, "X Y", 2},     {"tap", Kind::Tap, "X Y", 2},
    {"focus", Kind::Focus, "lost|gained", 1}, {"wheel", Kind::Wheel, "X Y STEPS", 3},
    {"pad", Kind::Pad, "BUTTON", 1},
};
constexpr double kMaxWheelSteps = 100;

// Written by hand, not built from kEvents, so a new event has to be added here too or the error
// messages will not offer it.
constexpr std::string_view kKnownEvents = "swipe, key, press, move, release, tap, focus, wheel, pad";
// Used in the message only; which names are accepted is decided by InputSystem::KeyFromName.
constexpr std::string_view kKnownKeys =
    "left, right, up, down, w, a, s, d, escape, p, enter, space, m, n, v, tab, shift+tab";
constexpr std::string_view kKnownButtons =
    "a, b, x, y, back, start, dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder";

// A bad line is quoted back in its message; a control byte in it (a NUL ends the message wherever it
// is printed as a C string) is shown as \xNN instead.
std::string Quoted(std::string_view s) {
    std::string out = "'";
    for (const char ch : s) {
        // Where char is signed, the bytes of UTF-8 text are negative and would pass the c < 0x20
        // test; as unsigned they are 0x80 or more and are quoted unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out + "'";
}

std::string Number(double v) {
    char buf[32];
    // %g keeps six significant digits, so a time of 12.3456789 shows as 12.3457 in a message.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Splits at blanks and tabs; a '#' ends the line.
std::vector<std::string_view> Columns(std::string_view line) {
    // The cut comes before the split, so a '#' inside a word ends the line there as well: "tap#1"
    // leaves "tap".
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos)
        line = line.substr(0, hash);
    // The columns are views into the caller's text, which has to outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        // '\r' counts as a blank, so a file with CRLF line ends gives the same columns as one with
        // LF.
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\v' || line[i] == '\f'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '\v' &&
               line[j] != '\f')
            ++j;
        // Blanks at the end of a line leave j equal to i; without this test they would add an
        // empty column and upset the argument count.
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// One line's event; an empty optional with `error` set when it cannot be used.
std::optional<ReplayEvent> ParseLine(const std::vector<std::string_view>& cols, double previousTime,
                                     std::string& error) {
    ReplayEvent e;
    // cols[0] needs at least one column; ParseReplay skips empty lines before calling.
    const std::optional<double> time = ParseDecimal(cols[0]);
    if (!time) {
        error = Quoted(cols[0]) + " is not a time in seconds (e.g. 2.5)";
        return std::nullopt;
    }
    // Looks at the text, not the value, so "-0" is refused too; as a number it would compare equal
    // to 0 and pass.
    if (cols[0][0] == '-') {
        error = "time " + Quoted(cols[0]) + " is negative; game time starts at 0";
        return std::nullopt;
    }
    if (*time > kMaxSeconds) {
        error = "time " + Quoted(cols[0]) + " is beyond the longest run";
        return std::nullopt;
    }
    // Equal times are allowed, and such events keep their order in the file.
    if (*time < previousTime) {
        error = "time " + Quoted(cols[0]) + " is earlier than the line before (" + Number(previousTime) +
                "); times must not go back";
        return std::nullopt;
    }
    e.time = *time;
    if (cols.size() < 2) {
        error = "an event is missing after the time (" + std::string(kKnownEvents) + ")";
        return std::nullopt;
    }

    const EventSpec* form = nullptr;
    for (const EventSpec& s : kEvents)
        if (s.name == cols[1])
            form = &s;
    if (!form) {
        error = "unknown event " + Quoted(cols[1]) + " (known: " + std::string(kKnownEvents) + ")";
        return std::nullopt;
    }
    e.kind = form->kind;
    const int given = static_cast<int>(cols.size()) - 2;
    // An exact match is required, so the reads of cols[2] and beyond stay in range. "1.5 tap 10"
    // has three columns, hence one argument, and is answered with "tap takes X Y, got 1 argument".
    if (given != form->count) {
        error = std::string(form->name) + " takes " + std::string(form->arguments) + ", got " +
                std::to_string(given) + (given == 1 ? " argument" : " arguments");
        return std::nullopt;
    }

    switch (form->kind) {
        case Kind::Key: {
            const auto key = engine::InputSystem::KeyFromName(cols[2]);
            if (!key) {
                error = "unknown key " + Quoted(cols[2]) + " (known: " + std::string(kKnownKeys) + ")";
                return std::nullopt;
            }
            e.key = *key;
            return e;
        }
        case Kind::Pad: {
            const auto button = engine::InputSystem::PadButtonFromName(cols[2]);
            if (!button) {
                error = "unknown controller button " + Quoted(cols[2]) +
                        " (known: " + std::string(kKnownButtons) + ")";
                return std::nullopt;
            }
            e.pad = *button;
            return e;
        }
        case Kind::Focus:
            if (cols[2] != "lost" && cols[2] != "gained") {
                error = "focus takes lost or gained, not " + Quoted(cols[2]);
                return std::nullopt;
            }
            e.focus = cols[2] == "gained";
            return e;
        // The remaining kinds all begin with two coordinates and share the code below.
        default:
            break;
    }

    const bool vector = form->kind == Kind::Swipe;
    const char* names[2] = {vector ? "dx" : "x", vector ? "dy" : "y"};
    const float limits[2] = {kCanvasWidth, kCanvasHeight};
    float values[2];
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> v = ParseDecimal(cols[2 + i]);
        if (!v) {
            error =
                std::string(form->name) + ": " + names[i] + " " + Quoted(cols[2 + i]) + " is not a number";
            return std::nullopt;
        }
        // Compared as double, before narrowing to float could round a value onto the limit. An x
        // of 1280 passes and 1280.5 does not; a swipe's dx may also be -1280.
        if (vector ? (*v < -limits[i] || *v > limits[i]) : (*v < 0 || *v > limits[i])) {
            error = std::string(form->name) + ": " + names[i] + " " + Quoted(cols[2 + i]) + " is outside " +
                    (vector ? "-" + Number(limits[i]) + " to " + Number(limits[i]) + " (the canvas size)"
                            : "the canvas (0 to " + Number(limits[i]) + ")");
            return std::nullopt;
        }
        values[i] = static_cast<float>(*v);
    }
    e.x = values[0];
    e.y = values[1];
    if (form->kind == Kind::Wheel) {
        const std::optional<double> steps = ParseDecimal(cols[4]);
        if (!steps || *steps < -kMaxWheelSteps || *steps > kMaxWheelSteps) {
            error = "wheel: steps " + Quoted(cols[4]) + " is not a number from -100 to 100";
            return std::nullopt;
        }
        e.steps = static_cast<float>(*steps);
    }
    return e;
}

}  // namespace

ReplayParse ParseReplay(std::string_view text) {
    ReplayParse result;
    double previousTime = 0;
    int lineNumber = 0;
    size_t start = 0;
    // With <=, text ending in a newline gives one more, empty line, which is skipped; empty text
    // gives no events and no error. The last line sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        start = end + 1;

        const auto cols = Columns(line);
        if (cols.empty())
            continue;
        std::string error;
        std::optional<ReplayEvent> e = ParseLine(cols, previousTime, error);
        if (!e) {
            // The events read so far are dropped, so a failed parse never hands back half a
            // replay.
            result.events.clear();
            result.errorLine = lineNumber;
            result.error = std::move(error);
            return result;
        }
        e->line = lineNumber;
        previousTime = e->time;
        result.events.push_back(*e);
    }
    return result;
}

ReplayLoad LoadReplay(const std::string& path) {
    ReplayLoad result;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Cleared so that a failure which leaves errno unset is not reported with an older error; the
    // fallback code is used then.
    errno = 0;
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = path + ": " + std::strerror(errno ? errno : ENOENT);
        return result;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, file.get());
        text.append(buf, n);
        // Checked after each chunk, so an endless source stops at most one buffer past the limit.
        // A file of exactly the limit is accepted.
        if (text.size() > kMaxReplayBytes) {
            result.error = path + ": larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
            return result;
        }
        // A short read means either the end or an error, and ferror tells which. A file whose size
        // is a multiple of the buffer ends with a read of 0 bytes.
        if (n < sizeof buf) {
            if (std::ferror(file.get())) {
                result.error = path + ": " + std::strerror(errno ? errno : EIO);
                return result;
            }
            break;
        }
    }
    ReplayParse parse = ParseReplay(text);
    if (!parse.ok()) {
        result.error = path + ":" + std::to_string(parse.errorLine) + ": " + parse.error;
        return result;
    }
    result.events = std::move(parse.events);
    return result;
}

size_t ReplayPlayer::DeliverDue(engine::InputSystem& input, double time) {
    size_t count = 0;
    // Stops at the first event not yet due, so several events due in one frame go out together in
    // file order. The tolerance keeps an event from slipping a frame when its time and the frame's
    // differ by rounding only.
    while (next_ < events_.size() && events_[next_].time <= time + kTimeTolerance) {
        Deliver(events_[next_++], input);
        ++count;
    }
    return count;
}

// Reads just the fields that ParseLine fills for the event's kind; the others still hold their
// defaults.
void ReplayPlayer::Deliver(const ReplayEvent& e, engine::InputSystem& input) {
    switch (e.kind) {
        case Kind::Swipe:
            input.Swipe(e.x, e.y);  // y down here; the input system hands it on with y up
            break;
        case Kind::Key:
            input.Key(e.key);
            break;
        case Kind::Pad:
            input.Pad(e.pad);
            break;
        case Kind::Press:
            input.PointerDown(e.x, e.y);
            break;
        case Kind::Move:
            input.PointerMove(e.x, e.y);
            break;
        case Kind::Release:
            input.PointerUp(e.x, e.y);
            break;
        case Kind::Tap:
            // Press and release in the same input phase: the release finds the press it belongs to,
            // so a button under the spot gets its click.
            input.Tap(e.x, e.y);
            break;
        case Kind::Focus:
            input.Focus(e.focus);
            break;
        case Kind::Wheel:
            input.Scroll(e.x, e.y, e.steps);
            break;
    }
}

}  // namespace app
