/*
 * Maps a drag message given as text to its handler interface and lets ExecuteHierarchy find the
 * receiver, so the result tells whether an object in the chain took it.
 */
#include "platform/Pointer.h"

#include <string>

#include "platform/Log.h"

namespace engine {

bool ExecuteDragMessage(GameObject& target, std::string_view message, PointerEventData& data) {
    if (message == "OnBeginDrag")
        return ExecuteHierarchy<IBeginDragHandler>(&target, data) != nullptr;
    if (message == "OnDrag")
        return ExecuteHierarchy<IDragHandler>(&target, data) != nullptr;
    if (message == "OnEndDrag")
        return ExecuteHierarchy<IEndDragHandler>(&target, data) != nullptr;
    if (message == "OnInitializePotentialDrag")
        return ExecuteHierarchy<IInitializePotentialDragHandler>(&target, data) != nullptr;
    if (message == "OnDrop")
        return ExecuteHierarchy<IDropHandler>(&target, data) != nullptr;
    // Matching is exact and case-sensitive, so "ondrag" ends up here; a known name without a
    // handler has already returned false, unlogged.
    Log::Error("ExecuteDragMessage: unknown message \"" + std::string(message) + "\" for \"" + target.name +
               "\"; use OnInitializePotentialDrag, OnBeginDrag, OnDrag, OnEndDrag or OnDrop");
    return false;
}

}  // namespace engine
