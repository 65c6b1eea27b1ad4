#include "bargain/BargainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bargain/Item.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"

namespace {
constexpr int kPaddedEntries = 11;  // "00" to "10" on the cents wheel
constexpr float kMoveInTime = 0.3f;
constexpr float kMoveOutTime = 0.5f;
constexpr float kPointerRunTime = 1.0f;
constexpr float kPointerShortRunTime = 0.1f;
constexpr float kShortRunDistance = 5.0f;
constexpr engine::Vec3 kBudgetPunch{0, 10, 0};
constexpr float kBudgetPunchTime = 1.0f;
constexpr float kPointerPunch = 10.0f;
constexpr float kPointerPunchTime = 0.5f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 10.0f;  // the tween clamps it to a full swing back

// "D2": at least two digits, zero-padded.
std::string TwoDigits(int value) {
    // Room for any 32-bit int with its sign and the final zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}
}  // namespace

void BargainWindow::OnStart() {
    PopulateList(hundred);
    // Must be read before the first slide moves the window; BargEnd sends it back here.
    startPos = transform().Position();
    GameEvents* hub = GameEvents::instance;
    if (engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp")) {
        hub->onBargainStart.Subscribe<&BargainWindow::BargStart>(this);
        hub->onBargainStop.Subscribe<&BargainWindow::BargEnd>(this);
    }
    // The wheels copy the texts, so the dollars wheel keeps "0".."9" while the cents wheel gets the
    // padded forms written in between.
    if (engine::Wired(dollars, "BargainWindow.dollars", "scene/Bargain.cpp"))
        dollars->Initialize(hundred, true, 0);
    ChangeDigits(hundred);
    if (engine::Wired(cents, "BargainWindow.cents", "scene/Bargain.cpp"))
        cents->Initialize(hundred, true, 0);
    // Canvas units per hundredth of the bar. It is measured once here, and both the zones and the
    // pointer are placed with it.
    if (engine::Wired(bar, "BargainWindow.bar", "scene/Bargain.cpp"))
        barWidthPercent = bar->rect().width / 100.0f;
}

void BargainWindow::OnDestroy() {
    if (GameEvents* hub = GameEvents::instance) {
        hub->onBargainStart.Unsubscribe<&BargainWindow::BargStart>(this);
        hub->onBargainStop.Unsubscribe<&BargainWindow::BargEnd>(this);
    }
}

// Appends to the list it is given without clearing it, so a second call would double the entries.
void BargainWindow::PopulateList(std::vector<std::string>& hundred) {
    for (int i = 0; i < kWheelEntries; ++i)
        hundred.push_back(std::to_string(i));
}

// Entries after "10" have two digits already and stay as they are; the min covers a list shorter
// than that.
void BargainWindow::ChangeDigits(std::vector<std::string>& hundred) {
    const int n = std::min(kPaddedEntries, static_cast<int>(hundred.size()));
    for (int i = 0; i < n; ++i)
        hundred[static_cast<size_t>(i)] = TwoDigits(i);
}

void BargainWindow::BargStart() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    const int L = hub->currentLevel;
    engine::Random& random = scene().random();
    if (L >= 0 && static_cast<size_t>(L) + 3 < zoneRanges.size()) {
        const float smallest = zoneRanges[static_cast<size_t>(L)];
        const float largest = zoneRanges[static_cast<size_t>(L) + 3];
        ZoneDTwo = random.Range(smallest, largest);
        ZoneDOne = random.Range(smallest, largest);
    } else {
        // Out of the authored table: the zones keep the widths they had.
        engine::Log::Warning("BargainWindow: zoneRanges has no widths for level " + std::to_string(L));
    }
    hub->blockInput = true;
    attempts = MaxAttempts;
    currrentNPCmoney = random.Range(traderMoneyMin, traderMoneyMax) * static_cast<float>(L + 1);
    ++bargainSerial;
    bargainOpen = true;
    dealStruck = false;
    lastReaction = PriceReaction{};
    lastReaction.serial = reactionSerial;
    if (reaction)
        reaction->Hide();
    // Nothing lies on the deal yet: the bar has no span to label.
    if (minPriceLabel)
        minPriceLabel->text.clear();
    if (maxPriceLabel)
        maxPriceLabel->text.clear();
    UpdateUI();
    MoveIt(&transform());
    SoundManager::PlaySound(Sound::Transition);
}

