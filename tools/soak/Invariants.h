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
//   money cause  money changes only with a cause seen in the same frame, and each cause by its
//                amount: a coin (the MoneyGet sound) by the hero's coin range, a purchase (the Buy
//                sound) by one of the prices on offer, a deal by a price suggested in that bargain
//                (paid to the player for a sale, by him for a purchase), a wheel outcome by its
//                piece's amount; and no cause goes without its change
//   sound        nothing heard while the sound toggle is off, the game is paused or in the background
//                (from a focus loss until focus comes back), the music silent
//                while the music toggle is off, no voice but the music looping and none playing past
//                its clip's length
//   swipe        on an idle street (no run, energy left, nothing frozen or blocked, no window, no
//                pause) a right swipe on the street starts a run within kSwipeFrames frames
//   covered      no button shown as pressable has an undrawn (fully transparent) target over it for
//                more than kCoveredGrace seconds: a panel left behind by a window that closed
//   window       (also) the menu, the inventory, a pop-up or the sponsor break on screen for more
//                than kWindowGrace seconds while the hero runs on an unfrozen street
//   energy       (also) a run starts by spending exactly one unit; the timer's countdown to the next
//                unit falls by one every idle game second and, at its end, gives a unit; the
//                not-enough-energy notice shows that countdown
//   label        the HUD's money and energy, the bargain window's money, trader's money and
//                attempts, the menu's attempts, seconds and prices and the shop's prices show the
//                state, once they have had kLabelGrace seconds to catch up
//
// Times are unscaled game seconds (a pause stops game time but not the clock of these checks).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "platform/Math.h"

namespace engine {
class Scene;
}

namespace soak {

class Life;

// What the new rules saw over the run, for the report.
struct Tally {
    int dealsWon = 0, sales = 0, purchases = 0, coins = 0, shopBuys = 0, wheelOutcomes = 0;
    int runsStarted = 0, swipesChecked = 0, regenerations = 0, voicesChecked = 0;
    // How far the bargains got: opened, with an item on the deal, prices checked (an attempt spent)
    // and of those the ones inside the item's band.
    int bargains = 0, itemsOnDeal = 0, checks = 0, checksInBand = 0;
};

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
    static constexpr int kSwipeFrames = 2;
    static constexpr double kCoveredGrace = 1.0;
    static constexpr double kLabelGrace = 0.5;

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
    const Tally& Counted() const { return tally_; }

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
    // The rules of what a player sees and hears (Accounts.cpp).
    void BeforeAccounts(Life& life);
    std::optional<Failure> MoneyCause(Life& life);
    std::optional<Failure> EnergyAccount(Life& life);
    std::optional<Failure> Sound(Life& life);
    std::optional<Failure> SwipeAnswers(Life& life);
    std::optional<Failure> Covered(Life& life);
    std::optional<Failure> Labels(Life& life);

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

    // The state before the frame, for the rules that compare a change with its cause.
    struct Before {
        bool valid = false;
        float money = 0;
        int energy = 0;
        bool timerActive = false;
        bool dealStruck = false;
        bool wheelOutcome = false;
        bool idleStreet = false;
        std::vector<float> prices;  // every purchase on offer
        float dialled = -1;         // the price on the bargain window's wheels
        size_t starts = 0;          // sound starts so far
        double gameTime = 0;
    } before_;
    std::vector<float> checkedPrices_;  // prices suggested in the bargain under way
    int lastAttempts_ = -1;
    bool bargainWasOpen_ = false;
    const void* itemOnDeal_ = nullptr;
    int countdown_ = -1;  // the timer's seconds to the next unit, as last seen
    double countdownSince_ = 0;
    double idleSince_ = -1;  // game time at which the timer went idle; -1 during a run
    struct Voice {
        uint32_t id;
        std::string clip;
        bool loop;
        double end;  // unscaled time by which it must have stopped
    };
    std::vector<Voice> voices_;
    size_t startsSeen_ = 0;
    // A right swipe on the idle street under way: pressed at, frame of the press.
    bool swipeFromIdle_ = false;
    engine::Vec2 pressAt_{};
    uint64_t pressFrame_ = 0;
    int runDue_ = -1;  // frames left for the run a swipe asked for; -1: none asked
    double coveredFor_ = 0;
    double labelWrongFor_ = 0;
    double lookedCoveredAt_ = -1;
    std::string covered_;
    Tally tally_;
};

// The window on screen that holds the street still for the player (a deal's, a stand's, the menu,
// the inventory, a pop-up, the sponsor break); empty when none is.
std::string StreetWindowOnScreen(engine::Scene& scene);

// The fields of two records that differ, as "money 1.5 != 1.25; energy ..."; empty when equal.
std::string CompareRecords(const PlayerData& want, const PlayerData& got);

}  // namespace soak
