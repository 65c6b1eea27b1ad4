/*
 * Checks how the game's data folder is picked, created, probed, cleaned of leftovers and shared
 * between running copies. The path cases compare strings only; tests that need a folder make a
 * scratch directory, pass Open a set of options with a substituted environment, and judge the
 * outcome by permission bits, the files on disk and the captured log lines. A LogCapture has to
 * exist before the call whose lines it should see, so its place in a test matters. The lock tests
 * stand in for several copies of the game with several DataDirectory objects in one process, where
 * object lifetimes and the order of TakeLock calls decide who holds the folder.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/TempDir.h"

using engine::DataDirectory;
using engine::DataDirectoryOptions;
using engine::LogCapture;

namespace {

// The table lives behind a shared pointer, so copies of the lambda share one map and the returned
// c_str pointers stay valid while any copy lives. A missing name gives nullptr, as getenv does,
// while a variable set to nothing gives an empty string, so the cases can tell unset from empty.
engine::EnvLookup Env(std::map<std::string, std::string> vars) {
    auto table = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
    return [table](const char* name) -> const char* {
        auto it = table->find(name);
        return it == table->end() ? nullptr : it->second.c_str();
    };
}

// The mask drops the file type and keeps the permission and special bits: a directory's 040700
// becomes 0700. When stat fails the result is 0xffffffff, which no masked mode can equal, so a
// missing path fails the comparison instead of passing by chance.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0xffffffffu;
    return st.st_mode & 07777;
}

// Both strings must stand in the same line; a path in one line and a mode in the next count as
// nothing. A line counts once however often it repeats them.
int LinesMentioning(const LogCapture& log, const std::string& a, const std::string& b) {
    int n = 0;
    for (const auto& l : log.Lines())
        n += (l.find(a) != std::string::npos && l.find(b) != std::string::npos) ? 1 : 0;
    return n;
}

// Directories must come out 0700 whatever the process's umask says.
class ScopedUmask {
public:
    // umask returns the mask it replaces, so one call both sets the new mask and saves the old.
    // The mask belongs to the whole process, and restoring it in the destructor also covers a test
    // that leaves early through a failed ASSERT.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

TEST(DataDirectoryPath, ResolvesByOverrideThenXdgThenPlatform) {
    struct Case {
        const char* name;
        // The first string is the override and the second the platform's path. Both are expected
        // back without the game's own folder name, which is added only below the XDG and HOME
        // locations.
        DataDirectoryOptions options;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {"override wins",
         {"/srv/play", "/platform"},
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/srv/play"},
        {"override is tidied", {"/srv//play/./", ""}, {}, "/srv/play"},
        {"XDG data home",
         {"", "/platform"},
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/xdg/haggle-street"},
        {"relative XDG is ignored",
         {"", ""},
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/haggle-street"},
        {"empty XDG is ignored",
         {"", ""},
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/haggle-street"},
        {"no home: the platform path", {"", "/platform/pref/"}, {}, "/platform/pref"},
        {"relative home is ignored", {"", "/platform"}, {{"HOME", "home"}}, "/platform"},
        {"nothing at all", {"", ""}, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirectory::ResolvePath(c.options, Env(c.env)), c.expected) << c.name;

    // A relative override is taken from the working directory.
    const std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(DataDirectory::ResolvePath({"saves", ""}, Env({})), cwd + "/saves");
}

TEST(DataDirectoryOpen, CreatesMissingDirectoriesOwnerOnly) {
    testing_support::TempDir tmp;
    // With a mask of 0 the kernel takes nothing off a requested mode, so a 0700 read back below
    // cannot be the work of a strict umask.
    ScopedUmask umask(0);
    LogCapture log;
    const DataDirectory d = DataDirectory::Open({}, Env({{"XDG_DATA_HOME", tmp / "xdg/data"}}));
    ASSERT_TRUE(d.writable());
    EXPECT_EQ(d.path(), tmp / "xdg/data/haggle-street");
    EXPECT_EQ(ModeOf(d.path()), 0700u);
    EXPECT_EQ(ModeOf(tmp / "xdg"), 0700u);  // the parents it made too
    EXPECT_EQ(ModeOf(tmp / "xdg/data"), 0700u);
    EXPECT_TRUE(tmp.Entries(d.path()).empty());  // the write probe is gone again
    EXPECT_TRUE(log.Contains("Data directory: " + d.path()));
    EXPECT_FALSE(log.AnyContains("other users"));
}

TEST(DataDirectoryOpen, LeavesAWiderExistingDirectoryAsItIsWithAWarning) {
    testing_support::TempDir tmp;
    const std::string chosen = tmp / "shared";
    // The umask cuts the mode given to mkdir, 077 for instance leaving 0700, so the chmod that
    // follows is what makes it exactly 0755.
    ASSERT_EQ(::mkdir(chosen.c_str(), 0755), 0);
    ::chmod(chosen.c_str(), 0755);
    LogCapture log;
    const DataDirectory d = DataDirectory::Open({chosen, ""}, Env({}));
    EXPECT_TRUE(d.writable());
    EXPECT_EQ(ModeOf(chosen), 0755u);
    EXPECT_EQ(LinesMentioning(log, chosen, "0755"), 1);
}

TEST(DataDirectoryOpen, APathUnderARegularFileIsNotWritableWithOneLogLine) {
    testing_support::TempDir tmp;
    // The unnamed stream closes at the end of the statement, so the file is on disk before Open
    // runs. A path that needs a regular file as its parent fails for root too, so this test needs
    // no skip.
    std::ofstream(tmp / "file") << "x";
    LogCapture log;
    const DataDirectory d = DataDirectory::Open({tmp / "file/data", ""}, Env({}));
    EXPECT_FALSE(d.writable());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(tmp / "file/data"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("will not save"), std::string::npos);
    // Reads under it fail cleanly, and there is nothing to find.
    EXPECT_EQ(d.Join("player.dat"), tmp / "file/data/player.dat");
    EXPECT_FALSE(DataDirectory::FileExists(d.Join("player.dat")));
    EXPECT_FALSE(d.OpenLogFile());
}

TEST(DataDirectoryOpen, ADirectoryThatCannotBeWrittenIsNotWritableWithOneLogLine) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through permission bits";
    testing_support::TempDir tmp;
    const std::string locked = tmp / "locked";
    // Mode 0500 lets the owner list and enter the directory but not create anything in it, so only
    // an actual write attempt or a permission check can find the trouble.
    ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
    LogCapture log;
    const DataDirectory d = DataDirectory::Open({locked, ""}, Env({}));
    EXPECT_FALSE(d.writable());
    // An ASSERT, because the next line indexes the first entry and must not run on an empty list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("not writable"), std::string::npos);
}

TEST(DataDirectoryOpen, NoPathAtAllIsNotWritableAndJoinsToNothing) {
    LogCapture log;
    const DataDirectory d = DataDirectory::Open({}, Env({}));
    EXPECT_FALSE(d.writable());
    EXPECT_FALSE(d.hasPath());
    EXPECT_EQ(log.Lines().size(), 1u);
    // Never a bare file name, which would land in the working directory.
    EXPECT_EQ(d.Join("player.dat"), "");
    EXPECT_EQ(DataDirectory().Join("player.dat"), "");
    EXPECT_FALSE(DataDirectory().writable());
}

TEST(DataDirectoryFiles, JoinUsesOneSeparatorAndFileExistsTellsWhatIsThere) {
    testing_support::TempDir tmp;
    LogCapture quiet;
    // The override ends in a slash on purpose: plain concatenation with another separator would
    // give two before player.dat.
    const DataDirectory d = DataDirectory::Open({tmp.path() + "/", ""}, Env({}));
    ASSERT_TRUE(d.writable());
    EXPECT_EQ(d.Join("player.dat"), tmp.path() + "/player.dat");
    EXPECT_FALSE(DataDirectory::FileExists(d.Join("player.dat")));
    std::ofstream(d.Join("player.dat")) << "x";
    EXPECT_TRUE(DataDirectory::FileExists(d.Join("player.dat")));
    // Join returns an empty string when there is no path, so this query is one that callers can
    // really end up making.
    EXPECT_FALSE(DataDirectory::FileExists(""));
}

TEST(DataDirectoryFiles, TheLogFileIsOwnerOnlyAndReceivesLines) {
    testing_support::TempDir tmp;
    ScopedUmask umask(0);
    LogCapture quiet;
    const DataDirectory d = DataDirectory::Open({tmp / "data", ""}, Env({}));
    ASSERT_TRUE(d.OpenLogFile());
    engine::Log::Info("a line for the file");
    // Closing the file puts the buffered line on disk before it is read back.
    engine::Log::CloseFile();
    const std::string path = d.Join(DataDirectory::kLogFile);
    EXPECT_EQ(ModeOf(path), 0600u);
    std::ifstream in(path);
    // The extra parentheses round the first iterator keep the compiler from reading this as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a line for the file"), std::string::npos);
}

namespace {

// A file with the given bytes, last written `age` ago.
void PlaceFile(const std::string& path, std::chrono::seconds age) {
    // The stream must be closed before the time is set, which the unnamed object ensures; a later
    // flush would move the write time back to now.
    std::ofstream(path) << "bytes";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

}  // namespace

// A killed save leaves AtomicFile's temporary behind; the next start clears those, and only those.
TEST(DataDirectoryFiles, StaleTemporariesOfTheGamesOwnNamesAreRemovedAtStart) {
    namespace fs = std::filesystem;
    testing_support::TempDir root;
    const std::string dir = root / "data";
    DataDirectory d;
    {
        LogCapture quiet;
        d = DataDirectory::Open({dir, {}}, Env({}));
    }
    ASSERT_TRUE(d.writable());
    const auto old = std::chrono::hours(2);
    // The names to be cleared are a dot, one of the game's file names, .tmp- and six letters or
    // digits, or .write-test- and six of the same.
    const std::vector<std::string> stale = {".player.dat.tmp-Ab3xYz", ".settings.txt.tmp-000000",
                                            ".write-test-q1W2e3"};
    // These are as old as the stale ones, so age cannot save them; the name must. They include
    // suffixes of three and seven characters, a missing leading dot, a file name that is not the
    // game's, and a six-character suffix with a dot in it.
    const std::vector<std::string> others = {
        "player.dat",
        "settings.txt",
        "player.dat.unreadable-1",
        ".player.dat.tmp-abc",
        ".player.dat.tmp-abcdefg",
        "player.dat.tmp-abcdef",
        ".notes.txt.tmp-abcdef",
        ".player.dat.tmp-ab.def",
        "photo.tmp-abcdef",
    };
    for (const std::string& name : stale)
        PlaceFile(d.Join(name), old);
    for (const std::string& name : others)
        PlaceFile(d.Join(name), old);
    PlaceFile(d.Join(".player.dat.tmp-NOWnow"), std::chrono::seconds(0));  // another copy saving now
    fs::create_directory(d.Join(".player.dat.tmp-folder"));
    // Both this name and the folder's fit the pattern. Following the link would lead to a regular
    // file two hours old, so the entry itself has to be examined.
    fs::create_symlink(d.Join("player.dat"), d.Join(".settings.txt.tmp-linked"));

    LogCapture log;
    EXPECT_EQ(d.RemoveStaleTemporaryFiles(), 3);
    // symlink_status looks at the entry itself, so even a dangling link would count as still
    // there.
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(fs::symlink_status(d.Join(name)))) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(d.Join(name))) << name;
    EXPECT_TRUE(fs::exists(d.Join(".player.dat.tmp-NOWnow"))) << "too fresh to be stale";
    EXPECT_TRUE(fs::is_directory(d.Join(".player.dat.tmp-folder")));
    EXPECT_TRUE(fs::is_symlink(d.Join(".settings.txt.tmp-linked")));
    EXPECT_EQ(log.Count("Removed 3 stale temporary files left by an interrupted write in " + d.path()), 1);

    LogCapture second;
    EXPECT_EQ(d.RemoveStaleTemporaryFiles(), 0);
    EXPECT_TRUE(second.Lines().empty()) << "nothing to say when nothing went";
}

// Two copies of the game on one folder: the first to start holds its lock for as long as it runs; a
// second finds it held, says so, and neither saves nor writes settings there. The lock goes with the
// copy that held it, so the next start takes it again.
TEST(DataDirectoryLock, TheFirstCopyHoldsTheFolderAndASecondRunsWithoutSaving) {
    testing_support::TempDir root;
    const std::string dir = root / "data";
    LogCapture log;
    {
        DataDirectory first = DataDirectory::Open({dir, {}}, Env({}));
        EXPECT_EQ(first.lock(), DataDirectory::Lock::NotTaken);
        // Not having asked for the lock does not forbid saving; finding it held by another copy
        // does.
        EXPECT_TRUE(first.savesAllowed());
        ASSERT_EQ(first.TakeLock(), DataDirectory::Lock::Held);
        EXPECT_TRUE(first.savesAllowed());
        EXPECT_TRUE(DataDirectory::FileExists(first.Join(DataDirectory::kLockFile)));

        // A lock owned by the whole process, such as a POSIX fcntl record lock, would be granted
        // again here, so the test needs one that tells two separately opened objects apart.
        DataDirectory second = DataDirectory::Open({dir, {}}, Env({}));
        // Drops the lines from both Open calls, so the comparison below can demand that the
        // refusal is the only line.
        log.Clear();
        EXPECT_EQ(second.TakeLock(), DataDirectory::Lock::HeldByAnother);
        EXPECT_TRUE(second.writable());
        EXPECT_FALSE(second.savesAllowed());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"The game is already open with the data folder " +
                                                        second.path() + ": this copy runs without saving"});

        // A copy of the holder (the services keep one) holds it as long as it lives.
        const DataDirectory kept = first;
        // Assigning an empty object gives up this share of the lock, leaving kept as the only
        // holder; the third copy must still be refused. All of them end at the closing brace,
        // which frees the folder for next.
        first = DataDirectory();
        DataDirectory third = DataDirectory::Open({dir, {}}, Env({}));
        EXPECT_EQ(third.TakeLock(), DataDirectory::Lock::HeldByAnother);
    }
    DataDirectory next = DataDirectory::Open({dir, {}}, Env({}));
    EXPECT_EQ(next.TakeLock(), DataDirectory::Lock::Held);

    // A folder that cannot be written has nothing to guard.
    std::ofstream(root / "file") << "x";
    DataDirectory unwritable = DataDirectory::Open({root / "file/data", {}}, Env({}));
    EXPECT_EQ(unwritable.TakeLock(), DataDirectory::Lock::Unavailable);
    EXPECT_FALSE(unwritable.savesAllowed());
}

// Under the lock every temporary file at the start is a dead copy's, however fresh; while another
// copy holds the folder they may be its own, on their way to its save.
TEST(DataDirectoryLock, TemporaryFilesGoAtOnceUnderTheLockAndStayWhileAnotherHoldsIt) {
    namespace fs = std::filesystem;
    testing_support::TempDir root;
    const std::string dir = root / "data";
    LogCapture quiet;
    DataDirectory holder = DataDirectory::Open({dir, {}}, Env({}));
    ASSERT_EQ(holder.TakeLock(), DataDirectory::Lock::Held);
    // The age of zero would protect this file under the stale rule, so its removal further down
    // can only come from holding the lock.
    PlaceFile(holder.Join(".player.dat.tmp-Fresh1"), std::chrono::seconds(0));
    PlaceFile(holder.Join(".settings.txt.tmp-Fresh2"), std::chrono::seconds(0));

    DataDirectory other = DataDirectory::Open({dir, {}}, Env({}));
    ASSERT_EQ(other.TakeLock(), DataDirectory::Lock::HeldByAnother);
    EXPECT_EQ(other.RemoveTemporaryFilesOfEndedCopies(), 0);
    // This object never calls TakeLock, so it falls back to the age rule and leaves both fresh
    // files. The holder's call has to come last, since it deletes what the other two must leave
    // alone.
    DataDirectory unlocked = DataDirectory::Open({dir, {}}, Env({}));
    EXPECT_EQ(unlocked.RemoveTemporaryFilesOfEndedCopies(), 0) << "without a lock, only stale ones go";
    EXPECT_TRUE(fs::exists(holder.Join(".player.dat.tmp-Fresh1")));

    EXPECT_EQ(holder.RemoveTemporaryFilesOfEndedCopies(), 2);
    EXPECT_FALSE(fs::exists(holder.Join(".player.dat.tmp-Fresh1")));
    EXPECT_FALSE(fs::exists(holder.Join(".settings.txt.tmp-Fresh2")));
}

// The log is appended to, so two copies add whole lines rather than writing over each other; the copy
// that holds the folder starts a new log once the old one has grown long.
TEST(DataDirectoryLock, TheLogIsAppendedToAndAFullOneMovedAsideByTheHolder) {
    namespace fs = std::filesystem;
    testing_support::TempDir root;
    const std::string dir = root / "data";
    LogCapture quiet;
    DataDirectory d = DataDirectory::Open({dir, {}}, Env({}));
    const std::string path = d.Join(DataDirectory::kLogFile);
    std::ofstream(path) << "[info] the last run\n";
    ASSERT_TRUE(d.OpenLogFile());
    engine::Log::Info("this run");
    engine::Log::CloseFile();
    std::string text = testing_support::ReadWholeFile(path);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the old line.
    EXPECT_EQ(text.rfind("[info] the last run\n", 0), 0u);
    EXPECT_NE(text.find("[info] this run\n"), std::string::npos);

    // The dots alone reach the limit, and the earlier lines and the newline take the file past it.
    std::ofstream(path, std::ios::app) << std::string(DataDirectory::kMaxLogBytes, '.') << "\n";
    ASSERT_TRUE(d.OpenLogFile());  // no lock taken: another copy may be writing it
    engine::Log::CloseFile();
    EXPECT_FALSE(fs::exists(path + ".1"));
    ASSERT_EQ(d.TakeLock(), DataDirectory::Lock::Held);
    ASSERT_TRUE(d.OpenLogFile());
    engine::Log::Info("a fresh log");
    engine::Log::CloseFile();
    // The old log is moved whole, so it keeps its size above the limit, while the new file holds
    // just the few bytes written since.
    EXPECT_GT(fs::file_size(path + ".1"), DataDirectory::kMaxLogBytes);
    EXPECT_LT(fs::file_size(path), 1000u);
}
