#pragma once
// Placeholder: the tween module is being written; the scene only needs Step() for now.
namespace engine {
class Scene;
class TweenSystem {
public:
    explicit TweenSystem(Scene& scene) : scene_(scene) {}
    void Step() {}

private:
    [[maybe_unused]] Scene& scene_;
};
}  // namespace engine
