/*
 * Writes what the bargain, result and inventory windows currently hold into a JSON dump, for a
 * reader outside the game logic. WriteBargainState starts from the hub and the asset registry, has
 * Bargain and Result each build a complete object, and copies their visibility flags into the
 * shared "windows" object. The values come from the live components and their labels, so the dump
 * follows the scene at the moment of the call. Parts that are not wired up come out as null,
 * false, zero or empty text.
 */
#include "scene/BargainState.h"

#include "bargain/BargainCell.h"
#include "bargain/BargainSlot.h"
#include "bargain/BargainWindow.h"
#include "bargain/DeployItems.h"
#include "bargain/InventoryWindow.h"
#include "bargain/Item.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/UIHandler.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "scene/DumpValues.h"

namespace authored {
namespace {

using Json = nlohmann::json;

std::string TextOf(const engine::Text* label) {
    return label ? label->text : std::string();
}

// Gives null unless the view is active together with its parents and its Item has data. A view
// that was switched off therefore counts as no item, even if it still carries the data of its last
// use.
Json ItemOf(const engine::GameObject* view) {
    if (!view || !view->ActiveInHierarchy())
        return nullptr;
    const Item* item = view->GetComponent<Item>();
    if (!item || !item->data)
        return nullptr;
    return {{"index", item->data->index}, {"name", item->data->name}, {"IsItemPlayers", item->IsItemPlayers}};
}

Json Bargain(const GameEvents& hub, BargainWindow& w) {
    Json b;
    b["open"] = InView(w.transform());
    b["attempts"] = w.attempts;
    b["MaxAttempts"] = w.MaxAttempts;
    b["currrentNPCmoney"] = Readable(w.currrentNPCmoney);

    const DeployItems* offers = w.gameObject().GetComponent<DeployItems>();
    const engine::GameObject* offer = offers ? offers->OfferView() : nullptr;
    // The offer counts only while it is a direct child of the trader's slot. Once it hangs under
    // another parent, "offer" is null although OfferView may still return the view.
    const bool offerInSlot =
        offer && offers->NpcSlot1 && offer->transform().Parent() == &offers->NpcSlot1->transform();
    b["offer"] = offerInSlot ? ItemOf(offer) : Json(nullptr);
    // The hub keeps pointing at the last item of a deal after its view went back to the pool (and
    // maybe out again as another offer): it is on the deal only while it lies in the deal slot, or in
    // the result window's slot after a purchase.
    const engine::GameObject* onDeal = hub.ItemOnBargain ? &hub.ItemOnBargain->gameObject() : nullptr;
    const engine::Transform* dealParent = onDeal ? onDeal->transform().Parent() : nullptr;
    const WinWindowControl* result = GameAssets::i ? GameAssets::i->winWindow : nullptr;
    // The parent has to be tested first: without that, an item with no parent would match a hub
    // whose slot is null and be reported as lying on the deal.
    const bool lying =
        dealParent && (dealParent == hub.slot ||
                       (result && result->winSlot && dealParent == &result->winSlot->transform()));
    b["item"] = lying ? ItemOf(onDeal) : Json(nullptr);

    const BargainSlot* slot = hub.slot ? hub.slot->gameObject().GetComponent<BargainSlot>() : nullptr;
    b["deal"] = slot ? TextOf(slot->deal) : std::string();

    // The cents wheel counts whole hundredths: 12 on the dollars and 5 on the cents make a price
    // of 12.05, not 12.5. A missing wheel counts as 0.
    const int dollars = w.dollars ? w.dollars->GetCurrentValue() : 0;
    const int cents = w.cents ? w.cents->GetCurrentValue() : 0;
    b["dollars"] = dollars;
    b["cents"] = cents;
    // As the suggest button computes it: the division first, in single precision.
    b["price"] = Readable(static_cast<float>(dollars) + static_cast<float>(cents) / 100.0f);
    b["minPrice"] = Readable(w.minPrice);
    b["maxPrice"] = Readable(w.maxPrice);
    // Each zone is written as its start and end, the end being start plus width: a start of 100
    // and a width of 60 give [100, 160].
    b["zones"] = {{"one", {Readable(w.GetOneXZone()), Readable(w.GetOneXZone() + w.GetZoneDOne())}},
                  {"two", {Readable(w.GetTwoXZone()), Readable(w.GetTwoXZone() + w.GetZoneDTwo())}}};
    b["pointerX"] = w.pointer ? Readable(w.pointer->LocalPosition().x) : 0.0;
    const engine::GameObject* suggest = offers ? offers->suggestButt : nullptr;
    // This is the button's own flag, which ignores its parents, so it can be true while the window
    // is out of view. Read it together with "open".
    b["suggest"] = suggest && suggest->ActiveSelf();
    b["extraAttempt"] = w.AddButton && w.AddButton->ActiveSelf();
    b["dealStruck"] = w.DealStruck();
    // The trader's word on the latest missed price of this bargain: "tooHigh" / "tooLow" for the
    // nearest zone ("one" plain, "two" bonus), whether it came close, and a serial that grows with
    // every miss, so that a reader can wait for the next one. "shown": the bubble is up.
    const PriceReaction& r = w.LastReaction();
    // "words" is filled in whether or not the bubble is up, so it can hold an earlier text;
    // "shown" tells them apart.
    Json reaction = {{"kind", PriceReaction::KindName(r.kind)},
                     {"close", r.close},
                     {"zone", r.zone == 1   ? Json("one")
                              : r.zone == 2 ? Json("two")
                                            : Json(nullptr)},
                     {"price", Readable(r.price)},
                     {"serial", r.serial},
                     {"shown", w.reaction && w.reaction->gameObject().ActiveInHierarchy()},
                     {"words", w.reaction && w.reaction->words ? w.reaction->words->text : std::string()}};
    b["reaction"] = std::move(reaction);
    b["barEnds"] = {TextOf(w.minPriceLabel), TextOf(w.maxPriceLabel)};
    b["labels"] = {{"NPCmoney", TextOf(w.NPCmoney)},
                   {"ZarbopMoney", TextOf(w.ZarbopMoney)},
                   {"attempts", TextOf(w.attemptsText)}};

    // Made an array explicitly, so that a list without rows is dumped as [] and not as null.
    Json rows = Json::array();
    if (const engine::RecyclingList* list = hub.scRect) {
        for (int row = 0; row < list->ItemCount(); ++row) {
            // A row without a cell, or whose cell has no item, is skipped. The position in the
            // array is therefore not the row number: if only rows 4 to 6 have cells, the array has
            // three entries, and "row" tells which they are.
            const engine::GameObject* cell = list->CellForRow(row);
            const BargainCell* c = cell ? cell->GetComponent<BargainCell>() : nullptr;
            if (!c || !c->contactInfo)
                continue;
            rows.push_back({{"row", row},
                            {"index", c->contactInfo->index},
                            {"count", TextOf(c->Count)},
                            {"picture", c->donut && c->donut->gameObject().ActiveSelf()}});
        }
    }
    b["list"] = std::move(rows);
    return b;
}

// The labels are read even when the window is hidden, so their texts mean something only along
// with "shown".
Json Result(WinWindowControl& r) {
    Json j;
    j["shown"] = r.winWindow && InView(*r.winWindow);
    j["header"] = TextOf(r.header);
    j["ok"] = TextOf(r.ok);
    j["MoneyOrName"] = TextOf(r.MoneyOrName);
    j["energyIcon"] = r.EnergyIcon && r.EnergyIcon->ActiveSelf();
    j["shineTurning"] = r.ShineTurning();
    j["wheel"] = r.ShowsWheelOutcome();
    return j;
}

// Looks only at the direct children of the hub's canvas and takes the first match; an inventory
// window nested deeper would be left out of the dump.
const InventoryWindow* FindInventory(const GameEvents& hub) {
    if (!hub.canv)
        return nullptr;
    for (const engine::Transform* child : hub.canv->transform().Children())
        if (const auto* w = child->gameObject().GetComponent<InventoryWindow>())
            return w;
    return nullptr;
}

}  // namespace

void WriteBargainState(Json& dump) {
    const GameEvents* hub = GameEvents::instance;
    const GameAssets* assets = GameAssets::i;
    if (!hub || !assets)
        return;
    // This reference stays valid while more keys are added to the dump below, because
    // nlohmann::json keeps objects in a std::map. With ordered_json, which stores them in a
    // vector, an insertion could leave it dangling.
    Json& windows = dump["windows"];
    if (BargainWindow* w = assets->bargWindow) {
        dump["MaxAttempts"] = w->MaxAttempts;
        Json b = Bargain(*hub, *w);
        // Has to come before the move on the next line, which leaves b empty.
        windows["bargain"] = b["open"];
        dump["bargain"] = std::move(b);
    }
    if (WinWindowControl* r = assets->winWindow) {
        Json j = Result(*r);
        windows["result"] = j["shown"];
        dump["result"] = std::move(j);
    }
    if (const InventoryWindow* inventory = FindInventory(*hub))
        windows["inventory"] = InView(inventory->transform());
}

}  // namespace authored
