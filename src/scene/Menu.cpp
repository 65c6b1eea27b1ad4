// The menu window. It waits off screen to the left and rolls in over the dimmed street on a left swipe
// while the hero stands; its close button rolls it back. The level cards, the purchases and the
// settings toggles come with the menu's own work and go inside this window.
#include "core/GameAssets.h"
#include "meta/MenuWindowScript.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
// Off screen to the left: the window is 900 wide and the canvas 1280.
constexpr engine::Vec2 kParked{-1300, 0};

}  // namespace

void BuildMenu(SceneBuild& b) {
    engine::GameObject& menu = UiImage(b, "Menu", "ui/panel_large.svg", kParked, &b.canvas->transform());
    auto& script = menu.AddComponent<MenuWindowScript>();
    menu.AddComponent<engine::UiWindow>();
    b.menu = &script;
    b.assets->menuWinScript = &script;

    engine::GameObject& ribbon = UiImage(b, "Header", "ui/header_ribbon.svg", {0, 262}, &menu.transform());
    ribbon.GetComponent<engine::Image>()->raycastTarget = false;
    auto* title = UiLabel(b.scene, "Title", "menu.title", "", {0, 4}, {440, 60}, 38, &ribbon.transform())
                      .GetComponent<engine::Text>();
    title->bold = true;
    title->outline = true;
    title->outlineColor = kInk;

    const Pressable close =
        PressableImage(b, "CloseButton", "ui/button_round_close.svg", {410, 240}, &menu.transform());
    close.button->onClick.Add([m = &script] { m->Disappear(); });
    close.button->isCloseButton = true;
}

}  // namespace authored
