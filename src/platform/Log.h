#pragma once
// The console log. Lines go to stderr and, once OpenFile has been called, to the log file of the data
// directory. Tests capture lines with LogCapture to check the texts the game writes.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are not printed to stderr (they still reach the file and captures).
    static void SetStderrLevel(LogLevel level);
    // Opens the log file for appending (two copies of the game on one folder each add whole lines)
    // and writes the held lines into it first; returns false and logs when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // The start-up logs before it knows where the log file goes (finding the data directory, reading
    // its settings): from this call until OpenFile, lines are also held, the first kHeldLines of them,
    // so that the file gets them too.
    static constexpr size_t kHeldLines = 256;
    static void HoldUntilFileOpens();
    // No file will be opened: the held lines are dropped (they have reached stderr already).
    static void DropHeld();
};

// While alive, records every line written (text only, without the level prefix). Nests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view line) const;  // an exact line
    int Count(std::string_view line) const;
    bool AnyContains(std::string_view fragment) const;  // a line containing the fragment
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace engine
