#pragma once
// The integer key-value settings store ("FIRSTTIME", "sound_on", "music_on", "vibrate_on", ...).
//
// In memory until Open() attaches a file (settings.txt in the data directory). The file is text, one
// `key=value` line per key in key order, and it is replaced atomically after every change: the game
// writes settings only on the first launch and on a toggle tap, so there is nothing to batch, and a
// crash or a killed app can never lose a choice the player has seen take effect.
//
// Reading is forgiving: blank lines and lines starting with '#' are ignored; a line without '=', with a
// bad key, or with a value that is not a decimal 32-bit integer is skipped. However many lines are
// skipped, and also when the file cannot be read at all, exactly one log line names the file; the
// keys that were not read give their defaults. A missing file is a fresh install and logs nothing. A
// file larger than kMaxFileBytes is read up to the last whole line within the limit, with one line
// saying so.
//
// Keys are 1 to 64 characters from [A-Za-z0-9_.-]; any other key is refused with a log line (Get
// returns the default, Set stores nothing), so no key can break the file's line format.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    static constexpr size_t kMaxKeyLength = 64;
    static constexpr size_t kMaxFileBytes = 1u << 20;

    SettingsStore() = default;  // in memory, nothing is written

    // Replaces the contents with the file's and, when writeChanges is set, writes every later change
    // back to it. Returns false when the file existed but could not be read (it was logged).
    bool Open(std::string path, bool writeChanges = true);
    // Back to memory only; the contents stay.
    void Detach();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // False when the key is refused. A failing write is logged (once until a write succeeds again)
    // and the value is kept in memory for this session.
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);  // false when the key was not there or is refused
    void DeleteAll();

    // Writes the file now (changes already do so). True when it was written, or when no file is
    // attached for writing.
    bool Save();

    const std::string& path() const { return path_; }
    bool writesChanges() const { return !path_.empty() && writeChanges_; }
    size_t size() const { return values_.size(); }

    static bool IsValidKey(std::string_view key);
    // The file's text for the given contents, and the reverse; Parse reports how many lines it
    // skipped and the first of them.
    struct ParseResult {
        std::map<std::string, int, std::less<>> values;
        int skippedLines = 0;
        int firstSkippedLine = 0;  // 1-based
    };
    static std::string Serialize(const std::map<std::string, int, std::less<>>& values);
    static ParseResult Parse(std::string_view text);

private:
    bool CheckKey(std::string_view key, const char* operation) const;
    void WriteChange();

    std::map<std::string, int, std::less<>> values_;
    std::string path_;
    bool writeChanges_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace engine
