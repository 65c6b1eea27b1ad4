#pragma once
// The prize wheel's and the rewarded video's part of the state dump, added to what WriteGameState
// writes. Fields are added, never renamed:
//   wheel   {shown (from the stand's contact until the window rolls out), inView (it stands where
//            windows roll in to), sliding, spinning, controls (the spin and leave controls take taps),
//            angle (the face's z angle, 0..360), pieceAngle, chosen (the slot of the last spin, -1
//            before any), ticks (ticks sounded so far),
//            slots: [{index, info, Amount, Chance, Label}, ...] in slot order}
//   video   {service ("local", "headless" or "other"), state (the local service's "uninitialised",
//            "unavailable", "ready" or "showing"; for the headless fake "ready", "showing" or
//            "unavailable"), mode (the local service's behaviour), last (the adapter's last result
//            heard: "none", "failed", "skipped" or "finished"), rewards (rewards granted),
//            shown (the sponsor break is on screen), secondsLeft (its countdown)}
//   windows gains wheel (in view) and video (the sponsor break on screen)
#include <nlohmann/json.hpp>

namespace authored {

void WriteWheelState(nlohmann::json& dump);

}  // namespace authored
