#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

AtomicFile::Step gFailStep = AtomicFile::Step::None;
AtomicFile::ReplacedHook gReplacedHook = nullptr;

bool Injected(AtomicFile::Step step) {
    return gFailStep == step;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string DirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

// Writes all bytes, going on after short writes and interrupted calls.
bool WriteAll(int fd, const uint8_t* data, size_t size, int& err) {
    size_t done = 0;
    if (Injected(AtomicFile::Step::Write)) {
        size = size / 2;  // a torn write: part of the data lands, then the device is full
    }
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (Injected(AtomicFile::Step::Write)) {
        err = ENOSPC;
        return false;
    }
    return true;
}

int FsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Makes the rename durable. File systems that cannot sync a directory say so with EINVAL; there is
// nothing more to do on those.
bool SyncDirectory(const std::string& dir, int& err) {
    if (Injected(AtomicFile::Step::DirFsync)) {
        err = EIO;
        return false;
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const int rc = FsyncRetrying(fd);
    const int syncErr = errno;
    ::close(fd);
    if (rc != 0 && syncErr != EINVAL && syncErr != ENOTSUP) {
        err = syncErr;
        return false;
    }
    return true;
}

}  // namespace

void AtomicFile::SetReplacedHook(ReplacedHook hook) {
    gReplacedHook = hook;
}

void AtomicFile::SetFailureForTesting(Step step) {
    gFailStep = step;
}

AtomicFile::Step AtomicFile::FailureForTesting() {
    return gFailStep;
}

const char* ToString(AtomicFile::Step step) {
    switch (step) {
        case AtomicFile::Step::None:
            return "none";
        case AtomicFile::Step::Create:
            return "create";
        case AtomicFile::Step::Write:
            return "write";
        case AtomicFile::Step::Fsync:
            return "fsync";
        case AtomicFile::Step::Close:
            return "close";
        case AtomicFile::Step::Rename:
            return "rename";
        case AtomicFile::Step::DirFsync:
            return "directory fsync";
        case AtomicFile::Step::Read:
            return "read";
    }
    return "?";
}

ReplaceResult AtomicFile::Replace(const std::string& path, std::string_view text) {
    return Replace(path,
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

ReplaceResult AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    ReplaceResult result;
    if (path.empty()) {
        result.error = "Cannot write a file: no path";
        return result;
    }
    const std::string dir = DirectoryOf(path);
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.empty()) {
        result.error = "Cannot write " + path + ": the path names a directory";
        return result;
    }

    // Only a regular file (or nothing) is replaced: renaming over a device node, a pipe or a link
    // would swap that entry itself for our bytes instead of writing the file the caller meant.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        result.error = "Cannot write " + path + ": it exists and is not a regular file";
        result.notRegularFile = true;
        return result;
    }

    // A hidden name beside the target: same file system, so the rename is atomic.
    std::string tmp = dir + "/." + name + ".tmp-XXXXXX";
    int fd = -1;
    if (Injected(Step::Create)) {
        errno = EIO;
    } else {
        fd = ::mkstemp(tmp.data());  // O_CREAT | O_EXCL, mode 0600
    }
    if (fd < 0) {
        result.errorNumber = errno;
        result.error = "Cannot create a temporary file in " + dir + ": " + ErrnoText(errno);
        return result;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    auto failAfterCreate = [&](const char* what, int err, bool closeFd) {
        if (closeFd)
            ::close(fd);
        ::unlink(tmp.c_str());
        result.errorNumber = err;
        result.error = std::string("Cannot write ") + path + " (" + what + "): " + ErrnoText(err);
        return result;
    };

    int err = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size(), err))
        return failAfterCreate("write", err, true);

    if (Injected(Step::Fsync)) {
        errno = EIO;
        return failAfterCreate("fsync", errno, true);
    }
    if (FsyncRetrying(fd) != 0)
        return failAfterCreate("fsync", errno, true);

    // close() releases the descriptor even when it reports an error, so it is never retried.
    int closeRc = ::close(fd);
    int closeErr = errno;
    if (Injected(Step::Close)) {
        closeRc = -1;
        closeErr = EIO;
    }
    if (closeRc != 0)
        return failAfterCreate("close", closeErr, false);

    int renameRc = -1;
    if (Injected(Step::Rename))
        errno = EIO;
    else
        renameRc = ::rename(tmp.c_str(), path.c_str());
    if (renameRc != 0) {
        const int renameErr = errno;
        return failAfterCreate("rename", renameErr, false);
    }

    result.replaced = true;
    if (gReplacedHook)
        gReplacedHook(path);
    if (!SyncDirectory(dir, err)) {
        result.errorNumber = err;
        result.error = "Wrote " + path + ", but the directory could not be synced: " + ErrnoText(err);
        return result;
    }
    result.ok = true;
    return result;
}

ReadResult AtomicFile::ReadFile(const std::string& path, size_t maxBytes) {
    return Read(path, maxBytes, false);
}

ReadResult AtomicFile::ReadFirst(const std::string& path, size_t maxBytes) {
    return Read(path, maxBytes, true);
}

ReadResult AtomicFile::Read(const std::string& path, size_t maxBytes, bool keepFirst) {
    ReadResult result;
    if (path.empty()) {
        result.notFound = true;
        result.error = "Cannot read a file: no path";
        return result;
    }
    int fd;
    do {
        // Non-blocking so that a FIFO planted at the path cannot hang the game in open(); regular
        // files read the same either way.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.notFound = (errno == ENOENT || errno == ENOTDIR);
        result.error = "Cannot open " + path + ": " + ErrnoText(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = "Cannot read " + path + ": " + ErrnoText(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "Cannot read " + path + ": not a regular file";
        ::close(fd);
        return result;
    }
    if (!keepFirst && static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.error = "Cannot read " + path + ": " + std::to_string(st.st_size) +
                       " bytes is more than the " + std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return result;
    }

    // The size is a hint only (the file may change under us); the limit is enforced on what is read.
    std::vector<uint8_t> data(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes));
    const size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;  // one more byte shows the file grew
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() > maxBytes)
                break;
            data.resize(std::min(std::max<size_t>(data.size() * 2, 4096), cap));
        }
        ssize_t n =
            Injected(Step::Read) ? (errno = EIO, -1) : ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = "Cannot read " + path + ": " + ErrnoText(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes && keepFirst) {
        got = maxBytes;
        result.cut = true;
    } else if (got > maxBytes) {
        result.error =
            "Cannot read " + path + ": it grew past the " + std::to_string(maxBytes) + " bytes allowed";
        return result;
    }
    data.resize(got);
    result.bytes = std::move(data);
    return result;
}

}  // namespace engine
