#pragma once
// The application's private, per-user data directory: the save file, settings.txt and the log file
// live there.
//
// Where it is, first match wins:
//   1. the override (the app passes `--data-dir DIR`);
//   2. on Linux, $XDG_DATA_HOME/haggle-street, or ~/.local/share/haggle-street when XDG_DATA_HOME is
//      unset, empty or relative (the XDG base-directory rule);
//   3. the platform path the back end supplies (SDL's preference path on the other platforms).
// Missing directories are created, each with mode 0700, so only the player can read his data. An
// existing directory with wider permissions is left as it is (it may be one the player chose for
// other things too) and a warning says so. When no path can be found, or the directory cannot be
// created or written, one log line says why, `writable()` is false and the game goes on without
// saving. Nothing here throws.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Reads an environment variable; null when unset. Tests pass their own table.
using EnvLookup = std::function<const char*(const char*)>;
const char* SystemEnvironment(const char* name);

struct DataDirectoryOptions {
    std::string overridePath;  // from --data-dir; wins over everything
    std::string platformPath;  // from the back end, used where no XDG rule applies
};

class DataDirectory {
public:
    static constexpr const char* kAppFolder = "haggle-street";
    static constexpr const char* kSaveFile = "player.dat";
    static constexpr const char* kSettingsFile = "settings.txt";
    static constexpr const char* kLogFile = "haggle-street.log";
    static constexpr const char* kLockFile = "haggle-street.lock";
    // The log is appended to; at a start that holds the folder's lock, a log past this size is moved
    // to haggle-street.log.1 (replacing the one before) and a new one begun.
    static constexpr uintmax_t kMaxLogBytes = 1u << 20;

    // No directory at all: nothing is read or written (the default in tests and bare scenes).
    DataDirectory() = default;

    // Finds, creates and probes the directory; logs as described above.
    static DataDirectory Open(const DataDirectoryOptions& options, const EnvLookup& env = SystemEnvironment);
    // The path Open would use, without touching the disk; empty when none can be found.
    static std::string ResolvePath(const DataDirectoryOptions& options,
                                   const EnvLookup& env = SystemEnvironment);

    // Absolute path of the directory; empty when none could be found. A directory that could not be
    // created or written keeps its path (reads there fail cleanly) but is not writable.
    const std::string& path() const { return path_; }
    bool hasPath() const { return !path_.empty(); }
    // The directory exists and a file could be created in it.
    bool writable() const { return writable_; }

    // Two copies of the game on one folder would write over each other's save and settings. The
    // first to start takes an exclusive lock on haggle-street.lock there and keeps it while this
    // directory (or a copy of it) lives; a second finds it held and runs without writing anything but
    // its lines at the end of the log. In the browser, whose storage is its own, there is no lock to
    // take and the folder counts as held.
    enum class Lock {
        NotTaken,       // TakeLock has not been called (tests, bare scenes): nothing is refused
        Held,           // this copy holds it
        HeldByAnother,  // another copy is running on this folder
        Unavailable,    // the folder cannot be written or does not support locks: nothing to guard
    };
    Lock TakeLock();
    Lock lock() const { return lock_; }
    bool heldByAnother() const { return lock_ == Lock::HeldByAnother; }
    // The game may write its files here: the folder is writable and no other copy holds it.
    bool savesAllowed() const { return writable_ && lock_ != Lock::HeldByAnother; }

    // The directory joined with a file name by one separator; empty when there is no directory, so a
    // caller can never end up writing into the working directory by accident.
    std::string Join(std::string_view fileName) const;

    // Sends the log to haggle-street.log here, after what earlier runs wrote (see kMaxLogBytes); false
    // when not writable.
    bool OpenLogFile() const;

    // A game killed in the middle of a save leaves its temporary file behind (".player.dat.tmp-XXXXXX",
    // see AtomicFile), and they would pile up in the player's folder. Removes those the game itself
    // names (the save's, the settings' and the writability probe's), regular files only, and only
    // once they are older than minAge, so the save of another copy of the game running at this moment
    // is left alone. Returns how many went; one log line says so when any did.
    static constexpr std::chrono::seconds kStaleAfter{60};
    int RemoveStaleTemporaryFiles(std::chrono::seconds minAge = kStaleAfter) const;
    // At start: under the lock every temporary file belongs to a copy that is gone, so all go at
    // once; without a lock to tell, those older than kStaleAfter; none while another copy holds it.
    int RemoveTemporaryFilesOfEndedCopies() const;
    // Whether a file name is one of the temporary names above.
    static bool IsOwnTemporaryName(std::string_view fileName);

    // Something (of any kind) exists at the path. False on an empty path or an error.
    static bool FileExists(const std::string& path);

private:
    std::string path_;
    bool writable_ = false;
    Lock lock_ = Lock::NotTaken;
    std::shared_ptr<const int> lockFile_;  // the locked descriptor, closed with the last copy
};

}  // namespace engine
