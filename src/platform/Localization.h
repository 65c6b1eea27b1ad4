#pragma once
// Russian and English string tables, the active language, and entries that deliver their text.
//
// The active language is "ru" or "en". At start the app picks it (ChooseLanguage) in this order:
//   1. `--lang ru|en` on the command line;
//   2. the stored setting "language" (0 Russian, 1 English, the numbering of the HUD's curLang);
//      nothing in the game writes it, a player or tester may put it into settings.txt;
//   3. the system locale: the first set and non-empty of LANGUAGE, LC_ALL, LC_MESSAGES, LANG; a value
//      starting with "ru" gives Russian, anything else English.
//
// The tables map a key to its two texts; the scene adds them from data. Two keys are built in (the
// data may override their texts): "language_code" ("ru" / "en": the HUD follows the language by
// testing for "en") and "level" (the word before a level's number on the menu's labels, with its
// trailing blank: "Уровень " / "Level ").
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataDirectory.h"  // EnvLookup

namespace engine {

class SettingsStore;
class LocalizedString;

class Localization {
public:
    static constexpr const char* kLanguageCodeKey = "language_code";
    static constexpr const char* kLevelWordKey = "level";
    static constexpr const char* kLanguageSetting = "language";

    struct Entry {
        std::string key;
        std::string ru;
        std::string en;
    };

    Localization();  // the system language
    explicit Localization(std::string_view languageCode);
    ~Localization();
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    const std::string& language() const { return language_; }  // "ru" or "en"
    bool IsEnglish() const { return language_ == "en"; }
    // Accepts "ru" or "en". A real change notifies every entry and change listener; the same
    // language again notifies nobody. Anything else is refused with a log line.
    bool SetLanguage(std::string_view code);

    // Adds or replaces texts. Entries whose text in the active language changed (or became
    // available) receive it.
    void AddEntry(std::string key, std::string ru, std::string en);
    void AddEntries(std::initializer_list<Entry> entries);
    void AddEntries(const std::vector<Entry>& entries);

    bool HasKey(std::string_view key) const;
    // The text in the active language. A missing key gives the key itself and one log line (the
    // first time that key is asked for).
    const std::string& Get(std::string_view key) const;
    // The text in a given language ("ru" / "en"); null when the key or language is unknown.
    const std::string* Find(std::string_view key, std::string_view languageCode) const;

    // Called after every change of language (not for table changes). Not for hot paths.
    using ListenerId = uint64_t;
    ListenerId AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(ListenerId id);

    // "ru" for a locale value that starts with "ru" (any case), "en" otherwise.
    static std::string LanguageFromLocale(std::string_view value);
    static std::string SystemLanguage(const EnvLookup& env = SystemEnvironment);
    // The precedence described at the top. An unknown command-line value or stored number is
    // logged and passed over.
    static std::string ChooseLanguage(std::string_view commandLine, const SettingsStore* settings,
                                      const EnvLookup& env = SystemEnvironment);

private:
    friend class LocalizedString;
    enum class Change { Language, Table };
    void Register(LocalizedString* entry);
    void Unregister(LocalizedString* entry);
    void NotifyEntries(Change change);
    void AddBuiltIns();

    struct Texts {
        std::string ru;
        std::string en;
    };
    std::string language_ = "en";
    std::map<std::string, Texts, std::less<>> table_;
    mutable std::set<std::string, std::less<>> reportedMissing_;

    struct Registered {
        LocalizedString* entry;
        uint64_t serial;
    };
    std::vector<Registered> entries_;
    struct Listener {
        ListenerId id;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Listener> listeners_;
    uint64_t nextSerial_ = 1;
};

// One localized entry (a table key) that hands its text to a handler: at once when subscribing if
// the text is there, later when the table gains it, and again at every change of language.
//
// A plain value, not a component: it is a field of the component that shows the text (the HUD's
// language entry, the menu's level word), which subscribes in OnEnable and unsubscribes in OnDisable.
// It must not be copied or moved while subscribed, so it is neither copyable nor movable; the scene
// builder binds it in place. Destroying it, or the service, ends the subscription.
class LocalizedString {
public:
    using Handler = std::function<void(const std::string&)>;

    LocalizedString() = default;
    LocalizedString(Localization& service, std::string key);
    ~LocalizedString();
    LocalizedString(const LocalizedString&) = delete;
    LocalizedString& operator=(const LocalizedString&) = delete;

    // Points the entry at a key; a subscribed handler receives the new key's text.
    void Bind(Localization& service, std::string key);
    bool IsBound() const { return service_ != nullptr; }
    const std::string& key() const { return key_; }

    // Replaces the handler; delivers at once when the text is available.
    void Subscribe(Handler handler);
    void Unsubscribe();
    bool IsSubscribed() const { return handler_ != nullptr; }

    // The text in the active language (the key itself when missing, see Localization::Get); empty
    // when unbound.
    std::string Text() const;

private:
    friend class Localization;
    void Deliver(bool always);
    void ServiceGone() { service_ = nullptr; }

    Localization* service_ = nullptr;
    std::string key_;
    std::shared_ptr<Handler> handler_;
    bool delivered_ = false;
    std::string lastDelivered_;
};

}  // namespace engine
