/*
 * Drives a bargain window through simulated frames and checks what it draws, shows, spends and
 * pays. A typical price test builds a fresh world, starts a bargain through the hub's events,
 * drops an item on the deal, fixes the trader's money and the zones, dials a price and calls
 * CheckIfPriceGood. That order matters, because the start draws the trader's money and the drop
 * draws the zone positions, which would overwrite values fixed earlier. A hit or a miss is judged
 * when the pointer's tween arrives, so these tests step frames before they look at the deal. Two
 * derived worlds prepare a sure miss and a sure hit for the tests of attempts, repeated checks and
 * closing.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BargainWindowWorld.h"
#include "platform/Log.h"
#include "platform/Random.h"

using bargainworld::BargainWorld;
using testworld::Listener;

namespace {

// The child index counts the padding entries at the top of the column too, so callers pass
// PadCount() plus the value. The entry's own first child carries the text, as the wheel's template
// builds it.
std::string LabelOfEntry(ScrollMechanic& wheel, int child) {
    engine::Transform* entry = wheel.contentTarget->transform().GetChild(child);
    return entry->GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
}

// Compares addresses, not contents: two definitions with equal fields still count as different
// items.
bool Contains(const std::vector<ItemData*>& list, const ItemData* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// --- start-up ---

TEST(BargainWindowStartUp, DollarsWheelShowsPlainNumbersAndCentsWheelTwoDigits) {
    BargainWorld w;
    const std::vector<std::string>& hundred = w.window->hundred;
    ASSERT_EQ(hundred.size(), 100u);
    EXPECT_EQ(hundred[0], "00");
    EXPECT_EQ(hundred[9], "09");
    EXPECT_EQ(hundred[10], "10");
    EXPECT_EQ(hundred[11], "11");
    EXPECT_EQ(hundred[99], "99");

    // The wheels copied the texts when they were built: dollars before the padding, cents after.
    for (int i = 0; i < 100; ++i) {
        const std::string plain = std::to_string(i);
        const std::string padded = i < 10 ? "0" + plain : plain;
        // The same i is read from both wheels: for 7 the dollars show "7" and the cents "07",
        // while from 10 upwards the two texts agree.
        EXPECT_EQ(LabelOfEntry(*w.dollars, w.dollars->PadCount() + i), plain) << i;
        EXPECT_EQ(LabelOfEntry(*w.cents, w.cents->PadCount() + i), padded) << i;
    }
    EXPECT_TRUE(w.dollars->isInfinite);
    EXPECT_TRUE(w.cents->isInfinite);
    EXPECT_EQ(w.dollars->GetCurrentValue(), 0);
    EXPECT_EQ(w.cents->GetCurrentValue(), 0);
}

TEST(BargainWindowStartUp, MeasuresTheBarParksAndListensToTheBargain) {
    BargainWorld w;
    EXPECT_FLOAT_EQ(w.window->GetBarWidthPercent(), bargainworld::kBarWidth / 100);
    EXPECT_EQ(w.window->startPos, bargainworld::kWindowParked);
    EXPECT_TRUE(w.events().onBargainStart.IsSubscribed<&BargainWindow::BargStart>(w.window));
    EXPECT_TRUE(w.events().onBargainStop.IsSubscribed<&BargainWindow::BargEnd>(w.window));
}

// --- bargain start ---

class BargainWindowBargStart : public ::testing::TestWithParam<int> {};

TEST_P(BargainWindowBargStart, DrawsWidthsAndTraderMoneyForTheLevel) {
    const int level = GetParam();
    BargainWorld w;
    w.events().currentLevel = level;
    w.events().SetMoney(12.5f);
    // Differs from the world's default of 3, so the "4/4" below shows that the start refills
    // attempts from MaxAttempts.
    w.window->MaxAttempts = 4;
    const std::vector<float>& ranges = w.window->zoneRanges;
    // The six ranges hold three lower bounds followed by three upper bounds, so a level pairs with
    // the entry three places on. Level 0 draws from 0.2 to 0.5, level 1 from 0.3 to 0.8 and level
    // 2 from 0.4 to 1.1.
    const float smallest = ranges[static_cast<size_t>(level)];
    const float largest = ranges[static_cast<size_t>(level) + 3];

    // This is a copy, so drawing from it leaves the scene's generator where it was and
    // BargainStart gets the same numbers. The second zone's width comes first; swapping any two
    // draws here would break the match.
    engine::Random replay = w.scene().random();  // the same draws, in the window's order
    const float zoneTwo = replay.Range(smallest, largest);
    const float zoneOne = replay.Range(smallest, largest);
    // The level multiplies the draw after it is made: level 2 gives the trader between 3 and 120.
    const float trader = replay.Range(1.0f, 40.0f) * static_cast<float>(level + 1);

    w.events().BargainStart();
    EXPECT_FLOAT_EQ(w.window->GetZoneDTwo(), zoneTwo);
    EXPECT_FLOAT_EQ(w.window->GetZoneDOne(), zoneOne);
    EXPECT_GE(w.window->GetZoneDOne(), smallest);
    EXPECT_LE(w.window->GetZoneDOne(), largest);
    EXPECT_FLOAT_EQ(w.window->currrentNPCmoney, trader);
    EXPECT_GE(trader, 1.0f * static_cast<float>(level + 1));
    EXPECT_LE(trader, 40.0f * static_cast<float>(level + 1));

    EXPECT_TRUE(w.events().blockInput);
    EXPECT_EQ(w.window->attempts, 4);
    EXPECT_EQ(w.attemptsText->text, "4/4");
    EXPECT_EQ(w.playerMoney->text, "$ 12.50");
    EXPECT_EQ(w.npcMoney->text, UIHandler::MoneyText(trader));
    EXPECT_EQ(w.hub.audio->CountStarts("Transition"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, BargainWindowBargStart, ::testing::Values(0, 1, 2));

TEST(BargainWindowBargStartMove, SlidesInToTheTargetInAThirdOfASecond) {
    BargainWorld w;
    w.events().BargainStart();
    // Frames run at 60 a second. The window must still be moving after 15 frames and be exactly on
    // the target after 19, about 0.32 s.
    w.Frames(15);  // 0.25 s
    EXPECT_FALSE(w.WindowAtTarget());
    w.Frames(4);
    EXPECT_TRUE(w.WindowAtTarget());
}

// --- zone placement ---

struct ZoneCase {
    const char* name;
    // The end of the bar can lie close to zero, as in the 0.09 tutorial span, so positions must
    // come from the span and not from a fixed price per unit.
    float barMin, barMax;    // the bar's span
    float itemMin, itemMax;  // the item's price band
    float barPivotX;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages; without it a struct is printed as raw bytes.
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

class BargainWindowDeployZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(BargainWindowDeployZones, ZonesCoverTheirPricesOnTheBar) {
    const ZoneCase c = GetParam();
    BargainWorld w;
    ItemData& pen = w.AddCatalogueItem("pen", "ручка", c.itemMin, c.itemMax, 1);
    Item& view = w.MakeView(pen, true);
    // The pivot shifts the bar's local rectangle: 0.5 puts its ends at -200 and 200, 0 puts them
    // at 0 and 400. It is set before the drop, since the drop is what places the zones.
    w.bar->SetPivot({c.barPivotX, 0.5f});
    w.events().BargainStart();

    // Copied only after BargainStart, which has already used up its own draws. The next two belong
    // to the drop: the first zone's start, then the second's, both within the item's price band.
    engine::Random replay = w.scene().random();
    const float oneX = replay.Range(c.itemMin, c.itemMax);
    const float twoX = replay.Range(c.itemMin, c.itemMax);
    // The upper end of the span goes before the lower one.
    w.Drop(view, c.barMax, c.barMin);

    EXPECT_FLOAT_EQ(w.window->GetOneXZone(), oneX);
    EXPECT_FLOAT_EQ(w.window->GetTwoXZone(), twoX);
    struct {
        engine::RectTransform* zone;
        float start, width, y;
    } zones[] = {{w.zoneOne, oneX, w.window->GetZoneDOne(), 3},
                 {w.zoneTwo, twoX, w.window->GetZoneDTwo(), -3}};
    // Comes to 0.4 units on the 400-unit bar, room for float rounding in the price-to-position
    // conversion.
    const float tolerance = 1e-3f * bargainworld::kBarWidth;
    for (const auto& z : zones) {
        // On a bar from 0 to 10 a price of 2 lies at -200 + 0.2 * 400 = -120. The right edge is
        // not clamped to the bar: the smallest zone width of 0.2 on the 0.09 tutorial span is
        // already about 889 units wide.
        const float left = w.BarX(z.start);
        const float right = w.BarX(z.start + z.width);
        const engine::Vec3 local = z.zone->transform().LocalPosition();
        EXPECT_NEAR(z.zone->rect().width, right - left, tolerance);
        // The zone's local x is its centre, so half the width is taken off to reach the left edge.
        EXPECT_NEAR(local.x - z.zone->rect().width * 0.5f, left, tolerance);
        EXPECT_FLOAT_EQ(local.y, z.y);  // the zone keeps its height on the bar
        EXPECT_FLOAT_EQ(local.z, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, BargainWindowDeployZones,
                         ::testing::Values(ZoneCase{"Level0", 0, 10, 2, 8, 0.5f},
                                           ZoneCase{"Tutorial", 0, 0.09f, 0.005f, 0.01f, 0.5f},
                                           ZoneCase{"RaisedLeftEndAndLeftPivot", 1, 11, 3, 6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the price check ---

enum class Outcome { Refused, Bonus, Plain, Miss, RightEnd, LeftEnd };

struct CheckCase {
    // A case describes one check: who owns the item, what both sides can pay, the dialled price
    // and the expected outcome. Refused means that the payer can't afford the price, Miss that the
    // price is on the bar but in neither zone.
    const char* name;
    bool sells;  // the player's item on the deal
    float traderMoney, playerMoney;
    int dollars, cents;
    Outcome outcome;
    // The defaults let most cases stop after the outcome; a case that moves the zones must also
    // spell out the bar's span, because the fields are filled in order.
    float barMax = 10, barMin = 0;
    // plain zone [5.25, 5.75], bonus zone [3, 3.25] unless a case says otherwise
    float oneX = 5.25f, dOne = 0.5f, twoX = 3.0f, dTwo = 0.25f;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class BargainWindowCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BargainWindowCheck, JudgesAffordabilityThenTheZones) {
    const CheckCase c = GetParam();
    BargainWorld w;
    ItemData& pen = w.AddCatalogueItem("pen", "ручка", 1, 8, 2);
    w.events().PlayerItems.Add(0, 2);
    w.events().inventoryItems.push_back(&pen);
    Item& view = w.MakeView(pen, c.sells);
    // Starts from a known value, so that the bonus outcome can be told from the plain one by a
    // rise from 2 to 3.
    w.events().energy = 2;
    w.events().BargainStart();
    // Lets the slide-in finish before the check, so the window stands at its target.
    w.Seconds(0.4);
    // Must follow BargainStart, which draws this amount at random.
    w.window->currrentNPCmoney = c.traderMoney;
    w.events().SetMoney(c.playerMoney);
    w.Drop(view, c.barMax, c.barMin);
    // Must follow the drop, which places the zones at random prices.
    BargainWindowProbe::SetZones(*w.window, c.oneX, c.dOne, c.twoX, c.dTwo);
    w.Dial(c.dollars, c.cents);
    const float price = static_cast<float>(c.dollars) + static_cast<float>(c.cents) / 100.0f;
    // Both labels' resting places are kept, because a refusal shakes one of them and has to bring
    // it back.
    const engine::Vec3 npcLabelAt = w.npcMoney->transform().LocalPosition();
    const engine::Vec3 playerLabelAt = w.playerMoney->transform().LocalPosition();
    w.hub.log.Clear();

    w.window->CheckIfPriceGood();
    // The budget label belongs to whoever pays: the trader when the player sells, the player when
    // he buys.
    engine::Text* budget = c.sells ? w.npcMoney : w.playerMoney;
    engine::Text* other = c.sells ? w.playerMoney : w.npcMoney;
    engine::TweenSystem& tweens = w.scene().tweens();

    if (c.outcome == Outcome::Refused) {
        // A refusal costs no attempt and does not start the pointer; only the payer's label gets a
        // tween.
        EXPECT_EQ(w.window->attempts, 3);
        EXPECT_EQ(w.attemptsText->text, "3/3");
        EXPECT_EQ(tweens.ActiveCount(budget->gameObject()), 1);
        EXPECT_EQ(tweens.ActiveCount(other->gameObject()), 0);
        EXPECT_EQ(tweens.ActiveCount(w.pointer->gameObject()), 0);
        const engine::Vec3 home = c.sells ? npcLabelAt : playerLabelAt;
        float highest = home.y;
        // The shake has to show within the first ten frames and move along y alone, so x is
        // compared in every one of them.
        for (int f = 0; f < 10; ++f) {
            w.Frames(1);
            const engine::Vec3 at = budget->transform().LocalPosition();
            highest = std::max(highest, at.y);
            EXPECT_FLOAT_EQ(at.x, home.x);
        }
        EXPECT_GT(highest, home.y + 1);  // shaken upward
        w.Seconds(1.1);
        EXPECT_EQ(budget->transform().LocalPosition(), home);
        EXPECT_FALSE(w.window->DealStruck());
        EXPECT_FALSE(w.hub.log.Contains("Default case"));
        return;
    }

    // The attempt is spent at the call itself, before the pointer has gone anywhere.
    EXPECT_EQ(w.window->attempts, 2);
    EXPECT_EQ(w.attemptsText->text, "2/3");
    EXPECT_EQ(tweens.ActiveCount(budget->gameObject()), 0);
    const engine::Rect r = w.bar->rect();
    if (c.outcome == Outcome::RightEnd || c.outcome == Outcome::LeftEnd) {
        const bool right = c.outcome == Outcome::RightEnd;
        const float end = right ? r.xMax() : r.xMin();
        bool shookOutward = false;
        // 66 frames are 1.1 s, enough for the one-second run and the first frames of the shake.
        // Passing the end in any one frame is enough, since a shake also swings back.
        for (int f = 0; f < 66; ++f) {
            w.Frames(1);
            const float x = w.pointer->LocalPosition().x;
            shookOutward = shookOutward || (right ? x > end + 1e-3f : x < end - 1e-3f);
        }
        EXPECT_TRUE(shookOutward);
        w.Seconds(0.6);
        EXPECT_FLOAT_EQ(w.pointer->LocalPosition().x, end);
        EXPECT_FALSE(w.window->DealStruck());
        EXPECT_FALSE(w.hub.log.Contains("Default case"));
        return;
    }

    // Half a second in, the result must still be open. One frame past the full second the pointer
    // has arrived and the price has been judged.
    w.Frames(30);
    EXPECT_FALSE(w.window->DealStruck());  // the pointer is still on its way
    w.Frames(31);
    // A price of 5.25 on the bar from 0 to 10 stops at -200 + 0.525 * 400 = 10.
    EXPECT_NEAR(w.pointer->LocalPosition().x, w.BarX(price), 1e-3f);
    switch (c.outcome) {
        case Outcome::Miss:
            // The log line tells a judged miss from a check that was dropped: it appears once,
            // when neither zone holds the price.
            EXPECT_EQ(w.hub.log.Count("Default case"), 1);
            EXPECT_FALSE(w.window->DealStruck());
            EXPECT_EQ(w.events().energy, 2);
            break;
        case Outcome::Plain:
        case Outcome::Bonus: {
            const bool bonus = c.outcome == Outcome::Bonus;
            EXPECT_FALSE(w.hub.log.Contains("Default case"));
            EXPECT_TRUE(w.window->DealStruck());
            EXPECT_EQ(w.window->dat, &view);
            EXPECT_EQ(w.energyIcon->ActiveSelf(), bonus);
            EXPECT_EQ(w.events().energy, bonus ? 3 : 2);
            // The expected balance goes through the hub's own money rule, so the test doesn't
            // repeat any rounding. Selling adds the price and buying takes it off: 5.25 in hand
            // less a price of 5.25 leaves 0 before the rule.
            EXPECT_FLOAT_EQ(w.events().Money(), GameEvents::ApplyMoneyRule(c.sells ? c.playerMoney + price
                                                                                   : c.playerMoney - price));
            break;
        }
        // Refused, RightEnd and LeftEnd have returned above, so a case that gets here has an
        // outcome with no expectations.
        default:
            FAIL();
    }
}

// Quarters such as 5.25 and 5.75 are exact in float, so the included bounds are hit without
// rounding, with cases one cent outside them. In the overlap cases the plain zone is [5.25, 5.75]
// and the bonus zone [5.5, 6]: 5.50 and 5.75 lie in both and count as bonus.
INSTANTIATE_TEST_SUITE_P(
    Table, BargainWindowCheck,
    ::testing::Values(
        // Who pays: the trader when the player sells, the player when he buys.
        CheckCase{"SellOneCentAboveTraderMoney", true, 7.25f, 100, 7, 26, Outcome::Refused},
        CheckCase{"SellAtTraderMoneyIsAffordable", true, 7.25f, 0, 7, 25, Outcome::Miss},
        CheckCase{"BuyAbovePlayerMoney", false, 100, 5.0f, 5, 25, Outcome::Refused},
        CheckCase{"BuyAtPlayerMoneyIgnoresTraderMoney", false, 1, 5.25f, 5, 25, Outcome::Plain},
        // Plain zone [5.25, 5.75], both ends included.
        CheckCase{"PlainLowerBound", true, 40, 30, 5, 25, Outcome::Plain},
        CheckCase{"PlainUpperBound", true, 40, 30, 5, 75, Outcome::Plain},
        CheckCase{"JustBelowPlain", true, 40, 30, 5, 24, Outcome::Miss},
        CheckCase{"JustAbovePlain", true, 40, 30, 5, 76, Outcome::Miss},
        // Bonus zone [3, 3.25], both ends included.
        CheckCase{"BonusLowerBound", true, 40, 30, 3, 0, Outcome::Bonus},
        CheckCase{"BonusUpperBound", true, 40, 30, 3, 25, Outcome::Bonus},
        CheckCase{"JustAboveBonus", true, 40, 30, 3, 26, Outcome::Miss},
        // Overlapping zones: the bonus zone is tested first.
        CheckCase{"InBothZonesIsBonus", true, 40, 30, 5, 50, Outcome::Bonus, 10, 0, 5.25f, 0.5f, 5.5f, 0.5f},
        CheckCase{"PlainEndInsideBonusIsBonus", true, 40, 30, 5, 75, Outcome::Bonus, 10, 0, 5.25f, 0.5f, 5.5f,
                  0.5f},
        // Off the bar.
        CheckCase{"AtMaxIsOnTheBar", true, 40, 30, 10, 0, Outcome::Miss},
        CheckCase{"AboveMaxRunsToTheRightEnd", true, 40, 30, 10, 25, Outcome::RightEnd},
        CheckCase{"BelowMinRunsToTheLeftEnd", true, 40, 30, 0, 50, Outcome::LeftEnd, 10, 1},
        CheckCase{"TutorialTenCentsRunsRight", true, 40, 30, 0, 10, Outcome::RightEnd, 0.09f},
        CheckCase{"TutorialNineCentsIsOnTheBar", true, 40, 30, 0, 9, Outcome::Miss, 0.09f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- attempts and the extra-attempt button ---

struct AttemptsWorld : BargainWorld {
    // The view of a pen that the player sells. It belongs to the scene, so the pointer holds while
    // this world lives.
    Item* view = nullptr;
    Listener checks;
    AttemptsWorld() {
        ItemData& pen = AddCatalogueItem("pen", "ручка", 1, 8, 1);
        view = &MakeView(pen, true);
        events().onCheckPrice.Subscribe<&Listener::Hit>(&checks);
        events().BargainStart();
        Seconds(0.4);
        // Covers the dialled 1.50, so no check is refused for lack of money and every outcome
        // comes from the zones.
        window->currrentNPCmoney = 40;
        Drop(*view, 10);
        // The zones become [8, 8.25] and [9, 9.25], far from 1.50.
        BargainWindowProbe::SetZones(*window, 8, 0.25f, 9, 0.25f);
        Dial(1, 50);  // on the bar, in no zone
    }
    // This body runs before the listener member and the base world with its hub are destroyed, so
    // the hub is not left with a pointer to a dead listener.
    ~AttemptsWorld() { events().onCheckPrice.Unsubscribe<&Listener::Hit>(&checks); }
    void CheckAndWait() {
        window->CheckIfPriceGood();
        // Outlasts the pointer's one-second run, so the check has been judged on return.
        Seconds(1.1);
    }
};

TEST(BargainWindowAttempts, ThreeChecksSpendThemAndTheLastOffersTheButton) {
    AttemptsWorld w;
    const char* labels[] = {"2/3", "1/3", "0/3"};
    for (int i = 0; i < 3; ++i) {
        w.CheckAndWait();
        EXPECT_EQ(w.attemptsText->text, labels[i]);
        // The button appears only after the third check, when no attempts are left.
        EXPECT_EQ(w.addButton->ActiveSelf(), i == 2) << "check " << i + 1;
    }
    EXPECT_EQ(w.hub.log.Count("Default case"), 3);

    // A fourth check raises onCheckPrice and does nothing else.
    const float pointerX = w.pointer->LocalPosition().x;
    // The event is raised before the attempts are looked at, so the listener counts 4 while the
    // attempts stay at 0 and the pointer gets no tween.
    w.window->CheckIfPriceGood();
    EXPECT_EQ(w.checks.count, 4);
    EXPECT_EQ(w.window->attempts, 0);
    EXPECT_EQ(w.attemptsText->text, "0/3");
    EXPECT_EQ(w.scene().tweens().ActiveCount(w.pointer->gameObject()), 0);
    w.Seconds(1.1);
    EXPECT_EQ(w.hub.log.Count("Default case"), 3);
    EXPECT_FLOAT_EQ(w.pointer->LocalPosition().x, pointerX);
}

TEST(BargainWindowAttempts, AGrantedVideoAttemptKeepsTheButtonAway) {
    AttemptsWorld w;
    w.CheckAndWait();
    w.CheckAndWait();
    w.CheckAndWait();
    ASSERT_TRUE(w.addButton->ActiveSelf());
    // What a finished video does on the window.
    w.window->attempts += 1;
    // The button is already up after three checks, so it is hidden by hand here, and the flag
    // below is what must stop it returning when the extra attempt is spent.
    w.addButton->SetActive(false);
    w.window->adBeenShown = true;
    w.CheckAndWait();
    EXPECT_EQ(w.window->attempts, 0);
    EXPECT_FALSE(w.addButton->ActiveSelf());
    // The fourth miss shows that the granted attempt paid for a real check.
    EXPECT_EQ(w.hub.log.Count("Default case"), 4);
}

TEST(BargainWindowAttempts, BargainEndHidesTheButtonAndReleasesInputAndDragging) {
    AttemptsWorld w;
    Listener unblocked;
    w.events().onUnBlockDrag.Subscribe<&Listener::Hit>(&unblocked);
    w.CheckAndWait();
    w.CheckAndWait();
    w.CheckAndWait();
    // Set by hand to see that closing the bargain clears it; left on, it would keep the button
    // away in the next bargain.
    w.window->adBeenShown = true;
    w.events().BargainStop();
    EXPECT_FALSE(w.addButton->ActiveSelf());
    EXPECT_FALSE(w.window->adBeenShown);
    EXPECT_FALSE(w.events().blockInput);
    EXPECT_EQ(unblocked.count, 1);
    // The listener is declared after the world and so is destroyed first; it has to leave the hub
    // before that.
    w.events().onUnBlockDrag.Unsubscribe<&Listener::Hit>(&unblocked);

    // The next bargain starts with full attempts again.
    w.events().BargainStart();
    EXPECT_EQ(w.window->attempts, 3);
    EXPECT_EQ(w.attemptsText->text, "3/3");
}

// --- the pointer's run to an end ---

struct RunCase {
    // The duration has two steps instead of growing with the distance: under 5 units the run takes
    // 0.1 s, about 6 frames, and from 5 units on it takes 1 s, about 60 frames, for 5 and 300
    // alike.
    float distance;            // from the right end when the check is made
    int minFrames, maxFrames;  // the frame at which the outward shake shows
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "distance " << c.distance;
}

class BargainWindowPointerRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(BargainWindowPointerRun, ShortRunsTakeATenthLongRunsASecond) {
    const RunCase c = GetParam();
    AttemptsWorld w;
    const float end = w.bar->rect().xMax();
    // Placed by hand just before the check, because the distance at that moment picks the
    // duration.
    w.pointer->SetLocalPosition({end - c.distance, 0, 0});
    w.Dial(12, 0);  // above the bar's 10
    w.window->CheckIfPriceGood();
    // Stays -1 if no shake shows within 80 frames, which then fails the lower bound below.
    int shakeFrame = -1;
    for (int f = 1; f <= 80 && shakeFrame < 0; ++f) {
        w.Frames(1);
        if (w.pointer->LocalPosition().x > end + 1e-3f)
            shakeFrame = f;
    }
    EXPECT_GE(shakeFrame, c.minFrames);
    EXPECT_LE(shakeFrame, c.maxFrames);
    w.Seconds(0.6);
    EXPECT_FLOAT_EQ(w.pointer->LocalPosition().x, end);
}

INSTANTIATE_TEST_SUITE_P(Distances, BargainWindowPointerRun,
                         ::testing::Values(RunCase{4.0f, 6, 8}, RunCase{4.99f, 6, 8}, RunCase{5.0f, 60, 62},
                                           RunCase{300.0f, 60, 62}));

// --- repeated checks and late arrivals: one deal at most, paid while the bargain is open ---

struct DealWorld : BargainWorld {
    // The pen has catalogue index 0, which is also its key in PlayerItems. The player owns two, so
    // one sale leaves the key in place and a second removes it.
    ItemData* pen = nullptr;
    Item* view = nullptr;
    DealWorld() {
        pen = &AddCatalogueItem("pen", "ручка", 1, 8, 2);
        events().PlayerItems.Add(0, 2);
        events().inventoryItems.push_back(pen);
        view = &MakeView(*pen, true);
        events().BargainStart();
        Seconds(0.4);
        window->currrentNPCmoney = 40;
        events().SetMoney(30);
        Drop(*view, 10);
        // The plain zone becomes [5, 6], so the dialled 5.50 is a hit worth 5.50 on top of the
        // player's 30.
        BargainWindowProbe::SetZones(*window, 5, 1, 9, 0.25f);
        Dial(5, 50);
    }
};

TEST(BargainWindowRepeatedChecks, ChecksWhileThePointerRunsPayTheDealOnce) {
    DealWorld w;
    // The three calls come one frame apart, well inside the first run. An attempt goes at each
    // call, but only the first arrival settles the deal.
    w.window->CheckIfPriceGood();
    w.Frames(1);
    w.window->CheckIfPriceGood();
    w.Frames(1);
    w.window->CheckIfPriceGood();
    EXPECT_EQ(w.window->attempts, 0);
    w.Seconds(2.3);  // all three runs have arrived, and the result window with them
    EXPECT_TRUE(w.window->DealStruck());
    // 30 + 5.50, paid once; paying all three hits would give 46.50.
    EXPECT_FLOAT_EQ(w.events().Money(), 35.5f);
    EXPECT_EQ(w.events().PlayerItems[0], 1);
    EXPECT_EQ(w.pen->count, 1);
    EXPECT_TRUE(Contains(w.events().inventoryItems, w.pen));
    // The second and third arrivals each log this line instead of paying.
    EXPECT_EQ(w.hub.log.Count("BargainWindow: the deal of this bargain is already settled or closed; "
                              "the late hit is not paid"),
              2);
    EXPECT_EQ(w.hub.audio->CountStarts("YouWin"), 1);
}

TEST(BargainWindowRepeatedChecks, APointerArrivingAfterTheBargainClosedPaysNothing) {
    DealWorld w;
    w.window->CheckIfPriceGood();
    // Halfway through the one-second run, so the pointer's arrival falls after the close.
    w.Seconds(0.5);
    w.events().BargainStop();
    EXPECT_FALSE(w.view->gameObject().ActiveSelf());  // put away by the window, which was in view
    w.Seconds(1);
    EXPECT_FALSE(w.window->DealStruck());
    EXPECT_FLOAT_EQ(w.events().Money(), 30.0f);
    EXPECT_EQ(w.events().PlayerItems[0], 2);
    // Without a deal the result window must not start to slide in.
    EXPECT_EQ(w.result->transform().Position(), bargainworld::kResultParked);
}

TEST(BargainWindowRepeatedChecks, ACheckWithNoItemOnTheDealSpendsNothing) {
    DealWorld w;
    // Cleared after the world's constructor has dropped an item, so the price, the money and the
    // zones are all still good for a hit.
    w.events().ItemOnBargain = nullptr;
    Listener checks;
    w.events().onCheckPrice.Subscribe<&Listener::Hit>(&checks);
    w.hub.log.Clear();
    w.window->CheckIfPriceGood();
    // The event goes out even though the check does nothing more.
    EXPECT_EQ(checks.count, 1);
    EXPECT_EQ(w.window->attempts, 3);
    EXPECT_EQ(w.scene().tweens().ActiveCount(w.pointer->gameObject()), 0);
    EXPECT_TRUE(w.hub.log.Contains("BargainWindow: no item on the deal; the price check does nothing"));
    w.Seconds(1.2);
    EXPECT_FLOAT_EQ(w.events().Money(), 30.0f);
    w.events().onCheckPrice.Unsubscribe<&Listener::Hit>(&checks);
}

TEST(BargainWindowRepeatedChecks, TheNextBargainCanBeWonAgain) {
    DealWorld w;
    w.window->CheckIfPriceGood();
    w.Seconds(2.2);  // the pointer's run, then the result window's slide-in
    ASSERT_TRUE(w.window->DealStruck());
    ASSERT_TRUE(w.ResultAtTarget());
    w.events().BargainStop();
    // Lets the windows leave before the next start, which would otherwise meet them still moving.
    w.Seconds(1.2);
    w.events().BargainStart();
    EXPECT_FALSE(w.window->DealStruck());
    w.Seconds(0.4);
    // The first view went with the first deal; a new one shows the same pen, of which one is left.
    Item& again = w.MakeView(*w.pen, true);
    w.window->currrentNPCmoney = 40;
    w.Drop(again, 10);
    BargainWindowProbe::SetZones(*w.window, 5, 1, 9, 0.25f);
    // The wheels are not dialled again and still stand at 5.50, so the second win takes the money
    // from 35.50 to 41.
    w.window->CheckIfPriceGood();
    w.Seconds(1.2);
    EXPECT_TRUE(w.window->DealStruck());
    EXPECT_FLOAT_EQ(w.events().Money(), 41.0f);
    // Both pens are sold, and the key goes with the last one.
    EXPECT_FALSE(w.events().PlayerItems.ContainsKey(0));
}

// --- bargain end without a hit ---

TEST(BargainWindowBargEnd, ClosingWithoutAHitSlidesOutAndPutsTheItemAway) {
    DealWorld w;
    // Closing slides the window out only from its target, so the rest of the test depends on this.
    ASSERT_TRUE(w.WindowAtTarget());
    w.events().BargainStop();
    EXPECT_FALSE(w.view->gameObject().ActiveSelf());
    // The slide-out ends between 27 and 31 frames, so it takes about half a second.
    w.Frames(27);  // 0.45 s
    EXPECT_NE(w.window->transform().Position(), bargainworld::kWindowParked);
    w.Frames(4);
    EXPECT_EQ(w.window->transform().Position(), bargainworld::kWindowParked);
}

TEST(BargainWindowBargEnd, AWindowNotFullyInIsNotMovedAndTheItemStays) {
    DealWorld w;
    w.window->transform().SetPosition({5, 5, 0});  // e.g. still sliding, or already sliding out
    w.events().BargainStop();
    EXPECT_TRUE(w.view->gameObject().ActiveSelf());
    EXPECT_EQ(w.scene().tweens().ActiveCount(w.window->gameObject()), 0);
    // Input is released even when the window is left where it is.
    EXPECT_FALSE(w.events().blockInput);
}

// --- the inventory rule ---

struct InventoryCase {
    const char* name;
    // Goes into the view as its owner flag: true is the player's item being sold, false the
    // trader's being bought.
    bool sold;
    int owned;          // count under the key before; 0: no key
    int authoredCount;  // the definition's count before
    int expectOwned;    // 0: no key afterwards
    int expectCount;    // the definition's count afterwards
};

void PrintTo(const InventoryCase& c, std::ostream* os) {
    *os << c.name;
}

class BargainWindowModifyInventory : public ::testing::TestWithParam<InventoryCase> {};

TEST_P(BargainWindowModifyInventory, AppliesTheRule) {
    const InventoryCase c = GetParam();
    BargainWorld w;
    ItemData& cup = w.AddCatalogueItem("cup", "чашка", 1, 2, 1);                // index 0, owned first
    ItemData& pen = w.AddCatalogueItem("pen", "ручка", 1, 2, c.authoredCount);  // index 1
    w.events().PlayerItems.Add(0, 1);
    w.events().inventoryItems.push_back(&cup);
    // With 0 owned, neither the key nor the list entry exists, so a purchase has to create both.
    if (c.owned > 0) {
        w.events().PlayerItems.Add(1, c.owned);
        w.events().inventoryItems.push_back(&pen);
    }
    // Set directly, so the rule is tested without a check, a pointer run or a payment.
    w.window->dat = &w.MakeView(pen, c.sold);
    Listener changes;
    w.events().onInventoryChange.Subscribe<&Listener::Hit>(&changes);

    w.window->ModifyInventory();
    // The key is asked for before the value is read, because a missing key also reads as 0.
    EXPECT_EQ(w.events().PlayerItems.ContainsKey(1), c.expectOwned > 0);
    EXPECT_EQ(w.events().PlayerItems[1], c.expectOwned);
    // The definition's count follows the owned number only while the item was owned before and
    // still is. Selling the last one leaves it at 1, and buying a first one keeps the authored 5.
    EXPECT_EQ(pen.count, c.expectCount);
    const std::vector<ItemData*>& list = w.events().inventoryItems;
    if (c.expectOwned > 0) {
        // Stops the test on a wrong size, since the next line reads the second element.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1], &pen);  // gained last, listed last
    } else {
        EXPECT_EQ(list.size(), 1u);
        EXPECT_FALSE(Contains(list, &pen));
    }
    EXPECT_EQ(list[0], &cup);
    EXPECT_EQ(w.events().PlayerItems[0], 1);
    // ModifyInventory changes the data without raising the event itself.
    EXPECT_EQ(changes.count, 0);
    w.events().onInventoryChange.Unsubscribe<&Listener::Hit>(&changes);
}

INSTANTIATE_TEST_SUITE_P(Table, BargainWindowModifyInventory,
                         ::testing::Values(InventoryCase{"SoldTheLastOne", true, 1, 1, 0, 1},
                                           InventoryCase{"SoldOneOfTwo", true, 2, 2, 1, 1},
                                           InventoryCase{"SoldOneOfThree", true, 3, 3, 2, 2},
                                           InventoryCase{"SoldWithoutAKey", true, 0, 4, 0, 4},
                                           InventoryCase{"BoughtANewOneKeepsTheAuthoredCount", false, 0, 5, 1,
                                                         5},
                                           InventoryCase{"BoughtOneMore", false, 2, 2, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BargainWindowModifyInventoryGuards, NoItemOrAnItemOutsideTheCatalogueChangesNothing) {
    BargainWorld w;
    ItemData& pen = w.AddCatalogueItem("pen", "ручка", 1, 2, 2);
    w.events().PlayerItems.Add(0, 2);
    w.events().inventoryItems.push_back(&pen);
    w.window->dat = nullptr;
    w.window->ModifyInventory();
    // Has no place in AllStaticItems, and the view marks it as bought, so a missing guard would
    // show as an added item.
    ItemData stranger{};
    w.window->dat = &w.MakeView(stranger, false);
    w.window->ModifyInventory();
    EXPECT_EQ(w.events().PlayerItems.Count(), 1);
    EXPECT_EQ(w.events().PlayerItems[0], 2);
    EXPECT_EQ(w.events().inventoryItems.size(), 1u);
}

TEST(BargainWindowDisableItem, DeactivatesTheItemOnTheBargainOrLogsWithoutOne) {
    DealWorld w;
    w.window->DisableItemOnBargain();
    EXPECT_FALSE(w.view->gameObject().ActiveSelf());
    // Put away, the view is back in the pool: the hub must not keep pointing at it, or a later
    // bargain closed before any drop would put away whatever the pool handed that view to.
    EXPECT_EQ(w.events().ItemOnBargain, nullptr);
    // Made active again so that a second call still reaching this view would be seen to switch it
    // off.
    w.view->gameObject().SetActive(true);
    w.hub.log.Clear();
    w.window->DisableItemOnBargain();
    EXPECT_TRUE(w.hub.log.Contains("BargainWindow: no item on the bargain to put away"));
    EXPECT_TRUE(w.view->gameObject().ActiveSelf());
}

}  // namespace
