/*
 * Looks texts up by key in the active language and pushes them to bound entries when the language
 * or the table changes. A LocalizedString registers itself in Bind; SetLanguage, AddEntry and
 * AddEntries then walk the registered entries through NotifyEntries, and Deliver decides whether a
 * handler runs. Service and entries hold raw pointers to each other, so each destructor detaches
 * the other side. Nothing here takes a lock, so calls on a service and its entries must not
 * overlap across threads.
 */
#include "platform/Localization.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace engine {

namespace {

// Makes outside text fit for one log line: control bytes become '?', and past 64 bytes the rest is
// replaced by "...".
std::string Printable(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
        // Where plain char is signed, the bytes of Cyrillic UTF-8 text are negative; without this
        // cast they would fail the 0x20 test and print as '?'.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c >= 0x20 && c != 0x7f) ? static_cast<char>(c) : '?';
    }
    if (s.size() > 64)
        out += "...";
    return out;
}

// An exact, case-sensitive match: "RU" and "ru_RU" are not known codes here.
bool IsKnownLanguage(std::string_view code) {
    return code == "ru" || code == "en";
}

}  // namespace

// --- Localization ---

Localization::Localization() : Localization(SystemLanguage()) {}

Localization::Localization(std::string_view languageCode) {
    // A value that is not an exact code is read as a locale, without an error: "ru_RU.UTF-8" gives
    // "ru", "de" or an empty string gives "en". So language_ starts as one of the two known codes.
    language_ = IsKnownLanguage(languageCode) ? std::string(languageCode) : LanguageFromLocale(languageCode);
    AddBuiltIns();
}

Localization::~Localization() {
    // Entries may outlive the service. Clearing their pointer keeps their destructors from calling
    // Unregister on a dead object.
    for (const Registered& r : entries_)
        r.entry->ServiceGone();
}

void Localization::AddBuiltIns() {
    table_[kLanguageCodeKey] = Texts{"ru", "en"};
    table_[kLevelWordKey] = Texts{"Уровень ", "Level "};
}

bool Localization::SetLanguage(std::string_view code) {
    if (!IsKnownLanguage(code)) {
        Log::Error("Unknown language \"" + Printable(code) + "\" (expected ru or en); keeping " + language_);
        return false;
    }
    if (code == language_)
        return true;
    language_ = std::string(code);
    // language_ must already be the new one, because Deliver reads it back from the service.
    // Entries receive their texts before the change listeners run.
    NotifyEntries(Change::Language);

    // Listeners may remove themselves or others while being called: each is looked up again first,
    // and held by its shared pointer while it runs.
    std::vector<Listener> snapshot = listeners_;
    // A listener added during this loop is not in the snapshot and first hears of the next change.
    for (const Listener& l : snapshot) {
        const bool live = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& x) { return x.id == l.id; });
        if (live)
            (*l.fn)();
    }
    return true;
}

void Localization::AddEntry(std::string key, std::string ru, std::string en) {
    table_.insert_or_assign(std::move(key), Texts{std::move(ru), std::move(en)});
    NotifyEntries(Change::Table);
}

void Localization::AddEntries(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        table_.insert_or_assign(e.key, Texts{e.ru, e.en});
    // One notification after the whole batch, so no handler runs while only part of it is in the
    // table.
    NotifyEntries(Change::Table);
}

void Localization::AddEntries(const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        table_.insert_or_assign(e.key, Texts{e.ru, e.en});
    NotifyEntries(Change::Table);
}

bool Localization::HasKey(std::string_view key) const {
    return table_.find(key) != table_.end();
}

// The pointer leads into table_. Adding other keys leaves it valid, as map nodes stay in place,
// but replacing this key's texts changes the string behind it.
const std::string* Localization::Find(std::string_view key, std::string_view languageCode) const {
    const auto it = table_.find(key);
    if (it == table_.end())
        return nullptr;
    if (languageCode == "ru")
        return &it->second.ru;
    if (languageCode == "en")
        return &it->second.en;
    return nullptr;
}

const std::string& Localization::Get(std::string_view key) const {
    if (const std::string* text = Find(key, language_))
        return *text;
    // The returned reference must outlive the call, so it refers to a copy of the key kept in this
    // set, which is not erased while the service lives. The same set limits the warning to one per
    // key.
    auto it = reportedMissing_.find(key);
    if (it == reportedMissing_.end()) {
        it = reportedMissing_.emplace(key).first;
        Log::Warning("Localized string not found: \"" + Printable(key) + "\"");
    }
    return *it;
}

Localization::ListenerId Localization::AddChangeListener(std::function<void()> listener) {
    // Ids come from the counter that also numbers entry registrations, so they need not be
    // consecutive. None is reused, so removing an old id cannot hit a newer listener.
    const ListenerId id = nextSerial_++;
    listeners_.push_back(Listener{id, std::make_shared<std::function<void()>>(std::move(listener))});
    return id;
}

