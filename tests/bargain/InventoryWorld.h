/*
 * Puts a complete inventory scene into one object that a test can create on a single line. The
 * constructor hands Build to the hub world, which fills the catalogue and wires the components;
 * the owned items and the event listeners follow, and one frame then starts everything. Tests
 * change state through Own and events(), advance time with Frames, and read results from Rows, the
 * journal or the public pointers. The member order is part of the design, because Build runs while
 * the hub member is still being constructed.
 */
#pragma once
// The inventory window for its tests: the hub world of the core tests plus a small catalogue, the
// window panel parked at (0, 800) with its open place at (0, 50), the inventory icon, and the window's
// recycling list (rows of 50 in a 300 x 200 viewport, DemoCell cells) fed by an InventoryListSource.
// A second list with InventoryItem cells fed by a RecycleInventoryController sits beside it.
#include <deque>
#include <string>
#include <vector>

#include "bargain/DemoCell.h"
#include "bargain/InventoryItem.h"
#include "bargain/InventoryListSource.h"
#include "bargain/InventoryWindow.h"
#include "bargain/ItemData.h"
#include "bargain/RecycleInventoryController.h"
#include "core/HubWorld.h"
#include "platform/RecyclingList.h"
#include "platform/Ui.h"

namespace inventoryworld {

inline constexpr engine::Vec3 kParked{0, 800, 0};
inline constexpr engine::Vec3 kOpen{0, 50, 0};

struct InventoryWorld {
    // A deque keeps its elements in place when it grows at the end. Build stores the address of
    // each entry in AllStaticItems while still adding more, and a vector could move the earlier
    // ones and leave those pointers dangling.
    std::deque<ItemData> catalogue;  // outlives the scene
    std::vector<std::string> journal;
    // The listeners share one journal, so it shows the order of different events relative to each
    // other. They stand above hub so that they outlive the events holding pointers to them.
    testworld::Listener fadeIn{&journal, "onFadeIn"}, fadeOut{&journal, "onFadeOut"},
        freeze{&journal, "onFreeze"}, unFreeze{&journal, "onUnFreeze"},
        inventoryChange{&journal, "onInventoryChange"};

    // These must be declared before hub. Members are initialised in declaration order, so below it
    // their nullptr initialisers would run after Build and wipe out what it had assigned.
    InventoryWindow* window = nullptr;
    engine::GameObject* icon = nullptr;
    engine::RecyclingList* list = nullptr;
    InventoryListSource* source = nullptr;
    engine::RecyclingList* itemList = nullptr;
    RecycleInventoryController* controller = nullptr;

    // Being last, it is destroyed first, while the catalogue, journal and listeners its objects
    // point to still exist.
    testworld::HubWorld hub;

    // owned: catalogue index and count, in the order gained, put in place after the hub made its empty
    // inventory and before anything starts.
    explicit InventoryWorld(const std::vector<std::pair<int, int>>& owned = {})
        : hub([this](testworld::HubWorld& h) { Build(h); }) {
        // The sequence of the pairs becomes the order of inventoryItems: {{5, 2}, {1, 4}} lists
        // entry 5 before entry 1.
        for (auto [k, n] : owned)
            Own(k, n);
        GameEvents& e = events();
        // Subscribed before the first frame, so one of these events raised during start-up would
        // land in the journal; tests that expect exact journal contents rely on none being there.
        e.onFadeIn.Subscribe<&testworld::Listener::Hit>(&fadeIn);
        e.onFadeOut.Subscribe<&testworld::Listener::Hit>(&fadeOut);
        e.onFreeze.Subscribe<&testworld::Listener::Hit>(&freeze);
        e.onUnFreeze.Subscribe<&testworld::Listener::Hit>(&unFreeze);
        // Components start in this frame: the window records its parked position and decides
        // whether the icon shows. Whatever must influence that has to be in place above.
        hub.Frames(1);
    }

    engine::Scene& scene() { return hub.scene; }
    GameEvents& events() { return *hub.hub; }
    void Frames(int n) { hub.Frames(n); }

    // Keeps three records in step: the entry's count, PlayerItems and the inventoryItems list. The
    // index must be 0 to 11, as it is not checked. A second call for the same item adds a second
    // pointer to inventoryItems, and no InventoryChange is raised, so a test has to trigger the
    // refresh itself.
    void Own(int k, int n) {
        catalogue[static_cast<size_t>(k)].count = n;
        events().PlayerItems.Set(k, n);
        events().inventoryItems.push_back(&catalogue[static_cast<size_t>(k)]);
    }

