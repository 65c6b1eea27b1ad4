#pragma once
// The progress line on the route bar: it rolls into view when a run starts and back to its resting
// place when the run stops, and its green dot goes back to the start of the line.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class Transform;
}

class PathLine : public engine::Component {
public:
    engine::Transform* greenDot = nullptr;
    engine::Transform* EndP = nullptr;  // the line's place during a run
    engine::Vec2 EndPos;

    void OnStart() override;
    void OnDestroy() override;

private:
    void RollIn();
    void RollOut();
    void Restart();

    engine::Vec2 StartPos;
};
