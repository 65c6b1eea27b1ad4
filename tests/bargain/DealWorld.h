#pragma once
// The player's side of a bargain for the tests of the item views, the offer, the list and the deal
// slot: the hub world of the core tests (hub, registry with its sound table, HUD hub, canvas "Canvas",
// roll-in target at the origin) plus the object pool with pooled item views, a 33-entry catalogue,
// the player's recycling list of BargainCells (each with a DragTestNew), the trader's slot with
// DeployItems, the deal slot and, unless asked otherwise, the real bargain window with its price bar
// and zones. Pointer input goes through the real input system in canvas units (centre origin, y up).
//
// Layout (canvas units): the list's viewport is 140 x 300 around (-400, 0), rows of 100 from the top,
// so row 0 is centred on (-400, 100) and row 1 on (-400, 0); the deal slot is 120 x 120 around
// (100, 0) with scale 1.5; the trader's slot is at (300, 200).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/BargainCell.h"
#include "bargain/BargainSlot.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/DragTest.h"
#include "bargain/DragTestNew.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "bargain/RecyclerScroll.h"
#include "core/HubWorld.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/RecyclingList.h"
#include "platform/Ui.h"
#include "run/ObjectPooler.h"

namespace dealworld {

inline constexpr float kRow = 100;
inline constexpr engine::Vec2 kRow0{-400, 100};
inline constexpr engine::Vec2 kRow1{-400, 0};
inline constexpr engine::Vec2 kSlot{100, 0};
inline constexpr engine::Vec2 kNowhere{0, 300};  // on nothing that takes a drop
inline constexpr float kSlotScale = 1.5f;
inline constexpr int kPooledViews = 3;

struct Options {
    bool withWindow = true;
    uint64_t seed = 12345;
};

struct DealWorld {
    std::deque<ItemData> catalogue;  // outlives the scene: the hub points into it
    engine::AudioClip dropClip{"Drop", std::vector<int16_t>(441, 500)};

    ObjectPooler* pool = nullptr;
    BargainWindow* window = nullptr;
    DeployItems* deploy = nullptr;
    BargainSlot* dealSlot = nullptr;
    engine::RectTransform* npcSlot = nullptr;
    engine::Text* dealLabel = nullptr;
    engine::GameObject* suggest = nullptr;
    engine::RecyclingList* list = nullptr;
    RecyclerScroll* source = nullptr;
    engine::RectTransform* zoneOne = nullptr;
    engine::GameObject* other = nullptr;  // a draggable object that is no item view (tag "Other")
    testworld::Listener blocks, unblocks;

    // Last, so that the scene goes before the catalogue it points into.
    testworld::HubWorld hub;

    explicit DealWorld(Options o = {}) : hub([this, o](testworld::HubWorld& h) { Build(h, o); }) {
        hub.scene.random().Seed(o.seed);
        events().onBlockDrag.Subscribe<&testworld::Listener::Hit>(&blocks);
        events().onUnBlockDrag.Subscribe<&testworld::Listener::Hit>(&unblocks);
        hub.Frames(1);
    }

    engine::Scene& scene() { return hub.scene; }
    GameEvents& events() { return *hub.hub; }
    void Frames(int n) { hub.Frames(n); }

    // The player owns n of catalogue entry k (acquired after whatever he owns already).
    void Own(int k, int n) {
        catalogue[static_cast<size_t>(k)].count = n;
        events().PlayerItems.Set(k, n);
        events().inventoryItems.push_back(&catalogue[static_cast<size_t>(k)]);
    }

    void OpenBargain() {
        events().BargainStart();
        Frames(1);
    }
    void CloseBargain() {
        events().BargainStop();
        Frames(1);
    }

