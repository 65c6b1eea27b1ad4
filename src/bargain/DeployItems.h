#pragma once
// On the bargain window: at each bargain start refreshes the player's list and lays the trader's one
// offer, drawn from the current level's block of eleven catalogue entries, in the trader's slot.
#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace engine {
class GameObject;
class Random;
class RecyclingList;
class RectTransform;
}  // namespace engine

class DeployItems : public engine::Component {
public:
    engine::RecyclingList* scroll = nullptr;
    engine::GameObject* suggestButt = nullptr;

private:
    engine::ObjectRef ItemToSpawn;  // the view that shows the trader's offer

public:
    engine::RectTransform* NpcSlot1 = nullptr;  // must be empty in the scene data

    // The view that shows the trader's offer now (nullptr before the first bargain).
    engine::GameObject* OfferView() const { return ItemToSpawn.Get(); }

    void OnStart() override;
    void OnDestroy() override;

private:
    void BargStart();
    void BargEnd();
    void GetItem();
    // The catalogue index of the offer: the draw of GetItem without the placement.
    static int DrawOffer(engine::Random& random, int level, bool playerBroke);

    bool firstTime = true;
};
