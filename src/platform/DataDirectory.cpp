/*
 * Finds the folder that holds the save, settings and log, and works out whether the game may write
 * there. Open runs ResolvePath, CreateDirectories and ProbeWritable in that order and sets
 * writable_ once all have passed; a failure is logged and leaves it false. TakeLock belongs after
 * Open and before OpenLogFile and RemoveTemporaryFilesOfEndedCopies, because both choose what to
 * do by lock_. The lock lasts as long as some copy of the object keeps lockFile_ alive.
 */
#include "platform/DataDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include "platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Absolute and tidy ("a/./b/" -> "/cwd/a/b"), so log lines and joins read the same everywhere.
std::string Tidy(const std::string& raw) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(raw), ec);
    // If the working directory cannot be read, the raw path goes on as given, so the result may
    // still be relative.
    if (ec)
        p = fs::path(raw);
    std::string s = p.lexically_normal().string();
    // Normalising keeps a trailing slash, which is cut here; the size test lets the root "/"
    // survive.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// mkdir -p, every directory it makes getting mode 0700 whatever the umask.
bool CreateDirectories(const std::string& path, std::string& error) {
    // The prefix grows by one part each round: "/home/a/b" gives "/", "/home", "/home/a",
    // "/home/a/b". The root, and an empty prefix, need no making.
    fs::path prefix;
    for (const fs::path& part : fs::path(path)) {
        prefix /= part;
        const std::string p = prefix.string();
        if (p.empty() || p == "/")
            continue;
        struct stat st {};
        // stat follows links, so a symbolic link to a directory counts as one.
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = p + " is not a directory";
                return false;
            }
            continue;
        }
        // Only a missing entry leads on to mkdir. Anything else, such as a parent that may not be
        // searched, ends the walk with the system's reason in error.
        if (errno != ENOENT) {
            error = p + ": " + std::strerror(errno);
            return false;
        }
        // The umask can take bits away from the mode given here, so the chmod after it sets 0700
        // outright.
        if (::mkdir(p.c_str(), 0700) != 0) {
            if (errno == EEXIST && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;  // made by someone else a moment ago
            error = p + ": " + std::strerror(errno);
            return false;
        }
        ::chmod(p.c_str(), 0700);
    }
    return true;
}

constexpr const char* kProbePrefix = ".write-test-";
constexpr size_t kUniqueChars = 6;  // mkstemp's XXXXXX