    // --- the pointer, in canvas units ---
    static engine::Vec2 Q(engine::Vec2 c) { return {c.x + 640, 360 - c.y}; }
    void Press(engine::Vec2 c) { scene().input().PointerDown(Q(c).x, Q(c).y); }
    void Move(engine::Vec2 c) { scene().input().PointerMove(Q(c).x, Q(c).y); }
    void Release(engine::Vec2 c) { scene().input().PointerUp(Q(c).x, Q(c).y); }
    // A press at `from`, a first move by `first` (the move that begins the drag and decides between
    // scrolling and pulling), then steps to `to` over a few frames, held there (no release).
    void DragTo(engine::Vec2 from, engine::Vec2 first, engine::Vec2 to, int steps = 4) {
        Press(from);
        Frames(1);
        engine::Vec2 p = from + first;
        Move(p);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Move(p + (to - p) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
    }
    void Drag(engine::Vec2 from, engine::Vec2 first, engine::Vec2 to, int steps = 4) {
        DragTo(from, first, to, steps);
        Release(to);
        Frames(1);
    }

    // --- what lies where ---
    engine::GameObject* CellAt(int row) const { return list->CellForRow(row); }
    BargainCell& Cell(int row) const { return *CellAt(row)->GetComponent<BargainCell>(); }
    DragTestNew& CellDrag(int row) const { return *CellAt(row)->GetComponent<DragTestNew>(); }
    engine::GameObject* Donut(int row) const { return &Cell(row).donut->gameObject(); }
    // The pooled views that are active now (the trader's offer, a pulled copy, the item on the deal).
    std::vector<engine::GameObject*> ActiveViews() const {
        std::vector<engine::GameObject*> out;
        for (const auto& r : pool->pooledObjects)
            if (r.Get() && r.Get()->ActiveSelf())
                out.push_back(r.Get());
        return out;
    }
    engine::GameObject* Offer() const {
        return npcSlot->transform().ChildCount() > 0 ? &npcSlot->transform().GetChild(0)->gameObject()
                                                     : nullptr;
    }
    engine::Vec2 OfferPoint() const {
        const engine::Vec3 p = npcSlot->transform().Position();
        return {p.x, p.y};
    }

private:
    engine::Template ItemViewTemplate() {
        return engine::Template{
            "ItemView", [](engine::Scene& s) -> engine::GameObject& {
                engine::RectTransform& r = engine::CreateUiObject(s, "ItemView", nullptr, {48, 48});
                r.gameObject().tag = "Item";
                auto& image = r.gameObject().AddComponent<engine::Image>();
                r.gameObject().AddComponent<engine::CanvasGroup>();
                r.gameObject().AddComponent<Item>().image = &image;
                r.gameObject().AddComponent<DragTest>();
                return r.gameObject();
            }};
    }

    static engine::Template CellTemplate() {
        return engine::Template{
            "Cell", [](engine::Scene& s) -> engine::GameObject& {
                engine::RectTransform& r = engine::CreateUiObject(s, "Cell", nullptr, {120, kRow});
                engine::GameObject& o = r.gameObject();
                o.tag = "BargainSlot";
                o.AddComponent<engine::Image>();  // the cell's background catches the finger
                o.AddComponent<engine::CanvasGroup>();
                engine::RectTransform& donut = engine::CreateUiObject(s, "Donut", &r.transform(), {60, 60});
                donut.transform().SetLocalPosition({-20, 0, 0});
                engine::RectTransform& count = engine::CreateUiObject(s, "Count", &r.transform(), {30, 30});
                count.transform().SetLocalPosition({40, -30, 0});
                auto& cell = o.AddComponent<BargainCell>();
                cell.donut = &donut.gameObject().AddComponent<engine::Image>();
                cell.Count = &count.gameObject().AddComponent<engine::Text>();
                auto& drag = o.AddComponent<DragTestNew>();
                drag.donut = &donut.gameObject();
                drag.cell = &cell;
                return o;
            }};
    }

    struct OtherDrag : engine::Component,
                       engine::IBeginDragHandler,
                       engine::IDragHandler,
                       engine::IEndDragHandler {
        void OnBeginDrag(engine::PointerEventData&) override {
            gameObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
        }
        void OnDrag(engine::PointerEventData& d) override {
            auto* r = gameObject().GetComponent<engine::RectTransform>();
            r->SetAnchoredPosition(r->AnchoredPosition() + d.delta);
        }
        void OnEndDrag(engine::PointerEventData&) override {
            gameObject().GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
        }
    };

    void Build(testworld::HubWorld& h, const Options& o) {
        engine::Scene& s = h.scene;
        engine::Transform* canvas = &h.canvas->transform();
        GameEvents& hubEvents = *h.hub;

        for (int k = 0; k < 33; ++k) {
            catalogue.push_back(ItemData{});
            ItemData& d = catalogue.back();
            d.name = "item" + std::to_string(k);
            d.ItemName = "вещь" + std::to_string(k);
            d.sprite = "items/item" + std::to_string(k) + ".svg";
            d.mainSprite = engine::Sprite{d.sprite, {static_cast<float>(40 + k), 30}};
            d.minPrice = 1.0f + static_cast<float>(k);
            d.maxPrice = 3.0f + static_cast<float>(k);
            d.count = 1;
            d.index = k;
            hubEvents.AllStaticItems.push_back(&d);
        }

        engine::GameObject& poolObj = s.CreateObject("Pool");
        pool = &poolObj.AddComponent<ObjectPooler>();
        pool->itemsToPool.push_back(ObjectPoolItem{ItemViewTemplate(), "Item", true, kPooledViews});

        engine::RectTransform& win = engine::CreateUiObject(s, "BargainWindow", canvas, {1100, 600});
        if (o.withWindow) {
            window = &win.gameObject().AddComponent<BargainWindow>();
            engine::AudioSource& drop = win.gameObject().AddComponent<engine::AudioSource>();
            drop.clip = dropClip;
            engine::RectTransform& bar = engine::CreateUiObject(s, "Bar", &win.transform(), {400, 20});
            bar.transform().SetLocalPosition({0, -200, 0});
            zoneOne = &engine::CreateUiObject(s, "ZoneOne", &bar.transform(), {10, 20});
            window->bar = &bar;
            window->ZoneOne = zoneOne;
            window->ZoneTwo = &engine::CreateUiObject(s, "ZoneTwo", &bar.transform(), {10, 20});
            window->zoneRanges = {0.2f, 0.3f, 0.4f, 0.5f, 0.8f, 1.1f};
            window->MaxAttempts = 3;
            h.assets->bargWindow = window;
        }

        // The list of the player's items.
        engine::RectTransform& view = engine::CreateUiObject(s, "PlayerList", &win.transform(), {140, 300});
        view.transform().SetLocalPosition({-400, 0, 0});
        view.gameObject().AddComponent<engine::Image>();
        list = &view.gameObject().AddComponent<engine::RecyclingList>();
        list->cellHeight = kRow;
        list->cellTemplate = CellTemplate();
        source = &view.gameObject().AddComponent<RecyclerScroll>(list);
        hubEvents.scRect = list;

        // The trader's slot, the suggest button and the deal.
        npcSlot = &engine::CreateUiObject(s, "NpcSlot1", &win.transform(), {80, 80});
        npcSlot->transform().SetLocalPosition({300, 200, 0});
        suggest = &engine::CreateUiObject(s, "Suggest", &win.transform()).gameObject();
        suggest->SetActive(false);
        deploy = &win.gameObject().AddComponent<DeployItems>();
        deploy->scroll = list;
        deploy->suggestButt = suggest;
        deploy->NpcSlot1 = npcSlot;

        engine::RectTransform& slot = engine::CreateUiObject(s, "DealSlot", &win.transform(), {120, 120});
        slot.transform().SetLocalPosition({kSlot.x, kSlot.y, 0});
        slot.transform().SetLocalScale({kSlotScale, kSlotScale, 1});
        slot.gameObject().AddComponent<engine::Image>();
        dealSlot = &slot.gameObject().AddComponent<BargainSlot>();
        dealLabel =
            &engine::CreateUiObject(s, "Deal", &win.transform()).gameObject().AddComponent<engine::Text>();
        dealLabel->text = "Scene text";
        dealSlot->deal = dealLabel;
        dealSlot->suggestButt = suggest;
        dealSlot->bargWin = window;
        hubEvents.slot = &slot.transform();

        // Something else that can be dragged around: no item view.
        engine::RectTransform& otherRect = engine::CreateUiObject(s, "Other", canvas, {40, 40});
        otherRect.transform().SetLocalPosition({-100, -250, 0});
        other = &otherRect.gameObject();
        other->tag = "Other";
        other->AddComponent<engine::Image>();
        other->AddComponent<engine::CanvasGroup>();
        other->AddComponent<OtherDrag>();
    }
};

}  // namespace dealworld
