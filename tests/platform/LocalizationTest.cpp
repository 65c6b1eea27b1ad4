/*
 * Checks a two-language text table, the choice of the starting language, and entries that push
 * their text to a handler. Setting a different language notifies the listeners, and subscribed
 * entries then deliver their text again. Entries also deliver when they are subscribed, when they
 * are bound to another key, and when the table gains or replaces their text. Several tests remove
 * listeners or destroy objects during a notice, so that order of calls matters here.
 */
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

using engine::Localization;
using engine::LocalizedString;
using engine::LogCapture;

namespace {

engine::EnvLookup Env(std::map<std::string, std::string> vars) {
    // The lookup returns pointers into this map. Shared ownership keeps the strings in place
    // however often the returned function is copied. An absent name gives null, as getenv does.
    auto table = std::make_shared<std::map<std::string, std::string>>(std::move(vars));
    return [table](const char* name) -> const char* {
        auto it = table->find(name);
        return it == table->end() ? nullptr : it->second.c_str();
    };
}

// Records what an entry delivers.
struct Recorder {
    std::vector<std::string> texts;
    LocalizedString::Handler Handler() {
        // Captures this, so the recorder must stay alive and in place while a delivery can still
        // come.
        return [this](const std::string& t) {
            texts.push_back(t);
        };
    }
};

}  // namespace

// Entries are given as key, Russian text, English text. Find returns null for an unknown language
// or key, whereas Get gives a string in either case.
TEST(LocalizationTables, GetGivesTheActiveLanguagesText) {
    Localization loc("ru");
    loc.AddEntry("connect", "Соединение невозможно", "Couldn't connect");
    EXPECT_EQ(loc.language(), "ru");
    EXPECT_EQ(loc.Get("connect"), "Соединение невозможно");
    EXPECT_TRUE(loc.SetLanguage("en"));
    EXPECT_TRUE(loc.IsEnglish());
    EXPECT_EQ(loc.Get("connect"), "Couldn't connect");
    // ASSERT guards the dereference on the next line.
    ASSERT_NE(loc.Find("connect", "ru"), nullptr);
    EXPECT_EQ(*loc.Find("connect", "ru"), "Соединение невозможно");
    EXPECT_EQ(loc.Find("connect", "de"), nullptr);
    EXPECT_EQ(loc.Find("nothing", "en"), nullptr);
}

TEST(LocalizationTables, TheWellKnownEntriesAreBuiltInAndDataMayOverrideThem) {
    Localization loc("en");
    EXPECT_EQ(loc.Get(Localization::kLanguageCodeKey), "en");
    // The trailing space is part of the text.
    EXPECT_EQ(loc.Get(Localization::kLevelWordKey), "Level ");
    loc.SetLanguage("ru");
    EXPECT_EQ(loc.Get(Localization::kLanguageCodeKey), "ru");
    EXPECT_EQ(loc.Get(Localization::kLevelWordKey), "Уровень ");
    loc.AddEntries({{"level", "Ур. ", "Lvl "}});
    EXPECT_EQ(loc.Get("level"), "Ур. ");
}