void Localization::RemoveChangeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Localization::Register(LocalizedString* entry) {
    entries_.push_back(Registered{entry, nextSerial_++});
}

void Localization::Unregister(LocalizedString* entry) {
    std::erase_if(entries_, [entry](const Registered& r) { return r.entry == entry; });
}

void Localization::NotifyEntries(Change change) {
    // A handler may bind, unbind or destroy entries; only those still registered under the same
    // serial are called.
    const std::vector<Registered> snapshot = entries_;
    for (const Registered& r : snapshot) {
        // The address alone would not do: a handler may destroy an entry and a new one may be
        // registered at the same address. Its serial differs, so it is skipped in this round. The
        // snapshot's pointer is not followed before this check passes.
        const bool live = std::any_of(entries_.begin(), entries_.end(), [&](const Registered& x) {
            return x.entry == r.entry && x.serial == r.serial;
        });
        // A language change delivers even when both languages share the same text; a table change
        // delivers only a text that differs from the last one.
        if (live)
            r.entry->Deliver(change == Change::Language);
    }
}

std::string Localization::LanguageFromLocale(std::string_view value) {
    if (value.size() >= 2 && (value[0] == 'r' || value[0] == 'R') && (value[1] == 'u' || value[1] == 'U'))
        return "ru";
    return "en";
}

std::string Localization::SystemLanguage(const EnvLookup& env) {
    // Calling an empty std::function would throw.
    if (!env)
        return "en";
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (!value || !*value)
            continue;
        // LANGUAGE is a priority list ("ru:en"); its first entry decides.
        std::string_view v(value);
        // Without a colon, find returns npos and substr keeps the whole value. The first non-empty
        // variable settles the matter: LANGUAGE "de" gives English even when LANG is
        // "ru_RU.UTF-8".
        return LanguageFromLocale(v.substr(0, v.find(':')));
    }
    return "en";
}

std::string Localization::ChooseLanguage(std::string_view commandLine, const SettingsStore* settings,
                                         const EnvLookup& env) {
    if (!commandLine.empty()) {
        // Only the exact codes count here, so "ru_RU" is logged and the choice passes on to the
        // stored setting.
        if (IsKnownLanguage(commandLine))
            return std::string(commandLine);
        Log::Error("Unknown language \"" + Printable(commandLine) +
                   "\" for --lang (expected ru or en); ignoring it");
    }
    if (settings && settings->HasKey(kLanguageSetting)) {
        const int stored = settings->GetInt(kLanguageSetting, -1);
        if (stored == 0)
            return "ru";
        if (stored == 1)
            return "en";
        Log::Error("Stored setting \"" + std::string(kLanguageSetting) + "\" is " + std::to_string(stored) +
                   " (expected 0 for Russian or 1 for English); ignoring it");
    }
    return SystemLanguage(env);
}

// --- LocalizedString ---

LocalizedString::LocalizedString(Localization& service, std::string key) {
    Bind(service, std::move(key));
}

LocalizedString::~LocalizedString() {
    if (service_)
        service_->Unregister(this);
}

void LocalizedString::Bind(Localization& service, std::string key) {
    // Binding again to the same service keeps the registration and its serial, so an entry rebound
    // by a handler still counts as live in a running notification.
    if (service_ != &service) {
        if (service_)
            service_->Unregister(this);
        service_ = &service;
        service_->Register(this);
    }
    key_ = std::move(key);
    // Matters when the new key has no text yet: if the old key delivered "Play" and the new one
    // later gains "Play" too, it still goes out.
    delivered_ = false;
    Deliver(true);
}

void LocalizedString::Subscribe(Handler handler) {
    // An empty handler is stored as null, so it counts as unsubscribed and Deliver does not try to
    // call it.
    handler_ = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
    delivered_ = false;
    Deliver(true);
}

// The entry stays bound and registered; Deliver just returns early until the next Subscribe.
void LocalizedString::Unsubscribe() {
    handler_.reset();
    delivered_ = false;
}

std::string LocalizedString::Text() const {
    return service_ ? service_->Get(key_) : std::string();
}

void LocalizedString::Deliver(bool always) {
    if (!service_ || !handler_)
        return;
    const std::string* text = service_->Find(key_, service_->language());
    if (!text)
        return;  // not available yet: delivered when the table gains it
    // Table notifications reach every registered entry, whichever key was added, so this
    // comparison filters out those whose text stayed the same.
    if (!always && delivered_ && *text == lastDelivered_)
        return;
    // Recorded before the handler runs, so a table change made inside it does not deliver the same
    // text again. No member is touched after the call.
    delivered_ = true;
    lastDelivered_ = *text;
    // The handler may resubscribe or touch the table; it works on its own copies.
    const std::shared_ptr<Handler> handler = handler_;
    const std::string copy = *text;
    (*handler)(copy);
}

}  // namespace engine
