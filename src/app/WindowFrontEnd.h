#pragma once
// The game in a window: the SDL back end's frame loop. Kept behind this one function so that the
// command line, the game set-up and the headless runs do not depend on SDL.
#include "app/CommandLine.h"

namespace app {

// Runs the game until the window closes; returns the exit status. Messages go to stderr.
int RunWindowed(const CommandLine& options);

}  // namespace app
