#pragma once
// A showcase scene built from the real art: the level-0 street (sky, city with its gradient, front
// layer, ground), the hero with his material, pedestrians, a scooter, coins and stands, the HUD
// (route bar, money panel, energy icons and the radial energy gauge, pause button) and a bargain-like
// window over a dimmed screen (9-slice panel, header ribbon, Russian and English labels, an item cell,
// the price bar with zones, a main button), confetti on the window canvas, coin rain in the world and
// a hand pointer with a trail. The back end's tests take screenshots of it and the frame benchmark
// draws its busy variant; it uses only the engine layer, so it also runs headless. The game never
// shows it, so it lives with the tests.
#include <deque>
#include <string>

#include "platform/Material.h"
#include "platform/Sprite.h"

namespace engine {
class Scene;
class SpriteRenderer;
class Text;
class Image;
class ParticleSystem;
class GameObject;
class Button;
}  // namespace engine

namespace engine::sdl {

class SpriteManifest;

struct DemoOptions {
    bool busy = false;   // many more street actors, a text-heavy inventory grid, denser particles
    bool window = true;  // the dimmed bargain window on top
    int clicks = 0;      // a counter the main button raises (for input tests)
};

class DemoScene {
public:
    // Builds into `scene` (in a build scope). Sprite sizes and pivots come from the manifests.
    void Build(Scene& scene, const SpriteManifest& manifest, const DemoOptions& options = {});

    // Every sprite the demo uses, for the up-front asset check.
    const std::deque<Sprite>& sprites() const { return sprites_; }

    SpriteRenderer* hero = nullptr;
    Material* heroMaterial = nullptr;
    Material* cityGradient = nullptr;
    Material* cityBack = nullptr;
    Material* hitFlash = nullptr;
    Text* russianLabel = nullptr;
    Text* englishLabel = nullptr;
    Text* moneyLabel = nullptr;
    Image* energyGauge = nullptr;
    Button* mainButton = nullptr;
    ParticleSystem* confetti = nullptr;
    ParticleSystem* coinRain = nullptr;
    GameObject* window = nullptr;
    int clicks = 0;

private:
    const Sprite* World(const SpriteManifest& m, const std::string& file);
    const Sprite* Ui(const SpriteManifest& m, const std::string& file);

    std::deque<Sprite> sprites_;
    std::deque<Material> materials_;
};

}  // namespace engine::sdl
