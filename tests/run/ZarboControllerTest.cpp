/*
 * Builds a hero on the small test street, lets tagged things touch him and steps whole frames to
 * see what he does. A contact goes from a collider on the body or the feet through its reporter to
 * the hero, who changes the hub, the animator, the material or the HUD, and the tests read the
 * outcome there. Swipes reach him through the hub as well. Timing matters throughout: a run has to
 * be started first, and its opening second of protection has to pass before a scooter can hurt
 * him.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Collider2D.h"
#include "platform/Material.h"
#include "run/ColisionReport.h"
#include "run/ColisionReportBott.h"
#include "run/RunWorld.h"
#include "run/ZarboAnima.h"
#include "run/ZarboController.h"

namespace {

using runtest::Counter;
using runtest::RunWorld;

// The y of -14 is the height the tests expect for lane 0, and their literal heights count from it.
constexpr engine::Vec3 kHeroHome{-60, -14, 0};

// Records the pop-ups the hero asks for instead of opening them.
class RecordingHud : public UIHandler {
public:
    std::vector<std::string> opened;
    bool OpenPopup(const engine::Template& popup) override {
        opened.push_back(popup.name);
        return true;
    }
};

// The fixture holds one hero with a full HUD, and its counters tell how often the hub raised a
// stop, a freeze or a bargain.
class ZarboControllerTest : public ::testing::Test {
protected:
    RunWorld w;
    RecordingHud* hud = nullptr;
    engine::Material material{"Hero"};
    ZarboController* hero = nullptr;
    ZarboAnima* figure = nullptr;
    engine::Animator* anim = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* feet = nullptr;
    Counter stops, freezes, bargains;

    void SetUp() override {
        // The HUD is built before the hero because it brings the energy timer: with a timer
        // present StartRun leaves setting movement to it, and the timer must have done so before
        // the hero looks.
        hud = &w.AddHud<RecordingHud>();
        w.Build([&] {
            engine::GameObject& h = w.Object("Hero", kHeroHome);
            hero = &h.AddComponent<ZarboController>();
            figure = &h.AddComponent<ZarboAnima>();
            figure->controller = hero;
            anim = &h.AddComponent<engine::Animator>();
            // The get-up ends with the event that stands the hero up again.
            engine::AnimationClip fall({"fall_0", "fall_1"}, 10, false);
            // Two frames at 10 per second last 0.2 s, so the tests can act on a lying hero after
            // 0.1 s and find him up again after 0.3 s more.
            fall.AddEvent(engine::AnimationClip::kEnd, [this] { figure->IGotUp(); });
            // Fall can be entered from Idle and from Run, while the way out has no condition of
            // its own. Idle leads to Fall whenever the flag is set, so getting up has to clear the
            // flag or he would drop again.
            anim->AddBool("isRun")
                .AddBool("Fall")
                .AddState("Idle", engine::AnimationClip({"idle"}))
                .AddState("Run", engine::AnimationClip({"run_0", "run_1"}))
                .AddState("Fall", fall)
                .AddTransition("Idle", "Fall", {engine::AnimatorCondition::If("Fall")})
                .AddTransition("Run", "Fall", {engine::AnimatorCondition::If("Fall")})
                .AddTransition("Idle", "Run", {engine::AnimatorCondition::If("isRun")})
                .AddTransition("Run", "Idle", {engine::AnimatorCondition::IfNot("isRun")})
                .AddTransition("Fall", "Idle", {}, true)
                .SetDefault("Idle");
            hero->anim = anim;
            hero->zarboMat = &material;
            body = &w.Object("Body", kHeroHome, &h.transform());
            body->AddComponent<engine::Collider2D>(engine::Vec2{4, 8});
            body->AddComponent<ColisionReport>().zarbop = hero;
            // The feet are a separate collider 10 units below the body, so Touch can aim at either
            // reporter: coins go to the feet, everything else to the body.
            feet = &w.Object("Feet", kHeroHome + engine::Vec3{0, -10, 0}, &h.transform());
            feet->AddComponent<engine::Collider2D>(engine::Vec2{4, 2});
            feet->AddComponent<ColisionReportBott>().zarbop = hero;
            w.assets->zarbo = hero;
            // Only the shop is given a window here; the wheel stand's test depends on there being
            // none for the wheel.
            w.assets->shopWind = engine::Template{"Shop", {}};
        });
        w.Frames(1);
        // Subscribed after the first frame, so whatever the street raises while starting up is not
        // counted.
        w.hub->onMovementStop.Subscribe<&Counter::Hit>(&stops);
        w.hub->onFreeze.Subscribe<&Counter::Hit>(&freezes);
        w.hub->onBargainStart.Subscribe<&Counter::Hit>(&bargains);
    }

    // Something with a tag that touches the body (or the feet) on the next frame.
    engine::GameObject& Touch(const std::string& tag, bool atFeet = false) {
        // The position is read at the time of the call, so this works in whichever lane the hero
        // stands. The thing stays there afterwards unless a contact or the test turns it off.
        engine::GameObject& o = w.Object(tag + "Thing", (atFeet ? feet : body)->transform().Position());
        o.tag = tag;
        o.AddComponent<engine::Collider2D>(engine::Vec2{2, 2});
        w.Frames(1);
        return o;
    }

    // A run under way and the start's second of protection over.
    void RunUnprotected() {
        w.StartRun();
        w.Seconds(1.1);
        // A failed ASSERT leaves only this helper; the calling test carries on. The 1.1 s above
        // are 66 frames, six more than the 60 of the protection.
        ASSERT_FALSE(hero->IsProtected());
    }

    float Y() const { return hero->transform().Position().y; }
    void Swipe(float dy) { w.hub->HandleFingerTap({0, dy}); }
};

// --- lanes ---

TEST_F(ZarboControllerTest, LanesAreZeroToMinusTwoTenUnitsApart) {
    struct Step {
        float swipe;
        int zone;
        float y;
    };
    // Lane n lies at -14 + 10n, so lane -2 is at -34. The first, fourth and last swipes push past
    // an outer lane and must change nothing.
    const Step steps[] = {{+5, 0, -14},  {-5, -1, -24}, {-5, -2, -34}, {-5, -2, -34},
                          {+5, -1, -24}, {+5, 0, -14},  {+5, 0, -14}};
    w.StartRun();
    for (const Step& s : steps) {
        Swipe(s.swipe);
        w.Seconds(0.25);
        EXPECT_EQ(hero->Zone(), s.zone);
        EXPECT_NEAR(Y(), s.y, 1e-4);
        EXPECT_FALSE(hero->IsMoving());
    }
}

TEST_F(ZarboControllerTest, SwipeDuringTheLaneChangeIsIgnored) {
    w.StartRun();
    Swipe(-5);
    w.Seconds(0.1);
    EXPECT_TRUE(hero->IsMoving());
    EXPECT_LT(Y(), -14.0f);
    EXPECT_GT(Y(), -24.0f);
    Swipe(-5);
    // Together with the 0.1 s before it, this is enough to finish one lane change.
    w.Seconds(0.1);
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(hero->Zone(), -1);
    EXPECT_NEAR(Y(), -24, 1e-4);
    // Extra time to show that the second swipe was dropped and not stored: a stored one would now
    // carry the hero on to -34.
    w.Seconds(0.3);
    EXPECT_NEAR(Y(), -24, 1e-4);
}

TEST_F(ZarboControllerTest, LaneChangeIsRefusedFrozenOutsideARunAndWhileDown) {
    enum class Refusal { Frozen, NoRun, Down };
    for (Refusal r : {Refusal::Frozen, Refusal::NoRun, Refusal::Down}) {
        SCOPED_TRACE(static_cast<int>(r));
        if (r != Refusal::NoRun)
            w.StartRun();
        // Each pass sets up exactly one reason for refusal, after the run has started, and clears
        // it below so that the next pass does not inherit it.
        w.hub->freeze = r == Refusal::Frozen;
        hero->HitByAScooter = r == Refusal::Down;
        Swipe(-5);
        w.Seconds(0.3);
        EXPECT_EQ(hero->Zone(), 0);
        EXPECT_NEAR(Y(), -14, 1e-4);
        w.hub->freeze = false;
        hero->HitByAScooter = false;
        w.StopRun();
    }
}

// --- the run animation and protection ---

TEST_F(ZarboControllerTest, RunStartShowsTheRunAndProtectsForASecond) {
    w.StartRun();
    EXPECT_TRUE(anim->GetBool("isRun")) << "the energy timer set movement before the hero looked";
    EXPECT_TRUE(hero->IsProtected());
    EXPECT_TRUE(w.log.Contains("PROTEC ON"));
    w.Seconds(0.5);
    engine::GameObject& scooter = Touch("Scooter");
    EXPECT_FALSE(hero->HitByAScooter) << "a scooter within the first second does nothing";
    EXPECT_TRUE(w.hub->movement);
    EXPECT_EQ(w.Plays("Bump"), 0);
    scooter.SetActive(false);
    // 30 frames before the contact, one inside Touch and these 30 make 61, just past the 60 of the
    // protection.
    w.Seconds(0.5);
    EXPECT_FALSE(hero->IsProtected());
    EXPECT_TRUE(w.log.Contains("PROTEC OFF"));
    Touch("Scooter");
    EXPECT_TRUE(hero->HitByAScooter);
}

// Each protection lasts its own second: the later one is not cut short when the earlier ends.
TEST_F(ZarboControllerTest, OverlappingProtectionsEndWithTheLast) {
    w.StartRun();
    w.Seconds(0.5);
    w.hub->BargainStop();  // the bargain's end runs the hero again: a second protection
    EXPECT_EQ(w.log.Count("PROTEC ON"), 2);
    // 63 frames after the first protection began and 33 after the second, so only the first has
    // run out. The next 30 frames pass the second's end at frame 90.
    w.Seconds(0.55);
    EXPECT_TRUE(hero->IsProtected()) << "the first protection ended, the second holds";
    EXPECT_EQ(w.log.Count("PROTEC OFF"), 0);
    w.Seconds(0.5);
    EXPECT_FALSE(hero->IsProtected());
    EXPECT_EQ(w.log.Count("PROTEC OFF"), 1);
}

// --- scooters ---

TEST_F(ZarboControllerTest, BadgesAbsorbHitsWithoutLengtheningTheMark) {
    w.hub->SetBadge(2);
    RunUnprotected();
    engine::GameObject& first = Touch("Scooter");
    EXPECT_EQ(w.hub->Badge(), 1);
    EXPECT_FLOAT_EQ(material.GetFloat(engine::MaterialParam::kGreyscaleBlend), 1);
    EXPECT_FLOAT_EQ(material.GetFloat(engine::MaterialParam::kGlitchAmount), 17);
    EXPECT_EQ(w.log.Count("wait"), 1);
    EXPECT_TRUE(w.hub->movement) << "the run goes on";
    first.SetActive(false);

    w.Seconds(1);
    Touch("Incosat");
    EXPECT_EQ(w.hub->Badge(), 0);
    // Still a single line: the second hit costs a badge but does not start the timed mark again.
    EXPECT_EQ(w.log.Count("wait"), 1);
    EXPECT_FALSE(hero->HitByAScooter);

    // 60 frames, one inside Touch and these 54 come to 115 since the first hit, still short of the
    // 120 that the mark lasts; the six after them pass it. A restarted mark would hold for about
    // another second.
    w.Seconds(0.9);
    EXPECT_FLOAT_EQ(material.GetFloat(engine::MaterialParam::kGreyscaleBlend), 1);
    w.Seconds(0.1);  // two seconds after the first hit, one after the second
    EXPECT_FLOAT_EQ(material.GetFloat(engine::MaterialParam::kGreyscaleBlend), 0);
    EXPECT_FLOAT_EQ(material.GetFloat(engine::MaterialParam::kGlitchAmount), 0);
}

TEST_F(ZarboControllerTest, HitWithoutBadgeKnocksTheHeroDownAndEndsTheRunWhenHeGetsUp) {
    hud->Vibrate = true;
    RunUnprotected();
    Touch("Scooter");
    EXPECT_TRUE(hero->HitByAScooter);
    EXPECT_TRUE(anim->GetBool("Fall"));
    EXPECT_FALSE(w.hub->movement);
    // The stop is raised at the hit and again when he gets up, hence the count of 2 at the end.
    EXPECT_EQ(stops.count, 1);
    EXPECT_FALSE(anim->GetBool("isRun"));
    EXPECT_EQ(w.Plays("Bump"), 1);
    EXPECT_EQ(w.scene.services().loggingVibration().count(), 1);
    EXPECT_EQ(w.scene.services().loggingVibration().lastMilliseconds(), 100);
    EXPECT_TRUE(w.log.Contains("Timer didnt stop"));
    EXPECT_TRUE(anim->IsInState("Fall"));
    w.Seconds(0.1);
    EXPECT_GT(hud->HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0) << "the hit flash";

    // No lane change and no new run while he lies there.
    Swipe(-5);
    w.hub->swipeDirNormalized = ::Swipe::Right;
    w.hub->MovementStart();
    EXPECT_FALSE(w.hub->movement);
    EXPECT_EQ(hero->Zone(), 0);

    w.Seconds(0.3);  // the get-up clip ends
    EXPECT_TRUE(w.log.Contains("MOVE"));
    EXPECT_FALSE(hero->HitByAScooter);
    EXPECT_FALSE(anim->GetBool("Fall"));
    EXPECT_FALSE(w.hub->timerActive) << "the energy timer was reset";
    EXPECT_EQ(stops.count, 2);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(ZarboControllerTest, GettingUpDuringAFreezeStillEndsTheRunAndStopsTheRunAnimation) {
    RunUnprotected();
    Touch("Scooter");
    w.hub->freeze = true;
    // The hit has already cleared this flag, so it is set again by hand; otherwise the last check
    // would hold whatever the get-up did.
    anim->SetBool("isRun", true);
    // Called directly instead of waiting for the clip's end event, so no frame passes between the
    // freeze and the get-up.
    figure->IGotUp();
    EXPECT_FALSE(w.hub->timerActive);
    EXPECT_EQ(stops.count, 2);
    EXPECT_FALSE(anim->GetBool("isRun"));
}

// --- other contacts ---

TEST_F(ZarboControllerTest, AnyPedestrianStartsABargain) {
    for (const char* tag : {"NPC00", "NPC12", "NPC21"}) {
        SCOPED_TRACE(tag);
        // Ends the bargain left by the previous pass. This protects the hero anew, but the wait in
        // RunUnprotected outlasts that protection too.
        w.hub->BargainStop();
        RunUnprotected();
        engine::GameObject& trader = Touch(tag);
        EXPECT_TRUE(w.hub->freeze);
        EXPECT_FALSE(anim->GetBool("isRun"));
        // Turned off so that this trader is not still touching the hero in the next pass.
        trader.SetActive(false);
    }
    EXPECT_EQ(bargains.count, 3);
}

TEST_F(ZarboControllerTest, ShopStandFreezesAndOpensTheShop) {
    RunUnprotected();
    Touch("Shop");
    EXPECT_TRUE(w.hub->freeze);
    EXPECT_EQ(freezes.count, 1);
    EXPECT_FALSE(anim->GetBool("isRun"));
    // The opening protection was already over, so this one can only come from the contact.
    EXPECT_TRUE(hero->IsProtected()) << "the freeze ran the hero, with its protection";
    ASSERT_EQ(hud->opened.size(), 1u);
    EXPECT_EQ(hud->opened[0], "Shop");
}

// Without a wheel window nothing could end the freeze, so the stand's freeze is undone at once.
TEST_F(ZarboControllerTest, WheelStandWithoutAWheelWindowLeavesTheStreetRunning) {
    RunUnprotected();
    Counter unfreezes;
    w.hub->onUnFreeze.Subscribe<&Counter::Hit>(&unfreezes);
    // Set by hand to show that undoing the freeze also gives the input back.
    w.hub->blockInput = true;
    Touch("Roulette");
    EXPECT_EQ(freezes.count, 1);
    EXPECT_EQ(unfreezes.count, 1);
    EXPECT_FALSE(w.hub->freeze);
    EXPECT_FALSE(w.hub->blockInput);
    EXPECT_TRUE(anim->GetBool("isRun")) << "the hero runs on";
    EXPECT_TRUE(hud->opened.empty());
    EXPECT_EQ(w.log.Count("The prize wheel did not open; the world is unfrozen and the run goes on"), 1);
}

TEST_F(ZarboControllerTest, ContactsOutsideARunAreIgnored) {
    // A known sum, so that a coin paid by mistake would show.
    w.hub->SetMoney(1);
    for (const char* tag : {"Scooter", "NPC01", "Shop", "Roulette"})
        Touch(tag);
    engine::GameObject& coin = Touch("Coin", true);
    EXPECT_FALSE(hero->HitByAScooter);
    EXPECT_FALSE(w.hub->freeze);
    EXPECT_EQ(bargains.count, 0);
    EXPECT_EQ(freezes.count, 0);
    EXPECT_TRUE(coin.ActiveSelf());
    EXPECT_FLOAT_EQ(w.hub->Money(), 1);
}

TEST_F(ZarboControllerTest, CoinsPayWholeCentsBetweenTheTwoValues) {
    RunUnprotected();
    // Both start outside the range of 2 to 10 cents, so the first coin replaces them both.
    int seenLow = 100, seenHigh = 0;
    for (int k = 0; k < 40; ++k) {
        const float before = w.hub->Money();
        engine::GameObject& coin = Touch("Coin", true);
        // Money is a float in whole units, so a rise of 0.07 reads as roughly 7 here; the check
        // below allows for the rounding error.
        const float cents = (w.hub->Money() - before) * 100;
        EXPECT_NEAR(cents, std::round(cents), 1e-3) << "coin " << k;
        EXPECT_GE(std::lround(cents), 2);
        EXPECT_LE(std::lround(cents), 10);
        seenLow = std::min(seenLow, static_cast<int>(std::lround(cents)));
        seenHigh = std::max(seenHigh, static_cast<int>(std::lround(cents)));
        EXPECT_FALSE(coin.ActiveSelf()) << "back to the pool";
    }
    // At least two different amounts must turn up among the 40 coins, so a constant payout fails.
    EXPECT_LT(seenLow, seenHigh);
    EXPECT_EQ(w.Plays("MoneyGet"), 40);
}

}  // namespace
