/*
 * Checks whole-file replacement and bounded reading on real files in a temporary directory.
 * Replace writes a temporary file, syncs and closes it, renames it over the target and then syncs
 * the directory; failures can be forced at a chosen step. The rename is the dividing line: before
 * it a failure must leave the old content and no leftovers, after it the new content is in place
 * even if the call reports failure. The forced failure and the replaced hook are global settings,
 * so a test that changes them has to put them back.
 */
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/TempDir.h"

using engine::AtomicFile;
using Step = engine::AtomicFile::Step;

namespace {

// Reads with a plain stream, so checks on Replace do not lean on AtomicFile::ReadFile. A missing
// file reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites in place. The stream is a temporary that closes at the end of the statement, so the
// bytes are written out before Put returns.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// dir must be declared before target, whose initializer uses it. TearDown clears the forced
// failure even after a failed assertion, since it would otherwise carry over into the next test.
struct AtomicFileFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::string target = dir / "player.dat";
    void TearDown() override { AtomicFile::SetFailureForTesting(Step::None); }
};

}  // namespace

TEST_F(AtomicFileFixture, ReplaceCreatesTheFileOwnerOnlyAndLeavesNothingElse) {
    const auto r = AtomicFile::Replace(target, std::string_view("hello"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.replaced);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(Slurp(target), "hello");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask keeps the permission bits alone; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A listing with the target as its single entry shows that the temporary file is gone.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"player.dat"});
}

TEST_F(AtomicFileFixture, ReplaceOverwritesWholeAndReadFileGetsTheBytesBack) {
    Put(target, std::string(100000, 'o'));  // longer than the new content: no tail may survive
    std::vector<uint8_t> bytes(70000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    bytes[5] = 0;  // binary, with zeros
    ASSERT_TRUE(AtomicFile::Replace(target, bytes));
    const auto read = AtomicFile::ReadFile(target);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.bytes, bytes);

    // Empty content is valid: the file stays, with length 0, and reading it succeeds with no bytes
    // instead of reporting an error.
    ASSERT_TRUE(AtomicFile::Replace(target, std::string_view()));
    const auto empty = AtomicFile::ReadFile(target);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty.bytes->empty());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"player.dat"});
}

// Every step that can fail before the rename must leave the old file exactly as it was, remove the
// temporary file and say which step failed.
TEST_F(AtomicFileFixture, AFailingStepBeforeTheRenameLeavesTheOldFileWhole) {
    // A step to fail, and a word its error message has to contain.
    struct Case {
        Step step;
        const char* mention;
    };
    const Case cases[] = {
        {Step::Create, "temporary file"}, {Step::Write, "write"},   {Step::Fsync, "fsync"},
        {Step::Close, "close"},           {Step::Rename, "rename"},
    };
    const std::string old = "old save, whole\n" + std::string(5000, 's');
    const std::string fresh(20000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.step));
        // Put back on each round, so one step's failure cannot hide behind the result of another.
        Put(target, old);
        // Cleared at the end of each round by its destructor.
        AtomicFile::ScopedFailure fail(c.step);
        const auto r = AtomicFile::Replace(target, std::string_view(fresh));
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.replaced);
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
        EXPECT_EQ(Slurp(target), old);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"player.dat"});
    }
}

// With no earlier file, an empty directory shows both that the target was not created and that the
// temporary file was removed.
TEST_F(AtomicFileFixture, AFailingStepWithNoOldFileLeavesNoFileAtAll) {
    for (Step step : {Step::Create, Step::Write, Step::Fsync, Step::Close, Step::Rename}) {
        SCOPED_TRACE(engine::ToString(step));
        AtomicFile::ScopedFailure fail(step);
        EXPECT_FALSE(AtomicFile::Replace(target, std::string_view("new")));
        EXPECT_TRUE(dir.Entries().empty());
    }
}

// After the rename there is no old file to go back to: the new one is in place, and the result
// says both that it is and that its durability could not be confirmed.
TEST_F(AtomicFileFixture, AFailingDirectorySyncReportsTheFailureWithTheNewFileInPlace) {
    Put(target, "old");
    AtomicFile::ScopedFailure fail(Step::DirFsync);
    const auto r = AtomicFile::Replace(target, std::string_view("new"));
    // Failure together with replaced set means the new bytes are there but may not survive a
    // crash. A caller that looks at success alone would wrongly assume the old file.
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.replaced);
    EXPECT_NE(r.error.find("directory"), std::string::npos) << r.error;
    EXPECT_EQ(Slurp(target), "new");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"player.dat"});
}

TEST_F(AtomicFileFixture, TheFailureHookLastsUntilClearedAndScopesRestoreIt) {
    AtomicFile::SetFailureForTesting(Step::Rename);
    // Called twice to show that a forced failure is not used up by the first call.
    EXPECT_FALSE(AtomicFile::Replace(target, std::string_view("a")));
    EXPECT_FALSE(AtomicFile::Replace(target, std::string_view("a")));
    {
        // A scope may also lift a failure for a while; leaving it brings back Rename, the setting
        // that was active before.
        AtomicFile::ScopedFailure none(Step::None);
        EXPECT_TRUE(AtomicFile::Replace(target, std::string_view("b")));
    }
    EXPECT_EQ(AtomicFile::FailureForTesting(), Step::Rename);
    AtomicFile::SetFailureForTesting(Step::None);
    EXPECT_TRUE(AtomicFile::Replace(target, std::string_view("c")));
    EXPECT_EQ(Slurp(target), "c");
}

