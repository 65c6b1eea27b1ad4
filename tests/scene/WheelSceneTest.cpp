// The prize wheel and the rewarded video in the whole game scene, driven through the frame loop and
// pointer taps: the hero runs into the wheel stand, the window rolls in, the player spins or leaves, and
// the result window pays out; the video buttons of the no-energy notice and the bargain window.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "bargain/BargainWindow.h"
#include "bargain/ItemData.h"
#include "bargain/WinWindowControl.h"
#include "meta/AdsRewarded.h"
#include "meta/AttemptsAdd.h"
#include "meta/EnergyUI.h"
#include "meta/PickerWheel.h"
#include "meta/PlayAddButton.h"
#include "meta/RoulleteWindow.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

using gameworld::GameWorld;

namespace {

// The scene's origin lies at the middle of the screen with y pointing up, while pointer
// coordinates start at the top left with y pointing down. A transform at (100, 50) is therefore
// tapped at (740, 310).
engine::Vec2 Screen(const engine::Transform& t) {
    const engine::Vec3 p = t.Position();
    return {p.x + 640, 360 - p.y};
}

// Two frames run in the constructor before a test touches anything. The accessors dereference the
// asset pointers on each call, so they hold only for a world that was built.
struct Wheel : GameWorld {
    Wheel() { Frames(2); }
    RoulleteWindow& window() const { return *assets().rouletteWind; }
    PickerWheel& wheel() const { return *window().pickerWheel; }
    WinWindowControl& result() const { return *assets().winWindow; }

    // The point is worked out when the tap is made, so a control on a sliding window is hit where
    // it stands at that moment. The frame afterwards lets the game handle the tap before the test
    // looks at the result.
    void Tap(const engine::Transform& t) {
        const engine::Vec2 p = Screen(t);
        scene.input().Tap(p.x, p.y);
        Frames(1);
    }
    void TapSpin() { Tap(window().button->transform()); }
    void TapLeave() { Tap(window().buttonExit->transform()); }
    // A window is in view only when it rests on the shared target point, within 0.01 units. One
    // that is still sliding or is parked off screen does not count.
    bool InView(const engine::Transform& t) const {
        return (t.Position() - ui().target->Position()).Magnitude() < 0.01f;
    }

