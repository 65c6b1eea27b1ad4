#pragma once
// The first launch's guide: one run, one lane change, one cheap bargain about a pen, and at the end
// of a run the hint that a left swipe opens the menu. The scene has it disabled; the hub enables it on
// the first launch. It has no clock of its own beyond the second it waits before the pointer shows:
// each hint follows an event of the hub, by moving the pointer's parent to a place on the canvas and
// switching the pointer's animation. While the bargain part is pending it holds back the traffic,
// the coins and the progress line, and it makes the pen cheap so that the first bargain is easy.
#include <string_view>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

struct ItemData;
class Spawner;
class CoinSpawner;
class GameEvents;
class Cursor;

class Tutorial : public engine::Component {
public:
    // --- scene data ---
    ItemData* pen = nullptr;
    Spawner* peoplesSpawn = nullptr;
    CoinSpawner* coinSpawn = nullptr;
    Cursor* cursor = nullptr;
    engine::GameObject* cursorChild = nullptr;
    // Says why a price was refused, beside the wheels' hint ("{0}" in the text of noteKey is the
    // player's money). Optional: without it the hint still comes back.
    engine::Text* note = nullptr;
    static constexpr const char* kNoteKey = "tutorial.cannotPay";

    // How far the bargain part has come, for the state dump. The menu hint runs beside it: it may be
    // shown and removed while the bargain is still pending.
    enum class Step { Waiting, BargainPending, BargainEnded };
    Step StepReached() const { return step; }
    static std::string_view StepName(Step s);
    bool SwipeToMenu() const { return swipeToMenu; }
    bool MenuHintRemoved() const { return cleanedUp; }
    bool NoteShown() const;

    // The handlers (bound to the hub's events when the tutorial starts).
    void FirstMovement();
    void SecondMovement();
    void ThirdMovement();
    void BlockDrag();
    void Price();
    void PriceSuggest();
    void UnBlockDrag();
    void EndTutorial();
    void MenuSug();
    void CleanUp();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine StartTutorial();
    void Unsubscribe();
    void UnsubscribeBargainHandlers(GameEvents& hub);
    static void SetRange(ItemData* item, float min, float max);
    // A price the player cannot pay is refused without spending an attempt: the bargain goes on,
    // and so does its guidance, back on the wheels.
    void BackToTheWheels(float money);
    void HideNote();

    bool swipeToMenu = false;
    bool subscribed = false;  // the bargain handlers are on the hub's events
    bool menuSubscribed = false;
    bool cleanedUp = false;
    Step step = Step::Waiting;
};
