/*
 * Checks how the bundle of platform services starts, is changed and falls back. It begins with
 * defaults that stay in memory or in the log, and a null replacement brings such a default back.
 * Opening a data directory ties the settings to a file there, and the language can then be taken
 * from them.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TempDir.h"

using engine::DataDirectory;
using engine::LogCapture;
using engine::Services;

TEST(Services, ASceneStartsWithServicesThatTouchNothingOutside) {
    engine::Scene scene;
    Services& s = scene.services();
    EXPECT_FALSE(s.dataDirectory.hasPath());
    EXPECT_FALSE(s.settings.writesChanges());
    EXPECT_EQ(s.settings.GetInt("FIRSTTIME", 1), 1);
    EXPECT_EQ(&s.clock(), &s.settableClock());
    EXPECT_EQ(&s.vibration(), &s.loggingVibration());
    EXPECT_EQ(&s.rewardedVideo(), &s.headlessRewardedVideo());
    EXPECT_TRUE(s.localization.language() == "ru" || s.localization.language() == "en");
    EXPECT_EQ(s.audio, nullptr);
}

TEST(Services, TheDefaultClockCanBeFixedAndTheDefaultVibrationLogs) {
    Services s;
    // The clock is fixed so that the text can be exact: 1798015602 s is 20810 whole days plus
    // 31602 s, which is 08:46:42, written without any local time offset.
    const auto t = engine::DateTime::FromUnixSeconds(1798015602);
    s.settableClock().Set(t);
    EXPECT_EQ(s.clock().Now().ToText(), "12/23/2026 08:46:42");

    LogCapture log;
    s.vibration().Vibrate(100);
    // A length of zero is dropped before it is logged or counted, so the count stays 1 and the
    // last length stays 100.
    s.vibration().Vibrate(0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Vibrate 100 ms"});
    EXPECT_EQ(s.loggingVibration().count(), 1);
    EXPECT_EQ(s.loggingVibration().lastMilliseconds(), 100);
}

TEST(Services, ReplacementsAreUsedAndNullBringsTheDefaultBack) {
    struct Counting : engine::Vibration {
        int* calls;
        explicit Counting(int* c) : calls(c) {}
        void Vibrate(int) override { ++*calls; }
    };
    Services s;
    int calls = 0;
    s.SetVibration(std::make_unique<Counting>(&calls));
    s.vibration().Vibrate(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.loggingVibration().count(), 0);
    s.SetVibration(nullptr);
    s.vibration().Vibrate(100);
    EXPECT_EQ(s.loggingVibration().count(), 1);

    s.SetClock(std::make_unique<engine::SystemWallClock>());
    EXPECT_NE(&s.clock(), &s.settableClock());
    s.SetClock(nullptr);
    EXPECT_EQ(&s.clock(), &s.settableClock());
}

TEST(Services, UsingADataDirectoryOpensItsSettingsAndTheStoredLanguageApplies) {
    testing_support::TempDir tmp;
    std::ofstream(tmp / "settings.txt") << "vibrate_on=1\nlanguage=0\n";
    LogCapture quiet;
    Services s;
    s.UseDataDirectory(DataDirectory::Open({tmp.path(), ""}));
    EXPECT_EQ(s.settings.GetInt("vibrate_on"), 1);
    EXPECT_TRUE(s.settings.writesChanges());
    s.ApplyLanguage("");
    EXPECT_EQ(s.localization.language(), "ru");
    // A language named by the caller wins over the stored language=0, and applying it does not
    // rewrite that setting, as the file text below shows.
    s.ApplyLanguage("en");
    EXPECT_EQ(s.localization.language(), "en");
    s.settings.SetInt("FIRSTTIME", 0);
    std::ifstream in(tmp / "settings.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "FIRSTTIME=0\nlanguage=0\nvibrate_on=1\n");

    // An unusable directory still lets the session run on settings in memory.
    std::ofstream(tmp / "file") << "x";
    // This path runs through a regular file, so no directory can be there. The values read earlier
    // are dropped, not carried over.
    s.UseDataDirectory(DataDirectory::Open({tmp / "file/sub", ""}));
    EXPECT_FALSE(s.settings.writesChanges());
    EXPECT_EQ(s.settings.size(), 0u);
    EXPECT_TRUE(s.settings.SetInt("sound_on", 1));
}