    // A run, and the stand put in the hero's lane just ahead of him, as the route places it.
    void MeetTheStand() {
        // The swipe starts the run, and half a second of frames passes before the stand is placed.
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
        SwipeRight();
        Frames(30);
        ASSERT_TRUE(hub().movement);
        engine::GameObject* stand = route().RouletteNpc;
        ASSERT_NE(stand, nullptr);
        const engine::Vec3 hero = this->hero().transform().Position();
        stand->SetActive(true);
        // The stand takes the hero's own y, which puts it in his lane, and starts 12 units ahead
        // so that the street has to carry it into him.
        stand->transform().SetPosition({hero.x + 12, hero.y, 0});
        // The loop ends on the frame the window is first shown, so callers get it while it is
        // still sliding in. The tests of early taps depend on that.
        for (int k = 0; k < 60 && !window().Shown(); ++k)
            Frames(1);
        ASSERT_TRUE(window().Shown()) << "the hero never touched the stand";
    }
    // A window at rest may also be one parked off screen, so after the slide ends, within 90
    // frames at most, the position is checked too.
    void UntilArrived() {
        for (int k = 0; k < 90 && window().Sliding(); ++k)
            Frames(1);
        ASSERT_TRUE(InView(window().transform()));
    }
};

// Label holds the Russian caption and LabelAlt the English one. Fields not set here keep the
// defaults of WheelPiece.
WheelPiece Template(int info, int amount, std::string ru, std::string en) {
    WheelPiece p;
    p.info = info;
    p.Amount = amount;
    p.Label = std::move(ru);
    p.LabelAlt = std::move(en);
    return p;
}

TEST(WheelScene, TheStandFreezesTheStreetAndTheSpinPaysThroughTheResultWindow) {
    Wheel w;
    ASSERT_TRUE(w.built);
    w.MeetTheStand();
    EXPECT_TRUE(w.hub().freeze);
    EXPECT_TRUE(w.hub().blockInput);
    EXPECT_EQ(w.Plays("Transition"), 1);
    for (const WheelPiece& p : w.wheel().wheelPieces)
        EXPECT_FALSE(p.Label.empty()) << p.Index;

    // A tap while the window still slides in does nothing; once it stands still the wheel spins.
    w.TapSpin();
    EXPECT_FALSE(w.wheel().IsSpinning());
    // The early tap must not use up the controls, or the player could neither spin nor leave once
    // the window arrived.
    EXPECT_TRUE(w.window().ControlsLive());
    w.UntilArrived();
    w.TapSpin();
    ASSERT_TRUE(w.wheel().IsSpinning());
    EXPECT_FALSE(w.window().ControlsLive()) << "both controls are dead until the next appearance";
    // The outcome is fixed as the spin starts. Its index is kept here so that the later taps, and
    // the result reported at the end, can be checked against it.
    const int chosen = w.wheel().ChosenIndex();
    w.TapSpin();
    w.TapLeave();
    EXPECT_EQ(w.wheel().ChosenIndex(), chosen);
    EXPECT_TRUE(w.hub().freeze);

    // Eight seconds cover the spin, and the next 1.2 cover the wheel rolling out and the result
    // window coming in. The prize test waits for the same 9.2 seconds in one go.
    w.Seconds(8);
    EXPECT_FALSE(w.wheel().IsSpinning());
    w.Seconds(1.2);
    EXPECT_TRUE(w.InView(*w.result().winWindow));
    EXPECT_TRUE(w.result().ShowsWheelOutcome());
    EXPECT_FALSE(w.InView(w.window().transform())) << "the wheel rolled out";
    // The logged line ends with the info of the chosen piece. A count of exactly one shows that
    // the outcome was reported once, and for the piece picked when the spin began.
    EXPECT_EQ(
        w.log.Count("dsffsdfdsf " + std::to_string(w.wheel().wheelPieces[static_cast<size_t>(chosen)].info)),
        1);
    EXPECT_TRUE(w.hub().freeze) << "until the result window closes";

    w.Tap(w.Find("TakeButton")->transform());
    EXPECT_FALSE(w.hub().freeze);
    EXPECT_FALSE(w.hub().blockInput);
    EXPECT_TRUE(w.hub().movement);
}

TEST(WheelScene, MoneyAndEnergyPrizesArePaidAndTakenByTheResultWindow) {
    struct Case {
        WheelPiece prize;
        float money;
        int energy;
    };
    // Money starts at the one-cent floor, energy at 4 less the unit the run spent.
    const Case cases[] = {
        {Template(94, 5, "5 долларов", "5 dollars"), 5.01f, 3},
        {Template(103, 1, "Усталость", "Tired"), 0.01f, 2},
        {Template(93, 1, "Энергия", "Energy"), 0.01f, 4},
        {Template(104, -2, "Штраф 2 $", "Fine $2"), 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize.info);
        Wheel w;
        // With one template there is only one possible prize, so exact sums can be expected
        // despite the random draw. It has to be set before the stand is met, because the slots are
        // filled when the window appears.
        w.wheel().staticPieces = {c.prize};
        w.MeetTheStand();
        w.UntilArrived();
        w.TapSpin();
        w.Seconds(9.2);
        ASSERT_TRUE(w.InView(*w.result().winWindow) || w.result().ShowsWheelOutcome());
        EXPECT_FLOAT_EQ(w.hub().Money(), c.money);
        EXPECT_EQ(w.hub().energy, c.energy);
        // The language has not been changed in this world, so the result window shows the Russian
        // Label.
        EXPECT_EQ(w.Find("MoneyOrName")->GetComponent<engine::Text>()->text, c.prize.Label);
    }
}

TEST(WheelScene, LeavingWithoutASpinLetsTheRunGoOnAndTheWindowGoesBackUp) {
    Wheel w;
    w.MeetTheStand();
    // StartPos is the parked place off screen, noted here to be compared with the window's
    // position after it has rolled out.
    const engine::Vec2 parked = w.window().StartPos;
    w.TapLeave();  // still sliding in: ignored
    EXPECT_TRUE(w.window().Shown());
    EXPECT_TRUE(w.hub().freeze);
    w.UntilArrived();
    w.TapLeave();
    EXPECT_FALSE(w.window().Shown());
    EXPECT_FALSE(w.hub().freeze);
    EXPECT_FALSE(w.hub().blockInput);
    // An index of -1 means that no piece has been chosen, so leaving did not draw a prize on the
    // way out.
    EXPECT_EQ(w.wheel().ChosenIndex(), -1);
    w.Seconds(1.1);
    const engine::Vec3 at = w.window().transform().Position();
    EXPECT_NEAR(at.x, parked.x, 0.01);
    EXPECT_NEAR(at.y, parked.y, 0.01);
    EXPECT_TRUE(w.hub().movement);
    w.TapSpin();  // the controls are dead off screen
    EXPECT_FALSE(w.wheel().IsSpinning());
}

TEST(WheelScene, ItemSlotsComeFromTheCurrentLevelsBlockAndBelow) {
    Wheel w;
    // The template's info of 1 only marks the slot as an item slot. The item itself is drawn anew
    // at each appearance, as the range of infos collected below shows.
    w.wheel().staticPieces = {Template(1, 1, "", "")};
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        w.hub().currentLevel = level;
        std::set<int> seen;
        // The draw is random and one appearance could miss the top of the range, so the infos of
        // sixty are gathered before the bounds are checked.
        for (int k = 0; k < 60; ++k) {
            w.wheel().OnAppear();
            for (const WheelPiece& p : w.wheel().wheelPieces) {
                seen.insert(p.info);
                EXPECT_EQ(p.Amount, 1);
                ASSERT_NE(p.Icon, nullptr);
                // Addresses are compared, not pictures: the slot must point at the sprite owned by
                // the item's definition.
                EXPECT_EQ(p.Icon, &w.hub().AllStaticItems[static_cast<size_t>(p.info)]->MainSprite());
                EXPECT_EQ(p.Label, w.hub().AllStaticItems[static_cast<size_t>(p.info)]->ItemName);
            }
        }
        EXPECT_GE(*seen.begin(), 0);
        // Items come in blocks of 11 per level. At level 0 the infos run from 0 to 10; at level 2
        // they run from 0 to 32, and at least one must be above 22, in the last block.
        EXPECT_LE(*seen.rbegin(), 11 * (level + 1) - 1);
        EXPECT_GT(*seen.rbegin(), 11 * level) << "the whole range is drawn from";
    }
}

