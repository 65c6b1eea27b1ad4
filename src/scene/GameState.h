#pragma once
// The game's part of the state dump: what a tester, a bug report or a benchmark wants to know about
// the game at the end of a run, read from the hub, the registry and the HUD. Fields are added, never
// renamed:
//   money, energy, badge, currentLevel                    the player's state
//   movement, timerActive, freeze, blockInput, notEnougfEnerg   the hub's flags
//   inventory       [[catalogue index, count], ...] in index order
//   lockedLevels    one flag per level, true where it is open
//   timeRemaining   seconds one energy unit lasts on a run
//   circle          what is left of the unit being spent (the gauge's circle, 0..1)
//   hero            {zone, HitByAScooter, running, state, protected, position: [x, y]}
//   route           {id, markerX, moving, points: [{tag, x}, ...]}
//   windows         {popups: [names of the open pop-ups], menu: true while the menu is rolled in}
//   menu            {shown, settled, levelLabels: [3 texts], lockShown: [3 flags], badgePrice,
//                    attemptPrice, secondsPrice, attempts, seconds (the label texts), BadgePrice,
//                    attempsCurrent, timeRemain, position: [x, y]}
//   shop            {open, and while open: energyPrice, badgePrice, energyPriceText, badgePriceText}
//   toggles         {"sound_on" | "music_on" | "vibrate_on" | "reaction_on": {sound, marker, position: [x,
//   y]}} volumes         {listener, music} settings        {reduce_motion, language} wheel, video    the
//   prize wheel and the rewarded video (WheelState.h)
#include <nlohmann/json.hpp>

namespace authored {

void WriteGameState(nlohmann::json& dump);

}  // namespace authored
