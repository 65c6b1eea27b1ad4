#include "platform/SettingsStore.h"

#include <algorithm>
#include <charconv>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Dropping '\r' lets files with Windows line endings parse like any other.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A key from outside may hold anything; the log shows it without control bytes and cut short.
std::string Printable(std::string_view key) {
    std::string out;
    for (size_t i = 0; i < key.size() && i < 80; ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (key.size() > 80)
        out += "...";
    return out;
}

// The whole text must be one number: "-7" gives -7, while "12x" is refused because parsing stops
// at the x, before the end.
std::optional<int> ParseInt(std::string_view s) {
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;  // out of range, or not a whole decimal number
    return value;
}

}  // namespace

bool SettingsStore::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength)
        return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Reads are checked as well as writes, so a mistyped key shows up in the log instead of quietly
// giving the default.
bool SettingsStore::CheckKey(std::string_view key, const char* operation) const {
    if (IsValidKey(key))
        return true;
    Log::Error(std::string("Settings: refused to ") + operation + " the key \"" + Printable(key) +
               "\" (keys are 1 to 64 characters of A-Z, a-z, 0-9, '_', '.', '-')");
    return false;
}

// The map is sorted, so equal values always give identical text. Only the values are written:
// comments and skipped lines of a file that was read do not survive the next save.
std::string SettingsStore::Serialize(const std::map<std::string, int, std::less<>>& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        out += key;
        out += '=';
        out += std::to_string(value);
        out += '\n';
    }
    return out;
}

SettingsStore::ParseResult SettingsStore::Parse(std::string_view text) {
    ParseResult r;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;

        line = Trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        // Splits at the first '=', so "a=b=3" has the value "b=3", which is no number, and the
        // line is skipped.
        const size_t eq = line.find('=');
        std::optional<int> value;
        std::string_view key;
        if (eq != std::string_view::npos) {
            key = Trim(line.substr(0, eq));
            value = ParseInt(Trim(line.substr(eq + 1)));
        }
        if (!value || !IsValidKey(key)) {
            if (r.skippedLines++ == 0)
                r.firstSkippedLine = lineNo;
            continue;
        }
        r.values.insert_or_assign(std::string(key), *value);  // a repeated key: the last line wins
    }
    return r;
}

bool SettingsStore::Open(std::string path, bool writeChanges) {
    values_.clear();
    path_ = std::move(path);
    writeChanges_ = writeChanges;
    lastWriteFailed_ = false;
    if (path_.empty())
        return true;

    // A file grown past the limit (by whatever wrote into it) still starts with the game's own
    // lines: they are read, line by line up to the limit, rather than the whole file being refused,
    // which would reset every choice and take a returning player for a new one.
    ReadResult read = AtomicFile::ReadFirst(path_, kMaxFileBytes);
    if (!read) {
        if (read.notFound)
            return true;  // a fresh install
        Log::Error("Settings file " + path_ + " could not be read (" + read.error + "); using defaults");
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size());
    if (read.cut) {
        // The line the limit cuts through is not read: its value may be cut short too.
        const size_t lastEnd = text.rfind('\n');
        text = lastEnd == std::string_view::npos ? std::string_view() : text.substr(0, lastEnd + 1);
        const auto lines = std::count(text.begin(), text.end(), '\n');
        Log::Warning("Settings file " + path_ + " is larger than the " + std::to_string(kMaxFileBytes) +
                     " bytes read; its first " + std::to_string(lines) +
                     " lines were read, the rest is ignored");
    }
    ParseResult parsed = Parse(text);
    values_ = std::move(parsed.values);
    if (parsed.skippedLines > 0) {
        Log::Warning("Settings file " + path_ + ": skipped " + std::to_string(parsed.skippedLines) +
                     (parsed.skippedLines == 1 ? " unreadable line" : " unreadable lines") +
                     " (first: line " + std::to_string(parsed.firstSkippedLine) +
                     "); those settings take their defaults");
    }
    return true;
}

// The values stay in memory and remain readable; only the tie to the file is cut.
void SettingsStore::Detach() {
    path_.clear();
    writeChanges_ = false;
    lastWriteFailed_ = false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (!CheckKey(key, "read"))
        return defaultValue;
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!CheckKey(key, "look up"))
        return false;
    return values_.find(key) != values_.end();
}

// The result tells whether the key was accepted, not whether the file was written: a failed save
// still returns true and the new value holds in memory.
bool SettingsStore::SetInt(std::string_view key, int value) {
    if (!CheckKey(key, "write"))
        return false;
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value)
        return true;  // nothing changes, nothing to write
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    WriteChange();
    return true;
}

// False means that the key was refused or was not there; as with SetInt, a failed save does not
// show in the result.
bool SettingsStore::DeleteKey(std::string_view key) {
    if (!CheckKey(key, "delete"))
        return false;
    const auto it = values_.find(key);
    if (it == values_.end())
        return false;
    values_.erase(it);
    WriteChange();
    return true;
}

void SettingsStore::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    WriteChange();
}

void SettingsStore::WriteChange() {
    if (writesChanges())
        Save();
}

// Returns true when there is nothing to write to, and false also when the file was replaced but
// with a warning, so false does not prove that the old contents are still there.
bool SettingsStore::Save() {
    if (!writesChanges())
        return true;
    const ReplaceResult r = AtomicFile::Replace(path_, Serialize(values_));
    if (r.ok) {
        lastWriteFailed_ = false;
        return true;
    }
    if (r.replaced) {
        // Written, only its durability is in doubt: worth a line, not a retry.
        Log::Warning("Settings: " + r.error);
        lastWriteFailed_ = false;
        return false;
    }
    // A full disk would otherwise log on every tap; one line per run of failures is enough.
    if (!lastWriteFailed_)
        Log::Error("Settings not saved: " + r.error);
    lastWriteFailed_ = true;
    return false;
}

}  // namespace engine