void BargainWindow::UpdateUI() {
    if (NPCmoney)
        NPCmoney->text = UIHandler::MoneyText(currrentNPCmoney);
    if (ZarbopMoney && GameEvents::instance) {
        shownMoney = GameEvents::instance->Money();
        ZarbopMoney->text = UIHandler::MoneyText(shownMoney);
    }
    if (attemptsText)
        attemptsText->text = std::to_string(attempts) + "/" + std::to_string(MaxAttempts);
}

void BargainWindow::OnUpdate() {
    // The world stands still during a bargain, but a lane change under way when the trader was met
    // ends, and the hero's feet take a coin lying in that lane: the deal is paid from the money as it
    // is now, so the label follows it.
    const GameEvents* hub = GameEvents::instance;
    if (!bargainOpen || !ZarbopMoney || !hub || hub->Money() == shownMoney)
        return;
    shownMoney = hub->Money();
    ZarbopMoney->text = UIHandler::MoneyText(shownMoney);
}

// Slides the object to the HUD's target. BargEnd compares the window's position with that same
// target to decide whether to slide it out, so the two must keep using one point.
void BargainWindow::MoveIt(engine::Transform* transform) {
    if (!transform)
        return;
    UIHandler* ui = UIHandler::instance;
    if (!engine::Wired(ui, "UIHandler.instance", "scene/Hud.cpp") ||
        !engine::Wired(ui->target, "UIHandler.target", "scene/Hud.cpp"))
        return;
    // A bargain can start while the last one's window is still on its way out (the next trader
    // stands right behind); that slide would go on after this one and park the window off screen
    // with the world frozen for it.
    scene().tweens().KillAll(transform->gameObject());
    scene().tweens().Move(*transform, ui->target->Position(), kMoveInTime).SetEase(curveAnim);
}

void BargainWindow::MoveOut(engine::Transform* transform, engine::Vec2 pos) {
    if (!transform)
        return;
    scene().tweens().Move(*transform, engine::Vec3(pos.x, pos.y, 0), kMoveOutTime).SetEase(curveAnim);
}

void BargainWindow::DeployZones(float ItemMaxPrice, float ItemMinPrice) {
    engine::Random& random = scene().random();
    oneXZone = random.Range(ItemMinPrice, ItemMaxPrice);
    twoXZone = random.Range(ItemMinPrice, ItemMaxPrice);
    pricePercentageRange = (maxPrice - minPrice) / 100.0f;
    WriteBarEnds();
    if (!engine::Wired(bar, "BargainWindow.bar", "scene/Bargain.cpp"))
        return;
    if (!(pricePercentageRange > 0)) {
        // A bar without a span has no place for a price; the zones stay where they are.
        engine::Log::Warning("BargainWindow: the price bar has no span; the zones are not placed");
        return;
    }
    const float xMin = bar->rect().xMin();
    auto place = [&](engine::RectTransform* zone, float start, float width) {
        if (!zone)
            return;
        const float left = barWidthPercent * (start - minPrice) / pricePercentageRange;
        const float right = barWidthPercent * (start + width - minPrice) / pricePercentageRange;
        zone->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, right - left);
        const engine::Vec3 local = zone->transform().LocalPosition();
        zone->transform().SetLocalPosition({xMin + left + zone->rect().width * 0.5f, local.y, 0});
    };
    place(ZoneOne, oneXZone, ZoneDOne);
    place(ZoneTwo, twoXZone, ZoneDTwo);
}

void BargainWindow::WriteBarEnds() {
    if (minPriceLabel)
        minPriceLabel->text = UIHandler::MoneyText(minPrice);
    if (maxPriceLabel)
        maxPriceLabel->text = UIHandler::MoneyText(maxPrice);
}

// Uses the same mapping as DeployZones, so the pointer stops inside a zone exactly when the price
// lies in it: 12.5 on the 0 to 50 bar gives xMin + 100, the middle of the 10 to 15 zone. Without a
// span it returns the left end instead of dividing by zero.
float BargainWindow::PriceToBarX(float price) const {
    const float xMin = bar ? bar->rect().xMin() : 0.0f;
    if (!(pricePercentageRange > 0))
        return xMin;
    return xMin + (price - minPrice) / pricePercentageRange * barWidthPercent;
}

