// The inventory window and its icon. The icon (a satchel) sits at the bottom right of the street; a tap
// slides the window in from the right over the dimmed street, freezing the world, with one row per
// owned item (picture, name, count) in a scrolling list; its close button slides it back out. A game
// that starts with nothing owned keeps the icon hidden for the whole launch.
#include "bargain/DemoCell.h"
#include "bargain/InventoryListSource.h"
#include "bargain/InventoryWindow.h"
#include "meta/UIHandler.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "scene/BargainParts.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Vec2 kWindowSize{640, 470};
// At 640 wide, the parked window has its left edge at 1320 - 320 = 1000 from the centre, well past
// the 640 where the 1280 canvas ends.
constexpr engine::Vec2 kParked{1320, 0};  // right of the screen
constexpr engine::Vec2 kRowSize{540, 84};
constexpr float kRowSpacing = 10;
constexpr float kListPadding = 6;
// Room for exactly three rows: 2 * 6 + 3 * 84 + 2 * 10 = 284. The 84 repeats kRowSize.y, so the
// two have to change together.
constexpr engine::Vec2 kListSize{kRowSize.x, 2 * kListPadding + 3 * 84 + 2 * kRowSpacing};

// Rows are made whenever the template is run, so the lambda keeps only the content pointer, which
// must stay valid as long as new rows can be made. The cell at the end holds plain pointers to
// labels and a picture that are children of its own row. Name and count start out empty; only the
// times sign is fixed text.
engine::Template RowTemplate(const SceneContent* content) {
    return engine::Template{
        "InventoryRow", [content](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& row =
                UiImage(s, *content, "InventoryRow", "ui/item_cell.svg", {0, 0}, nullptr, kRowSize);
            // Positions count from the row's centre, so left is -270. The name, 340 wide and
            // centred at -4, covers -174 to 166. The times sign covers 189 to 219, where the count
            // begins and runs to 269, just inside the right edge at 270.
            const float left = -kRowSize.x * 0.5f;
            engine::RectTransform& picture = engine::CreateUiObject(s, "Picture", &row.transform(), {64, 64});
            picture.SetAnchoredPosition({left + 48, 2});
            auto& image = picture.gameObject().AddComponent<engine::Image>();
            image.preserveAspect = true;
            image.raycastTarget = false;
            auto* name = UiLabel(s, "Name", "", "", {left + 96 + 170, 2}, {340, 44}, 28, &row.transform())
                             .GetComponent<engine::Text>();
            name->color = kInk;
            name->bold = true;
            name->alignment = engine::TextAnchor::MiddleLeft;
            auto* times = UiLabel(s, "Times", "", "\xC3\x97", {-kRowSize.x * 0.5f + 474, 2}, {30, 44}, 26,
                                  &row.transform())
                              .GetComponent<engine::Text>();
            times->color = kInk;
            auto* count = UiLabel(s, "Count", "", "", {-left - 26, 2}, {50, 44}, 30, &row.transform())
                              .GetComponent<engine::Text>();
            count->color = kInk;
            count->bold = true;
            count->alignment = engine::TextAnchor::MiddleLeft;
            auto& cell = row.AddComponent<DemoCell>();
            cell.nameLabel = name;
            cell.Count = count;
            cell.donut = &image;
            return row;
        }};
}

}  // namespace

void BuildInventory(SceneBuild& b) {
    BargainContent(b);  // the texts
    if (!b.canvas || !b.ui) {
        b.Fail("the inventory window needs the canvas and the HUD built first");
        return;
    }
    for (const char* file : {"ui/panel_medium.svg", "ui/header_ribbon.svg", "ui/item_cell.svg"})
        b.Sprite(file);

    engine::GameObject& window =
        UiImage(b, "InventoryWindow", "ui/panel_medium.svg", kParked, &b.canvas->transform(), kWindowSize);
    engine::Transform* w = &window.transform();
    auto& inventory = window.AddComponent<InventoryWindow>();
    auto& keys = window.AddComponent<engine::UiWindow>();
    inventory.target = b.ui->target;
    inventory.curveAnim = b.ui->curveAnim;

    engine::GameObject& ribbon =
        UiImage(b, "Header", "ui/header_ribbon.svg", {0, kWindowSize.y * 0.5f - 6}, w, {420, 80});
    ribbon.GetComponent<engine::Image>()->raycastTarget = false;
    auto* title =
        UiLabel(b.scene, "Title", "inventory.title", "", {0, 10}, {340, 46}, 34, &ribbon.transform())
            .GetComponent<engine::Text>();
    title->bold = true;
    title->outline = true;
    title->outlineColor = kInk;

    engine::RectTransform& viewport = engine::CreateUiObject(b.scene, "InventoryList", w, kListSize);
    viewport.SetAnchoredPosition({0, -18});
    viewport.gameObject().AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& list = viewport.gameObject().AddComponent<engine::RecyclingList>();
    list.cellTemplate = RowTemplate(&b.content);
    list.cellHeight = kRowSize.y;
    list.spacing = kRowSpacing;
    list.topPadding = kListPadding;
    auto& source = viewport.gameObject().AddComponent<InventoryListSource>(&list);
    inventory.rectScr = &list;
    inventory.recycle = &source;

    PressButton close =
        MakeButton(b, "InventoryClose", "ui/button_round_close.svg",
                   {kWindowSize.x * 0.5f - 44, kWindowSize.y * 0.5f - 44}, {60, 60}, "", 0, w);
    close.button->onClick.Add([i = &inventory] { i->MoveOut(); });
    close.button->isCloseButton = true;
    // The list is only to look at: its one control is the way back, where the keys' focus starts.
    keys.focusStart = close.object;

    // The icon on the street, under the display's dimming like the rest of it.
    engine::Transform* hud = &b.ui->transform();
    PressButton icon =
        MakeButton(b, "InventoryIcon", "hud/inventory.svg", FromTopLeft(1222, 664), {64, 64}, "", 0, hud);
    icon.button->onClick.Add([i = &inventory] { i->MoveIt(); });
    inventory.InventIcon = &icon.object->transform();
}

}  // namespace authored
