/*
 * Applies one of three looks, chosen by the hub's level number, to the layer objects, the two
 * ground sprites and the two city materials. Each look sets everything the other two set, so they
 * can follow one another in any order. A layer added to one look must therefore be hidden in the
 * others. Targets that are not assigned are skipped.
 */
#include "run/SwitchLevel.h"

#include <string>
#include <string_view>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/SpriteRenderer.h"
#include "run/CameraEffect.h"

namespace {

// Level 3's city background takes a constant colour with channels of 12 (not 12/255) and alpha 0,
// as authored for the background shader; what a channel above 1 looks like is the renderer's call.
constexpr engine::Color kThirdLevelBack{12, 12, 12, 0};

void Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Tint(engine::SpriteRenderer* renderer, engine::Color color) {
    if (renderer)
        renderer->color = color;
}

void SetColor(engine::Material* material, std::string_view parameter, engine::Color color) {
    if (material)
        material->SetColor(parameter, color);
}

void ShakeCamera() {
    if (GameAssets::i && GameAssets::i->camera)
        GameAssets::i->camera->Shake(0.1f, 2);
}

}  // namespace

void SwitchLevel::OnStart() {
    // The current level's look is applied at once, so its camera shake is requested at the start
    // too.
    lvlSwitcher();
}

engine::Color SwitchLevel::Palette(int index) const {
    // With five colours, index 8 logs a warning and gives white. The first look asks for that
    // entry twice, so it logs twice.
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        engine::Log::Warning("SwitchLevel: the palette has no entry " + std::to_string(index));
        return engine::Color::White();
    }
    return colors[static_cast<size_t>(index)];
}

void SwitchLevel::lvlSwitcher() {
    if (!GameEvents::instance)
        return;
    // Level numbers count from 0 but the layer names from 1: level 2 shows level3.
    switch (GameEvents::instance->currentLevel) {
        case 0:
            SwitchToFirst();
            break;
        case 1:
            SwitchToSecond();
            break;
        case 2:
            SwitchToThird();
            break;
        default:
            break;
    }
}

void SwitchLevel::SwitchToFirst() {
    ShakeCamera();
    SetColor(cityGradient, engine::MaterialParam::kGradTopLeftCol, Palette(3));
    SetColor(cityGradient, engine::MaterialParam::kGradBotLeftCol, Palette(4));
    SetColor(cityBack, engine::MaterialParam::kColor, Palette(1));
    Show(level2, false);
    Show(level3, false);
    Show(level1, true);
    // The front layers work in pairs that are switched together: Frontlevel1 with Frontlevel11,
    // Frontlevel2 with Frontlevel22, and Frontlevel13 with Frontlevel23.
    Show(Frontlevel2, false);
    Show(Frontlevel22, false);
    Show(Frontlevel13, false);
    Show(Frontlevel23, false);
    Show(Frontlevel1, true);
    Show(Frontlevel11, true);
    Tint(ground, Palette(8));
    Tint(ground2, Palette(8));
}

void SwitchLevel::SwitchToSecond() {
    ShakeCamera();
    SetColor(cityGradient, engine::MaterialParam::kGradTopLeftCol, Palette(5));
    SetColor(cityGradient, engine::MaterialParam::kGradBotLeftCol, Palette(6));
    SetColor(cityBack, engine::MaterialParam::kColor, Palette(2));
    Show(level1, false);
    Show(level3, false);
    Show(level2, true);
    Show(Frontlevel1, false);
    Show(Frontlevel11, false);
    Show(Frontlevel13, false);
    Show(Frontlevel23, false);
    Show(Frontlevel2, true);
    Show(Frontlevel22, true);
    // The ground keeps the first look's entry 8; only the third look uses another one.
    Tint(ground, Palette(8));
    Tint(ground2, Palette(8));
}

void SwitchLevel::SwitchToThird() {
    ShakeCamera();
    Tint(ground, Palette(7));
    Tint(ground2, Palette(7));
    Show(level1, false);
    Show(level2, false);
    Show(level3, true);
    Show(Frontlevel1, false);
    Show(Frontlevel11, false);
    Show(Frontlevel2, false);
    Show(Frontlevel22, false);
    Show(Frontlevel13, true);
    Show(Frontlevel23, true);
    SetColor(cityBack, engine::MaterialParam::kColor, kThirdLevelBack);
    // Both gradient colours come from entry 4 here, while the other looks use two different
    // entries.
    SetColor(cityGradient, engine::MaterialParam::kGradTopLeftCol, Palette(4));
    SetColor(cityGradient, engine::MaterialParam::kGradBotLeftCol, Palette(4));
}
