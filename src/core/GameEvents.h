#pragma once
// The hub of the game: shared state, the sixteen events every component talks through, the money
// rule and the translation of swipes into game actions. One instance lives in the scene and
// publishes itself as GameEvents::instance when it is created.
#include <string>
#include <vector>

#include "bargain/ItemData.h"
#include "core/PlayerItemMap.h"
#include "core/StartOrder.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace engine {
class Canvas;
class RectTransform;
class Transform;
class RecyclingList;
}  // namespace engine

class moveGPS;
class SimpleTimer;
class UIHandler;
class SwitchLevel;
class ParalaxFrontCity;

enum class Swipe { Right = 0, Left = 1, Up = 2, Down = 3 };

// An event of the hub: anyone may subscribe and unsubscribe; only the hub raises it.
//
// Who unsubscribes: everyone, in the hook that mirrors the one that subscribed. Subscriptions made
// in OnStart end in OnDestroy (when the component started and the hub is still there); those made in
// OnEnable end in OnDisable, which is how a pooled street actor stops hearing the hub while it waits
// in the pool. Most listeners live as long as the scene, and for them this only matters when one is
// destroyed alone (a test, a rebuilt window); the rule holds for them anyway, so that no reader has to
// work out which kind a component is, and an entry never outlives the object it calls.
class HubEvent {
public:
    template <auto Method, class T>
    void Subscribe(T* obj) {
        event_.Subscribe<Method>(obj);
    }
    template <auto Method, class T>
    void Unsubscribe(T* obj) {
        event_.Unsubscribe<Method>(obj);
    }
    template <auto Method, class T>
    bool IsSubscribed(T* obj) const {
        return event_.IsSubscribed<Method>(obj);
    }
    size_t Count() const { return event_.Count(); }

private:
    friend class GameEvents;
    void Raise() const { event_.Raise(); }
    engine::Event event_;
};

class GameEvents : public engine::Component {
public:
    // --- scene data and shared state, in the declaration order of the game's design ---
    moveGPS* Gps = nullptr;
    static GameEvents* instance;
    Swipe swipeDirNormalized = Swipe::Right;
    bool blockInput = false;
    bool movement = false;
    bool timerActive = false;
    bool freeze = false;
    bool notEnougfEnerg = false;
    int currentLevel = 0;
    int EnergyTimeRestore = 60;
    engine::Canvas* canv = nullptr;
    engine::Transform* slot = nullptr;
    engine::RecyclingList* scRect = nullptr;
    std::vector<ItemData*> AllStaticItems;
    std::vector<ItemData*> inventoryItems;
    PlayerItemMap PlayerItems;
    engine::Component* tutorial = nullptr;  // the tutorial, disabled in the scene until a first launch
    SimpleTimer* timer = nullptr;
    UIHandler* uiHandler = nullptr;
    SwitchLevel* lvlSwitch = nullptr;
    engine::RectTransform* ItemOnBargain = nullptr;
    ParalaxFrontCity* paralaxGround = nullptr;

    HubEvent onBargainStart, onBargainStop, onPickingPrice, onCheckPrice, onFreeze, onUnFreeze, onPause,
        onUnPause, onMovementStart, onMovementStop, onZarbopMove, onInventoryChange, onFadeIn, onFadeOut,
        onBlockDrag, onUnBlockDrag;

    int energy = 4;
    bool IsPlayerBroke = false;
    // Set by the save restore once a player.dat was applied. A first launch that finds a save (the
    // settings file was deleted or lost) keeps the player's money instead of starting him at a cent.
    bool saveRestored = false;

    // --- properties ---
    float Money() const { return playerMoney; }
    void SetMoney(float amount);  // the money rule; refreshes the label on every write
    int Badge() const { return badge; }
    void SetBadge(int value);
    int LevelChange() const { return currentLevel; }
    void SetLevelChange(int level);

    // --- raise operations ---
    void MovementStart();
    void MovementStop();
    void AfterFallStart();
    void PikingPrice();
    void CheckPrice();
    void BlockDrag();
    void UnBlockDrag();
    void InventoryChange();
    void FadeIn();
    void FadeOut();
    void Freeze();
    void UnFreeze();
    void Pause();
    void UnPause();
    void BargainStart();
    void BargainStop();
    void ZarbopMove();

    // What a window that froze the street does when it lets it go: no freeze, swipes accepted,
    // onUnFreeze raised, the hero running again.
    void LetTheStreetRun();
    // The world was frozen for a window that did not open (its template is missing, or the HUD is):
    // puts the street back as that window's close would (LetTheStreetRun) and logs one line naming
    // the window. A window that raised onFadeIn before failing raises FadeOut itself.
    void WindowDidNotOpen(const std::string& window);

    // --- one window at a time ---
    // A window that holds the screen owns the input until it closes: no other window opens under it
    // or over it, and no swipe gets through, so no run starts behind it. A window holds the screen
    // from the moment it freezes the street (the bargain and its result, the prize wheel and its
    // result, the shop, the inventory), takes the swipes (the menu) or opens as the not-enough-energy
    // notice; a pause holds it while it lasts. The sponsor break plays over the window that called it,
    // which goes on holding the screen. Returns what holds the screen, or nullptr when it is free.
    const char* ScreenHolder() const;
    // Asked by a window before it opens (the hub asks it for the swipes and the windows they open):
    // true when the screen is free; otherwise false and one log line naming the window and the holder.
    bool ScreenIsFree(const std::string& window) const;

    // --- swipes ---
    void HandleFingerTap(engine::Vec2 swipe);
    void HorizontalSwipeHandle(Swipe direction);

    // The money rule on its own: whole cents, halves to even, in single precision; never below 0.
    static float ApplyMoneyRule(float amount);

    int StartOrder() const override { return StartOrder::Hub; }
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int badge = 0;
    float playerMoney = 0;
};
