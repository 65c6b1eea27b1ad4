// The trader's word on a missed price: the judgement against the two zones, and the bubble the
// bargain window shows once the pointer has come to rest, with what it leaves alone (the attempt
// stays spent, no deal follows) and the setting that keeps it away.
#include <string>

#include <gtest/gtest.h>

#include "BargainWindowWorld.h"
#include "bargain/TraderReaction.h"
#include "platform/Canvas.h"
#include "platform/Localization.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

using bargainworld::BargainWorld;
using Kind = PriceReaction::Kind;

namespace {

// --- the judgement ---

struct JudgeCase {
    const char* name;
    float price;
    Kind kind;
    int zone;
    bool close;
};

void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class TraderReactionJudge : public ::testing::TestWithParam<JudgeCase> {};

// Zone one [2, 2.5], zone two [6, 6.25] on a bar of span 10 with a close share of 0.1: close is
// within $1 of a zone.
TEST_P(TraderReactionJudge, NamesTheSideOfTheNearestZoneAndWhetherItWasClose) {
    const JudgeCase c = GetParam();
    const PriceReaction r = JudgeMissedPrice(c.price, 2, 0.5f, 6, 0.25f, 10, 0.1f);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.zone, c.zone);
    EXPECT_EQ(r.close, c.close);
    EXPECT_FLOAT_EQ(r.price, c.price);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TraderReactionJudge,
    ::testing::Values(JudgeCase{"FarBelowBoth", 0.2f, Kind::TooLow, 1, false},
                      JudgeCase{"JustBelowZoneOne", 1.5f, Kind::TooLow, 1, true},
                      JudgeCase{"AtTheCloseLimitBelow", 1.0f, Kind::TooLow, 1, true},
                      JudgeCase{"ACentPastTheCloseLimit", 0.99f, Kind::TooLow, 1, false},
                      JudgeCase{"JustAboveZoneOne", 2.6f, Kind::TooHigh, 1, true},
                      // Between the zones: the nearer one decides the side.
                      JudgeCase{"BetweenNearerZoneOne", 4.0f, Kind::TooHigh, 1, false},
                      JudgeCase{"BetweenNearerZoneTwo", 4.5f, Kind::TooLow, 2, false},
                      JudgeCase{"JustBelowZoneTwo", 5.5f, Kind::TooLow, 2, true},
                      JudgeCase{"JustAboveZoneTwo", 6.75f, Kind::TooHigh, 2, true},
                      JudgeCase{"FarAboveBoth", 9.5f, Kind::TooHigh, 2, false},
                      // Off the bar's right end inside a zone that reaches past it: no deal there.
                      JudgeCase{"InsideAZonePastTheBar", 6.1f, Kind::TooHigh, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraderReactionJudgeTies, AsNearToBothZonesNamesTheBonusZone) {
    const PriceReaction r = JudgeMissedPrice(4, 2, 1, 5, 1, 10, 0.05f);
    EXPECT_EQ(r.zone, 2);
    EXPECT_EQ(r.kind, Kind::TooLow);
    EXPECT_FALSE(r.close);
}

// --- the bubble on the bargain window ---

// The bargain world with the bubble wired: a face for each mood and the words.
struct ReactionWorld : BargainWorld {
    TraderReaction* reaction = nullptr;
    engine::CanvasGroup* group = nullptr;
    ItemData* pen = nullptr;
    Item* view = nullptr;

    ReactionWorld()
        : BargainWorld(false, [this](BargainWorld& w) {
              engine::Scene& s = w.scene();
              engine::RectTransform& bubble =
                  engine::CreateUiObject(s, "TraderReaction", &w.window->transform(), {230, 100});
              auto* group = &bubble.gameObject().AddComponent<engine::CanvasGroup>();
              auto* reaction = &bubble.gameObject().AddComponent<TraderReaction>();
              reaction->group = group;
              reaction->closeShare = 0.1f;
              reaction->words = &engine::CreateUiObject(s, "Words", &bubble.transform())
                                     .gameObject()
                                     .AddComponent<engine::Text>();
              for (engine::GameObject** face : {&reaction->frown, &reaction->puzzled, &reaction->eager}) {
                  *face = &engine::CreateUiObject(s, "Face", &bubble.transform()).gameObject();
                  (*face)->SetActive(false);
              }
              bubble.gameObject().SetActive(false);
              w.window->reaction = reaction;
          }) {
        // Set here: the members' own initialisers run after the base has built the scene.
        reaction = window->reaction;
        group = reaction->group;
        engine::Localization& strings = scene().services().localization;
        strings.AddEntry(TraderReaction::kTooHighKey, "Слишком дорого!", "Too much!");
        strings.AddEntry(TraderReaction::kBitHighKey, "Дороговато…", "A bit much…");
        strings.AddEntry(TraderReaction::kTooLowKey, "Слишком дёшево!", "Too cheap!");
        strings.AddEntry(TraderReaction::kBitLowKey, "Дешевато…", "A bit cheap…");
        pen = &AddCatalogueItem("pen", "ручка", 1, 8, 2);
        events().PlayerItems.Add(0, 2);
        events().inventoryItems.push_back(pen);
        view = &MakeView(*pen, true);
        events().BargainStart();
        Seconds(0.4);
        window->currrentNPCmoney = 40;
        events().SetMoney(30);
        Drop(*view, 10);
        // Zone one [5, 5.5], zone two [8, 8.25]; close is within $1.
        BargainWindowProbe::SetZones(*window, 5, 0.5f, 8, 0.25f);
    }

    bool Shown() const { return reaction->gameObject().ActiveInHierarchy(); }
    const char* Face() const {
        if (reaction->frown->ActiveSelf())
            return "frown";
        if (reaction->puzzled->ActiveSelf())
            return "puzzled";
        if (reaction->eager->ActiveSelf())
            return "eager";
        return "none";
    }
};

struct BubbleCase {
    const char* name;
    const char* language;
    int dollars, cents;
    Kind kind;
    bool close;
    const char* face;
    const char* words;
    float waitForPointer;  // seconds until the pointer rests (a run to the bar's end is quicker)
};

void PrintTo(const BubbleCase& c, std::ostream* os) {
    *os << c.name;
}

class TraderReactionBubble : public ::testing::TestWithParam<BubbleCase> {};

TEST_P(TraderReactionBubble, ShowsOnceThePointerRestsThenFades) {
    const BubbleCase c = GetParam();
    ReactionWorld w;
    w.scene().services().localization.SetLanguage(c.language);
    w.Dial(c.dollars, c.cents);
    const unsigned before = w.window->LastReaction().serial;
    EXPECT_EQ(w.window->LastReaction().kind, Kind::None);

    w.window->CheckIfPriceGood();
    w.Seconds(c.waitForPointer - 0.2);
    EXPECT_FALSE(w.Shown()) << "the trader waits for the pointer";
    EXPECT_EQ(w.window->LastReaction().serial, before);
    w.Seconds(0.3);
    const PriceReaction& r = w.window->LastReaction();
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.close, c.close);
    EXPECT_EQ(r.serial, before + 1);
    ASSERT_TRUE(w.Shown());
    EXPECT_STREQ(w.Face(), c.face);
    EXPECT_EQ(w.reaction->words->text, c.words);
    // Nothing in the deal changes.
    EXPECT_EQ(w.window->attempts, 2);
    EXPECT_FALSE(w.window->DealStruck());
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);

