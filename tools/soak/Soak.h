#pragma once
// A soak run: one seed played for a stretch of game time over as many lives as it takes. Now and then
// the player quits (focus lost, the game closes) or the game is killed at a random frame (it closes
// without a save); the next life starts on the same data directory after some time away (now and
// then without its settings file), and the
// invariants (Invariants.h) are checked after every frame of every life.
//
// A broken invariant ends the run and leaves a folder that reproduces it:
//   start.json       the life's seed, wall clock and language, the invariant and the frame
//   life.replay      every input of that life, in the game's replay format
//   data/            the data directory as the life found it (player.dat, settings.txt)
//   dump.json        the state dump at the failure
//   haggle-street.log  the game's log of that life
// `haggle-soak --reproduce FOLDER` runs it again with the same checks.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/soak/Invariants.h"
#include "tools/soak/Life.h"

namespace soak {

struct SoakOptions {
    uint64_t seed = 1;
    double seconds = 600;          // game time (unscaled) over all lives
    std::string dataDir;           // the player's data directory for this run; made if missing
    std::string failuresDir;       // where failure folders go
    std::string contentDir;        // empty: the source tree's data/ and assets/
    double meanLifeSeconds = 240;  // how long a start of the game lasts on average
    // Who plays: the bot with every kind of input, or one without a pointer (KeyBot.h) that plays
    // only through the keyboard or only through a game controller's buttons, from a first launch.
    enum class Hands { Any, Keys, Pad } hands = Hands::Any;
};

struct SoakReport {
    uint64_t seed = 0;
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int lives = 0, quits = 0, kills = 0, savesChecked = 0, restoresChecked = 0;
    int settingsLost = 0;            // restarts that found settings.txt gone
    std::optional<Failure> failure;  // an invariant broken, or "setup": the data folder cannot be made
    std::string failureFolder;
    std::map<std::string, int> actions;
    std::map<std::string, int> poolHighWater;
    Tally tally;  // what the rules of money, energy, sound and swipes saw
};

SoakReport RunSoak(const SoakOptions& options);

struct ReproduceResult {
    std::string error;  // the folder cannot be used
    std::optional<Failure> failure;
    uint64_t frames = 0;
};
// Runs a failure folder's life again (on a copy of its data/) with every check.
// With `trace`, every change of the world's flags (freeze, blocked input, pause, run, energy, pop-ups)
// is printed with its frame, and every input as it is delivered.
ReproduceResult Reproduce(const std::string& folder, double extraSeconds = 2, bool trace = false);

}  // namespace soak
