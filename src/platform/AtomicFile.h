#pragma once
// Whole-file reads and crash-safe whole-file replacement.
//
// Replace writes the new bytes to a fresh, uniquely named temporary file beside the target (created
// exclusively, mode 0600), syncs it, closes it, renames it over the target and syncs the directory.
// A reader therefore sees either the old file or the new one, never a mix; when any step fails the
// temporary file is removed and the old file is untouched. Neither function logs: they return what
// went wrong, and the caller, who knows what the file means to the player, writes the log line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ReplaceResult {
    bool ok = false;
    // The new bytes are in place under the target name. True on success, and also when only the
    // final directory sync failed: the rename has happened, but may not survive a power loss.
    bool replaced = false;
    std::string error;  // set exactly when ok is false
    // What failed, for a caller that tells the player why: the errno of the failing step (0 when
    // none), and whether the target was refused for not being a regular file (a link, a folder).
    int errorNumber = 0;
    bool notRegularFile = false;
    explicit operator bool() const { return ok; }
};

struct ReadResult {
    std::optional<std::vector<uint8_t>> bytes;
    bool notFound = false;  // nothing at the path (often no failure at all: a first start)
    std::string error;      // set exactly when bytes is empty
    bool cut = false;       // ReadFirst only: the file goes on past the bytes read
    explicit operator bool() const { return bytes.has_value(); }
};

class AtomicFile {
public:
    static constexpr size_t kDefaultReadLimit = 16u << 20;  // 16 MiB

    [[nodiscard]] static ReplaceResult Replace(const std::string& path, std::span<const uint8_t> bytes);
    [[nodiscard]] static ReplaceResult Replace(const std::string& path, std::string_view text);

    // Reads a regular file whole. Larger than maxBytes, a directory, or unreadable: an error value.
    [[nodiscard]] static ReadResult ReadFile(const std::string& path, size_t maxBytes = kDefaultReadLimit);
    // Reads a regular file up to maxBytes; a longer one gives its first maxBytes with `cut` set.
    [[nodiscard]] static ReadResult ReadFirst(const std::string& path, size_t maxBytes);

    // Called with the target's path each time Replace has put new bytes in place (also when only the
    // directory sync failed after). A back end whose files live in memory (the browser's) uses it to
    // copy them to lasting storage. One hook at a time; nullptr removes it.
    using ReplacedHook = void (*)(const std::string& path);
    static void SetReplacedHook(ReplacedHook hook);

    // --- fault injection for tests ---
    // The step named here fails (with EIO, or ENOSPC for Write, which first writes half the bytes so
    // the temporary file holds a torn copy) on every call until it is set back to None.
    enum class Step { None, Create, Write, Fsync, Close, Rename, DirFsync, Read };
    static void SetFailureForTesting(Step step);
    static Step FailureForTesting();

    // Sets a failing step for the scope's lifetime.
    class ScopedFailure {
    public:
        explicit ScopedFailure(Step step) : previous_(FailureForTesting()) { SetFailureForTesting(step); }
        ~ScopedFailure() { SetFailureForTesting(previous_); }
        ScopedFailure(const ScopedFailure&) = delete;
        ScopedFailure& operator=(const ScopedFailure&) = delete;

    private:
        Step previous_;
    };

private:
    static ReadResult Read(const std::string& path, size_t maxBytes, bool keepFirst);
};

const char* ToString(AtomicFile::Step step);

}  // namespace engine
