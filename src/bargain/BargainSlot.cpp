#include "bargain/BargainSlot.h"

#include <string>

#include "bargain/BargainWindow.h"
#include "bargain/DragTestNew.h"
#include "bargain/Item.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Wired.h"

void BargainSlot::OnDrop(engine::PointerEventData& eventData) {
    if (bargWin) {
        if (auto* source = bargWin->gameObject().GetComponent<engine::AudioSource>())
            source->Play();
    }
    engine::GameObject* dragged = eventData.pointerDrag;
    if (!dragged)
        return;
    engine::Log::Info("drop " + dragged->tag);

    // A cell of the player's list hands over the copy it is pulling; the trader's offer comes itself.
    engine::GameObject* view = nullptr;
    if (dragged->tag == "BargainSlot") {
        if (auto* cell = dragged->GetComponent<DragTestNew>())
            view = cell->ItemToSpawn.Get();
    } else if (dragged->tag == "Item") {
        view = dragged;
    }
    Item* item = view ? view->GetComponent<Item>() : nullptr;
    auto* rect = view ? view->GetComponent<engine::RectTransform>() : nullptr;
    if (!item || !rect || !item->data)
        return;  // not an item view (or a cell that was scrolling, not pulling)

    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    // Without the window there is no price bar to deal on: leave the view where it was, so that its
    // own drag puts it back.
    if (!engine::Wired(bargWin, "BargainSlot.bargWin", "scene/Bargain.cpp"))
        return;

    gam = view;
    rect->SetParent(&transform(), true);
    view->transform().SetLocalPosition({0, 0, 0});

    if (deal) {
        // Without the HUD the deal is named in Russian.
        const bool english = engine::Wired(UIHandler::instance, "UIHandler.instance", "scene/Hud.cpp") &&
                             UIHandler::instance->curLang != 0;
        if (english)
            deal->text = item->IsItemPlayers ? "Sell" : "Buy";
        else
            deal->text = item->IsItemPlayers ? "Продать" : "Купить";
    }

    bargWin->isItPlayers = item->IsItemPlayers;
    const int r = scene().random().Range(1, 3);
    bargWin->maxPrice = item->data->maxPrice + static_cast<float>(r * (hub->currentLevel + 1));
    bargWin->minPrice = 0;
    if (hub->IsPlayerBroke)
        bargWin->maxPrice = 0.09f;
    bargWin->DeployZones(item->data->maxPrice, item->data->minPrice);

    if (suggestButt)
        suggestButt->SetActive(true);
    hub->ItemOnBargain = rect;
    hub->BlockDrag();
    // A view activated in this very frame has not subscribed to the block yet; it must not stay
    // pickable in the slot.
    if (item->image)
        item->image->raycastTarget = false;
}
