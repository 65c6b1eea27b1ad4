#pragma once
// The rules the game must keep whatever the player does, checked after every frame of a life:
//
//   money        at least 0 and exactly what the money rule makes of it (a whole number of cents)
//   energy       0 to 4 at the end of every frame
//   inventory    every count at least 1, every index a catalogue entry, the owned definitions listed
//                once each in the order list, and the bargain window's and the inventory window's
//                lists showing them (row by row, each with its picture, bar the row of a last copy
//                in the finger or lying on the deal; the bargain window's while its bargain is on, the
//                inventory window's also with its name and count) once they have had a second to catch up
//   pool         no kind of pooled object grows past kPoolGrowth times its authored count
//   softlock     the world frozen, input blocked or the game paused for more than kNoWayOut seconds
//                with no control on screen, or for more than kStuck seconds in all
//   window       a window that freezes the world (bargain, result, prize wheel, shop) on screen for more
//                than kWindowGrace seconds while the world runs
//   lane         the hero in lane 0, -1 or -2
//   save         every save a focus loss writes reads back as the game stood when it was written;
//                one delivered before the game has started leaves the save file as it was
//   restore      the first frame of a life shows the save it started from: money, energy plus one
//                unit per EnergyTimeRestore seconds away (up to 4), level, open levels, inventory,
//                attempts and the seconds per energy unit
//
// Times are unscaled game seconds (a pause stops game time but not the clock of these checks).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"

namespace soak {

class Life;

struct Failure {
    std::string invariant;  // one of the names above
    std::string detail;     // what was seen, with the values
};

class Invariants {
public:
    static constexpr double kNoWayOut = 3.0;
    static constexpr double kStuck = 150.0;
    static constexpr double kWindowGrace = 1.5;
    static constexpr double kListGrace = 1.0;
    static constexpr int kPoolGrowth = 3;

    // Reads the save the life starts from (before its first frame), for the restore check.
    explicit Invariants(Life& life);

    // Call before each frame: a focus loss queued for the frame saves the game as it stands now.
    void BeforeFrame(Life& life);
    // Call after each frame; the first rule broken, if any.
    std::optional<Failure> AfterFrame(Life& life);

    // The kStuck rule holds only while the bot is playing and looking for a way out; a replay played
    // back into a game that has changed since does not react to what it sees, so it is off there.
    void CheckStuck(bool on) { checkStuck_ = on; }

    // Seconds the world has been frozen (or input blocked, or the game paused) without a break.
    double StuckFor() const { return stuckFor_; }
    int SavesChecked() const { return savesChecked_; }
    bool RestoreChecked() const { return restoreChecked_; }
    // The most copies of each pooled tag seen so far.
    const std::map<std::string, int>& PoolHighWater() const { return poolHigh_; }

private:
    std::optional<Failure> Money() const;
    std::optional<Failure> Energy() const;
    std::optional<Failure> Inventory() const;
    std::optional<Failure> List(Life& life);
    std::optional<Failure> Pool();
    std::optional<Failure> Softlock(Life& life);
    std::optional<Failure> Windows(Life& life);
    std::optional<Failure> Lane() const;
    std::optional<Failure> Save(Life& life);
    std::optional<Failure> Restore(Life& life);

    std::string savePath_;
    std::optional<PlayerData> startSave_;
    double awaySeconds_ = 0;
    bool restoreChecked_ = false;
    std::optional<PlayerData> expectedSave_;
    bool expectStartedSave_ = false;  // a first-frame focus loss without a save: the game as it started
    int savesChecked_ = 0;

    double last_ = 0;  // unscaled time after the previous frame
    bool checkStuck_ = true;
    double stuckFor_ = 0;
    double noWayOutFor_ = 0;
    double lookedAt_ = -1;
    bool wayOut_ = true;
    double windowUnfrozenFor_ = 0;
    double listWrongFor_ = 0;
    std::map<std::string, int> poolHigh_;
};

// The fields of two records that differ, as "money 1.5 != 1.25; energy ..."; empty when equal.
std::string CompareRecords(const PlayerData& want, const PlayerData& got);

}  // namespace soak