    w.Seconds(1.5);
    EXPECT_TRUE(w.Shown()) << "still up";
    EXPECT_FLOAT_EQ(w.group->alpha, 1);
    w.Seconds(0.6);
    EXPECT_FALSE(w.Shown()) << "faded away";
    EXPECT_EQ(w.window->LastReaction().kind, c.kind) << "the judgement stays for the dump";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TraderReactionBubble,
    ::testing::Values(
        BubbleCase{"FarBelowInEnglish", "en", 1, 0, Kind::TooLow, false, "puzzled", "Too cheap!", 1},
        BubbleCase{"CloseBelowInRussian", "ru", 4, 50, Kind::TooLow, true, "eager", "Дешевато…", 1},
        BubbleCase{"CloseAboveInEnglish", "en", 6, 0, Kind::TooHigh, true, "eager", "A bit much…", 1},
        BubbleCase{"BetweenNearerTheBonusZone", "ru", 6, 90, Kind::TooLow, false, "puzzled",
                   "Слишком дёшево!", 1},
        // Past the bar's right end: the pointer runs there and shakes, and the trader
        // says it is too much.
        BubbleCase{"OffTheBarInRussian", "ru", 20, 0, Kind::TooHigh, false, "frown", "Слишком дорого!", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraderReactionWindow, AHitARefusalAndAClosedBargainGetNoWord) {
    ReactionWorld w;
    // Refused: the trader cannot pay, nothing is spent and nothing is said.
    w.window->currrentNPCmoney = 3;
    w.Dial(4, 0);
    w.window->CheckIfPriceGood();
    w.Seconds(1.2);
    EXPECT_EQ(w.window->attempts, 3);
    EXPECT_EQ(w.window->LastReaction().kind, Kind::None);
    EXPECT_FALSE(w.Shown());

    // A miss, then a pointer still running when the bargain closes: the old word goes with the
    // bargain and the late run says nothing.
    w.window->currrentNPCmoney = 40;
    w.window->CheckIfPriceGood();
    w.Seconds(1.1);
    ASSERT_TRUE(w.Shown());
    const unsigned serial = w.window->LastReaction().serial;
    w.window->CheckIfPriceGood();
    EXPECT_FALSE(w.Shown()) << "a new price: the last word goes";
    w.Seconds(0.3);
    w.events().BargainStop();
    w.Seconds(1);
    EXPECT_FALSE(w.Shown());
    EXPECT_EQ(w.window->LastReaction().serial, serial);

    // The next bargain starts with no word, and a hit gets none either.
    w.events().BargainStart();
    w.Seconds(0.4);
    EXPECT_EQ(w.window->LastReaction().kind, Kind::None);
    Item& again = w.MakeView(*w.pen, true);
    w.window->currrentNPCmoney = 40;
    w.Drop(again, 10);
    BargainWindowProbe::SetZones(*w.window, 5, 0.5f, 8, 0.25f);
    w.Dial(5, 25);
    w.window->CheckIfPriceGood();
    w.Seconds(1.2);
    EXPECT_TRUE(w.window->DealStruck());
    EXPECT_EQ(w.window->LastReaction().kind, Kind::None);
    EXPECT_FALSE(w.Shown());
}

TEST(TraderReactionWindow, TheSettingOffKeepsTheBubbleAwayButNotTheJudgement) {
    ReactionWorld w;
    w.scene().services().settings.SetInt(TraderReaction::kSettingKey, 0);
    w.Dial(1, 0);
    w.window->CheckIfPriceGood();
    w.Seconds(1.2);
    EXPECT_EQ(w.window->LastReaction().kind, Kind::TooLow);
    EXPECT_FALSE(w.Shown());

    w.scene().services().settings.SetInt(TraderReaction::kSettingKey, 1);
    w.window->CheckIfPriceGood();
    w.Seconds(1.2);
    EXPECT_TRUE(w.Shown());
}

TEST(TraderReactionWindow, TheBarEndsShowTheirPricesFromTheDrop) {
    ReactionWorld w;
    engine::Text* low = &engine::CreateUiObject(w.scene(), "Min", &w.window->transform())
                             .gameObject()
                             .AddComponent<engine::Text>();
    engine::Text* high = &engine::CreateUiObject(w.scene(), "Max", &w.window->transform())
                              .gameObject()
                              .AddComponent<engine::Text>();
    w.window->minPriceLabel = low;
    w.window->maxPriceLabel = high;
    w.Drop(*w.view, 12.5f);
    EXPECT_EQ(low->text, "$ 0.00");
    EXPECT_EQ(high->text, "$ 12.50");
    w.Drop(*w.view, 0.09f);
    EXPECT_EQ(high->text, "$ 0.09");
    // A new bargain has nothing on the deal yet: no span to label.
    w.events().BargainStop();
    w.Seconds(0.6);
    w.events().BargainStart();
    w.Seconds(0.1);
    EXPECT_EQ(low->text, "");
    EXPECT_EQ(high->text, "");
}

}  // namespace
