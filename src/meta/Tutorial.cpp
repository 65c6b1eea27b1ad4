#include "meta/Tutorial.h"

#include <string>

#include "bargain/BargainWindow.h"
#include "bargain/Item.h"
#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Wired.h"
#include "run/CoinSpawner.h"
#include "run/Cursor.h"
#include "run/Spawner.h"

namespace {

// The pen costs next to nothing while the first bargain is pending, so coins of a cent buy it.
constexpr float kTutorialMin = 0.005f;
constexpr float kTutorialMax = 0.01f;
// Its range once the first bargain is over, for the rest of the session.
constexpr float kAfterMin = 0.05f;
constexpr float kAfterMax = 1.0f;

constexpr float kShowDelay = 1.0f;  // seconds of game time before the first hint

// Hint places: canvas units from the centre, where the bargain window lays out the trader's offer,
// the digit wheels and the suggest button; the last one sits over the street's sky, where a left
// swipe is drawn.
constexpr engine::Vec3 kOfferHint{465, 18, 0};
constexpr engine::Vec3 kWheelsHint{-51, -93, 0};
constexpr engine::Vec3 kSuggestHint{133, -266, 0};
constexpr engine::Vec3 kMenuHint{-140, 190, 0};

void SetActive(engine::GameObject* o, bool value) {
    if (o)
        o->SetActive(value);
}

engine::Transform* PointerParent() {
    return GameAssets::i ? GameAssets::i->cursorParent : nullptr;
}

engine::GameObject* PointerFigure() {
    return GameAssets::i ? GameAssets::i->cursor : nullptr;
}

}  // namespace

std::string_view Tutorial::StepName(Step s) {
    switch (s) {
        case Step::Waiting:
            return "waiting";
        case Step::BargainPending:
            return "bargainPending";
        case Step::BargainEnded:
            return "bargainEnded";
    }
    return "waiting";
}

void Tutorial::SetRange(ItemData* item, float min, float max) {
    if (!item)
        return;
    item->minPrice = min;
    item->maxPrice = max;
}

void Tutorial::OnStart() {
    StartRoutine(StartTutorial());
}

engine::Routine Tutorial::StartTutorial() {
    // Without the hub the first launch goes on without hints.
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        co_return;
    if (peoplesSpawn)
        peoplesSpawn->SetEnabled(false);
    if (coinSpawn)
        coinSpawn->SetEnabled(false);

    hub->onMovementStart.Subscribe<&Tutorial::FirstMovement>(this);
    hub->onMovementStop.Subscribe<&Tutorial::MenuSug>(this);
    hub->onPickingPrice.Subscribe<&Tutorial::Price>(this);
    hub->onZarbopMove.Subscribe<&Tutorial::SecondMovement>(this);
    hub->onBargainStart.Subscribe<&Tutorial::ThirdMovement>(this);
    hub->onBlockDrag.Subscribe<&Tutorial::BlockDrag>(this);
    hub->onUnBlockDrag.Subscribe<&Tutorial::UnBlockDrag>(this);
    hub->onCheckPrice.Subscribe<&Tutorial::PriceSuggest>(this);
    hub->onBargainStop.Subscribe<&Tutorial::EndTutorial>(this);
    subscribed = true;
    menuSubscribed = true;
    hub->IsPlayerBroke = true;
    step = Step::BargainPending;

    co_await engine::Wait(kShowDelay);

    // Shown only if nothing has taken the pointer away meanwhile (a left swipe that already removed
    // the menu hint: the pointer is gone for good).
    if (engine::Transform* parent = PointerParent(); parent && !cleanedUp)
        parent->gameObject().SetActive(true);
    if (GameAssets::i)
        SetActive(GameAssets::i->RoadLine, false);
}

void Tutorial::FirstMovement() {
    if (cursor)
        cursor->SwitchAnim("Second");
    SetRange(pen, kTutorialMin, kTutorialMax);
}

void Tutorial::SecondMovement() {
    SetActive(PointerFigure(), false);
    if (peoplesSpawn) {
        peoplesSpawn->SetEnabled(true);
        peoplesSpawn->disableScooter = true;
    }
}

void Tutorial::ThirdMovement() {
    if (engine::Transform* parent = PointerParent()) {
        parent->SetLocalScale({1, 1, 1});
        parent->SetLocalPosition(kOfferHint);
    }
    SetActive(PointerFigure(), true);
    if (cursor)
        cursor->SwitchAnim("Third");
    engine::Log::Info("THIRD");
}

void Tutorial::BlockDrag() {
    if (engine::Transform* parent = PointerParent())
        parent->SetLocalPosition(kWheelsHint);
    if (cursor)
        cursor->SwitchAnim("Fourth");
}

void Tutorial::Price() {
    HideNote();
    if (engine::Transform* parent = PointerParent())
        parent->SetLocalPosition(kSuggestHint);
    if (cursor)
        cursor->SwitchAnim("Click");
}

