#pragma once
// Placeholder: the contact module is being written; the scene only needs Step() for now.
namespace engine {
class Scene;
class ContactSystem {
public:
    explicit ContactSystem(Scene& scene) : scene_(scene) {}
    void Step() {}

private:
    [[maybe_unused]] Scene& scene_;
};
}  // namespace engine
