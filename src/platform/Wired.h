#pragma once
// Guards for references the scene builder sets. A component whose field the builder forgot to set
// (or a test world leaves out on purpose) logs one line that names the field and the file that wires
// it, and carries on without it:
//
//     if (!engine::Wired(dollars, "BargainWindow.dollars", "scene/Bargain.cpp"))
//         return;
//
// logs "BargainWindow.dollars is not wired; set it in scene/Bargain.cpp" when `dollars` is empty.
// `name` is the owner and the field as the code spells them ("GameEvents.timer" for a field of the
// hub, "GameEvents.instance" for a singleton); `wiredIn` is the builder file under src/ whose area
// sets the field or, for a singleton, builds the object that sets it. Use it only for wiring: a
// value that is missing because of the moment in the game (no item on the deal yet, an empty
// inventory) or because of bad data keeps its own message.
#include <string_view>

#include "platform/Log.h"

namespace engine {

// Writes the "is not wired" warning. Wired() calls it; it is public for guards whose field is not
// something Wired() can test directly.
void ReportNotWired(std::string_view name, std::string_view wiredIn);

// True when `field` is set (a pointer, an ObjectRef, anything that tests as a bool); otherwise logs
// the warning above and returns false. Several fields in one guard: `Wired(a, ...) && Wired(b, ...)`
// names the first one missing.
template <class Field>
bool Wired(const Field& field, std::string_view name, std::string_view wiredIn) {
    if (field)
        return true;
    ReportNotWired(name, wiredIn);
    return false;
}

}  // namespace engine
