// Every control a finger can reach on each screen of the game answers it anywhere in a target of 44
// points, centred on the control, on the smallest phone screen held sideways (390 points tall: 81
// canvas units to the target). Controls packed closer than that would split the space between them
// and leave each a thinner strip; a window drawn over a control covers its target there.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/ItemData.h"
#include "platform/Button.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Pointer.h"
#include "platform/RectTransform.h"
#include "platform/Tween.h"
#include "platform/UiWindow.h"
#include "run/Spawner.h"
#include "scene/GameWorld.h"

namespace {

using gameworld::AnyNamed;
using gameworld::GameWorld;
using Key = engine::InputSystem::KeyCode;

constexpr float kPhoneHeightPoints = 390;
constexpr float kTargetPoints = 44;
constexpr float kReach = kTargetPoints * 720 / kPhoneHeightPoints;  // canvas units

engine::Vec2 Centre(const engine::GameObject& o) {
    const engine::Vec3 p = o.transform().Position();
    return {p.x + 640, 360 - p.y};
}

void TapNamed(GameWorld& w, const char* name) {
    w.TapOn(*w.Find(name));
    w.Frames(1);
}

void StartRun(GameWorld& w) {
    w.route().peoplesSpawn->SetEnabled(false);  // nobody in the way
    w.SwipeRight();
    w.Seconds(1.0);
}

// The hero walks into a stand, placed in his lane just ahead.
void MeetStand(GameWorld& w, engine::GameObject* stand) {
    StartRun(w);
    stand->SetActive(true);
    w.scene.tweens().KillAll(*stand, false);
    const engine::Vec3 hero = w.hero().transform().Position();
    stand->transform().SetPosition({hero.x + 20, hero.y, 0});
    for (int frame = 0; frame < 600 && !w.hub().freeze; ++frame)
        w.Frames(1);
    w.Seconds(1.5);
}

// The trader's offer carried onto the deal, as a finger carries it: the suggest button shows.
void OfferOnTheDeal(GameWorld& w) {
    const engine::Vec2 from = Centre(*w.Find("TraderSlot")), to = Centre(*w.Find("DealSlot"));
    engine::InputSystem& input = w.scene.input();
    input.PointerDown(from.x, from.y, true);
    w.Frames(1);
    for (int i = 0; i <= 4; ++i) {
        input.PointerMove(from.x + 40 + (to.x - from.x - 40) * static_cast<float>(i) / 4,
                          from.y + (to.y - from.y) * static_cast<float>(i) / 4);
        w.Frames(1);
    }
    input.PointerUp(to.x, to.y, true);
    w.Frames(1);
}

struct Screen {
    const char* name;
    std::function<void(GameWorld&)> open;
    std::vector<const char*> controls;  // some of those that must be there
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens{
        {"street", [](GameWorld&) {}, {"PauseButton", "SoundToggle", "ReactionToggle", "InventoryIcon"}},
        {"menu", [](GameWorld& w) { w.scene.input().Key(Key::Left); }, {"CloseButton", "LevelCard0"}},
        {"inventory", [](GameWorld& w) { w.TapOn(*AnyNamed(w, "InventoryIcon")); }, {"InventoryClose"}},
        {"not-enough-energy notice",
         [](GameWorld& w) {
             w.hub().energy = 0;
             w.scene.input().Key(Key::Right);
         },
         {"WatchVideoButton"}},
        {"pause", [](GameWorld& w) { w.scene.input().Tap(44, 45); }, {"PauseButton"}},
        {"bargain",
         [](GameWorld& w) {
             StartRun(w);
             w.hub().BargainStart();
             w.Seconds(1.5);
             OfferOnTheDeal(w);
         },
         {"SuggestButton", "BargainClose", "Dollars", "Cents"}},
        {"shop",
         [](GameWorld& w) { MeetStand(w, w.route().ShopNpc); },
         {"ShopLeaveButton", "BadgeBuyButton"}},
        {"wheel", [](GameWorld& w) { MeetStand(w, w.route().RouletteNpc); }, {"SpinButton", "LeaveButton"}},
        {"result",
         [](GameWorld& w) {
             MeetStand(w, w.route().RouletteNpc);
             TapNamed(w, "SpinButton");
             w.Seconds(9.5);
         },
         {"TakeButton"}},
    };
    return screens;
}

bool Under(const engine::GameObject* o, const engine::GameObject& control) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent())
        if (&t->gameObject() == &control)
            return true;
    return false;
}

bool IsControl(engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    return (b && b->IsInteractable()) || engine::HasEventHandler<engine::IBeginDragHandler>(o);
}

class FingerTargets : public testing::TestWithParam<size_t> {};

TEST_P(FingerTargets, EveryControlAnswersAFingerAnywhereInItsTarget) {
    const Screen& screen = Screens()[GetParam()];
    GameWorld w;
    ASSERT_TRUE(w.built);
    GameEvents& hub = w.hub();
    for (int k : {2, 5}) {  // two items owned, so the inventory icon shows and the window has rows
        ItemData* item = hub.AllStaticItems[static_cast<size_t>(k)];
        hub.PlayerItems.Add(k, 1);
        item->count = 1;
        hub.inventoryItems.push_back(item);
    }
    w.Seconds(1.2);  // the toggles slide in
    screen.open(w);
    w.Seconds(1.5);  // the window at rest
    const engine::InputSystem& input = w.scene.input();
    std::vector<std::string> seen;
    w.scene.ForEachObject([&](engine::GameObject& o) {
        const auto* g = o.GetComponent<engine::Graphic>();
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled() || !IsControl(o))
            return;
        const engine::Vec2 c = Centre(o);
        if (!Under(input.Raycast(c.x, c.y, kReach).gameObject, o))
            return;  // covered: not a control of this screen
        seen.push_back(o.name);
        engine::Vec3 corners[4];
        o.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const float halfW = std::max(corners[2].x - corners[0].x, kReach) / 2 - 0.5f;
        const float halfH = std::max(corners[2].y - corners[0].y, kReach) / 2 - 0.5f;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                const engine::Vec2 p{c.x + static_cast<float>(i) * halfW,
                                     c.y + static_cast<float>(j) * halfH};
                // A window drawn over the control covers that part of its target.
                const engine::GameObject* over = input.Raycast(p.x, p.y).gameObject;
                if (over && engine::UiWindow::Of(*over) &&
                    engine::UiWindow::Of(*over) != engine::UiWindow::Of(o))
                    continue;
                const engine::GameObject* got = input.Raycast(p.x, p.y, kReach).gameObject;
                EXPECT_TRUE(Under(got, o))
                    << screen.name << ": a finger at (" << p.x << ", " << p.y << ") on the edge of " << o.name
                    << "'s target reaches " << (got ? got->name : "nothing");
            }
    });
    for (const char* name : screen.controls)
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << screen.name << " shows " << name;
}

INSTANTIATE_TEST_SUITE_P(Scene, FingerTargets, testing::Range<size_t>(0, Screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(Screens()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

}  // namespace
