#pragma once
// The tutorial's animated pointer: the tutorial picks its animations, and its animations' events
// switch the trail behind it on and off.
#include <string_view>

#include "platform/Component.h"

namespace engine {
class Animator;
class TrailRenderer;
}  // namespace engine

class Cursor : public engine::Component {
public:
    engine::TrailRenderer* trailR = nullptr;
    engine::Animator* anim = nullptr;

    void SwitchAnim(std::string_view newAnim);  // sets that bool parameter to true
    void ResetAnim(std::string_view newAnim);   // sets it back to false, so its hint can come again
    void PlayAnim(std::string_view newAnim);    // plays that state
    void StartEmitting();
    void StopEmitting();
};
