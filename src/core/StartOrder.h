#pragma once
// The one table of start orders. Components start (and subscribe to the hub's events) in ascending
// order, then in creation order. Three orderings matter to the game:
//  - the save is applied before anything reads the restored state: the energy gauge's start-up pass,
//    the menu's labels and the level dressing (they all keep the default order, which comes later);
//  - the hub's one-cent money floor runs after the save is applied, so a saved balance of 0 still
//    gets the floor (and a saved balance above 0 is kept);
//  - the energy timer subscribes to the run start before the hero, so "movement" is already set when
//    the hero decides whether to show his run animation.
namespace StartOrder {
inline constexpr int Pool = -100;          // ObjectPooler makes its copies before anyone asks for one
inline constexpr int SaveRestore = -90;    // OfflineHandler loads the save and restores offline energy
inline constexpr int Hub = -80;            // GameEvents: first-launch logic and the money floor
inline constexpr int DigitWheel = -75;     // ScrollMechanic: its geometry before the window builds it
inline constexpr int BargainWindow = -70;  // builds its digit wheels before listeners look at them
inline constexpr int EnergyTimer = -60;    // SimpleTimer: its run-start handler comes first
inline constexpr int Default = 0;          // every other listener
}  // namespace StartOrder