TEST(WheelScene, ALanguageChangeBetweenAppearancesChangesTheCaptionsNotTheTemplates) {
    Wheel w;
    // This is a copy, taken before any language change, so a caption written back into the
    // templates would show up in the comparison at the end.
    const std::vector<WheelPiece> before = w.wheel().staticPieces;
    std::set<std::string> ru, en, item;
    for (const WheelPiece& t : before) {
        ru.insert(t.Label);
        en.insert(t.LabelAlt);
    }
    // Each appearance is checked twice over: the text drawn on the slot must equal the piece's
    // Label, and that Label must belong to the expected language.
    auto captions = [&](const std::set<std::string>& allowed, bool english) {
        for (int k = 0; k < 10; ++k) {
            w.wheel().OnAppear();
            for (size_t i = 0; i < w.wheel().wheelPieces.size(); ++i) {
                const WheelPiece& p = w.wheel().wheelPieces[i];
                const auto* shown = w.wheel()
                                        .PiecesTransforms[i]
                                        ->transform()
                                        .GetChild(1)
                                        ->gameObject()
                                        .GetComponent<engine::Text>();
                EXPECT_EQ(shown->text, p.Label);
                // Infos below 33, three blocks of 11, are indexes into AllStaticItems and take
                // their caption from the item. Higher ones are prizes such as money or energy,
                // captioned from their template.
                if (p.info < 33) {
                    const ItemData* def = w.hub().AllStaticItems[static_cast<size_t>(p.info)];
                    EXPECT_EQ(p.Label, english ? def->name : def->ItemName);
                } else {
                    EXPECT_TRUE(allowed.count(p.Label)) << p.Label;
                }
            }
        }
    };
    captions(ru, false);
    // The frame after the switch lets the UI take up the new language; curLang is checked first
    // because the captions depend on it.
    w.scene.services().localization.SetLanguage("en");
    w.Frames(1);
    ASSERT_EQ(w.ui().curLang, 1);
    captions(en, true);
    ASSERT_EQ(w.wheel().staticPieces.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(w.wheel().staticPieces[i].Label, before[i].Label);
        EXPECT_EQ(w.wheel().staticPieces[i].LabelAlt, before[i].LabelAlt);
        EXPECT_EQ(w.wheel().staticPieces[i].info, before[i].info);
    }
}

// --- the rewarded video ---