// Three lookups miss but only two lines are logged, since the second miss of the same key is
// silent.
TEST(LocalizationTables, AMissingKeyGivesTheKeyAndOneLogLinePerKey) {
    Localization loc("en");
    LogCapture log;
    EXPECT_EQ(loc.Get("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.Get("no_such_key"), "no_such_key");
    EXPECT_EQ(loc.Get("other_key"), "other_key");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.AnyContains("no_such_key"));
    EXPECT_TRUE(log.AnyContains("other_key"));
}

// Codes must match exactly: "EN" and "en-US" are refused like "de", each with a log line, and the
// language stays as it was. Setting the current language succeeds without a notice, so the later
// changes to "en" and "ru" make two notices.
TEST(LocalizationLanguage, SetLanguageRefusesUnknownCodesAndNotifiesRealChangesOnly) {
    Localization loc("ru");
    int notices = 0;
    const auto id = loc.AddChangeListener([&] { ++notices; });
    LogCapture log;
    for (const char* bad : {"", "de", "EN", "en-US", "russian"}) {
        EXPECT_FALSE(loc.SetLanguage(bad)) << bad;
        EXPECT_EQ(loc.language(), "ru");
    }
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(loc.SetLanguage("ru"));  // no change, no notice
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(loc.SetLanguage("en"));
    EXPECT_TRUE(loc.SetLanguage("ru"));
    EXPECT_EQ(notices, 2);
    loc.RemoveChangeListener(id);
    loc.SetLanguage("en");
    EXPECT_EQ(notices, 2);
}

TEST(LocalizationLanguage, AListenerMayRemoveItselfAndOthersDuringANotice) {
    Localization loc("ru");
    int first = 0, second = 0;
    // Declared ahead of the lambda and captured by reference, because the ids are known only after
    // AddChangeListener has returned.
    Localization::ListenerId a = 0, b = 0;
    a = loc.AddChangeListener([&] {
        ++first;
        loc.RemoveChangeListener(a);
        loc.RemoveChangeListener(b);
    });
    b = loc.AddChangeListener([&] { ++second; });
    loc.SetLanguage("en");
    loc.SetLanguage("ru");
    // The second listener was removed while the notice was under way and must not hear even that
    // one. This relies on the first registered being called first.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(LocalizationLanguage, SystemLocaleDecidesByItsFirstSetVariable) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // The order of precedence is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and the first one that is
    // set decides alone. An English LC_ALL therefore beats a Russian LC_MESSAGES. From a LANGUAGE
    // list the first item counts, so "en:ru" gives "en". Case is ignored, and a locale that is not
    // Russian falls back to "en".
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "RU"}}, "ru"},
        {{{"LC_MESSAGES", "ru_UA.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ru"},
        {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "en"},
        {{{"LANGUAGE", "ru:en"}, {"LC_ALL", "en_US.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "en:ru"}, {"LANG", "ru_RU.UTF-8"}}, "en"},
        {{{"LANGUAGE", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},  // empty counts as unset
        {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, "ru"},
    };
    for (const Case& c : cases) {
        // Joins the variables into text, so that a failing row can be recognised.
        std::string desc;
        for (const auto& [k, v] : c.env)
            desc += k + "=" + v + " ";
        EXPECT_EQ(Localization::SystemLanguage(Env(c.env)), c.expected) << desc;
    }
}

// A non-empty argument wins, then the stored number, where 0 is "ru" and 1 is "en", then the
// system locale. An empty store or a null one is passed over.
TEST(LocalizationLanguage, CommandLineThenStoredSettingThenSystem) {
    const auto ruSystem = Env({{"LANG", "ru_RU.UTF-8"}});
    engine::SettingsStore stored;
    EXPECT_EQ(Localization::ChooseLanguage("", &stored, ruSystem), "ru");
    EXPECT_EQ(Localization::ChooseLanguage("", nullptr, Env({})), "en");
    stored.SetInt(Localization::kLanguageSetting, 1);
    EXPECT_EQ(Localization::ChooseLanguage("", &stored, ruSystem), "en");
    stored.SetInt(Localization::kLanguageSetting, 0);
    EXPECT_EQ(Localization::ChooseLanguage("", &stored, Env({})), "ru");
    EXPECT_EQ(Localization::ChooseLanguage("en", &stored, ruSystem), "en");

    LogCapture log;
    // Values that mean nothing are passed over, with a line each.
    EXPECT_EQ(Localization::ChooseLanguage("de", &stored, Env({})), "ru");
    stored.SetInt(Localization::kLanguageSetting, 7);
    EXPECT_EQ(Localization::ChooseLanguage("", &stored, ruSystem), "ru");
    EXPECT_EQ(Localization::ChooseLanguage("", &stored, Env({})), "en");
    // One line comes from "de" and one from each of the two calls that meet the stored 7.
    EXPECT_EQ(log.Lines().size(), 3u);
}

// Subscribe delivers the current text before it returns, which is why "ru" is there before any
// change. Repeating "en" adds nothing, so three texts arrive in all.
TEST(LocalizedStringEntry, DeliversAtOnceWhenAvailableAndAtEveryLanguageChange) {
    Localization loc("ru");
    LocalizedString local(loc, Localization::kLanguageCodeKey);
    Recorder rec;
    local.Subscribe(rec.Handler());
    EXPECT_EQ(rec.texts, std::vector<std::string>{"ru"});
    loc.SetLanguage("en");
    loc.SetLanguage("en");  // not a change
    loc.SetLanguage("ru");
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"ru", "en", "ru"}));
    EXPECT_EQ(local.Text(), "ru");

    // A text that reads the same in both languages is still delivered on a change of language.
    loc.AddEntry("same", "OK", "OK");
    LocalizedString same(loc, "same");
    Recorder sameRec;
    same.Subscribe(sameRec.Handler());
    loc.SetLanguage("en");
    EXPECT_EQ(sameRec.texts, (std::vector<std::string>{"OK", "OK"}));
}

// An entry without text stays silent until its key appears. After that, an addition to the table
// reaches it only if its own text changed: "unrelated" adds nothing, while the new "Stage " is
// delivered.
TEST(LocalizedStringEntry, WaitsForAMissingKeyAndDeliversWhenTheTableGainsIt) {
    Localization loc("en");
    LocalizedString word(loc, "menu_level");
    Recorder rec;
    // Starts before Subscribe, so a line about the missing key would be caught.
    LogCapture log;
    word.Subscribe(rec.Handler());
    EXPECT_TRUE(rec.texts.empty());
    loc.AddEntry("unrelated", "а", "a");
    EXPECT_TRUE(rec.texts.empty());
    loc.AddEntry("menu_level", "Уровень ", "Level ");
    EXPECT_EQ(rec.texts, std::vector<std::string>{"Level "});
    loc.AddEntry("unrelated", "б", "b");  // its own text did not change
    EXPECT_EQ(rec.texts.size(), 1u);
    loc.AddEntry("menu_level", "Уровень ", "Stage ");  // data replaced it
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"Level ", "Stage "}));
    EXPECT_TRUE(log.Lines().empty());  // waiting is not an error
}

