#pragma once
// The bargaining part of the state dump, added to what WriteGameState writes. Fields are added, never
// renamed:
//   MaxAttempts   attempts at the start of each bargain (what the save stores as "tries")
//   bargain       {open (the window stands in view), attempts, MaxAttempts, currrentNPCmoney,
//                  offer: {index, name} of the trader's offer in his slot or null,
//                  item: {index, name, IsItemPlayers} of the item lying on the deal (or, after a
//                  purchase, in the result window) or null,
//                  deal (the deal label), dollars, cents (the wheels' values), price (what a press of
//                  the suggest button would offer), minPrice, maxPrice (the bar's span),
//                  zones: {one: [from, to], two: [from, to]} in dollars (the player never sees them),
//                  pointerX (the pointer on the bar, bar units), suggest, extraAttempt (buttons shown),
//                  dealStruck, labels: {NPCmoney, ZarbopMoney, attempts}, list: [catalogue indices of
//                  the rows of the player's list, in row order]}
//   result        {shown (in view), header, ok, MoneyOrName, energyIcon, shineTurning, wheel}
//   windows       gains bargain, result and inventory: true while that window stands in view
#include <nlohmann/json.hpp>

namespace authored {

void WriteBargainState(nlohmann::json& dump);

}  // namespace authored
