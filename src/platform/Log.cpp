#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
LogLevel gStderrLevel = LogLevel::Info;
std::FILE* gFile = nullptr;
LogCapture* gCapture = nullptr;
bool gHolding = false;
std::vector<std::string> gHeld;  // with their level prefix
size_t gHeldPastLimit = 0;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c = gCapture; c; c = c->previous_)
        c->lines_.emplace_back(text);
    const char* prefix = Prefix(level);
    if (level >= gStderrLevel)
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    if (gFile) {
        std::fprintf(gFile, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        std::fflush(gFile);
    } else if (gHolding) {
        if (gHeld.size() < kHeldLines)
            gHeld.push_back(std::string(prefix).append(text));
        else
            ++gHeldPastLimit;
    }
}

void Log::HoldUntilFileOpens() {
    DropHeld();
    gHolding = true;
}

void Log::DropHeld() {
    gHolding = false;
    gHeld.clear();
    gHeld.shrink_to_fit();
    gHeldPastLimit = 0;
}

void Log::SetStderrLevel(LogLevel level) {
    gStderrLevel = level;
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    // The log sits in the private data directory and may show the player's data: owner-only, like
    // the directory itself (fopen would leave it to the umask).
    // Appending: every line goes out in one write at the end of the file, so two copies of the game
    // on one folder interleave whole lines instead of writing over each other's.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        gFile = ::fdopen(fd, "a");
        if (!gFile)
            ::close(fd);
    }
    if (!gFile) {
        DropHeld();
        Error("Cannot open the log file " + path + "; logging to stderr only");
        return false;
    }
    for (const std::string& line : gHeld) {
        std::fwrite(line.data(), 1, line.size(), gFile);
        std::fputc('\n', gFile);
    }
    const size_t pastLimit = gHeldPastLimit;
    DropHeld();
    if (pastLimit > 0)
        Warning(std::to_string(pastLimit) + " earlier lines are on stderr only");
    Info("Log file: " + path + " (process " + std::to_string(::getpid()) + ")");
    return true;
}

void Log::CloseFile() {
    if (gFile)
        std::fclose(gFile);
    gFile = nullptr;
}

LogCapture::LogCapture() : previous_(gCapture) {
    gCapture = this;
}
LogCapture::~LogCapture() {
    // Captures nest like scopes; unlink this one wherever it sits.
    for (LogCapture** p = &gCapture; *p; p = &(*p)->previous_) {
        // p addresses the link itself, either the head or a newer capture's previous_, so both
        // cases unlink alike. If A is destroyed before the newer B, B's previous_ takes over A's.
        if (*p == this) {
            *p = previous_;
            break;
        }
    }
}

bool LogCapture::Contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}
int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}
bool LogCapture::AnyContains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace engine
