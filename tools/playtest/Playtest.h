#pragma once
// One seed of the model player (Newcomer.h) from a first launch, for a stretch of play time, and what
// it measured. The player plays until the gauge is empty, puts the game away until the gauge is full
// again (the time away is not play) and comes back, on the same data directory, as a player does.
//
// Play time is game time with the game open: the runs, the bargains, the menu. The measurements:
// when the first purchase (menu or shop), level 2 and level 3 came; the money earned per minute on
// each level; the deals per priced offer; how many sales were unwinnable (both profit zones above the
// trader's money, so that no price can both land and be paid); the longest stretch after the first
// purchase with nothing in the menu affordable; and how the stands were met: per lane, and whether a
// stand opened its window twice for one placing.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace playtest {

struct SeedResult {
    uint64_t seed = 0;
    double playSeconds = 0;
    double wallSeconds = 0;
    uint64_t frames = 0;
    int lives = 0;
    double firstPurchase = -1;  // play seconds; -1: never
    double level2 = -1, level3 = -1;
    std::array<double, 3> secondsOnLevel{};
    std::array<double, 3> earnedOnLevel{};  // money change on each level but for menu and shop purchases
    std::array<int, 3> sales{}, unwinnable{};
    int deals = 0, pricedOffers = 0, bargains = 0, purchases = 0;
    double longestStuck = 0;  // play seconds with nothing affordable, after the first purchase
    double stuckFrom = 0;     // when that stretch began
    std::array<int, 3> standsPlaced{}, standsMet{};  // per lane, top first
    int reopened = 0;                                // a stand's window opened again for one placing
    float money = 0;                                 // at the end
    std::map<std::string, double> spent;             // by purchase: seconds, attempt, badge, level, shop
    std::string error;

    nlohmann::json ToJson() const;
    static SeedResult FromJson(const nlohmann::json& j);
};

struct PlaytestOptions {
    double playMinutes = 180;
    std::string dataRoot;    // a folder per seed is made under it
    std::string contentDir;  // empty: the source tree's data/ and assets/
};

SeedResult PlaySeed(uint64_t seed, const PlaytestOptions& options);

}  // namespace playtest
