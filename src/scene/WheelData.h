#pragma once
// The prize wheel's and the sponsor break's scene data, read from data/wheel.json below the content
// folder: the wheel's slots (their chances, clockwise from the one under the pointer), the prize
// templates the slots are filled from (icon, captions in both languages, prize code and amount), the
// spin's tuning, the rewarded-video settings and the two windows' texts.
//
// A wheel the game cannot play is refused before the first frame with one line naming the file and
// the entry: fewer than 2 or more than 12 slots, a negative chance or every chance 0, a template code
// that is neither 1 (a random item), a catalogue index, 93, 94, 103 nor 104, or a money loss whose
// amount would pay money instead of taking it.
#include <string>
#include <string_view>
#include <vector>

namespace authored {

struct WheelSlotData {
    float Chance = 100;
    int info = 0;  // a placeholder until the first appearance fills the slot
    int Amount = 0;
};

struct WheelTemplateData {
    std::string icon;      // sprite path below assets/
    std::string Label;     // Russian
    std::string LabelAlt;  // English
    int info = 0;
    int Amount = 0;
};

struct WheelStrings {
    std::string key;
    std::string ru;
    std::string en;
};

struct WheelData {
    int spinDuration = 8;
    float volume = 0.5f;
    float pitch = 1;
    float wheelSize = 1;
    std::vector<WheelSlotData> slots;
    std::vector<WheelTemplateData> templates;
    // The rewarded-video settings: the game id the service issued ("" means no service) and how long
    // the local sponsor break plays.
    std::string gameId;
    float clipSeconds = 5;
    std::vector<WheelStrings> strings;
};

inline constexpr int kWheelMinSlots = 2;
inline constexpr int kWheelMaxSlots = 12;

// The keys of the "strings" object the wheel and sponsor-break windows use.
const std::vector<std::string>& WheelStringKeys();

// `catalogueSize` bounds the item codes a template may name. False with one line in `error`.
bool ParseWheel(std::string_view text, const std::string& file, int catalogueSize, WheelData& out,
                std::string& error);
bool LoadWheelData(const std::string& contentDir, int catalogueSize, WheelData& out, std::string& error);

}  // namespace authored