struct Video : GameWorld {
    Video() { Frames(2); }
    AdsRewarded& ads() const { return *assets().ADrewarded; }
    BargainWindow& barg() const { return *assets().bargWindow; }
    engine::HeadlessRewardedVideo& service() { return scene.services().headlessRewardedVideo(); }
    // The not-enough-energy notice, opened as a player opens it: a forward swipe at 0 energy.
    engine::GameObject* OpenNotice() {
        // The gauge starts at 4, so four removals empty it, and the forward swipe then brings up
        // the notice instead of a run. The result is null if no button is found.
        for (int k = 0; k < 4; ++k)
            ui().energyUI->RemoveOneEnergy();
        SwipeRight();
        Frames(30);
        return Find("WatchVideoButton");
    }
};

TEST(VideoScene, AdsRewardedInitialisesTheServiceOnceWithTheGameIdInTestMode) {
    Video v;
    EXPECT_TRUE(v.service().initialized());
    EXPECT_EQ(v.service().gameId(), "local-sponsor-break");
    EXPECT_TRUE(v.service().testMode());
}

TEST(VideoScene, TheRewardFollowsTheResultThePlacementAndTheOpenNotice) {
    struct Case {
        engine::ShowResult result;
        const char* placement;
        bool notice;
        int energy;    // after the notification, from 1
        int attempts;  // after the notification, from 1
    };
    using R = engine::ShowResult;
    // A finished video on the rewarded placement pays one thing only: with the notice open the
    // gauge goes from 1 to the full 4, otherwise attempts go from 1 to 2. A skipped or failed
    // video, or another placement, leaves both at 1.
    const Case cases[] = {
        {R::Finished, "Rewarded_Android", true, 4, 1}, {R::Finished, "Rewarded_Android", false, 1, 2},
        {R::Skipped, "Rewarded_Android", true, 1, 1},  {R::Failed, "Rewarded_Android", false, 1, 1},
        {R::Finished, "Interstitial", true, 1, 1},     {R::Finished, "Interstitial", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + std::to_string(static_cast<int>(c.result)) +
                     (c.notice ? " notice" : " bargain"));
        Video v;
        for (int k = 0; k < 3; ++k)
            v.ui().energyUI->RemoveOneEnergy();
        v.barg().attempts = 1;
        v.barg().AddButton->SetActive(true);
        // The flag is set directly, without opening the notice, since it is what decides between
        // energy and an attempt.
        v.hub().notEnougfEnerg = c.notice;
        // The result must be set before Show, which notifies at once: the expectations below
        // follow without a frame in between.
        v.service().SetNextResult(c.result);
        v.service().Show(c.placement);
        EXPECT_EQ(v.hub().energy, c.energy);
        EXPECT_EQ(v.barg().attempts, c.attempts);
        const bool extra = c.attempts == 2;
        // Only the extra attempt marks the video as shown, hides the button and rewrites the
        // counter. A refill of energy leaves the bargain window as it was.
        EXPECT_EQ(v.barg().adBeenShown, extra);
        EXPECT_EQ(v.barg().AddButton->ActiveSelf(), !extra);
        if (extra) {
            EXPECT_EQ(v.barg().attemptsText->text, "2/" + std::to_string(v.barg().MaxAttempts));
        }
    }
}

TEST(VideoScene, TheNoticesButtonRefillsTheGaugeEvenWithTheBargainWindowOpen) {
    Video v;
    engine::GameObject* button = v.OpenNotice();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(v.hub().notEnougfEnerg);
    // A known number of attempts makes it visible if the reward goes to the bargain instead of the
    // gauge.
    v.barg().attempts = 1;
    const engine::Vec2 p = Screen(button->transform());
    v.scene.input().Tap(p.x, p.y);
    v.Frames(1);
    EXPECT_EQ(v.hub().energy, 4);
    EXPECT_EQ(v.barg().attempts, 1) << "the notice was open: energy, not an attempt";
    EXPECT_EQ(v.log.Count("Video started"), 1);
    // The gauge is full: the notice has nothing more to offer and goes as its own button sends it.
    v.Seconds(0.7);
    EXPECT_EQ(v.Find("WatchVideoButton"), nullptr);
    EXPECT_FALSE(v.hub().notEnougfEnerg) << "swipes are let through again";
}

