// Feeds arbitrary text to the settings store's reader, and the same bytes as a key to its setter.
// Besides the sanitizers' checks it holds the store to its contract: every value read has a valid key,
// the skipped-line count and the first skipped line agree, what is read survives being written and
// read again unchanged, and a key is stored exactly when it is valid.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SettingsStore::ParseResult parsed = engine::SettingsStore::Parse(text);
    for (const auto& [key, value] : parsed.values)
        if (!engine::SettingsStore::IsValidKey(key))
            __builtin_trap();
    if ((parsed.skippedLines > 0) != (parsed.firstSkippedLine > 0) || parsed.skippedLines < 0)
        __builtin_trap();
    const engine::SettingsStore::ParseResult again =
        engine::SettingsStore::Parse(engine::SettingsStore::Serialize(parsed.values));
    if (again.values != parsed.values || again.skippedLines != 0)
        __builtin_trap();

    // The input's first line as a key, in a store that lives in memory only.
    const std::string_view key = text.substr(0, std::min(text.find('\n'), text.size()));
    engine::SettingsStore store;
    const bool valid = engine::SettingsStore::IsValidKey(key);
    if (store.SetInt(key, 42) != valid || store.HasKey(key) != valid ||
        store.GetInt(key, 7) != (valid ? 42 : 7))
        __builtin_trap();
    if (store.DeleteKey(key) != valid || store.HasKey(key))
        __builtin_trap();
    return 0;
}
