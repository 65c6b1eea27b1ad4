// The notice that progress is not being saved: a calm dark capsule across the top edge of the screen,
// over the route bar for the few seconds it shows (the bar only informs; the money, the energy and
// the controls of a window rolled in stay clear), with one or two lines of white text. It lies over
// every window (the menu's Save can fail while it is open) but under the tutorial's pointer.
#include <string>

#include "meta/SaveNotice.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "scene/SceneBuilder.h"

namespace authored {

namespace {
constexpr engine::Color kInk{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
constexpr engine::Vec2 kBarSize{790, 62};
}  // namespace

void BuildSaveNotice(SceneBuild& b) {
    engine::RectTransform& holder =
        engine::CreateUiObject(b.scene, "SaveNotice", &b.canvas->transform(), kBarSize);
    holder.SetAnchoredPosition(FromTopLeft(640, 37));
    auto& notice = holder.gameObject().AddComponent<SaveNotice>();

    engine::GameObject& bar =
        UiImage(b, "SaveNoticeBar", "hud/money_panel.svg", {0, 0}, &holder.transform(), kBarSize);
    // The HUD's capsule is see-through; a second one under the text keeps the route bar's dots from
    // showing through the words.
    UiImage(b, "SaveNoticeBacking", "hud/money_panel.svg", {0, 0}, &bar.transform(), kBarSize)
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    // It asks for nothing, so it catches nothing: a tap there is the street's, and keys and pads
    // never stop on it.
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    auto* label = UiLabel(b.scene, "SaveNoticeText", "", "", {0, 0}, {kBarSize.x - 48, kBarSize.y - 8}, 21,
                          &bar.transform())
                      .GetComponent<engine::Text>();
    label->outline = true;
    label->outlineColor = kInk;
    notice.bar = &bar;
    notice.label = label;
    bar.SetActive(false);
}

}  // namespace authored