// The six characters mkstemp puts in place of XXXXXX.
bool IsUniqueSuffix(std::string_view s) {
    if (s.size() != kUniqueChars)
        return false;
    // Plain ranges rather than isalnum, whose answer depends on the C locale.
    for (const char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The only sure test of "can we save here": create a file and remove it again. (Permission bits
// say nothing about read-only mounts, and root ignores them.)
bool ProbeWritable(const std::string& dir, std::string& error) {
    // mkstemp writes the name it chose over the X's in this very string, so afterwards probe names
    // the real file and can be used to unlink it.
    std::string probe = dir + "/" + kProbePrefix + "XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    // Creation alone decides. A probe that could not be unlinked has a name IsOwnTemporaryName
    // knows, so a later clean-up can take it.
    return true;
}

}  // namespace

const char* SystemEnvironment(const char* name) {
    return std::getenv(name);
}

std::string DataDirectory::ResolvePath(const DataDirectoryOptions& options, const EnvLookup& env) {
    // An override may be relative; Tidy resolves it against the working directory.
    if (!options.overridePath.empty())
        return Tidy(options.overridePath);
#if defined(__linux__)
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = env ? env("XDG_DATA_HOME") : nullptr;
    // The first-character test turns down an empty value as well as a relative one, and the search
    // moves on to HOME.
    if (xdg && xdg[0] == '/')
        return Tidy((fs::path(xdg) / kAppFolder).string());
    const char* home = env ? env("HOME") : nullptr;
    if (home && home[0] == '/')
        return Tidy((fs::path(home) / ".local" / "share" / kAppFolder).string());
#else
    (void)env;
#endif
    // On Linux this is reached when neither variable holds an absolute path.
    if (!options.platformPath.empty())
        return Tidy(options.platformPath);
    return {};
}

DataDirectory DataDirectory::Open(const DataDirectoryOptions& options, const EnvLookup& env) {
    DataDirectory d;
    d.path_ = ResolvePath(options, env);
    if (d.path_.empty()) {
        Log::Error("No data directory (HOME is not set and no --data-dir was given); the game will not save");
        return d;
    }
    std::string error;
    if (!CreateDirectories(d.path_, error)) {
        Log::Error("Cannot create the data directory " + d.path_ + " (" + error +
                   "); the game will not save");
        return d;
    }
    if (!ProbeWritable(d.path_, error)) {
        Log::Error("The data directory " + d.path_ + " is not writable (" + error +
                   "); the game will not save");
        return d;
    }
    // Set before the permission check, because wide permissions bring a warning and do not stop
    // saving.
    d.writable_ = true;
    struct stat st {};
    // 077 picks the group and other bits: 0755 leaves 055 and warns, 0700 leaves 0 and stays
    // quiet.
    if (::stat(d.path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        char mode[8];
        // Masking with 07777 drops the file type bits, so at most four octal digits are printed
        // and the buffer is large enough.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        Log::Warning("The data directory " + d.path_ + " can be read by other users (mode " + mode +
                     "); leaving its permissions as they are");
    }
    Log::Info("Data directory: " + d.path_);
    return d;
}

std::string DataDirectory::Join(std::string_view fileName) const {
    if (path_.empty())
        return {};
    // Pass a bare file name: joining an absolute path with this operator would replace path_
    // instead of extending it.
    return (fs::path(path_) / fs::path(fileName)).string();
}

bool DataDirectory::IsOwnTemporaryName(std::string_view name) {
    for (const std::string_view file : {kSaveFile, kSettingsFile}) {
        // AtomicFile's name for the bytes on their way to `file`.
        const std::string prefix = "." + std::string(file) + ".tmp-";
        // ".player.dat.tmp-a1B2c3" matches; a suffix of five or seven characters does not. The two
        // prefixes differ, so the first that fits settles the answer.
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
            return IsUniqueSuffix(name.substr(prefix.size()));
    }
    const std::string_view probe = kProbePrefix;
    return name.size() > probe.size() && name.substr(0, probe.size()) == probe &&
           IsUniqueSuffix(name.substr(probe.size()));
}

int DataDirectory::RemoveStaleTemporaryFiles(std::chrono::seconds minAge) const {
    if (!writable_)
        return 0;
    std::error_code ec;
    fs::directory_iterator it(path_, ec);
    if (ec)
        return 0;
    // Taken from the clock that file times use, so the subtraction below is meaningful.
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::directory_entry& entry = *it;
        if (!IsOwnTemporaryName(entry.path().filename().string()))
            continue;
        std::error_code fileEc;
        // is_regular_file looks through a link to its target, hence the separate test that leaves
        // links alone.
        if (!entry.is_regular_file(fileEc) || entry.is_symlink(fileEc))
            continue;
        const auto written = fs::last_write_time(entry.path(), fileEc);
        // A file stamped later than now has a negative age and stays, even when minAge is zero.
        if (fileEc || now - written < minAge)
            continue;
        // remove gives false without an error when the file has already gone; that is neither
        // counted nor warned about.
        if (fs::remove(entry.path(), fileEc))
            ++removed;
        else if (fileEc)
            Log::Warning("Cannot remove the stale temporary file " + entry.path().string() + ": " +
                         fileEc.message());
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file" + (removed == 1 ? "" : "s") +
                  " left by an interrupted write in " + path_);
    return removed;
}

bool DataDirectory::OpenLogFile() const {
    // Tests writable_ and not savesAllowed(), so a copy that found the lock taken still gets its
    // log.
    if (!writable_)
        return false;
    const std::string path = Join(kLogFile);
    // Only the holder of the lock starts a new log: a second copy may be writing to this one.
    std::error_code ec;
    // For a missing log file_size returns the largest value and sets ec, so the size test passes
    // and !ec, evaluated after it, is what prevents the rename.
    if (lock_ == Lock::Held && fs::file_size(path, ec) > kMaxLogBytes && !ec) {
        fs::rename(path, path + ".1", ec);
        if (ec)
            Log::Warning("Cannot move the long log " + path + " aside: " + ec.message() +
                         "; appending to it");
    }
    return Log::OpenFile(path);
}

DataDirectory::Lock DataDirectory::TakeLock() {
#ifdef __EMSCRIPTEN__
    // The page's files live in its own storage, and flock means nothing there; another tab is the
    // page's business.
    lock_ = Lock::Held;
#else
    // Call this once per folder and process: flock treats a second open of the file as a rival, so
    // another call would find the first one's lock in its way.
    if (!writable_) {
        lock_ = Lock::Unavailable;  // nothing will be written here anyway
        return lock_;
    }
    const std::string path = Join(kLockFile);
    // The lock and not the file's existence marks a running copy; the system drops it when the
    // process ends, so a crash blocks nobody. O_CLOEXEC keeps a program started from here from
    // inheriting the descriptor and with it the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("Cannot open the lock file " + path + " (" + std::strerror(errno) +
                     "); another copy of the game on this folder would not be noticed");
        lock_ = Lock::Unavailable;
        return lock_;
    }
    int rc;
    do {
        // LOCK_NB makes a taken lock fail at once instead of waiting; a call broken off by a
        // signal is repeated.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            Log::Warning("The game is already open with the data folder " + path_ +
                         ": this copy runs without saving");
            lock_ = Lock::HeldByAnother;
        } else {
            Log::Warning("Cannot lock " + path + " (" + std::strerror(err) +
                         "); another copy of the game on this folder would not be noticed");
            lock_ = Lock::Unavailable;
        }
        return lock_;
    }
    // The holder's process number, for whoever wonders who holds it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing, or a shorter number would leave digits of the last one behind. A
    // failed write costs only this note; the lock stands.
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Debug("Cannot write the process number into " + path);
    // Copies of this object share the descriptor. Closing it releases the lock, so that waits for
    // the last copy.
    lockFile_ = std::shared_ptr<const int>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
    lock_ = Lock::Held;
#endif
    return lock_;
}

int DataDirectory::RemoveTemporaryFilesOfEndedCopies() const {
    switch (lock_) {
        case Lock::Held:
            // Zero age: with the lock held there is no other copy's save in progress to spare.
            return RemoveStaleTemporaryFiles(std::chrono::seconds(0));
        case Lock::HeldByAnother:
            return 0;  // they may be the other copy's, on their way to its save
        case Lock::NotTaken:
        case Lock::Unavailable:
            break;
    }
    return RemoveStaleTemporaryFiles(kStaleAfter);
}

bool DataDirectory::FileExists(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    // Links are followed, so one whose target is missing counts as absent.
    return fs::exists(fs::path(path), ec) && !ec;
}

}  // namespace engine