// Covers an empty path, a directory that does not exist and a parent that is a plain file. Replace
// reports each one and creates no missing directories.
TEST_F(AtomicFileFixture, ReplaceReportsPathsItCannotUse) {
    EXPECT_FALSE(AtomicFile::Replace("", std::string_view("x")));
    const auto missingDir = AtomicFile::Replace(dir / "no/such/dir/file", std::string_view("x"));
    EXPECT_FALSE(missingDir);
    EXPECT_FALSE(missingDir.error.empty());
    Put(dir / "plain", "p");
    EXPECT_FALSE(AtomicFile::Replace(dir / "plain/under-a-file", std::string_view("x")));
    EXPECT_EQ(Slurp(dir / "plain"), "p");
}

TEST_F(AtomicFileFixture, ReplaceLeavesEntriesThatAreNotRegularFilesAlone) {
    // A pipe and a link stand in for device nodes and planted links: neither may be renamed over.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string real = dir / "real";
    Put(real, "kept");
    const std::string link = dir / "link";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    // The third path ends in a slash and names the directory itself.
    for (const std::string& path : {fifo, link, std::string(dir / "")}) {
        const auto r = AtomicFile::Replace(path, std::string_view("new"));
        EXPECT_FALSE(r) << path;
        EXPECT_FALSE(r.error.empty()) << path;
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // lstat looks at the link itself; stat would follow it to the regular file and the check would
    // fail.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Slurp(real), "kept");
}

TEST_F(AtomicFileFixture, ReadFileReportsErrorsAsValues) {
    const auto missing = AtomicFile::ReadFile(dir / "absent");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.notFound);
    EXPECT_FALSE(missing.error.empty());

    // The path exists but cannot be read as a file. notFound stays false, so a caller can tell
    // this from a first run without a save.
    const auto directory = AtomicFile::ReadFile(dir.path());
    EXPECT_FALSE(directory);
    EXPECT_FALSE(directory.notFound);
    EXPECT_NE(directory.error.find("not a regular file"), std::string::npos);

    // A FIFO must not block the reader waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const auto fifo = AtomicFile::ReadFile(dir / "fifo");
    EXPECT_FALSE(fifo);
    EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos);

    Put(target, std::string(1000, 'x'));
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999.
    const auto atLimit = AtomicFile::ReadFile(target, 1000);
    ASSERT_TRUE(atLimit) << atLimit.error;
    EXPECT_EQ(atLimit.bytes->size(), 1000u);
    const auto overLimit = AtomicFile::ReadFile(target, 999);
    EXPECT_FALSE(overLimit);
    EXPECT_FALSE(overLimit.notFound);
    EXPECT_NE(overLimit.error.find("allowed"), std::string::npos);

    // Stays in force to the end of the test, so it comes after the reads that must succeed.
    AtomicFile::ScopedFailure fail(Step::Read);
    const auto failed = AtomicFile::ReadFile(target);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.notFound);
}

namespace {
// Lives outside the test because RecordReplaced captures nothing. The test empties it first, so a
// repeated run does not start with old entries.
std::vector<std::string> gReplaced;
void RecordReplaced(const std::string& path) {
    // The hook must see the new bytes already in place: a copy to lasting storage reads them.
    gReplaced.push_back(path + "=" + Slurp(path));
}
}  // namespace

TEST_F(AtomicFileFixture, TheReplacedHookHearsEveryFileOnceItsNewBytesAreInPlace) {
    gReplaced.clear();
    AtomicFile::SetReplacedHook(RecordReplaced);
    // A failed ASSERT returns early; the destructor still removes the hook, so later tests do not
    // go on recording.
    struct Unhook {
        ~Unhook() { AtomicFile::SetReplacedHook(nullptr); }
    } unhook;
    Put(target, "old");

    // Failures before the rename leave the old file, and nothing is to be copied.
    for (const Step step : {Step::Create, Step::Write, Step::Fsync, Step::Close, Step::Rename}) {
        AtomicFile::ScopedFailure failing(step);
        EXPECT_FALSE(AtomicFile::Replace(target, std::string_view("lost"))) << ToString(step);
    }
    EXPECT_TRUE(gReplaced.empty());

    ASSERT_TRUE(AtomicFile::Replace(target, std::string_view("new")));
    {
        // Only the directory sync failed: the new file is in place, so it is worth copying.
        AtomicFile::ScopedFailure failing(Step::DirFsync);
        EXPECT_FALSE(AtomicFile::Replace(target, std::string_view("newer")));
    }
    // Two entries in call order. The second was recorded although Replace returned false, because
    // what counts is the rename and not the result.
    EXPECT_EQ(gReplaced, (std::vector<std::string>{target + "=new", target + "=newer"}));

    AtomicFile::SetReplacedHook(nullptr);
    ASSERT_TRUE(AtomicFile::Replace(target, std::string_view("unheard")));
    // Still the two entries from before: a replacement after the hook is removed goes unrecorded.
    EXPECT_EQ(gReplaced.size(), 2u);
}
