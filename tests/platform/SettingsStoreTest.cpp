/*
 * Exercises an integer key-value store, first held in memory alone and then attached by Open to a
 * text file of key=value lines. The file tests share a fixture that gives each test its own
 * temporary directory. They write a file directly or let the store write it, then compare the
 * store's answers with the raw bytes on disk. A LogCapture created just before the calls under
 * test counts the lines they log, since how often a problem is reported is part of the contract.
 * Write failures are injected through AtomicFile, whose setting is static and so has to be reset
 * between tests.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/TempDir.h"

using engine::AtomicFile;
using engine::LogCapture;
using engine::SettingsStore;

namespace {

// Gives "" both for an empty file and for one that cannot be opened, so a comparison with "" does
// not by itself prove that the file exists.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the text is in the file when this returns. Binary mode keeps "\r\n" and control bytes exactly as
// given.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Counts lines, not occurrences: a line that holds the fragment twice still adds 1.
int LinesMentioning(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& l : log.Lines())
        n += l.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// The order of the members matters: path is built from dir, so dir has to be declared first.
// TearDown clears the injected failure because it is static state that would otherwise carry over
// into the next test.
struct SettingsFile : ::testing::Test {
    testing_support::TempDir dir;
    std::string path = dir / "settings.txt";
    void TearDown() override { AtomicFile::SetFailureForTesting(AtomicFile::Step::None); }
};

}  // namespace

TEST(SettingsStoreMemory, MissingKeysGiveTheCallersDefault) {
    SettingsStore s;
    EXPECT_EQ(s.GetInt("FIRSTTIME", 1), 1);
    EXPECT_EQ(s.GetInt("vibrate_on"), 0);
    EXPECT_FALSE(s.HasKey("FIRSTTIME"));
    EXPECT_TRUE(s.SetInt("FIRSTTIME", 0));
    EXPECT_EQ(s.GetInt("FIRSTTIME", 1), 0);
    EXPECT_TRUE(s.HasKey("FIRSTTIME"));
    // DeleteKey tells whether there was something to remove, so the same call gives true and then
    // false.
    EXPECT_TRUE(s.DeleteKey("FIRSTTIME"));
    EXPECT_FALSE(s.DeleteKey("FIRSTTIME"));
    EXPECT_EQ(s.GetInt("FIRSTTIME", 1), 1);
    EXPECT_FALSE(s.writesChanges());
    EXPECT_TRUE(s.Save());  // nothing to write is no failure
}

TEST(SettingsStoreMemory, BadKeysAreRefusedWithALogLine) {
    // One character past the limit; the last check of this test takes a key of exactly
    // kMaxKeyLength, which pins the boundary from both sides.
    const std::string tooLong(SettingsStore::kMaxKeyLength + 1, 'k');
    const std::string keys[] = {"", "sound on", "a=b", "line\nbreak", "ключ", "tab\t", "#comment", tooLong};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        SettingsStore s;
        LogCapture log;
        EXPECT_FALSE(s.SetInt(key, 1));
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(s.GetInt(key, 7), 7);
        EXPECT_FALSE(s.HasKey(key));
        EXPECT_FALSE(s.DeleteKey(key));
        // One line each from SetInt, GetInt, HasKey and DeleteKey: lookups refuse a bad key as
        // loudly as changes do.
        EXPECT_EQ(log.Lines().size(), 4u);
        EXPECT_TRUE(log.AnyContains("refused"));
        // Matters for the key "line\nbreak": its newline must not get into the log raw, or one
        // message would look like two.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(SettingsStore::IsValidKey("Aa0_.-"));
    EXPECT_TRUE(SettingsStore::IsValidKey(std::string(SettingsStore::kMaxKeyLength, 'k')));
}

TEST_F(SettingsFile, ValuesRoundTripThroughTheFile) {
    {
        SettingsStore s;
        ASSERT_TRUE(s.Open(path));
        s.SetInt("sound_on", 1);
        s.SetInt("music_on", 0);
        s.SetInt("FIRSTTIME", 0);
        s.SetInt("max", INT_MAX);
        s.SetInt("min", INT_MIN);
    }
    // Key order, one line each: the file reads well and diffs well.
    EXPECT_EQ(Slurp(path), "FIRSTTIME=0\nmax=2147483647\nmin=-2147483648\nmusic_on=0\nsound_on=1\n");

    // A second store has nothing in memory, so the values below can only come from the file.
    SettingsStore again;
    LogCapture log;
    ASSERT_TRUE(again.Open(path));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(again.size(), 5u);
    EXPECT_EQ(again.GetInt("sound_on"), 1);
    // The default differs from the stored 0, so a lost key would show up as 5 instead of passing
    // unnoticed.
    EXPECT_EQ(again.GetInt("music_on", 5), 0);
    EXPECT_EQ(again.GetInt("FIRSTTIME", 1), 0);
    EXPECT_EQ(again.GetInt("max"), INT_MAX);
    EXPECT_EQ(again.GetInt("min"), INT_MIN);
}

TEST_F(SettingsFile, EveryChangeIsOnDiskAtOnce) {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_FALSE(std::filesystem::exists(path));  // opening writes nothing
    s.SetInt("vibrate_on", 1);
    EXPECT_EQ(Slurp(path), "vibrate_on=1\n");
    s.SetInt("vibrate_on", 0);
    EXPECT_EQ(Slurp(path), "vibrate_on=0\n");
    s.DeleteKey("vibrate_on");
    EXPECT_EQ(Slurp(path), "");
    s.SetInt("a", 1);
    s.DeleteAll();
    EXPECT_EQ(Slurp(path), "");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.txt"});  // no temporary files left

    // Storing the value a key already has writes nothing.
    s.SetInt("a", 2);
    // With the file gone, any write would create it again, which makes a needless write visible.
    std::filesystem::remove(path);
    s.SetInt("a", 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingsFile, AFreshInstallHasNoFileAndSaysNothing) {
    SettingsStore s;
    LogCapture log;
    EXPECT_TRUE(s.Open(path));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.GetInt("FIRSTTIME", 1), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// Damaged files: the lines that still read keep their values, everything else gives its default, and
// however much is wrong the log gets exactly one line, naming the file.
TEST_F(SettingsFile, DamagedFilesGiveDefaultsAndOneLogLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, int>> kept;
        std::vector<std::string> lost;
        const char* count;  // how the line counts the skipped lines
    };
    // 7919 % 256 is 239, an odd number, so 256 consecutive steps pass through all byte values: 0,
    // 239, 222 and so on. The 3000 bytes therefore contain NULs, newlines and non-ASCII bytes, the
    // same ones on each run.
    std::string binary;
    for (int i = 0; i < 3000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // A null count leaves the number of skipped lines open, as for the binary text. Elsewhere it
    // follows from the text: in the range case a and b lie one past INT_MAX and INT_MIN and e is
    // far beyond, which makes 3, while c and d sit exactly on the limits and are kept.
    const Case cases[] = {
        {"binary garbage", binary, {}, {"sound_on", "music_on"}, nullptr},
        {"truncated in a key",
         "sound_on=1\nmusic_on=1\nvibrate_o",
         {{"sound_on", 1}, {"music_on", 1}},
         {"vibrate_on"},
         "1 unreadable line"},
        {"truncated after the sign",
         "sound_on=1\nmusic_on=",
         {{"sound_on", 1}},
         {"music_on"},
         "1 unreadable line"},
        {"out of int range",
         "a=2147483648\nb=-2147483649\nc=2147483647\nd=-2147483648\ne=99999999999999999999\n",
         {{"c", INT_MAX}, {"d", INT_MIN}},
         {"a", "b", "e"},
         "3 unreadable lines"},
        {"not whole decimal numbers",
         "a=1.5\nb=0x10\nc=+3\nd=1 2\ne=one\nf=-\ng=3\n",
         {{"g", 3}},
         {"a", "b", "c", "d", "e", "f"},
         "6 unreadable lines"},
        {"bad keys and shapes",
         "sound on=1\n=5\nnoequals\nключ=1\nok=4\n",
         {{"ok", 4}},
         {"sound"},
         "4 unreadable lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path, c.text);
        SettingsStore s;
        LogCapture log;
        EXPECT_TRUE(s.Open(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(LinesMentioning(log, path), 1);
        if (c.count) {
            EXPECT_NE(log.Lines()[0].find(c.count), std::string::npos) << log.Lines()[0];
        }
        // None of the texts stores -99, so getting it back means that the key is absent.
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(s.GetInt(key, -99), value) << key;
        for (const auto& key : c.lost)
            EXPECT_EQ(s.GetInt(key, -99), -99) << key;
        // Catches keys stored under names that the lost list does not mention, such as the cut-off
        // "vibrate_o".
        EXPECT_EQ(s.size(), c.kept.size());
    }
}

TEST_F(SettingsFile, HandEditedFilesWithCommentsBlanksAndCrLfReadCleanly) {
    // Spaces and tabs around keys and values are dropped, as is the "\r" before a line end, so " 1
    // \r" still reads as 1.
    Put(path, "# settings\r\n\r\n  sound_on = 1 \r\nmusic_on=0\r\n\n\tvibrate_on=1\nsound_on=0\n");
    SettingsStore s;
    LogCapture log;
    ASSERT_TRUE(s.Open(path));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(s.GetInt("sound_on", -1), 0);  // a repeated key: the last line wins
    EXPECT_EQ(s.GetInt("music_on", -1), 0);
    EXPECT_EQ(s.GetInt("vibrate_on", -1), 1);
}

// A file grown past the limit keeps what it starts with: the lines within the limit are read (the one
// the limit cuts through is not), so a returning player keeps his choices and is not taken for new.
TEST_F(SettingsFile, AFileOverTheLimitIsReadUpToTheLastWholeLineWithinIt) {
    const std::string head = "FIRSTTIME=0\nsound_on=1\n";
    const std::string filler = "# padding\n";
    struct Case {
        const char* name;
        std::string text;
        size_t lines;  // read
        bool musicRead;
    };
    std::string cutInAValue = head + "music_on=1\n";
    // Places the limit inside the last line. Less 11, the text ends 11 bytes short of the limit;
    // the newline takes one and the ten letters of "vibrate_on" the rest, so the cut falls just
    // before "=1". Four whole lines come before it: three settings and the run of '#'.
    cutInAValue +=
        std::string(SettingsStore::kMaxFileBytes - cutInAValue.size() - 11, '#') + "\nvibrate_on=1\n";
    // The filler is 10 bytes long, so padding stops at a line end at most 9 bytes short of the
    // limit. The 11 bytes of "music_on=1\n" appended later can then never fit whole. The expected
    // line count is the number of fillers plus the two lines of head.
    std::string padded = head;
    while (padded.size() + filler.size() <= SettingsStore::kMaxFileBytes)
        padded += filler;
    const Case cases[] = {
        {"a line cut by the limit", cutInAValue, 4, true},
        {"whole lines up to the limit, more after it", padded + "music_on=1\n",
         (padded.size() - head.size()) / filler.size() + 2, false},
        {"no line end before the limit", std::string(SettingsStore::kMaxFileBytes + 1, '#'), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the cases themselves: a text within the limit would not exercise the cut.
        ASSERT_GT(c.text.size(), SettingsStore::kMaxFileBytes);
        Put(path, c.text);
        SettingsStore s;
        LogCapture log;
        EXPECT_TRUE(s.Open(path));
        ASSERT_EQ(log.Lines().size(), 1u);
        // The count in the message includes comment lines, not just settings.
        EXPECT_EQ(log.Lines()[0], "Settings file " + path + " is larger than the " +
                                      std::to_string(SettingsStore::kMaxFileBytes) +
                                      " bytes read; its first " + std::to_string(c.lines) +
                                      " lines were read, the rest is ignored");
        if (c.lines > 0) {
            EXPECT_EQ(s.GetInt("FIRSTTIME", 1), 0);
            EXPECT_EQ(s.GetInt("sound_on"), 1);
        }
        EXPECT_EQ(s.HasKey("music_on"), c.musicRead);
        EXPECT_FALSE(s.HasKey("vibrate_on"));
    }
}

TEST_F(SettingsFile, AnUnreadableFileGivesDefaultsAndOneLogLine) {
    std::filesystem::create_directory(path);  // a directory where the file should be
    SettingsStore s;
    LogCapture log;
    // Open returns false here but true for damaged text: the result says whether the file could be
    // read, not whether its lines made sense.
    EXPECT_FALSE(s.Open(path));
    EXPECT_EQ(LinesMentioning(log, path), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SettingsFile, AFailingWriteKeepsTheValueAndTheOldFileAndLogsOnce) {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("sound_on", 1);
    {
        AtomicFile::ScopedFailure fail(AtomicFile::Step::Write);
        LogCapture log;
        // SetInt still returns true, because the value was accepted in memory; it is Save that
        // reports the failed write. The three failed attempts share one log line.
        EXPECT_TRUE(s.SetInt("music_on", 1));
        EXPECT_TRUE(s.SetInt("vibrate_on", 1));
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(log.Lines().size(), 1u);  // not one per tap
        EXPECT_TRUE(log.AnyContains("Settings not saved"));
        EXPECT_EQ(s.GetInt("music_on"), 1);  // this session still sees the choice
        EXPECT_EQ(Slurp(path), "sound_on=1\n");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.txt"});
    }
    // The next change writes everything, including what the failed writes held.
    s.SetInt("FIRSTTIME", 0);
    EXPECT_EQ(Slurp(path), "FIRSTTIME=0\nmusic_on=1\nsound_on=1\nvibrate_on=1\n");
    {
        // The successful write just above ended the first run of failures, so this one counts as
        // new.
        AtomicFile::ScopedFailure fail(AtomicFile::Step::Rename);
        LogCapture log;
        s.SetInt("sound_on", 0);
        EXPECT_EQ(log.Lines().size(), 1u);  // a new run of failures is reported again
    }
}

TEST_F(SettingsFile, AReadOnlyAttachmentReadsButNeverWrites) {
    Put(path, "sound_on=1\n");
    SettingsStore s;
    ASSERT_TRUE(s.Open(path, /*writeChanges=*/false));
    EXPECT_EQ(s.GetInt("sound_on"), 1);
    // Being attached to a file is not enough for writesChanges; it also depends on the flag given
    // to Open.
    EXPECT_FALSE(s.writesChanges());
    s.SetInt("sound_on", 0);
    EXPECT_EQ(s.GetInt("sound_on"), 0);
    EXPECT_EQ(Slurp(path), "sound_on=1\n");
}

TEST_F(SettingsFile, OpeningReplacesWhatWasInMemory) {
    Put(path, "sound_on=1\n");
    SettingsStore s;
    s.SetInt("music_on", 1);
    ASSERT_TRUE(s.Open(path));
    EXPECT_FALSE(s.HasKey("music_on"));
    EXPECT_EQ(s.GetInt("sound_on"), 1);
    // After Detach a change stays in memory, so the file keeps its 1 although the store was just
    // given 0.
    s.Detach();
    s.SetInt("sound_on", 0);
    EXPECT_EQ(Slurp(path), "sound_on=1\n");
}
