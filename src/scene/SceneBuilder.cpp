/*
 * Turns the content directory's data into a ready scene, and supplies the helpers the other
 * builders make their objects with. BuildGameScene wraps Build, which loads the data, registers
 * sprites and strings, then runs the builders in a fixed order over one shared SceneBuild.
 * Builders leave pointers in it for later ones, so the order of calls matters. A problem with a
 * sprite is recorded there without stopping the build, and decides the result at the end. Helpers
 * taking a SceneBuild check their sprite first; those taking a scene and its content skip that
 * check, so they also work once the build is over.
 */
#include "scene/SceneBuilder.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/OfflineHandler.h"
#include "meta/PauseButton.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "run/PMbutton.h"
#include "scene/LocalizedLabel.h"

namespace authored {
namespace {

constexpr const char* kErrorPrefix = "The scene cannot be built: ";

// Sprites are keyed by file name and a repeated name replaces the earlier entry, so a UI sprite
// wins over a world sprite of the same file. A pivot 0.2 down from the top is stored as 0.8 up
// from the bottom.
void AddSprites(SceneContent& content, const std::vector<SpriteInfo>& list, float pixelsPerUnit) {
    for (const SpriteInfo& info : list) {
        engine::Sprite s;
        s.name = info.file;
        s.size = info.size;
        // The manifests measure the pivot from the top; sprites measure it from the bottom.
        s.pivot = {info.pivotDown.x, 1.0f - info.pivotDown.y};
        s.pixelsPerUnit = pixelsPerUnit;
        content.sprites.insert_or_assign(info.file, std::move(s));
    }
}

// Everything the game needs before any of its objects: the hub and the registry come first, so that
// their instances are published before anyone else is created.
void BuildCore(SceneBuild& b) {
    const Tuning& t = b.data.tuning;
    b.hub = &b.scene.CreateObject("GameEvents").AddComponent<GameEvents>();
    b.hub->energy = t.energy;
    b.hub->EnergyTimeRestore = t.EnergyTimeRestore;
    b.assets = &b.scene.CreateObject("GameAssets").AddComponent<GameAssets>();
    // Loads the save and restores offline energy; the start order puts it before every reader.
    b.assets->offline = &b.scene.CreateObject("OfflineHandler").AddComponent<OfflineHandler>();
}

// Touch input reaches the hub as swipes; Escape and P press the pause control.
void BindInput(SceneBuild& b) {
    engine::InputSystem& input = b.scene.input();
    // The handler outlives this function, so it holds a Ref and asks for the hub at each swipe;
    // once the hub is gone a swipe does nothing.
    input.SetSwipeHandler([hub = engine::Ref<GameEvents>(b.hub)](engine::Vec2 swipe) {
        if (GameEvents* h = hub.Get())
            h->HandleFingerTap(swipe);
    });
    if (b.pause)
        input.SetPauseHandler([pause = engine::Ref<PauseButton>(b.pause)] {
            if (PauseButton* p = pause.Get())
                p->TouchPauseIc();
        });
}

bool Build(engine::Scene& scene, const GameConfig& config, std::string& error) {
    // Local to this call: whatever runs after the build must hold its own copy of the values it
    // needs, as the energy pop-up does with its dim colour and press distance.
    SceneData data;
    if (!LoadSceneData(config.contentDir, data, error))
        return false;

    // A component in the scene rather than a local, because the pop-up template keeps a pointer to
    // it and looks sprites up each time a copy opens.
    auto& content = scene.CreateObject(SceneContent::kObjectName).AddComponent<SceneContent>();
    AddSprites(content, data.worldSprites, data.pxPerUnit);
    AddSprites(content, data.uiSprites, 1.0f);

    // Must come before any builder runs: UiLabel reads its text from these entries as soon as it
    // binds a key.
    engine::Localization& strings = scene.services().localization;
    for (const StringEntry& e : data.strings)
        strings.AddEntry(e.key, e.ru, e.en);

    SceneBuild b{scene, data, content, {}, config.contentDir + "/assets"};
    b.mute = config.mute;
    b.seed = config.seed;
    // Later steps write into the hub and the registry without a null check, for example BuildRoute
    // into hub->Gps and BuildMenu into assets->menuWinScript.
    BuildCore(b);
    BuildSounds(b);
    BuildStreet(b);
    BuildHero(b);
    BuildTraffic(b);
    // Copies the spawners and the shop and wheel stands out of b by value, so the steps that fill
    // them have to run earlier; a pointer set afterwards would not reach the route.
    BuildRoute(b);
    BuildHud(b);
    BuildPopups(b);
    BuildMenu(b);
    BuildBargain(b);
    BuildWinWindow(b);
    BuildInventory(b);
    BuildShop(b);
    BuildSettings(b);
    BuildWheel(b);
    BuildAds(b);
    BuildSaveNotice(b);
    // Last: the tutorial's pointer is drawn over every window.
    BuildTutorial(b);
    BuildFocusRing(b);
    BindInput(b);

    if (config.mute)
        engine::AudioListener::SetVolume(scene, 0);

    // Looked at only after all steps have run, since a failed sprite lookup lets its builder carry
    // on.
    if (!b.error.empty()) {
        error = b.error;
        return false;
    }
    return true;
}

}  // namespace

// Never returns null: an unlisted file yields the plain white sprite, so callers can use the
// result unchecked while the recorded error still fails the build. A listed sprite is returned
// even if its file is missing on disk.
const engine::Sprite* SceneBuild::Sprite(const std::string& file) {
    const engine::Sprite* s = content.Find(file);
    if (!s) {
        Fail("no sprite \"" + file + "\" in assets/world_manifest.json or assets/ui_manifest.json");
        return &engine::Sprite::White();
    }
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(assetsDir + "/" + file, ec))
        Fail("the sprite file assets/" + file + " is missing");
    return s;
}

