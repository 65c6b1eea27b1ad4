#pragma once
// The kill test: the game is killed with SIGKILL at random moments while it saves, again and again on
// one data directory, and after every kill the save must read back whole with the values of the last
// save the game finished or of the one it was writing, never anything else; the temporary file an
// interrupted save leaves must be gone after the next start once it is stale (DataDirectory keeps
// younger ones, which a second copy of the game could still be writing, so the test ages them).
//
// Each round forks a child that starts the real game scene on the directory (Life), loads the save
// and then saves on every frame through a focus loss, with the money and energy set to a counter
// first so that every save is told apart. After each save has returned, the child reports the counter
// through a pipe; the parent kills it after a random number of reports and a random fraction of a
// millisecond more.
#include <string>

namespace soak {

struct KillTestOptions {
    int kills = 50;
    std::string dataDir;
    std::string contentDir;
    unsigned seed = 1;
};

struct KillTestReport {
    int kills = 0;
    int duringSave = 0;     // kills that left a save half written (a temporary file behind)
    int savesFinished = 0;  // saves the children reported
    std::string failure;    // empty when every check held
};

KillTestReport RunKillTest(const KillTestOptions& options);

}  // namespace soak