TEST(VideoScene, ASkippedVideoLeavesTheNoticeOpenForAnotherTry) {
    Video v;
    engine::GameObject* button = v.OpenNotice();
    ASSERT_NE(button, nullptr);
    v.service().SetNextResult(engine::ShowResult::Skipped);
    // The point is kept for the second tap too, which works only because the notice stays where it
    // was after the skipped video.
    const engine::Vec2 p = Screen(button->transform());
    v.scene.input().Tap(p.x, p.y);
    v.Seconds(1);
    EXPECT_EQ(v.hub().energy, 0);
    ASSERT_NE(v.Find("WatchVideoButton"), nullptr);
    EXPECT_TRUE(v.hub().notEnougfEnerg);
    v.service().SetNextResult(engine::ShowResult::Finished);
    v.scene.input().Tap(p.x, p.y);
    v.Seconds(0.7);
    EXPECT_EQ(v.hub().energy, 4);
    EXPECT_EQ(v.Find("WatchVideoButton"), nullptr);
}

TEST(VideoScene, WithoutAVideoTheNoticesButtonSaysSoInTheLanguageAndStaysUsable) {
    for (const char* lang : {"ru", "en"}) {
        SCOPED_TRACE(lang);
        Video v;
        v.scene.services().localization.SetLanguage(lang);
        v.service().SetAvailable(false);
        engine::GameObject* button = v.OpenNotice();
        ASSERT_NE(button, nullptr);
        // The caption lies on the button's picture, which goes down when pressed.
        auto* label = button->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Text>();
        const std::string before = label->text;
        const engine::Vec2 p = Screen(button->transform());
        v.scene.input().Tap(p.x, p.y);
        v.Frames(1);
        // The refusal replaces the button's own caption one frame after the press, in the language
        // set before the notice was opened.
        EXPECT_EQ(label->text, std::string(lang) == "en" ? "Couldn't connect" : "Соединение невозможно");
        EXPECT_NE(label->text, before);
        EXPECT_EQ(v.hub().energy, 0);
        // The network comes back: the same button plays a video.
        v.service().SetAvailable(true);
        v.scene.input().Tap(p.x, p.y);
        v.Frames(1);
        EXPECT_EQ(v.hub().energy, 4);
    }
}

TEST(VideoScene, TheExtraAttemptButtonGivesNoSignWithoutAVideo) {
    Video v;
    v.service().SetAvailable(false);
    v.barg().attempts = 1;
    v.barg().AddButton->SetActive(true);
    // The handler is called directly, so no pointer or visible window is needed. Attempts, the
    // button and the service's show count must all stay as they were.
    v.barg().AddButton->GetComponent<AttemptsAdd>()->PlayAddButt();
    EXPECT_EQ(v.barg().attempts, 1);
    EXPECT_TRUE(v.barg().AddButton->ActiveSelf());
    EXPECT_EQ(v.service().showCount(), 0);
}

TEST(VideoScene, NotificationsTwiceLateOrForAnotherPlacementGrantWhatEachSaysAndNothingBreaks) {
    Video v;
    AdsRewarded& ads = v.ads();
    v.barg().attempts = 1;
    // Twice, with no notice and no bargain: each finished video is one more attempt.
    ads.OnVideoFinished("Rewarded_Android", engine::ShowResult::Finished);
    ads.OnVideoFinished("Rewarded_Android", engine::ShowResult::Finished);
    // Starting from 1, two notifications give 1 + 1 + 1 = 3 attempts. Repeats are not filtered
    // out: each finished notification counts as a reward of its own.
    EXPECT_EQ(v.barg().attempts, 3);
    EXPECT_EQ(ads.Rewards(), 2);
    // Late, after the notice closed: not energy.
    for (int k = 0; k < 4; ++k)
        v.ui().energyUI->RemoveOneEnergy();
    // Energy is at 0 but the notice is not open, so the gauge stays empty. The video still counts
    // as a reward, the third.
    ads.OnVideoFinished("Rewarded_Android", engine::ShowResult::Finished);
    EXPECT_EQ(v.hub().energy, 0);
    // Unknown placements and odd orders change nothing.
    ads.OnVideoFinished("", engine::ShowResult::Finished);
    ads.OnVideoStarted("Somewhere");
    ads.OnPlacementReady("Somewhere");
    ads.OnAdError("network down");
    // Two rewards from the repeats and one from the late video make three; the empty placement,
    // the start, the ready signal and the error add none.
    EXPECT_EQ(ads.Rewards(), 3);
    EXPECT_TRUE(v.log.Contains("Error network down"));
    // A few more frames run so that anything the odd notifications left behind has a chance to
    // show itself in the frame loop.
    v.Frames(5);
}

}  // namespace