bool BuildGameScene(engine::Scene& scene, const GameConfig& config) {
    std::string error;
    bool built = false;
    try {
        // The scope closes when the try block is left, by return value or by exception, so it has
        // ended before the error is logged.
        engine::Scene::BuildScope scope(scene);
        built = Build(scene, config, error);
    } catch (const std::exception& e) {
        error = std::string("unexpected failure (") + e.what() + ")";
        built = false;
    }
    if (!built)
        engine::Log::Error(kErrorPrefix + error);
    return built;
}

// --- helpers ---

void ConfettiLook(SceneBuild& b, engine::ParticleSystem& fx) {
    fx.startColors = {{1.0f, 0.776f, 0.18f}, {0.31f, 0.827f, 0.42f}, {1.0f, 0.243f, 0.753f},
                      {0.243f, 0.91f, 1.0f}, {1.0f, 0.541f, 0.239f}, {0.227f, 0.651f, 0.91f}};
    for (int k = 0; k < 5; ++k) {
        const std::string file = "fx/confetti_" + std::to_string(k) + ".svg";
        // Called only for its check; the particle system is given file names, not sprite pointers.
        b.Sprite(file);
        fx.sprites.push_back(file);
    }
}

engine::GameObject& WorldObject(SceneBuild& b, std::string name, engine::Vec3 position,
                                engine::Transform* parent) {
    engine::GameObject& o = b.scene.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(position);
    return o;
}

engine::GameObject& WorldSprite(SceneBuild& b, std::string name, const std::string& file,
                                engine::Vec3 position, int sortingOrder, engine::Transform* parent) {
    engine::GameObject& o = WorldObject(b, std::move(name), position, parent);
    o.AddComponent<engine::SpriteRenderer>(b.Sprite(file), sortingOrder);
    return o;
}

