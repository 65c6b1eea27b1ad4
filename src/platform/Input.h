#pragma once
// Placeholder: the input module is being written; the scene only needs Step() for now.
namespace engine {
class Scene;
class InputSystem {
public:
    explicit InputSystem(Scene& scene) : scene_(scene) {}
    void Step() {}

private:
    [[maybe_unused]] Scene& scene_;
};
}  // namespace engine