void BargainWindow::CheckIfPriceGood() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    hub->CheckPrice();
    // Without an item on the deal there is nothing to price: the press spends nothing.
    if (!hub->ItemOnBargain) {
        engine::Log::Info("BargainWindow: no item on the deal; the price check does nothing");
        return;
    }
    if (!engine::Wired(dollars, "BargainWindow.dollars", "scene/Bargain.cpp") ||
        !engine::Wired(cents, "BargainWindow.cents", "scene/Bargain.cpp"))
        return;
    const float price = DialledPrice();
    const float budget = Budget();
    engine::Text* budgetLabel = isItPlayers ? NPCmoney : ZarbopMoney;
    if (price > budget) {
        if (budgetLabel) {
            // A punch starts from wherever the label stands; finishing the previous one first keeps
            // repeated refusals from walking the label away from its place.
            scene().tweens().KillAll(budgetLabel->gameObject(), true);
            scene().tweens().Punch(budgetLabel->transform(), kBudgetPunch, kBudgetPunchTime, kPunchVibrato,
                                   kPunchElasticity);
        }
        return;
    }
    if (attempts == 1 && !adBeenShown) {
        if (AddButton)
            AddButton->SetActive(true);
        else
            engine::Log::Info("BargainWindow: no extra-attempt button to offer");
    }
    if (attempts == 0)
        return;
    --attempts;
    UpdateUI();
    // The trader waits for the pointer: his word on the last price goes.
    if (reaction)
        reaction->Hide();

    if (!engine::Wired(bar, "BargainWindow.bar", "scene/Bargain.cpp") ||
        !engine::Wired(pointer, "BargainWindow.pointer", "scene/Bargain.cpp"))
        return;
    const unsigned bargain = bargainSerial;
    if (price > maxPrice) {
        MovePointer(bar->rect().xMax(), true, price, bargain);
    } else if (price < minPrice) {
        MovePointer(bar->rect().xMin(), false, price, bargain);
    } else {
        scene()
            .tweens()
            .MoveLocalX(*pointer, PriceToBarX(price), kPointerRunTime)
            .OnComplete([self = engine::Ref<BargainWindow>(this), price, bargain] {
                if (BargainWindow* w = self.Get())
                    w->PointerArrived(price, bargain);
            });
    }
}

float BargainWindow::DialledPrice() const {
    const int d = dollars ? dollars->GetCurrentValue() : 0;
    const int c = cents ? cents->GetCurrentValue() : 0;
    return static_cast<float>(d) + static_cast<float>(c) / 100.0f;
}

float BargainWindow::Budget() const {
    if (isItPlayers)
        return currrentNPCmoney;
    return GameEvents::instance ? GameEvents::instance->Money() : 0.0f;
}

void BargainWindow::MovePointer(float x, bool max, float price, unsigned bargain) {
    if (!pointer)
        return;
    const float distance = std::fabs(pointer->LocalPosition().x - x);
    const float duration = distance < kShortRunDistance ? kPointerShortRunTime : kPointerRunTime;
    scene()
        .tweens()
        .MoveLocalX(*pointer, x, duration)
        .OnComplete([self = engine::Ref<BargainWindow>(this), max, price, bargain] {
            if (BargainWindow* w = self.Get()) {
                w->CallBack(max);
                w->React(price, bargain);
            }
        });
}

void BargainWindow::React(float price, unsigned bargain) {
    // A pointer run of a bargain that has closed, or one that ends after the deal, gets no word.
    if (bargain != bargainSerial || !bargainOpen || dealStruck)
        return;
    const float closeShare = reaction ? reaction->closeShare : TraderReaction::kDefaultCloseShare;
    lastReaction =
        JudgeMissedPrice(price, oneXZone, ZoneDOne, twoXZone, ZoneDTwo, maxPrice - minPrice, closeShare);
    lastReaction.serial = ++reactionSerial;
    if (reaction)
        reaction->Show(lastReaction);
}

void BargainWindow::CallBack(bool max) {
    if (!pointer)
        return;
    // The push points outwards, right at the top end of the bar and left at the bottom end.
    const engine::Vec3 amount{max ? kPointerPunch : -kPointerPunch, 0, 0};
    scene().tweens().Punch(*pointer, amount, kPointerPunchTime, kPunchVibrato, kPunchElasticity);
}

