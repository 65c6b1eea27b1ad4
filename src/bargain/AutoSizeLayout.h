#pragma once
// Stacks the children of a rectangle one after another (top to bottom, or left to right) and resizes
// the rectangle to fit them. The digit wheels use it for their column of entries.
//
// A child is placed by its anchored position, so the children are expected to be anchored to the
// rectangle's top edge (vertical) or left edge (horizontal); the anchored position then names the
// child's pivot measured from that edge. Children tagged "NotInLayout" and inactive children keep
// their place and take no room.
#include "platform/Component.h"
#include "platform/Routine.h"

class AutoSizeLayout : public engine::Component {
public:
    static constexpr const char* kNotInLayoutTag = "NotInLayout";

    bool isLoopUpdate = false;  // lay out again every frame
    bool isVertical = true;     // stack top to bottom (false: left to right)
    bool isResizeSelf = true;   // resize the rectangle to fit its children
    float topPad = 0;
    float bottomPad = 0;
    float leftPad = 0;
    float rightPad = 0;
    float spacing = 0;
    int repeatFrames = 2;  // how many frames a repeated layout runs

    // Lays out now and, with isRepeat, again at the end of each of the next repeatFrames frames, so
    // children created or destroyed in this frame are accounted for once the engine has settled them.
    void UpdateLayout(bool isRepeat, bool isRecursive);

    void OnUpdate() override;

private:
    void UpdateAllRect(bool isRecursive);
    engine::Routine UpdateRepeate(bool isRecursive);

    engine::RoutineHandle unpateRoutine;
};