void Tutorial::PriceSuggest() {
    // The check is judged after this: a price above what the player has is refused, nothing is
    // spent, and a newcomer left without the hand would be stuck with a price he cannot pay.
    const GameEvents* hub = GameEvents::instance;
    const BargainWindow* window = GameAssets::i ? GameAssets::i->bargWindow : nullptr;
    if (hub && hub->ItemOnBargain && window && !window->CanPayDialledPrice()) {
        engine::Log::Info("Tutorial: the price is above the money; the wheels' hint comes back");
        BackToTheWheels(window->Budget());
        return;
    }
    EndTutorial();
}

void Tutorial::BackToTheWheels(float money) {
    if (engine::Transform* parent = PointerParent())
        parent->SetLocalPosition(kWheelsHint);
    SetActive(PointerFigure(), true);
    if (cursor) {
        // The suggest hint comes again once a wheel is turned.
        cursor->ResetAnim("Click");
        cursor->PlayAnim("Turn");
    }
    if (note) {
        std::string text = scene().services().localization.Get(kNoteKey);
        // The amount stays on one line: its blank becomes a no-break space.
        std::string amount = UIHandler::MoneyText(money);
        if (const size_t blank = amount.find(' '); blank != std::string::npos)
            amount.replace(blank, 1, "\u00a0");
        if (const size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, amount);
        note->text = std::move(text);
        note->gameObject().SetActive(true);
    }
}

void Tutorial::HideNote() {
    if (note)
        note->gameObject().SetActive(false);
}

bool Tutorial::NoteShown() const {
    return note && note->gameObject().ActiveInHierarchy();
}

void Tutorial::UnBlockDrag() {
    SetRange(pen, kAfterMin, kAfterMax);
}

void Tutorial::EndTutorial() {
    GameEvents* hub = GameEvents::instance;
    if (!subscribed || !hub)
        return;  // the price check already ended it, and the bargain's end comes after
    if (coinSpawn)
        coinSpawn->SetEnabled(true);
    if (peoplesSpawn)
        peoplesSpawn->disableScooter = false;
    if (GameAssets::i)
        SetActive(GameAssets::i->RoadLine, true);
    SetActive(PointerFigure(), false);
    HideNote();

    UnsubscribeBargainHandlers(*hub);
    subscribed = false;
    hub->IsPlayerBroke = false;
    step = Step::BargainEnded;

    // The pen gets its lasting range whichever way the bargain ended: closed before anything lay in
    // the deal slot, or with the bargain's end heard after this, it would keep the tutorial's range.
    SetRange(pen, kAfterMin, kAfterMax);
    if (hub->ItemOnBargain) {
        Item* item = hub->ItemOnBargain->gameObject().GetComponent<Item>();
        if (item && item->data && item->data != pen)
            engine::Log::Info("Tutorial: the first bargain was about " + item->data->name +
                              ", not the pen; its price range is left as authored");
    }
}

void Tutorial::MenuSug() {
    engine::Log::Info("MenuSug");
    SetActive(cursorChild, true);
    if (engine::Transform* parent = PointerParent())
        parent->SetLocalPosition(kMenuHint);
    if (cursor)
        cursor->PlayAnim("First");
    swipeToMenu = true;
}

void Tutorial::OnUpdate() {
    GameEvents* hub = GameEvents::instance;
    if (hub && hub->swipeDirNormalized == Swipe::Left && !hub->notEnougfEnerg && swipeToMenu)
        CleanUp();
}

void Tutorial::CleanUp() {
    if (GameEvents* hub = GameEvents::instance; hub && menuSubscribed)
        hub->onMovementStop.Unsubscribe<&Tutorial::MenuSug>(this);
    menuSubscribed = false;
    if (engine::Transform* parent = PointerParent())
        parent->gameObject().SetActive(false);
    swipeToMenu = false;
    cleanedUp = true;
}

// The bargain part's handlers, in the order the bargain part's end lets them go; MenuSug is not one.
void Tutorial::UnsubscribeBargainHandlers(GameEvents& hub) {
    hub.onMovementStart.Unsubscribe<&Tutorial::FirstMovement>(this);
    hub.onPickingPrice.Unsubscribe<&Tutorial::Price>(this);
    hub.onZarbopMove.Unsubscribe<&Tutorial::SecondMovement>(this);
    hub.onBargainStart.Unsubscribe<&Tutorial::ThirdMovement>(this);
    hub.onBlockDrag.Unsubscribe<&Tutorial::BlockDrag>(this);
    hub.onCheckPrice.Unsubscribe<&Tutorial::PriceSuggest>(this);
    hub.onUnBlockDrag.Unsubscribe<&Tutorial::UnBlockDrag>(this);
    hub.onBargainStop.Unsubscribe<&Tutorial::EndTutorial>(this);
}

void Tutorial::Unsubscribe() {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    if (subscribed)
        UnsubscribeBargainHandlers(*hub);
    if (menuSubscribed)
        hub->onMovementStop.Unsubscribe<&Tutorial::MenuSug>(this);
    subscribed = menuSubscribed = false;
}

void Tutorial::OnDestroy() {
    Unsubscribe();
}
