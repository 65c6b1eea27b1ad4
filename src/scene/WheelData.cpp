/*
 * Turns the wheel's JSON text into a WheelData and stops at the first rule it breaks.
 * LoadWheelData reads the file and hands its text to ParseWheel, which goes through the sections
 * in a fixed order: tuning, slots, templates, video, strings. One JsonReader carries the file name
 * and the caller's error string through all of them, so reads can run in groups with a single ok()
 * check after each group. The result is filled as parsing goes on, so after a false return it may
 * hold only the sections before the failure and must not be used.
 */
#include "scene/WheelData.h"

#include "bargain/WheelPiece.h"
#include "scene/JsonReader.h"

namespace authored {
namespace {

using Json = nlohmann::json;

// The upper bound is exclusive: with a catalogue of 10, codes 0 to 9 pass as items and 10 is
// refused. The special codes pass whatever the catalogue's size.
bool KnownCode(int code, int catalogueSize) {
    return code == WheelPiece::kRandomItem || (code >= 0 && code < catalogueSize) ||
           code == WheelPiece::kEnergyWin || code == WheelPiece::kMoneyWin ||
           code == WheelPiece::kEnergyLoss || code == WheelPiece::kMoneyLoss;
}

}  // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid. The
// order here is also the order of WheelData::strings.
const std::vector<std::string>& WheelStringKeys() {
    static const std::vector<std::string> keys = {
        "wheel.title",     "wheel.spin",         "wheel.leave",        "video.watch",
        "video.sponsor",   "video.shop",         "video.tagline",      "video.skip",
        "video.shop.bike", "video.tagline.bike", "video.shop.flowers", "video.tagline.flowers",
        "video.shop.tea",  "video.tagline.tea"};
    return keys;
}

bool ParseWheel(std::string_view text, const std::string& file, int catalogueSize, WheelData& out,
                std::string& error) {
    JsonReader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    // The lists below are only appended to, so a reused object would otherwise keep its old slots,
    // templates and strings. Text that fails to parse returns earlier and leaves the caller's data
    // as it was.
    out = WheelData{};

    const Json* wheel = r.Member(&root, "", "PickerWheel");
    r.Int(wheel, "PickerWheel", "spinDuration", out.spinDuration);
    r.Float(wheel, "PickerWheel", "volume", out.volume);
    r.Float(wheel, "PickerWheel", "pitch", out.pitch);
    r.Float(wheel, "PickerWheel", "wheelSize", out.wheelSize);
    // Must come before the range checks, which would otherwise judge a default left by a failed
    // read.
    if (!r.ok())
        return false;
    if (out.spinDuration < 1)
        return r.Fail("PickerWheel.spinDuration",
                      "must be at least 1 second (found " + std::to_string(out.spinDuration) + ")");
    if (!r.Positive("PickerWheel.wheelSize", out.wheelSize) || !r.Positive("PickerWheel.pitch", out.pitch))
        return false;
    if (out.volume < 0 || out.volume > 1)
        return r.Fail("PickerWheel.volume",
                      "must lie between 0 and 1 (found " + JsonReader::Number(out.volume) + ")");

    const Json* slots = r.Array(&root, "", "slots");
    if (!slots)
        return false;
    if (slots->size() < kWheelMinSlots || slots->size() > kWheelMaxSlots)
        return r.Fail("slots", "must have between " + std::to_string(kWheelMinSlots) + " and " +
                                   std::to_string(kWheelMaxSlots) + " entries (found " +
                                   std::to_string(slots->size()) + ")");
    // The sum serves only the all-zero check. Chances need not add up to 100: 30, 0 and 50 pass
    // with a total of 80.
    float total = 0;
    for (size_t i = 0; i < slots->size(); ++i) {
        const std::string p = JsonReader::Index("slots", i);
        WheelSlotData s;
        if (!r.Float(&(*slots)[i], p, "Chance", s.Chance))
            return false;
        if (s.Chance < 0)
            return r.Fail(p + ".Chance", "must not be negative (found " + JsonReader::Number(s.Chance) + ")");
        total += s.Chance;
        out.slots.push_back(s);
    }
    // Negative chances were refused in the loop, so no cancelling out can bring the total to 0.
    if (!(total > 0))
        return r.Fail("slots", "all chances are 0: at least one slot must be able to win");

    const Json* templates = r.Array(&root, "", "templates", 1);
    if (!templates)
        return false;
    for (size_t i = 0; i < templates->size(); ++i) {
        const std::string p = JsonReader::Index("templates", i);
        const Json* t = &(*templates)[i];
        WheelTemplateData d;
        r.Int(t, p, "info", d.info);
        r.Int(t, p, "Amount", d.Amount);
        if (!r.ok())
            return false;
        if (!KnownCode(d.info, catalogueSize))
            return r.Fail(p + ".info", "must be 1 (a random item), a catalogue index from 0 to " +
                                           std::to_string(catalogueSize - 1) +
                                           ", 93, 94, 103 or 104 (found " + std::to_string(d.info) + ")");
        // Only this code has its sign checked: -50 and 0 pass, 50 is refused.
        if (d.info == WheelPiece::kMoneyLoss && d.Amount > 0)
            return r.Fail(p + ".Amount",
                          "of a money loss (104) must be 0 or below: it is added to the money (found " +
                              std::to_string(d.Amount) + ")");
        // A random item takes its icon and name from the catalogue.
        if (d.info != WheelPiece::kRandomItem) {
            // For a random item these keys are not read even if present, and the three fields stay
            // empty.
            r.Text(t, p, "icon", d.icon);
            r.Text(t, p, "Label", d.Label);
            r.Text(t, p, "LabelAlt", d.LabelAlt);
        }
        if (!r.ok())
            return false;
        out.templates.push_back(std::move(d));
    }

    const Json* video = r.Member(&root, "", "video");
    r.String(video, "video", "gameId", out.gameId);
    r.Float(video, "video", "clipSeconds", out.clipSeconds);
    if (!r.ok() || !r.Positive("video.clipSeconds", out.clipSeconds))
        return false;

    const Json* strings = r.Member(&root, "", "strings");
    // The key list drives the loop, not the file, so an extra entry under "strings" is never
    // looked at.
    for (const std::string& key : WheelStringKeys()) {
        const Json* entry = r.Member(strings, "strings", key.c_str());
        WheelStrings s{key, {}, {}};
        r.Text(entry, "strings." + key, "ru", s.ru);
        r.Text(entry, "strings." + key, "en", s.en);
        if (!r.ok())
            return false;
        out.strings.push_back(std::move(s));
    }
    return true;
}

bool LoadWheelData(const std::string& contentDir, int catalogueSize, WheelData& out, std::string& error) {
    std::string text;
    const char* file = "data/wheel.json";
    // The short relative name is what gets reported; the full path only opens the file. A failed
    // read skips the parse and leaves the output untouched.
    return ReadTextFile(contentDir + "/" + file, file, text, error) &&
           ParseWheel(text, file, catalogueSize, out, error);
}

}  // namespace authored