void BargainWindow::PointerArrived(float price, unsigned bargain) {
    // Several runs may be under way when the button is pressed again before the pointer stops; each
    // still judges its price, but only one deal is paid per bargain, and none after it has closed.
    const bool inBonus = twoXZone <= price && price <= twoXZone + ZoneDTwo;
    const bool inPlain = oneXZone <= price && price <= oneXZone + ZoneDOne;
    if ((inBonus || inPlain) && (bargain != bargainSerial || !bargainOpen || dealStruck)) {
        engine::Log::Info(
            "BargainWindow: the deal of this bargain is already settled or closed; "
            "the late hit is not paid");
        return;
    }
    IsSuccesfullGues(price);
    if (!inBonus && !inPlain)
        React(price, bargain);
}

// The bonus zone is tested first, so it wins where the two overlap: with a bonus zone of 10 to 15
// and a plain one of 12 to 20, a price of 13 earns the bonus. A miss leaves dealStruck alone, and
// the bargain goes on.
void BargainWindow::IsSuccesfullGues(float price) {
    bool bonus = false;
    if (twoXZone <= price && price <= twoXZone + ZoneDTwo) {
        bonus = true;
    } else if (oneXZone <= price && price <= oneXZone + ZoneDOne) {
        bonus = false;
    } else {
        engine::Log::Info("Default case");
        return;
    }
    if (!engine::Wired(GameAssets::i, "GameAssets.i", "scene/SceneBuilder.cpp") ||
        !engine::Wired(GameAssets::i->winWindow, "GameAssets.winWindow", "scene/WinWindow.cpp"))
        return;
    WinWindowControl* result = GameAssets::i->winWindow;
    // Set before the win window is told, so the deal already counts as settled during that call.
    dealStruck = true;
    result->WinEvent(price, bonus);
}

void BargainWindow::ModifyInventory() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    if (!dat || !dat->data) {
        engine::Log::Warning("BargainWindow: no item on the deal; the inventory stays as it is");
        return;
    }
    ItemData* def = dat->data;
    const auto it = std::find(hub->AllStaticItems.begin(), hub->AllStaticItems.end(), def);
    if (it == hub->AllStaticItems.end()) {
        engine::Log::Warning(
            "BargainWindow: the item on the deal is not in the catalogue; the inventory "
            "stays as it is");
        return;
    }
    // PlayerItems is keyed by the item's place in AllStaticItems, so the order of that catalogue
    // must not change while stock is held.
    const int k = static_cast<int>(it - hub->AllStaticItems.begin());
    if (dat->IsItemPlayers) {
        const int n = hub->PlayerItems[k];
        // Selling the last copy takes the item out of both the counts and inventoryItems; buying a
        // first copy adds it to both. With three copies a sale just lowers the count to 2.
        if (n < 2) {
            hub->PlayerItems.Remove(k);
            auto owned = std::find(hub->inventoryItems.begin(), hub->inventoryItems.end(), def);
            if (owned != hub->inventoryItems.end())
                hub->inventoryItems.erase(owned);
        } else {
            hub->PlayerItems.Set(k, n - 1);
            def->count = n - 1;
        }
    } else {
        if (!hub->PlayerItems.ContainsKey(k)) {
            hub->PlayerItems.Add(k, 1);
            hub->inventoryItems.push_back(def);
        } else {
            const int n = hub->PlayerItems[k] + 1;
            hub->PlayerItems.Set(k, n);
            def->count = n;
        }
    }
}

void BargainWindow::BargEnd() {
    GameEvents* hub = GameEvents::instance;
    UIHandler* ui = UIHandler::instance;
    if (ui && ui->target && transform().Position() == ui->target->Position()) {
        MoveOut(&transform(), {startPos.x, startPos.y});
        if (hub && hub->ItemOnBargain)
            DisableItemOnBargain();
    }
    if (AddButton)
        AddButton->SetActive(false);
    if (reaction)
        reaction->Hide();
    adBeenShown = false;
    bargainOpen = false;
    ++bargainSerial;
    if (hub) {
        hub->blockInput = false;
        hub->UnBlockDrag();
    }
}

void BargainWindow::DisableItemOnBargain() {
    GameEvents* hub = GameEvents::instance;
    if (!hub || !hub->ItemOnBargain) {
        engine::Log::Info("BargainWindow: no item on the bargain to put away");
        return;
    }
    hub->ItemOnBargain->gameObject().SetActive(false);
    // The view goes back to the pool and may be handed out again (as the next trader's offer, say):
    // the next bargain that ends before anything was dropped must not put that one away.
    hub->ItemOnBargain = nullptr;
}
