/*
 * Turns three JSON texts into the item catalogue, the bargain tuning and the window strings, and
 * refuses values the game could not trade with. LoadBargainData drives it: it reads and parses the
 * catalogue, then the tuning, runs the two cross checks that need both, and takes the strings
 * last. Each parser gives its JsonReader the caller's error string, so a failure deep in a file
 * comes back as false plus a message. The cross checks index and multiply by an entry's level, so
 * they belong after the parsers that have pinned the levels and the number of widths. On false the
 * output may be partly filled and must not be used.
 */
#include "scene/CatalogueData.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bargain/BargainWindow.h"
#include "scene/JsonReader.h"

namespace authored {
namespace {

using Json = nlohmann::json;

using Reader = JsonReader;

std::string Number(float v) {
    return JsonReader::Number(v);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is also the order of the entries ParseBargainStrings produces.
const std::vector<std::string>& BargainStringKeys() {
    static const std::vector<std::string> keys = {
        "bargain.title",    "bargain.yourItems", "bargain.trader",  "bargain.dragToBuy", "bargain.attempts",
        "bargain.suggest",  "bargain.extraTry",  "win.header",      "win.take",          "inventory.title",
        "reaction.tooHigh", "reaction.bitHigh",  "reaction.tooLow", "reaction.bitLow",
    };
    return keys;
}

// Reads the whole entry first, then judges it, and appends it only when it has passed. A bad entry
// ends the parse at once, leaving the good entries before it in out.
bool ParseCatalogue(std::string_view text, const std::string& file, std::vector<CatalogueEntry>& out,
                    std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    const Json* items = r.Array(&root, "", "items");
    if (!items)
        return false;
    // A longer list is accepted: the loop below reads the surplus entries too and holds them to
    // the same rules. A shorter one would leave some item index without an entry.
    if (items->size() < static_cast<size_t>(kCatalogueSize))
        return r.Fail("items", "must have at least " + std::to_string(kCatalogueSize) +
                                   " entries, three level blocks of " + std::to_string(kItemsPerLevel) +
                                   " (found " + std::to_string(items->size()) + ")");
    out.clear();
    for (size_t i = 0; i < items->size() && r.ok(); ++i) {
        const std::string p = Reader::Index("items", i);
        const Json* item = &(*items)[i];
        CatalogueEntry e;
        r.Int(item, p, "index", e.index);
        r.Int(item, p, "level", e.level);
        r.Text(item, p, "icon", e.icon);
        r.Text(item, p, "name", e.name);
        r.Text(item, p, "ItemName", e.ItemName);
        r.Float(item, p, "minPrice", e.minPrice);
        r.Float(item, p, "maxPrice", e.maxPrice);
        r.Int(item, p, "count", e.count);
        // One check covers the eight reads above, so the rules below never judge a default left in
        // place of a value that could not be read.
        if (!r.ok())
            return false;
        // The position is the identity (saves and prize codes store it): an entry out of place would
        // silently turn every saved item into another one.
        const std::string named = p + "\" (" + e.name + ")";
        // named carries the closing quote for the one opened here, which puts the item's name
        // outside the quoted path: "items[3]" (Cup): and then the reason. The lambda returns false
        // so that a rule can report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = file + ": \"" + named + ": " + what;
            return false;
        };
        if (e.index != static_cast<int>(i))
            return fail("index " + std::to_string(e.index) + " must be its place in the list, " +
                        std::to_string(i));
        // Integer division gives the block: index 14 is 14 / 11 = 1. Surplus entries stay in the
        // last block, so index 35 gives 3, which is clamped to 2. Without the clamp their level
        // would point past the three levels the zone widths cover.
        const int level = static_cast<int>(i) / kItemsPerLevel;
        if (e.level != std::min(level, kLevelCount - 1))
            return fail("level " + std::to_string(e.level) + " must be " +
                        std::to_string(std::min(level, kLevelCount - 1)) + ", the block of its index");
        // Together with the next check this gives 0 <= minPrice <= maxPrice. A band of a single
        // price, with both ends equal, is allowed.
        if (e.minPrice < 0)
            return fail("minPrice " + Number(e.minPrice) + " must not be below 0");
        if (e.minPrice > e.maxPrice)
            return fail("minPrice " + Number(e.minPrice) + " is above maxPrice " + Number(e.maxPrice));
        if (e.count < 1)
            return fail("count " + std::to_string(e.count) + " must be at least 1");
        out.push_back(std::move(e));
    }
    return r.ok();
}

// Sections are looked up one after another without returning at a failed lookup; the r.ok() at the
// end gives the verdict. A wrong number of entries in either array does return at once, because
// the code after it indexes by position.
bool ParseBargainTuning(std::string_view text, const std::string& file, BargainTuning& out,
                        std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    const Json* window = r.Member(&root, "", "BargainWindow");
    if (const Json* ranges = r.Array(window, "BargainWindow", "zoneRanges")) {
        // Two widths per level, so six numbers: places 0 to 2 are the smallest on levels 0 to 2,
        // places 3 to 5 the largest.
        const size_t wanted = 2 * kLevelCount;
        if (ranges->size() != wanted)
            return r.Fail("BargainWindow.zoneRanges",
                          "must hold the smallest width of each of the " + std::to_string(kLevelCount) +
                              " levels, then the largest: " + std::to_string(wanted) + " numbers (found " +
                              std::to_string(ranges->size()) + ")");
        // Emptied first so that parsing into a used BargainTuning replaces the widths instead of
        // appending to them, which would shift the places the checks read.
        out.zoneRanges.clear();
        for (size_t i = 0; i < wanted && r.ok(); ++i) {
            float w = 0;
            const std::string p = Reader::Index("BargainWindow.zoneRanges", i);
            if (r.FloatValue((*ranges)[i], p, w) && !(w > 0))
                r.Fail(p, "must be above 0 (found " + Number(w) + ")");
            out.zoneRanges.push_back(w);
        }
        // The r.ok() in the condition also guards the indexing: when a width above was refused,
        // the list may hold fewer than six numbers. Level 1 compares place 1 with place 4, and
        // equal widths pass.
        for (int level = 0; level < kLevelCount && r.ok(); ++level) {
            const float smallest = out.zoneRanges[static_cast<size_t>(level)];
            const float largest = out.zoneRanges[static_cast<size_t>(level + kLevelCount)];
            if (smallest > largest)
                r.Fail(Reader::Index("BargainWindow.zoneRanges", static_cast<size_t>(level)),
                       "(the smallest width on level " + std::to_string(level) + ", " + Number(smallest) +
                           ") is above the largest, " + Number(largest));
        }
    }
    if (const Json* money = r.Array(window, "BargainWindow", "traderMoney")) {
        if (money->size() != 2)
            return r.Fail("BargainWindow.traderMoney",
                          "must hold the least and the most money a trader has on level 1 (found " +
                              std::to_string(money->size()) + " numbers)");
        // The range is judged only after both ends were read, thanks to the short circuit. Equal
        // ends pass and give each trader the same base sum.
        if (r.FloatValue((*money)[0], "BargainWindow.traderMoney[0]", out.traderMoneyMin) &&
            r.FloatValue((*money)[1], "BargainWindow.traderMoney[1]", out.traderMoneyMax) &&
            !(out.traderMoneyMin > 0 && out.traderMoneyMin <= out.traderMoneyMax))
            r.Fail("BargainWindow.traderMoney", "must run from above 0 up to at least its start (found " +
                                                    Number(out.traderMoneyMin) + " to " +
                                                    Number(out.traderMoneyMax) + ")");
    }
    // The limit applies only to a number that was actually read; the same pattern guards the
    // remaining settings below.
    if (r.Int(window, "BargainWindow", "MaxAttempts", out.MaxAttempts) && out.MaxAttempts < 1)
        r.Fail("BargainWindow.MaxAttempts",
               "must be at least 1 (found " + std::to_string(out.MaxAttempts) + ")");
    const Json* reaction = r.Member(&root, "", "TraderReaction");
    if (r.Float(reaction, "TraderReaction", "closeShare", out.reactionCloseShare) &&
        !(out.reactionCloseShare >= 0 && out.reactionCloseShare <= 1))
        r.Fail("TraderReaction.closeShare",
               "must lie between 0 and 1 (found " + Number(out.reactionCloseShare) + ")");
    if (r.Float(reaction, "TraderReaction", "showSeconds", out.reactionSeconds) && !(out.reactionSeconds > 0))
        r.Fail("TraderReaction.showSeconds", "must be above 0 (found " + Number(out.reactionSeconds) + ")");
    const Json* pool = r.Member(&root, "", "pool");
    if (r.Int(pool, "pool", "Item", out.itemViews) && out.itemViews < 1)
        r.Fail("pool.Item", "must be at least 1 (found " + std::to_string(out.itemViews) + ")");
    return r.ok();
}

// Looks up just the keys of BargainStringKeys, so further keys in the file are ignored. Both
// languages must be readable for a key, and the first one that fails ends the parse.
bool ParseBargainStrings(std::string_view text, const std::string& file, std::vector<BargainStrings>& out,
                         std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    out.clear();
    for (const std::string& key : BargainStringKeys()) {
        const Json* entry = r.Member(&root, "", key.c_str());
        BargainStrings s{key, {}, {}};
        r.Text(entry, key, "ru", s.ru);
        r.Text(entry, key, "en", s.en);
        if (!r.ok())
            return false;
        out.push_back(std::move(s));
    }
    return true;
}

bool CheckZonesDialable(const std::vector<CatalogueEntry>& catalogue, const BargainTuning& tuning,
                        const std::string& file, std::string& error) {
    // Both zones start at most at the item's maxPrice and are at most the level's largest width wide.
    // Compared in whole cents, so that 91.99 + 8 is not taken for a hair above 99.99.
    const long highest = std::lround(static_cast<double>(BargainWindow::kHighestPrice) * 100);
    // An item of maxPrice 92.50 with widths up to 8 reaches 10050 cents, beyond the 9999 of a
    // 99.99 limit, and is refused. Landing exactly on the limit passes.
    for (const CatalogueEntry& e : catalogue) {
        // The largest width of level L stands at L + 3, so level 1 reads place 4. A tuning without
        // that place leaves the entry unchecked; one accepted by ParseBargainTuning has it.
        const size_t widest = static_cast<size_t>(e.level + kLevelCount);
        if (widest >= tuning.zoneRanges.size())
            continue;
        const float width = tuning.zoneRanges[widest];
        const long reach = std::lround((static_cast<double>(e.maxPrice) + width) * 100);
        if (reach > highest) {
            error = file + ": \"" + Reader::Index("items", static_cast<size_t>(e.index)) + "\" (" + e.name +
                    "): maxPrice " + Number(e.maxPrice) + " with zones up to " + Number(width) +
                    " wide on level " + std::to_string(e.level) + " reaches " +
                    Number(static_cast<float>(reach) / 100) + ", above " +
                    Number(BargainWindow::kHighestPrice) + ", the highest price the wheels dial";
            return false;
        }
    }
    return true;
}

bool CheckSalesWinnable(const std::vector<CatalogueEntry>& catalogue, const BargainTuning& tuning,
                        const std::string& file, std::string& error) {
    // Both zones start at most at the item's maxPrice; a trader who has less than that can leave both
    // zones beyond what he can pay, and then no price both lands and is paid. On its own level every
    // item must be winnable whatever the trader's money.
    for (const CatalogueEntry& e : catalogue) {
        // Levels count from 0, hence the + 1: with a traderMoneyMin of 12, level 2 gives 36. A
        // maxPrice of 36 then passes and 36.01 fails, compared as 3600 and 3601 cents so that
        // float noise does not decide.
        const float least = tuning.traderMoneyMin * static_cast<float>(e.level + 1);
        if (std::lround(static_cast<double>(e.maxPrice) * 100) >
            std::lround(static_cast<double>(least) * 100)) {
            error = file + ": \"" + Reader::Index("items", static_cast<size_t>(e.index)) + "\" (" + e.name +
                    "): maxPrice " + Number(e.maxPrice) + " on level " + std::to_string(e.level) +
                    " is above the least money a trader has there, " + Number(least) +
                    " (BargainWindow.traderMoney[0] of data/bargain.json times " +
                    std::to_string(e.level + 1) + "): both profit zones could lie beyond what he can pay";
            return false;
        }
    }
    return true;
}

bool LoadBargainData(const std::string& contentDir, BargainData& out, std::string& error) {
    std::string text;
    // The short relative name serves twice: joined to contentDir to open the file, and alone in
    // messages, which therefore do not depend on where the content folder lies.
    const char* catalogue = "data/catalogue.json";
    if (!ReadTextFile(contentDir + "/" + catalogue, catalogue, text, error) ||
        !ParseCatalogue(text, catalogue, out.catalogue, error))
        return false;
    const char* tuning = "data/bargain.json";
    if (!ReadTextFile(contentDir + "/" + tuning, tuning, text, error) ||
        !ParseBargainTuning(text, tuning, out.tuning, error))
        return false;
    // Both checks get the catalogue's file name, since their messages point at an item entry
    // there, even though the limit it breaks comes partly from the tuning.
    if (!CheckZonesDialable(out.catalogue, out.tuning, catalogue, error) ||
        !CheckSalesWinnable(out.catalogue, out.tuning, catalogue, error))
        return false;
    const char* strings = "data/strings_bargain.json";
    return ReadTextFile(contentDir + "/" + strings, strings, text, error) &&
           ParseBargainStrings(text, strings, out.strings, error);
}

}  // namespace authored
