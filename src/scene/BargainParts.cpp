/*
 * Builds the widgets that the bargaining windows share and loads the data behind them. The first
 * BargainContent call in a scene creates the store object, reads the files, adds their texts to
 * the localization table and points the hub's catalogue at the store's items. Later calls find
 * that object among the scene's roots and return it as it stands. The widget functions create
 * objects under the parent they are given and return the component or parts that the caller goes
 * on to change.
 */
#include "scene/BargainParts.h"

#include <filesystem>

#include "core/GameEvents.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Localization.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/Text.h"

namespace authored {
namespace {

// Only root objects are searched. A root with the right name but no CatalogueStore is passed over
// and the search goes on.
CatalogueStore* FindStore(engine::Scene& scene) {
    for (engine::GameObject* root : scene.Roots())
        if (root->name == CatalogueStore::kObjectName)
            if (auto* store = root->GetComponent<CatalogueStore>())
                return store;
    return nullptr;
}

// Appends to the store, so the store must be empty on entry for an item's position to equal its
// catalogue index.
void FillCatalogue(SceneBuild& b, CatalogueStore& store, const BargainData& data) {
    for (const CatalogueEntry& e : data.catalogue) {
        ItemData& item = store.items.emplace_back();
        item.name = e.name;
        item.ItemName = e.ItemName;
        item.sprite = e.icon;
        item.minPrice = e.minPrice;
        item.maxPrice = e.maxPrice;
        item.count = e.count;
        item.index = e.index;
        // The views show the icon at its native size, which the manifest knows.
        item.mainSprite = *b.Sprite(e.icon);
        // Assigning the sprite replaces the whole value, so the name has to be set after it.
        item.mainSprite.name = e.icon;
    }
    if (b.hub) {
        // Entries left here would come before the new ones and shift every position in the list.
        b.hub->AllStaticItems.clear();
        for (ItemData& item : store.items)
            b.hub->AllStaticItems.push_back(&item);
    }
}

}  // namespace

CatalogueStore& BargainContent(SceneBuild& b) {
    if (CatalogueStore* store = FindStore(b.scene))
        return *store;
    // The store exists before anything is read. After a failed load, later calls therefore find it
    // and return it empty instead of reading the files again.
    auto& store = b.scene.CreateObject(CatalogueStore::kObjectName).AddComponent<CatalogueStore>();
    // Loading goes into a local, so a failure in the last file leaves no half-filled store behind.
    BargainData data;
    std::string error;
    // The scene's assets folder is "<content>/assets"; the data lies beside it.
    const std::string contentDir = std::filesystem::path(b.assetsDir).parent_path().string();
    if (!LoadBargainData(contentDir, data, error)) {
        b.Fail(error);
        return store;
    }
    store.tuning = data.tuning;
    engine::Localization& strings = b.scene.services().localization;
    for (const BargainStrings& s : data.strings)
        strings.AddEntry(s.key, s.ru, s.en);
    FillCatalogue(b, store, data);
    return store;
}

std::string TextOf(SceneBuild& b, const std::string& key) {
    return b.scene.services().localization.Get(key);
}

engine::Text& Caption(SceneBuild& b, std::string name, const std::string& key, const std::string& text,
                      engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Transform* parent,
                      bool bold) {
    auto* label = UiLabel(b.scene, std::move(name), key, text, position, size, fontSize, parent)
                      .GetComponent<engine::Text>();
    label->color = kInk;
    label->bold = bold;
    return *label;
}

// The caption is a child of the picture, not of the hit area, so it moves with the picture. With
// an empty key no caption is made and `label` stays null.
PressButton MakeButton(SceneBuild& b, std::string name, const std::string& file, engine::Vec2 position,
                       engine::Vec2 size, const std::string& key, float fontSize, engine::Transform* parent) {
    PressButton out;
    const Pressable made = PressableImage(b, std::move(name), file, position, parent, size);
    out.object = made.object;
    out.button = made.button;
    out.picture = made.picture;
    engine::GameObject& o = *made.picture;
    if (!key.empty()) {
        // The face ends above the lip (the art's face is y 3..71 of 84): the caption centres on it.
        const float lift = size.y * (42.0f - 37.0f) / 84.0f;
        // A button 84 high lifts its caption by 5, one 168 high by 10. The box is 24 narrower than
        // the button.
        out.label = UiLabel(b.scene, "Label", key, "", {0, lift}, {size.x - 24, size.y * 0.7f}, fontSize,
                            &o.transform())
                        .GetComponent<engine::Text>();
        out.label->bold = true;
        out.label->outline = true;
        out.label->outlineColor = kInk;
    }
    return out;
}

engine::Text& MoneyChip(SceneBuild& b, std::string name, engine::Vec2 position, float width,
                        engine::Transform* parent) {
    engine::GameObject& chip =
        UiImage(b, std::move(name), "hud/money_panel.svg", position, parent, {width, 52});
    chip.GetComponent<engine::Image>()->raycastTarget = false;
    const float left = -width * 0.5f;
    UiImage(b, "Coin", "hud/money_coin.svg", {left + 30, 0}, &chip.transform())
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    // The label box starts 56 from the chip's left edge and ends 12 before the right one. At width
    // 200 it is 132 wide and centred on 22, so it spans -44 to 88. The width must be above 68 to
    // leave room for text.
    auto* label = UiLabel(b.scene, "Amount", "", "$ 0.00", {left + 56 + (width - 68) * 0.5f, 0},
                          {width - 68, 44}, 26, &chip.transform())
                      .GetComponent<engine::Text>();
    label->bold = true;
    label->outline = true;
    label->outlineColor = kInk;
    label->alignment = engine::TextAnchor::MiddleLeft;
    return *label;
}

}  // namespace authored