engine::GameObject& UiImage(engine::Scene& scene, const SceneContent& content, std::string name,
                            const std::string& file, engine::Vec2 position, engine::Transform* parent,
                            engine::Vec2 size) {
    const engine::Sprite* sprite = content.Find(file);
    const engine::Vec2 native = sprite ? sprite->size : engine::Vec2{100, 100};
    // Both sides must be positive for the given size to count: {256, 40} is used as it is, while
    // {0, 0} or {200, 0} falls back to the sprite's own size, or 100 x 100 if the sprite is
    // unknown.
    const engine::Vec2 drawn = size.x > 0 && size.y > 0 ? size : native;
    engine::RectTransform& rect = engine::CreateUiObject(scene, std::move(name), parent, drawn);
    rect.SetAnchoredPosition(position);
    rect.gameObject().AddComponent<engine::Image>(sprite);
    return rect.gameObject();
}

engine::GameObject& UiImage(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                            engine::Transform* parent, engine::Vec2 size) {
    b.Sprite(file);
    return UiImage(b.scene, b.content, std::move(name), file, position, parent, size);
}

// Builds two layers: an outer object with the button and a clear image as hit area, and a child
// picture that reacts to the press. The hit area therefore stays put under the pointer while the
// picture moves.
Pressable PressableImage(engine::Scene& scene, const SceneContent& content, std::string name,
                         const std::string& file, engine::Vec2 position, engine::Transform* parent,
                         engine::Vec2 size, engine::Vec2 press) {
    const engine::Sprite* sprite = content.Find(file);
    const engine::Vec2 drawn =
        size.x > 0 && size.y > 0 ? size : (sprite ? sprite->size : engine::Vec2{100, 100});
    engine::RectTransform& rect = engine::CreateUiObject(scene, std::move(name), parent, drawn);
    rect.SetAnchoredPosition(position);
    Pressable out;
    out.object = &rect.gameObject();
    out.object->AddComponent<engine::Image>().color = engine::Color::Clear();
    out.button = &out.object->AddComponent<engine::Button>();
    // Passing the resolved size keeps the picture exactly as large as its hit area.
    out.picture = &UiImage(scene, content, "Picture", file, {0, 0}, &rect.transform(), drawn);
    // Otherwise the picture, lying on top, would catch the pointer in place of the button's own
    // image.
    out.picture->GetComponent<engine::Image>()->raycastTarget = false;
    auto& pressed = out.picture->AddComponent<PMbutton>();
    pressed.closeLightDis = press.x;
    pressed.closeLightDisY = press.y;
    out.button->onPointerDown.Add([p = &pressed] { p->MD(); });
    out.button->onPointerUp.Add([p = &pressed] { p->MU(); });
    return out;
}

Pressable PressableImage(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                         engine::Transform* parent, engine::Vec2 size) {
    b.Sprite(file);
    return PressableImage(b.scene, b.content, std::move(name), file, position, parent, size,
                          {b.data.tuning.closeLightDis, b.data.tuning.closeLightDisY});
}

// A non-empty key wins over the given text. With an empty key the label gets no LocalizedLabel and
// keeps what its owner writes, as the money and price labels do.
engine::GameObject& UiLabel(engine::Scene& scene, std::string name, const std::string& key,
                            const std::string& text, engine::Vec2 position, engine::Vec2 size, float fontSize,
                            engine::Transform* parent) {
    engine::RectTransform& rect = engine::CreateUiObject(scene, std::move(name), parent, size);
    rect.SetAnchoredPosition(position);
    auto& label = rect.gameObject().AddComponent<engine::Text>(text, fontSize);
    label.raycastTarget = false;  // labels never catch the pointer: their button or panel does
    if (!key.empty()) {
        auto& localized = rect.gameObject().AddComponent<LocalizedLabel>();
        localized.label = &label;
        localized.entry.Bind(scene.services().localization, key);
        label.text = localized.entry.Text();
    }
    return rect.gameObject();
}

// Converts a point measured from the top left, y down, into an offset from the canvas centre, y
// up. On the 1280 wide canvas x = 640 gives 0, and y = 37 gives half the height minus 37.
engine::Vec2 FromTopLeft(float x, float y) {
    return {x - engine::Canvas::kReferenceResolution.x * 0.5f,
            engine::Canvas::kReferenceResolution.y * 0.5f - y};
}

}  // namespace authored
