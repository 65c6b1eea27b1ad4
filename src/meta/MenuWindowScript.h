#pragma once
// The main menu: rolls in on a left swipe while the hero stands, and back out to where it started.
// It lists the three levels (an open one is chosen, a locked one bought) and sells a badge, the fourth
// bargaining attempt and extra seconds per energy unit. Every price test is strict: money equal to a
// price is refused, and a refusal shakes the menu's money display instead.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Localization.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class MenuWindowScript : public engine::Component {
public:
    std::vector<engine::Text*> levelprice;         // the label of each level card (three)
    engine::Text* ButtonPriceBuy = nullptr;        // price label of the fourth-attempt purchase
    engine::Text* ButtonPriceBadge = nullptr;      // price label of the badge purchase
    engine::Text* ButtonPriceEnergy = nullptr;     // price label of the extra-second purchase
    engine::Text* AttempsCount = nullptr;          // the current maximum of bargaining attempts
    engine::Text* secondsCount = nullptr;          // the seconds one energy unit lasts
    int attempsCurrent = 0;                        // the bargain window's MaxAttempts as the menu knows it
    int timeRemain = 0;                            // the energy timer's timeRemaining as the menu knows it
    engine::Vec3 startPos;                         // off screen, where the menu rolls back to
    engine::Transform* MoneyObj = nullptr;         // shaken when a purchase cannot be paid
    std::vector<engine::GameObject*> lockScreens;  // one lock overlay per level
    std::vector<float> priceLevel;                 // dollars per level
    float BadgePrice = 0;                          // the current badge price; the scene gives the base
    engine::LocalizedString localized;             // the word before an open level's number
    std::string lvlString;
    float EnergyPriceTp = 0;  // unit price of an extra second
private:
    int sec = 0;  // extra seconds bought beyond the base of 20
public:
    float BuyPriceTp = 0;  // price of the fourth bargaining attempt

    // Not part of the menu's bookkeeping, only of its look: the money shown inside the window (the
    // HUD's own label lies under the dimmed screen) and a mark on the card of the level being played.
    engine::Text* moneyText = nullptr;
    std::vector<engine::GameObject*> currentMarks;
    engine::GameObject* reduceMotionMark = nullptr;  // shown while less motion is asked for
    // The word beside the Save button after a press: "Saved" or that it could not save (the texts of
    // kSavedKey and kNotSavedKey), gone after saveToastSeconds.
    engine::Text* saveToast = nullptr;
    engine::GameObject* saveToastBox = nullptr;  // what shows and hides (the label's own object if none)
    float saveToastSeconds = 1.2f;
    static constexpr const char* kSavedKey = "menu.saved";
    static constexpr const char* kNotSavedKey = "menu.notSaved";

    static constexpr int kMaxAttempts = 4;
    static constexpr int kBaseSeconds = 20;
    static constexpr int kMaxSecondsPerUnit = 25;
    static constexpr float kRollOutTime = 0.5f;

    void Appear();
    void Disappear();
    void LevelIcon(int level);
    void TryToToBuyBadge();
    void TryToToBuyAttempts();
    void TryToToBuyTimer();
    // The menu's settings row.
    void SwitchReduceMotion();
    void SwitchLanguage();
    void Save();

    // True while the window stands where windows roll in to with no roll under way: only then do its
    // controls act, so a tap during a slide cannot buy, switch or start a roll against the running one.
    bool IsSettled() const;
    int ExtraSeconds() const { return sec; }

    // The "$" price text: "$" and the shortest decimal that reads back as the price ("$2", "$2.5").
    static std::string PriceText(float price);

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void UpdateString(const std::string& text);
    void Refuse();
    void MarkCurrentLevel();
    bool IsOpen(int level) const;

    float shownMoney = -1;  // what moneyText shows, so the label is rewritten only on a change
};