TEST(LocalizedStringEntry, UnsubscribedDestroyedAndOrphanedEntriesHearNothing) {
    // Held by pointer so that the table can be destroyed before the entry bound to it.
    auto loc = std::make_unique<Localization>("ru");
    Recorder rec;
    LocalizedString kept(*loc, Localization::kLanguageCodeKey);
    kept.Subscribe(rec.Handler());
    kept.Unsubscribe();
    EXPECT_FALSE(kept.IsSubscribed());
    {
        // Leaves the scope while still subscribed, so its destructor has to take it off the
        // table's notices.
        LocalizedString gone(*loc, Localization::kLanguageCodeKey);
        gone.Subscribe(rec.Handler());
    }
    // Both subscriptions delivered "ru" at once. Clearing leaves only what arrives after the
    // entries have gone quiet.
    rec.texts.clear();
    loc->SetLanguage("en");
    EXPECT_TRUE(rec.texts.empty());

    // The service may go first (scene teardown order); the entry then reads as unbound.
    kept.Subscribe(rec.Handler());
    loc.reset();
    EXPECT_FALSE(kept.IsBound());
    // Without a table the text is empty, not the key.
    EXPECT_EQ(kept.Text(), "");
}

TEST(LocalizedStringEntry, HandlersMayUnsubscribeOrDestroyOtherEntriesMidNotice) {
    Localization loc("ru");
    std::unique_ptr<LocalizedString> victim;
    Recorder victimRec;
    LocalizedString killer(loc, Localization::kLanguageCodeKey);  // registered first, so called first
    std::vector<std::string> killerTexts;
    killer.Subscribe([&](const std::string& t) {
        killerTexts.push_back(t);
        // The handler already runs inside Subscribe with "ru", when the victim does not exist yet.
        // The test for "en" holds the destruction back until the language notice.
        if (t == "en") {
            victim.reset();
            killer.Unsubscribe();  // its own handler, while it runs
        }
    });
    victim = std::make_unique<LocalizedString>(loc, Localization::kLanguageCodeKey);
    victim->Subscribe(victimRec.Handler());
    // Removes the "ru" delivered on subscribing, so that any text found later must have come from
    // the notice that destroyed the entry.
    victimRec.texts.clear();
    loc.SetLanguage("en");
    loc.SetLanguage("ru");
    // The return to "ru" is absent because the entry unsubscribed during the "en" notice.
    EXPECT_EQ(killerTexts, (std::vector<std::string>{"ru", "en"}));
    EXPECT_TRUE(victimRec.texts.empty());
}

// The handler survives both bindings: it is set while the entry is unbound, and each Bind then
// delivers the text of its key at once, giving "A" and then "B".
TEST(LocalizedStringEntry, RebindingDeliversTheNewKeysText) {
    Localization loc("en");
    loc.AddEntry("a", "а", "A");
    loc.AddEntry("b", "б", "B");
    LocalizedString s;
    EXPECT_FALSE(s.IsBound());
    EXPECT_EQ(s.Text(), "");
    Recorder rec;
    s.Subscribe(rec.Handler());  // unbound: nothing yet
    EXPECT_TRUE(rec.texts.empty());
    s.Bind(loc, "a");
    s.Bind(loc, "b");
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"A", "B"}));
}
