#pragma once
// The bargain window: the trader's and the player's money, the attempts left and the price bar with
// its pointer and two hidden profit zones (zone one plain, zone two bonus). The deal slot fixes the
// bar's span and has the window place the zones; the suggest button checks the dialled price, and a
// pointer that comes to rest inside a zone hands the deal to the result window. The window also owns
// the rule that changes the inventory after a deal.
//
// Bar geometry: the pointer and both zones live in the bar's local frame. A price p sits at local
// x = xMin + (p - minPrice) / (maxPrice - minPrice) * width of the bar's rectangle.
#include <string>
#include <vector>

#include "bargain/TraderReaction.h"
#include "core/StartOrder.h"
#include "platform/Component.h"
#include "platform/Easing.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class Item;
class ScrollMechanic;

class BargainWindow : public engine::Component {
public:
    // Both wheels run from 0 to 99, so no price above $99.99 can be dialled: a zone beyond it could
    // never be hit.
    static constexpr int kWheelEntries = 100;
    static constexpr float kHighestPrice = kWheelEntries - 1 + (kWheelEntries - 1) / 100.0f;

    // Texts of the wheel entries, built when the window starts ("0".."99", then "00".."10" over the
    // first eleven for the cents wheel). Scene data leaves it empty.
    std::vector<std::string> hundred;
    // Zone widths in dollars: [L] is the smallest width on level L, [L + 3] the largest.
    std::vector<float> zoneRanges;
    // The trader's money in a bargain is a random amount in [traderMoneyMin, traderMoneyMax] times
    // (level + 1).
    float traderMoneyMin = 1;
    float traderMoneyMax = 40;

private:
    float ZoneDTwo = 0.3f;  // width of zone two, drawn at each bargain start
    float ZoneDOne = 0.3f;  // width of zone one, drawn at each bargain start
    float twoXZone = 4.2f;  // where zone two begins, drawn at each drop
    float oneXZone = 5.4f;  // where zone one begins, drawn at each drop

public:
    float maxPrice = 0;   // price at the bar's right end; the deal slot sets it at each drop
    float minPrice = 0;   // price at the bar's left end; the deal slot sets it to 0
    Item* dat = nullptr;  // the item view of the deal; the result window sets it before ModifyInventory
    float currrentNPCmoney = 0;

private:
    float pricePercentageRange = 0;  // dollars per hundredth of the bar
    float barWidthPercent = 0;       // bar units per hundredth of the bar

public:
    engine::Transform* pointer = nullptr;  // moves along its local x
    bool isItPlayers = false;              // the player sells (true) or buys (false); set by the deal slot
    engine::RectTransform* ZoneOne = nullptr;
    engine::RectTransform* ZoneTwo = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::Text* NPCmoney = nullptr;
    engine::Text* ZarbopMoney = nullptr;
    engine::Text* attemptsText = nullptr;
    int attempts = 0;     // left in this bargain
    int MaxAttempts = 3;  // at the start of each bargain; saved as "tries", raised to 4 by the menu
    engine::Ease curveAnim = engine::kDefaultEase;
    engine::Vec3 startPos;  // the parked place off screen
    ScrollMechanic* dollars = nullptr;
    ScrollMechanic* cents = nullptr;
    engine::GameObject* AddButton = nullptr;  // the rewarded-video button for one more attempt
    bool adBeenShown = false;
    // The prices at the bar's two ends, written at each drop; empty while nothing is on the deal.
    engine::Text* minPriceLabel = nullptr;
    engine::Text* maxPriceLabel = nullptr;
    // The trader's speech bubble after a missed price (may be left unwired: the judgement is still
    // made and kept in LastReaction).
    TraderReaction* reaction = nullptr;

    // Handlers of onBargainStart / onBargainStop (subscribed when the window starts).
    void BargStart();
    void BargEnd();
    void MoveIt(engine::Transform* transform);
    void MoveOut(engine::Transform* transform, engine::Vec2 pos);
    // Bound to the suggest button.
    void CheckIfPriceGood();
    // Called by the deal slot after it has set maxPrice and minPrice.
    void DeployZones(float ItemMaxPrice, float ItemMinPrice);
    void DisableItemOnBargain();
    void ModifyInventory();

    // Read-only views for the state dump and the tests.
    float GetZoneDOne() const { return ZoneDOne; }
    float GetZoneDTwo() const { return ZoneDTwo; }
    float GetOneXZone() const { return oneXZone; }
    float GetTwoXZone() const { return twoXZone; }
    float GetBarWidthPercent() const { return barWidthPercent; }
    // From the bargain's start to its end.
    bool Open() const { return bargainOpen; }
    // True once this bargain's deal has been handed to the result window.
    bool DealStruck() const { return dealStruck; }
    // The price the wheels show (the division first, in single precision, as the check computes it),
    // the paying side's money, and whether the check would accept that price rather than refuse it.
    float DialledPrice() const;
    float Budget() const;
    bool CanPayDialledPrice() const { return DialledPrice() <= Budget(); }
    // The trader's judgement of this bargain's latest missed price (kind None until the first miss),
    // made when the pointer comes to rest; its serial grows with every miss of the game.
    const PriceReaction& LastReaction() const { return lastReaction; }

    int StartOrder() const override { return StartOrder::BargainWindow; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend struct BargainWindowProbe;  // the tests place the zones on exact prices

    void PopulateList(std::vector<std::string>& hundred);
    void ChangeDigits(std::vector<std::string>& hundred);
    // Runs the pointer to an end of the bar for a price beyond it; price and bargain are for the
    // trader's reaction once it gets there.
    void MovePointer(float x, bool max, float price, unsigned bargain);
    void CallBack(bool max);
    void UpdateUI();
    void IsSuccesfullGues(float price);
    // Completion of the pointer's run to a price: settles at most one deal per open bargain.
    void PointerArrived(float price, unsigned bargain);
    float PriceToBarX(float price) const;
    // A missed price of the open bargain: judged, kept and shown in the bubble.
    void React(float price, unsigned bargain);
    void WriteBarEnds();

    // Counts bargains (opened and closed), so that a pointer run started in a bargain that has since
    // closed cannot settle a deal in it.
    unsigned bargainSerial = 0;
    bool bargainOpen = false;
    float shownMoney = 0;  // what ZarbopMoney says
    bool dealStruck = false;
    PriceReaction lastReaction;
    unsigned reactionSerial = 0;
};
