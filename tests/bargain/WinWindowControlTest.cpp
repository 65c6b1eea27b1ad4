/*
 * Drives the window that shows a result through both ways of opening it: a settled bargain
 * (WinEvent) and a prize wheel outcome (WheelWin or WheelLose). Each world struct sets up money,
 * energy and a two-item catalogue. The tests then call an entry point, check the settlement at
 * once, and step time to check the slide, the confetti and the sound. Both paths close through the
 * same BargainStop event, and ShowsWheelOutcome tells which kind of close applies. Money, energy
 * and inventory change when the outcome opens, while texts and pictures are restored only after
 * the window has slid out.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BargainWindowWorld.h"
#include "bargain/WheelPiece.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Services.h"

using bargainworld::BargainWorld;
using testworld::Listener;

namespace {

// Switches the localization service, then checks that the UI followed: curLang is 1 for English
// and 0 for Russian. The ASSERT ends only this helper, not the calling test, so a failure here
// still lets the test run on.
void SetLanguage(BargainWorld& w, bool english) {
    w.scene().services().localization.SetLanguage(english ? "en" : "ru");
    ASSERT_EQ(w.hub.ui->curLang, english ? 1 : 0);
}

// A bargain on the bar with one item of the catalogue on the deal; the zones are the test's to place.
struct ResultWorld : BargainWorld {
    // Both pointers refer to entries owned by the catalogue. pen is kept while lamp is added, so
    // the catalogue must not move its entries as it grows.
    ItemData* pen = nullptr;
    ItemData* lamp = nullptr;
    Item* view = nullptr;

    // With sells true the view shows the pen, which the player owns twice; otherwise it shows the
    // lamp, which the player lacks. The bargain must be started before the view is dropped on it,
    // because WinEvent settles whatever item is on the deal at that moment.
    explicit ResultWorld(bool sells, bool withHero = false) : BargainWorld(withHero) {
        pen = &AddCatalogueItem("pen", "ручка", 1, 8, 2);     // index 0
        lamp = &AddCatalogueItem("lamp", "лампа", 5, 15, 7);  // index 1
        events().PlayerItems.Add(0, 2);
        events().inventoryItems.push_back(pen);
        view = &MakeView(sells ? *pen : *lamp, sells);
        view->transform().SetPosition({300, 200, 0});
        events().energy = 2;
        events().BargainStart();
        Seconds(0.4);
        // A known amount for the trader, which the deal test reads again after WinEvent to show
        // that only the player's money moves.
        window->currrentNPCmoney = 33;
        Drop(*view, 20);
    }
};

// Compares addresses, so only the catalogue's own entry counts as present, not an equal copy of
// it.
bool Contains(const std::vector<ItemData*>& list, const ItemData* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// --- start-up ---

TEST(WinWindowControlStartUp, RemembersItsPlaceColoursAndPictureAndKeepsTheShineStill) {
    BargainWorld w;
    EXPECT_EQ(w.result->startPos, bargainworld::kResultParked);
    EXPECT_FALSE(w.result->ShineTurning());
    // The angle is sampled, a second passes, and the same angle is expected, which shows that the
    // shine stands still until an outcome starts it.
    const float before = w.shine->LocalRotationZ();
    w.Seconds(1);
    EXPECT_FLOAT_EQ(w.shine->LocalRotationZ(), before);
    EXPECT_FALSE(w.result->ShowsWheelOutcome());
}

// --- the deal path ---

struct DealCase {
    // Becomes the test's name suffix through the generator lambda. GoogleTest accepts only
    // letters, digits and underscores there and needs each name in a suite to be unique.
    const char* name;
    bool sells;
    bool english;
    bool bonus;
    float price;
    // The price is added on a sale and subtracted on a purchase: 30 + 12.5 = 42.5, and 10 - 7.25 =
    // 2.75. The bonus changes energy and the text, not the money.
    float moneyBefore;
    const char* shown;  // MoneyOrName
    float moneyAfter;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const DealCase& c, std::ostream* os) {
    *os << c.name;
}

class WinWindowControlDeal : public ::testing::TestWithParam<DealCase> {};

TEST_P(WinWindowControlDeal, SettlesShowsAndSlidesIn) {
    const DealCase c = GetParam();
    ResultWorld w(c.sells);
    SetLanguage(w, c.english);
    w.events().SetMoney(c.moneyBefore);
    // Drops sounds started during the setup, so the later count of "YouWin" belongs to this deal
    // alone.
    w.hub.audio->ClearStarts();

    w.result->WinEvent(c.price, c.bonus);

    // Settled at once.
    EXPECT_EQ(w.window->dat, w.view);
    EXPECT_EQ(w.moneyOrName->text, c.shown);
    // The money picture belongs to a sale, where the text is a sum. A purchase hides it and shows
    // the item's name in the current language.
    EXPECT_EQ(w.moneyPic->ActiveSelf(), c.sells);
    EXPECT_FLOAT_EQ(w.events().Money(), c.moneyAfter);
    EXPECT_FLOAT_EQ(w.window->currrentNPCmoney, 33);  // the trader's money is not touched
    EXPECT_EQ(w.energyIcon->ActiveSelf(), c.bonus);
    // The world starts with 2 energy, and a bonus adds one as soon as the deal settles, without
    // waiting for the slide.
    EXPECT_EQ(w.events().energy, c.bonus ? 3 : 2);
    if (c.sells) {
        // A sale takes one pen from both places that count it: the player's entry and the
        // definition's count each go from 2 to 1.
        EXPECT_EQ(w.events().PlayerItems[0], 1);
        EXPECT_EQ(w.pen->count, 1);
        EXPECT_EQ(w.view->transform().Parent(), w.viewParent);
    } else {
        EXPECT_EQ(w.events().PlayerItems[1], 1);
        EXPECT_EQ(w.lamp->count, 7);  // a first purchase keeps the authored count
        EXPECT_EQ(w.events().inventoryItems.back(), w.lamp);
        // A bought item hangs on the result window's slot at local zero, so it moves in with the
        // window. A sold one goes back under its usual parent instead.
        EXPECT_EQ(w.view->transform().Parent(), &w.winSlot->transform());
        EXPECT_EQ(w.view->transform().LocalPosition(), engine::Vec3(0, 0, 0));
    }

    // The bargain window leaves in half a second; the result window arrives in one, then celebrates.
    w.Frames(31);
    EXPECT_EQ(w.window->transform().Position(), bargainworld::kWindowParked);
    // The two steps straddle the arrival: after 31 + 27 = 58 frames the window is still short of
    // its target with no confetti or sound, and 4 frames later it has arrived and both have
    // started.
    w.Frames(27);
    EXPECT_FALSE(w.ResultAtTarget());
    EXPECT_FALSE(w.confetti->IsPlaying());
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 0);
    w.Frames(4);
    EXPECT_TRUE(w.ResultAtTarget());
    EXPECT_TRUE(w.confetti->IsPlaying());
    EXPECT_TRUE(w.result->ShineTurning());
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 1);
    const float angle = w.shine->LocalRotationZ();
    // ShineTurning alone is only a flag, so the angle is compared over ten frames to prove that
    // the picture really rotates.
    w.Frames(10);
    EXPECT_NE(w.shine->LocalRotationZ(), angle);
    EXPECT_FALSE(w.result->ShowsWheelOutcome());
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinWindowControlDeal,
    ::testing::Values(DealCase{"SellRussian", true, false, false, 12.5f, 30, "$ 12.50", 42.5f},
                      DealCase{"SellEnglishBonus", true, true, true, 12.5f, 30, "$ 12.50 + Energy", 42.5f},
                      DealCase{"SellRussianBonus", true, false, true, 0.1f, 0.2f, "$ 0.10 + Энергия", 0.3f},
                      DealCase{"BuyRussian", false, false, false, 7.25f, 10, "лампа", 2.75f},
                      DealCase{"BuyEnglish", false, true, false, 7.25f, 10, "lamp", 2.75f},
                      DealCase{"BuyEnglishBonus", false, true, true, 7.25f, 10, "lamp + Energy", 2.75f},
                      DealCase{"BuyRussianBonus", false, false, true, 7.25f, 10, "лампа + Энергия", 2.75f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinWindowControlDealThroughTheCheck, APriceInTheZoneEndsInTheWindow) {
    ResultWorld w(true);
    w.events().SetMoney(30);
    // Reaches WinEvent through the window's own price check instead of calling it directly. The
    // dialled 12 and 50 make a price of 12.50, so 30 becomes 42.5, and the single sound start
    // shows that the deal was settled once.
    BargainWindowProbe::SetZones(*w.window, 12, 1, 18, 0.5f);
    w.Dial(12, 50);
    w.window->CheckIfPriceGood();
    w.Seconds(2.2);
    EXPECT_TRUE(w.ResultAtTarget());
    EXPECT_EQ(w.moneyOrName->text, "$ 12.50");
    EXPECT_FLOAT_EQ(w.events().Money(), 42.5f);
    EXPECT_EQ(w.events().PlayerItems[0], 1);
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 1);
}

TEST(WinWindowControlDealClose, TheButtonSlidesTheWindowOutThenPutsTheItemAway) {
    ResultWorld w(false);
    w.events().SetMoney(10);
    w.result->WinEvent(7.25f, true);
    w.Seconds(1.1);
    ASSERT_TRUE(w.ResultAtTarget());

    // The stop event drives the close. The energy icon and the shine go off at once, but the item
    // must stay active until the slide ends, or it would vanish from a window still in view.
    w.events().BargainStop();
    EXPECT_FALSE(w.energyIcon->ActiveSelf());
    EXPECT_FALSE(w.result->ShineTurning());
    EXPECT_EQ(w.header->text, "Scene header");  // the deal path does not rewrite the texts
    EXPECT_EQ(w.ok->text, "Scene button");
    w.Frames(55);
    EXPECT_TRUE(w.view->gameObject().ActiveSelf());  // still on its way with the window
    w.Frames(7);
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
    EXPECT_FALSE(w.view->gameObject().ActiveSelf());
    // The bargain window had already left; it is not moved again.
    EXPECT_EQ(w.window->transform().Position(), bargainworld::kWindowParked);
    EXPECT_EQ(w.scene().tweens().ActiveCount(w.window->gameObject()), 0);
    // Money, energy and inventory stay as the deal left them.
    EXPECT_FLOAT_EQ(w.events().Money(), 2.75f);
    // 2 at the start plus 1 for the bonus. The close neither pays again nor takes anything back.
    EXPECT_EQ(w.events().energy, 3);
    EXPECT_EQ(w.events().PlayerItems[1], 1);
}

TEST(WinWindowControlDealClose, ClosingABargainWithoutAHitLeavesTheWindowAlone) {
    ResultWorld w(true);
    // No WinEvent came before this stop, so the result window has nothing to close: it gets no
    // tween and keeps its scene texts. Without that distinction every abandoned bargain would move
    // it.
    w.events().BargainStop();
    w.Seconds(1.2);
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
    EXPECT_EQ(w.scene().tweens().ActiveCount(w.result->gameObject()), 0);
    EXPECT_EQ(w.header->text, "Scene header");
    EXPECT_EQ(w.ok->text, "Scene button");
    EXPECT_FALSE(w.view->gameObject().ActiveSelf());  // the bargain window put it away
}

TEST(WinWindowControlDealGuards, NoItemOnTheDealPaysNothing) {
    ResultWorld w(true);
    w.events().SetMoney(30);
    // With the item gone, WinEvent has to give up before its first change. Money, energy and the
    // pen count keep their starting values despite the bonus flag, and the window never leaves its
    // parked place.
    w.events().ItemOnBargain = nullptr;
    w.hub.log.Clear();
    w.result->WinEvent(12.5f, true);
    EXPECT_FLOAT_EQ(w.events().Money(), 30);
    EXPECT_EQ(w.events().energy, 2);
    EXPECT_EQ(w.events().PlayerItems[0], 2);
    EXPECT_TRUE(w.hub.log.Contains("WinWindowControl: no item on the deal; nothing is paid"));
    w.Seconds(1.2);
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
}

// --- the prize wheel path ---

struct WheelCase {
    const char* name;
    // Either one of WheelPiece's special codes or a catalogue index: 0 is the pen and 1 the lamp.
    int info;
    // For a money loss the sign matters: -5 is added to the money, so 20 becomes 15, and 3 would
    // become -2 but stops at 0.
    int amount;
    float moneyBefore;
    float moneyAfter;
    int energyAfter;     // energy starts at 2
    int owned0, owned1;  // PlayerItems[0], [1] afterwards (0 starts at 2, 1 absent)
    int count0, count1;  // the definitions' counts afterwards (authored 2 and 7)
};

void PrintTo(const WheelCase& c, std::ostream* os) {
    *os << c.name;
}

// Unlike the bargain world, no bargain is started and no item is placed, since a wheel outcome
// opens the result window by itself. Freeze and input block are set by hand so that the close has
// something to release.
struct WheelWorld : BargainWorld {
    ItemData* pen = nullptr;
    ItemData* lamp = nullptr;
    explicit WheelWorld(bool withHero = false) : BargainWorld(withHero) {
        pen = &AddCatalogueItem("pen", "ручка", 1, 8, 2);
        lamp = &AddCatalogueItem("lamp", "лампа", 5, 15, 7);
        events().PlayerItems.Add(0, 2);
        events().inventoryItems.push_back(pen);
        events().energy = 2;
        // What the wheel's stand does before a spin.
        events().freeze = true;
        events().blockInput = true;
    }
    WheelPiece Piece(int info, int amount) {
        WheelPiece p;
        // Icon and Label are what the window must show unchanged; the label is not translated or
        // extended.
        p.Icon = &prizeSprite;
        p.Label = "Приз " + std::to_string(info);
        p.info = info;
        p.Amount = amount;
        return p;
    }
    void CheckPrize(const WheelCase& c) {
        EXPECT_FLOAT_EQ(events().Money(), c.moneyAfter);
        EXPECT_EQ(events().energy, c.energyAfter);
        EXPECT_EQ(events().PlayerItems[0], c.owned0);
        // An item the player has never owned is expected to read as 0 here, which is why cases
        // without a lamp use 0 for owned1.
        EXPECT_EQ(events().PlayerItems[1], c.owned1);
        EXPECT_EQ(pen->count, c.count0);
        EXPECT_EQ(lamp->count, c.count1);
        // The lamp must be listed in the inventory exactly when the player owns one, so a prize
        // that updated only one of the two records fails.
        EXPECT_EQ(Contains(events().inventoryItems, lamp), c.owned1 > 0);
    }
};

class WinWindowControlWheelWin : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WinWindowControlWheelWin, PaysThePrizeAndSlidesInWithConfetti) {
    const WheelCase c = GetParam();
    WheelWorld w;
    w.events().SetMoney(c.moneyBefore);
    w.hub.audio->ClearStarts();
    const WheelPiece piece = w.Piece(c.info, c.amount);
    // Guards the table itself: each row must be a code that counts as a win, otherwise WheelWin
    // would be tested with a losing piece.
    ASSERT_TRUE(piece.IsWin());

    w.result->WheelWin(piece);
    EXPECT_TRUE(w.result->ShowsWheelOutcome());
    EXPECT_EQ(w.moneyOrName->text, piece.Label);
    EXPECT_TRUE(w.moneyPic->ActiveSelf());
    EXPECT_EQ(w.prizeImage->sprite, &w.prizeSprite);
    // WheelWin writes neither the header nor the button text; it relies on what the scene or an
    // earlier close left there.
    EXPECT_EQ(w.header->text, "Scene header");
    EXPECT_EQ(w.ok->text, "Scene button");
    w.CheckPrize(c);

    w.Frames(55);
    EXPECT_FALSE(w.ResultAtTarget());
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 0);
    w.Frames(7);
    EXPECT_TRUE(w.ResultAtTarget());
    EXPECT_TRUE(w.confetti->IsPlaying());
    EXPECT_TRUE(w.result->ShineTurning());
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 1);
}

// A new item gets an entry of 1 and keeps its authored count of 7, while an owned one goes from 2
// to 3 in both the entry and the count.
INSTANTIATE_TEST_SUITE_P(
    Codes, WinWindowControlWheelWin,
    ::testing::Values(WheelCase{"Money94", WheelPiece::kMoneyWin, 5, 3, 8, 2, 2, 0, 2, 7},
                      WheelCase{"Energy93", WheelPiece::kEnergyWin, 1, 3, 3, 3, 2, 0, 2, 7},
                      WheelCase{"NewItem", 1, 1, 3, 3, 2, 2, 1, 2, 7},
                      WheelCase{"OwnedItem", 0, 1, 3, 3, 2, 3, 0, 3, 7}),
    [](const auto& info) { return std::string(info.param.name); });

class WinWindowControlWheelLose : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WinWindowControlWheelLose, TakesTheLossAndRollsInWithoutCelebration) {
    const WheelCase c = GetParam();
    WheelWorld w;
    SetLanguage(w, true);
    w.events().SetMoney(c.moneyBefore);
    w.hub.audio->ClearStarts();
    const WheelPiece piece = w.Piece(c.info, c.amount);
    ASSERT_FALSE(piece.IsWin());

    w.result->WheelLose(piece);
    EXPECT_TRUE(w.result->ShowsWheelOutcome());
    EXPECT_EQ(w.header->text, "Bad luck");
    EXPECT_EQ(w.ok->text, "Ok");
    EXPECT_EQ(w.moneyOrName->text, piece.Label);
    // A loss hides the shine through its alpha, so the close has to put the authored colour back
    // before the next win.
    EXPECT_FLOAT_EQ(w.shineImage->color.a, 0);
    EXPECT_FLOAT_EQ(w.shineImage->color.r, 1);  // only the alpha changes
    EXPECT_TRUE(w.moneyPic->ActiveSelf());
    EXPECT_EQ(w.prizeImage->sprite, &w.prizeSprite);
    w.CheckPrize(c);

    // The loss arrives in about half the time of a win: not yet after 25 frames, but there after
    // 31.
    w.Frames(25);
    EXPECT_FALSE(w.ResultAtTarget());
    w.Frames(6);
    EXPECT_TRUE(w.ResultAtTarget());
    // One more second after arrival, so that a celebration started late would also be caught.
    w.Seconds(1);
    EXPECT_FALSE(w.confetti->IsPlaying());
    EXPECT_FALSE(w.result->ShineTurning());
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WinWindowControlWheelLose,
    ::testing::Values(
        WheelCase{"MoneyLossBelowZeroStopsAtZero", WheelPiece::kMoneyLoss, -5, 3, 0, 2, 2, 0, 2, 7},
        WheelCase{"MoneyLoss", WheelPiece::kMoneyLoss, -5, 20, 15, 2, 2, 0, 2, 7},
        WheelCase{"MoneyLossNotAboveAmountIsZero", WheelPiece::kMoneyLoss, 5, 5, 0, 2, 2, 0, 2, 7},
        WheelCase{"EnergyLoss103", WheelPiece::kEnergyLoss, 1, 3, 3, 1, 2, 0, 2, 7},
        WheelCase{"OtherLossCodeChangesNothing", 150, 9, 3, 3, 2, 2, 0, 2, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinWindowControlWheelLoseTexts, RussianTexts) {
    WheelWorld w;
    SetLanguage(w, false);
    w.result->WheelLose(w.Piece(WheelPiece::kEnergyLoss, 1));
    EXPECT_EQ(w.header->text, "Неудача");
    EXPECT_EQ(w.ok->text, "Ок");
}

// Found by the soak bot: a loss of energy at 0 left -1 standing until the run's next drain, and a
// save in between stored it.
TEST(WinWindowControlWheelGuards, AnEnergyLossWithNoEnergyLeftTakesNothing) {
    WheelWorld w;
    w.events().energy = 0;
    w.hub.log.Clear();
    w.result->WheelLose(w.Piece(WheelPiece::kEnergyLoss, 1));
    // Lets the roll-in finish before the second loss is shown on the same window.
    w.Seconds(0.6);
    EXPECT_EQ(w.events().energy, 0);
    EXPECT_TRUE(w.hub.log.Contains("WinWindowControl: no energy to lose"));
    // With a unit left, the loss takes it as before.
    w.events().energy = 1;
    w.result->WheelLose(w.Piece(WheelPiece::kEnergyLoss, 1));
    EXPECT_EQ(w.events().energy, 0);
}

TEST(WinWindowControlWheelGuards, AnItemCodeOutsideTheCatalogueAddsNothing) {
    WheelWorld w;
    w.hub.log.Clear();
    w.result->WheelWin(w.Piece(50, 1));
    // The player still has just the pen entry, so code 50 created neither an empty record nor an
    // inventory slot.
    EXPECT_EQ(w.events().PlayerItems.Count(), 1);
    EXPECT_EQ(w.events().inventoryItems.size(), 1u);
    EXPECT_TRUE(
        w.hub.log.Contains("WinWindowControl: the prize 50 is not in the catalogue; nothing is added"));
    EXPECT_TRUE(w.result->ShowsWheelOutcome());  // the outcome is still shown and closes as usual
}

struct CloseCase {
    const char* name;
    bool win;
    bool english;
    const char* header;
    const char* ok;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class WinWindowControlWheelClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(WinWindowControlWheelClose, UnfreezesRunsTheHeroAndRestoresTheWindow) {
    const CloseCase c = GetParam();
    WheelWorld w(true);
    SetLanguage(w, c.english);
    Listener fadeOut, unfreeze;
    w.events().onFadeOut.Subscribe<&Listener::Hit>(&fadeOut);
    w.events().onUnFreeze.Subscribe<&Listener::Hit>(&unfreeze);
    // Taken before the outcome, because a loss changes the alpha and the restored colour is
    // compared with this value.
    const engine::Color authored = w.shineImage->color;
    if (c.win)
        w.result->WheelWin(w.Piece(WheelPiece::kMoneyWin, 5));
    else
        w.result->WheelLose(w.Piece(WheelPiece::kMoneyLoss, -5));
    w.Seconds(1.1);
    ASSERT_TRUE(w.ResultAtTarget());
    // Cleared just before the stop, so the later count of "PROTEC ON" covers the close only.
    w.hub.log.Clear();

    w.events().BargainStop();
    EXPECT_EQ(fadeOut.count, 2);  // the window's own, then the hub's after the stop
    EXPECT_EQ(unfreeze.count, 1);
    EXPECT_FALSE(w.events().freeze);
    EXPECT_FALSE(w.events().blockInput);
    EXPECT_FALSE(w.result->ShineTurning());
    EXPECT_FALSE(w.result->ShowsWheelOutcome());
    // The hero's own bargain-end handler sends him running too; the window adds its call.
    EXPECT_EQ(w.hub.log.Count("PROTEC ON"), 2);

    w.Frames(55);
    EXPECT_NE(w.result->transform().Position(), bargainworld::kResultParked);
    // While the window is still sliding out it must keep the outcome's own header; changing the
    // text this early would be visible to the player.
    EXPECT_EQ(w.header->text, c.win ? "Scene header" : (c.english ? "Bad luck" : "Неудача"));
    w.Frames(7);
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
    // Both outcomes close by writing the success texts in the current language, which clears "Bad
    // luck" after a loss. A win therefore ends with "Success!" even though it opened with the
    // scene's header.
    EXPECT_EQ(w.header->text, c.header);
    EXPECT_EQ(w.ok->text, c.ok);
    EXPECT_EQ(w.shineImage->color, authored);
    EXPECT_EQ(w.prizeImage->sprite, &w.backSprite);

    // A later wheel win keeps the success texts the close wrote.
    w.result->WheelWin(w.Piece(WheelPiece::kEnergyWin, 1));
    EXPECT_EQ(w.header->text, c.header);
    // The listeners are declared after the world and so are destroyed before it. Unsubscribing
    // first keeps the events from holding their addresses while the world is torn down.
    w.events().onFadeOut.Unsubscribe<&Listener::Hit>(&fadeOut);
    w.events().onUnFreeze.Unsubscribe<&Listener::Hit>(&unfreeze);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, WinWindowControlWheelClose,
                         ::testing::Values(CloseCase{"WinEnglish", true, true, "Success!", "Take"},
                                           CloseCase{"LossEnglish", false, true, "Success!", "Take"},
                                           CloseCase{"LossRussian", false, false, "Успех!", "Взять"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinWindowControlWheelClose, ABargainAfterAWheelOutcomeTakesTheDealPathAgain) {
    WheelWorld w;
    w.result->WheelLose(w.Piece(WheelPiece::kEnergyLoss, 1));
    w.Seconds(0.6);
    w.events().BargainStop();
    w.Seconds(1.1);
    // The wheel flag must be down before the next bargain; if it stayed up, the coming stop would
    // run the wheel's close and leave the item on show.
    ASSERT_FALSE(w.result->ShowsWheelOutcome());

    w.events().BargainStart();
    w.Seconds(0.4);
    Item& view = w.MakeView(*w.pen, true);
    w.Drop(view, 20);
    w.events().SetMoney(30);
    // Here the deal runs on a window that has already been used: 30 + 12.5 = 42.5, and the item is
    // put away at the end as on a fresh one.
    w.result->WinEvent(12.5f, false);
    w.Seconds(1.1);
    ASSERT_TRUE(w.ResultAtTarget());
    w.hub.log.Clear();
    w.events().BargainStop();
    w.Seconds(1.1);
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
    EXPECT_FALSE(view.gameObject().ActiveSelf());  // the deal path's close puts the item away
    EXPECT_FLOAT_EQ(w.events().Money(), 42.5f);
    EXPECT_EQ(w.header->text, "Успех!");  // written by the wheel's close, kept by the deal
}

}  // namespace