    // Name and count of every row in view, top down.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        // A row without a cell is skipped, so the result can be shorter than ItemCount: the
        // 200-high viewport fits four rows of 50.
        for (int row = 0; row < list->ItemCount(); ++row)
            if (engine::GameObject* cell = list->CellForRow(row)) {
                // Used unchecked, because the cells of this list come from DemoCellTemplate; the
                // cells of itemList carry an InventoryItem instead.
                const DemoCell* c = cell->GetComponent<DemoCell>();
                out.push_back(c->nameLabel->text + " x" + c->Count->text);
            }
        return out;
    }

private:
    static engine::Template DemoCellTemplate() {
        return engine::Template{
            "DemoCell", [](engine::Scene& s) -> engine::GameObject& {
                // The height of 50 matches the cellHeight that Build sets on the list.
                engine::RectTransform& r = engine::CreateUiObject(s, "DemoCell", nullptr, {280, 50});
                DemoCell& c = r.gameObject().AddComponent<DemoCell>();
                c.donut = &engine::CreateUiObject(s, "Donut", &r.transform(), {40, 40})
                               .gameObject()
                               .AddComponent<engine::Image>();
                c.nameLabel = &engine::CreateUiObject(s, "Name", &r.transform())
                                   .gameObject()
                                   .AddComponent<engine::Text>();
                c.Count = &engine::CreateUiObject(s, "Count", &r.transform())
                               .gameObject()
                               .AddComponent<engine::Text>();
                return r.gameObject();
            }};
    }
    static engine::Template InventoryItemTemplate() {
        return engine::Template{
            "InventoryItem", [](engine::Scene& s) -> engine::GameObject& {
                engine::RectTransform& r = engine::CreateUiObject(s, "InventoryItem", nullptr, {280, 50});
                InventoryItem& c = r.gameObject().AddComponent<InventoryItem>();
                c.image = &engine::CreateUiObject(s, "Image", &r.transform(), {40, 40})
                               .gameObject()
                               .AddComponent<engine::Image>();
                c.num = &engine::CreateUiObject(s, "Num", &r.transform())
                             .gameObject()
                             .AddComponent<engine::Text>();
                // A marker text: if it is still there after a cell has been filled, the filling
                // left the count label alone.
                c.num->text = "scene";
                return r.gameObject();
            }};
    }

    // Works through the parameter h, not scene() or events(), since those go through the hub
    // member, whose constructor has not finished yet.
    void Build(testworld::HubWorld& h) {
        engine::Scene& s = h.scene;
        for (int k = 0; k < 12; ++k) {
            catalogue.push_back(ItemData{});
            ItemData& d = catalogue.back();
            // The two names differ for every entry, so a row's text reveals which language was
            // picked.
            d.name = "item" + std::to_string(k);
            d.ItemName = "вещь" + std::to_string(k);
            // Widths run from 20 to 31, one for each entry, which lets a size check tell whose
            // sprite is shown.
            d.mainSprite =
                engine::Sprite{"items/i" + std::to_string(k) + ".svg", {static_cast<float>(20 + k), 20}};
            // A starting count of 1 does not make the item owned; that takes a call to Own.
            d.count = 1;
            d.index = k;
            h.hub->AllStaticItems.push_back(&d);
        }

        engine::RectTransform& panel =
            engine::CreateUiObject(s, "InventoryWindow", &h.canvas->transform(), {320, 240});
        panel.transform().SetPosition(kParked);
        window = &panel.gameObject().AddComponent<InventoryWindow>();
        engine::Transform& target = s.CreateObject("InventoryTarget").transform();
        target.SetPosition(kOpen);
        icon = &engine::CreateUiObject(s, "InventIcon", &h.canvas->transform()).gameObject();

        engine::RectTransform& view =
            engine::CreateUiObject(s, "InventoryList", &panel.transform(), {300, 200});
        list = &view.gameObject().AddComponent<engine::RecyclingList>();
        list->cellHeight = 50;
        list->cellTemplate = DemoCellTemplate();
        // The source receives the list so that it can become the list's dataSource; the controller
        // below does the same with itemList.
        source = &view.gameObject().AddComponent<InventoryListSource>(list);

        engine::RectTransform& other =
            engine::CreateUiObject(s, "ItemList", &h.canvas->transform(), {300, 200});
        other.transform().SetPosition({-400, 0, 0});
        itemList = &other.gameObject().AddComponent<engine::RecyclingList>();
        itemList->cellHeight = 50;
        itemList->cellTemplate = InventoryItemTemplate();
        controller = &other.gameObject().AddComponent<RecycleInventoryController>(itemList);

        // The window starts only in the constructor's first frame, so these references can be set
        // after the component is added.
        window->target = &target;
        window->InventIcon = &icon->transform();
        window->rectScr = list;
        window->recycle = source;
        // Linear easing makes positions in mid-slide simple to work out in a test.
        window->curveAnim = engine::Ease::Linear;
    }
};

}  // namespace inventoryworld
