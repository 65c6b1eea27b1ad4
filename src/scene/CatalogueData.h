#pragma once
// The bargaining part of the scene data, read from data/catalogue.json, data/bargain.json and
// data/strings_bargain.json below the content folder.
//
// The catalogue is the fixed array every item identity refers to (inventory, save file, prize wheel):
// three level blocks of eleven entries, each with its icon, English and Russian names, its price band
// and its authored count. A file the game cannot trade with (too few entries, a band upside down, a
// missing or mistyped key) stops the load with one message that names the file and the entry, in the
// form the other scene data uses ("data/catalogue.json: \"items[3]\" (Cup): minPrice 2.5 is above
// maxPrice 2"), so the game refuses to start instead of offering an item that can never be dealt.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "bargain/ItemData.h"
#include "platform/Component.h"

namespace authored {

inline constexpr int kItemsPerLevel = 11;
inline constexpr int kLevelCount = 3;
inline constexpr int kCatalogueSize = kItemsPerLevel * kLevelCount;

struct CatalogueEntry {
    int index = 0;
    int level = 0;
    std::string icon;      // sprite path below assets/
    std::string name;      // English
    std::string ItemName;  // Russian
    float minPrice = 0;
    float maxPrice = 0;
    int count = 1;
};

// The bargain window's authored tuning.
struct BargainTuning {
    // Zone widths in dollars: [L] the smallest on level L, [L + 3] the largest.
    std::vector<float> zoneRanges;
    int MaxAttempts = 3;
    // The range of the trader's money on level 1; level L multiplies it by L + 1.
    float traderMoneyMin = 1, traderMoneyMax = 40;
    int itemViews = 4;  // item views the pool makes in advance
    // The trader's reaction to a miss: "close" within this share of the bar's span from the nearest
    // zone; the bubble stays this long in full view.
    float reactionCloseShare = 0.15f;
    float reactionSeconds = 1.5f;
};

struct BargainStrings {
    std::string key;
    std::string ru;
    std::string en;
};

// The keys of data/strings_bargain.json the bargain, result and inventory windows use.
const std::vector<std::string>& BargainStringKeys();

// Parsers for one file's text each; `file` names it in messages. They return false with one line in
// `error`.
bool ParseCatalogue(std::string_view text, const std::string& file, std::vector<CatalogueEntry>& out,
                    std::string& error);
bool ParseBargainTuning(std::string_view text, const std::string& file, BargainTuning& out,
                        std::string& error);
bool ParseBargainStrings(std::string_view text, const std::string& file, std::vector<BargainStrings>& out,
                         std::string& error);

// Every profit zone of every entry lies within the prices the digit wheels can dial (up to 99.99): an
// entry whose zones could start beyond it can never be dealt. Reads the widths of `tuning`.
bool CheckZonesDialable(const std::vector<CatalogueEntry>& catalogue, const BargainTuning& tuning,
                        const std::string& file, std::string& error);
// Every entry sold on its own level can be won: its maxPrice (the highest a zone can start at) is
// within the least money a trader has on that level. Reads the trader's money of `tuning`.
bool CheckSalesWinnable(const std::vector<CatalogueEntry>& catalogue, const BargainTuning& tuning,
                        const std::string& file, std::string& error);

struct BargainData {
    std::vector<CatalogueEntry> catalogue;
    BargainTuning tuning;
    std::vector<BargainStrings> strings;
};

// Reads the three files below contentDir.
bool LoadBargainData(const std::string& contentDir, BargainData& out, std::string& error);

// Keeps the item definitions alive as long as the scene: the hub's catalogue, the inventory lists and
// every item view point into it. Definitions never move once made (a deque keeps their addresses).
class CatalogueStore : public engine::Component {
public:
    static constexpr const char* kObjectName = "Catalogue";

    std::deque<ItemData> items;
    BargainTuning tuning;
};

}  // namespace authored
