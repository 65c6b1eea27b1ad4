// The scene-data loader on changed data: either each file's reader accepts the text or it stops with
// one message that names the file; it never crashes. The first input byte picks the file; with its
// high bit clear the rest of the input is the file's whole text, with it set the input changes one
// value of the authored file (picked and replaced by the following bytes), as a designer's slip does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "scene/CatalogueData.h"
#include "scene/SceneData.h"

namespace {

using Json = nlohmann::json;

struct File {
    const char* name;
    bool (*parse)(std::string_view, const std::string&, std::string&);
};

template <class T, bool (*Parse)(std::string_view, const std::string&, T&, std::string&)>
bool Read(std::string_view text, const std::string& file, std::string& error) {
    T out{};
    return Parse(text, file, out, error);
}

bool Manifest(std::string_view text, const std::string& file, std::string& error) {
    std::vector<authored::SpriteInfo> out;
    float px = 0;
    return authored::ParseManifest(text, file, out, &px, error);
}

const File kFiles[] = {
    {"data/tuning.json", Read<authored::Tuning, authored::ParseTuning>},
    {"data/levels.json", Read<authored::Levels, authored::ParseLevels>},
    {"data/strings.json", Read<std::vector<authored::StringEntry>, authored::ParseStrings>},
    {"assets/world_manifest.json", Manifest},
    {"assets/ui_manifest.json", Manifest},
    {"data/catalogue.json", Read<std::vector<authored::CatalogueEntry>, authored::ParseCatalogue>},
    {"data/bargain.json", Read<authored::BargainTuning, authored::ParseBargainTuning>},
    {"data/strings_bargain.json", Read<std::vector<authored::BargainStrings>, authored::ParseBargainStrings>},
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

const Json& Authored(size_t i) {
    static Json files[kFileCount];
    static bool loaded[kFileCount] = {};
    if (!loaded[i]) {
        std::ifstream in(std::string(HS_SOURCE_DIR) + "/" + kFiles[i].name);
        std::ostringstream s;
        s << in.rdbuf();
        files[i] = Json::parse(s.str(), nullptr, false);
        loaded[i] = true;
    }
    return files[i];
}

Json Replacement(const uint8_t*& p, const uint8_t* end) {
    if (p >= end)
        return nullptr;
    const uint8_t kind = *p++ % 8;
    const int64_t n = p < end ? static_cast<int8_t>(*p++) : 0;
    switch (kind) {
        case 0:
            return nullptr;
        case 1:
            return n;
        case 2:
            return static_cast<double>(n) / 7.0;
        case 3:
            return n % 2 == 0;
        case 4:
            return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
        case 5:
            return Json::array();
        case 6:
            return Json::object();
        default:
            return -1e30;
    }
}

// Replaces the value found by walking the input's bytes, in place.
void ChangeInPlace(Json& root, const uint8_t*& p, const uint8_t* end) {
    Json* node = &root;
    while (p < end && (node->is_object() || node->is_array()) && !node->empty() && (*p & 0x80) == 0) {
        const size_t pick = *p++ % node->size();
        if (node->is_array()) {
            node = &(*node)[pick];
        } else {
            auto it = node->begin();
            std::advance(it, static_cast<long>(pick));
            node = &it.value();
        }
    }
    if (p < end && (node->is_object() || node->is_array()) && (*p & 0x40)) {
        // Sometimes a key or an entry goes missing instead.
        ++p;
        if (node->is_array() && !node->empty())
            node->erase(node->size() - 1);
        else if (node->is_object() && !node->empty())
            node->erase(node->begin());
        return;
    }
    if (p < end)
        ++p;
    *node = Replacement(p, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t which = (data[0] & 0x7F) % kFileCount;
    const File& file = kFiles[which];
    std::string text;
    if (data[0] & 0x80) {
        Json changed = Authored(which);
        if (changed.is_discarded())
            __builtin_trap();  // the authored file itself does not read
        const uint8_t* p = data + 1;
        ChangeInPlace(changed, p, data + size);
        text = changed.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    std::string error;
    const bool ok = file.parse(text, file.name, error);
    // A refusal is one line that starts with the file's name.
    if (!ok && (error.empty() || error.rfind(file.name, 0) != 0 || error.find('\n') != std::string::npos)) {
        std::fprintf(stderr,
                     "SceneDataFuzz: %s refused with a message that does not name it on one line: %s\n",
                     file.name, error.c_str());
        __builtin_trap();
    }
    return 0;
}
