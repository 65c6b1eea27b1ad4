/*
 * Drives HeadlessRewardedVideo through its whole cycle without a real ad: initialise, show,
 * deliver the outcome, become ready again. A Journal registered as listener turns notifications
 * into text lines, so one comparison covers both the order and the content of the callbacks. A
 * LogCapture is created before the call whose messages it has to catch. Each block builds its own
 * objects, so no chosen result or availability setting carries over into the next case.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VideoJournal.h"
#include "platform/Log.h"
#include "platform/RewardedVideo.h"

using engine::HeadlessRewardedVideo;
using engine::LogCapture;
using engine::ShowResult;

namespace {

using Journal = testing_support::VideoJournal;

using Events = std::vector<std::string>;

}  // namespace

TEST(HeadlessRewardedVideo, NothingIsReadyBeforeInitialisation) {
    HeadlessRewardedVideo ads;
    Journal j;
    ads.AddListener(&j);
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));
    // Showing while not ready is reported through the listener as an error and leaves showCount at
    // 0.
    ads.Show("Rewarded_Android");
    EXPECT_EQ(j.events, Events{"error Placement Rewarded_Android is not ready"});
    EXPECT_EQ(ads.showCount(), 0);
}

TEST(HeadlessRewardedVideo, AShownVideoStartsFinishesAndTheNextOneIsReady) {
    HeadlessRewardedVideo ads;
    Journal j;
    ads.AddListener(&j);
    LogCapture log;
    ads.Initialize("1234567", true);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.gameId(), "1234567");
    EXPECT_TRUE(ads.testMode());
    EXPECT_TRUE(log.AnyContains("1234567"));
    ASSERT_TRUE(ads.IsReady("Rewarded_Android"));
    ads.Show("Rewarded_Android");
    // The trailing number is the ShowResult: 2 without any SetNextResult, 1 after Skipped and 0
    // after Failed. The default delivery completes inside Show, so all three events are present as
    // soon as it returns.
    EXPECT_EQ(j.events,
              (Events{"started Rewarded_Android", "finished Rewarded_Android 2", "ready Rewarded_Android"}));
    EXPECT_EQ(ads.showCount(), 1);
    EXPECT_TRUE(ads.IsReady("Rewarded_Android"));
}

TEST(HeadlessRewardedVideo, ResultsAvailabilityAndAnEmptyGameIdAreUnderTheTestsControl) {
    {
        HeadlessRewardedVideo ads;
        Journal j;
        ads.AddListener(&j);
        ads.Initialize("id", true);
        ads.SetNextResult(ShowResult::Skipped);
        ads.Show("p");
        ads.SetNextResult(ShowResult::Failed);
        ads.Show("p");
        EXPECT_EQ(j.events,
                  (Events{"started p", "finished p 1", "ready p", "started p", "finished p 0", "ready p"}));
        j.events.clear();
        ads.SetAvailable(false);  // no network
        EXPECT_FALSE(ads.IsReady("p"));
        ads.Show("p");
        EXPECT_EQ(j.events, Events{"error Placement p is not ready"});
    }
    {
        HeadlessRewardedVideo ads;
        Journal j;
        ads.AddListener(&j);
        LogCapture log;
        ads.Initialize("", true);
        EXPECT_FALSE(ads.initialized());
        EXPECT_FALSE(ads.IsReady("p"));
        EXPECT_EQ(j.events, Events{"error Initialization failed: no game id"});
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(HeadlessRewardedVideo, ManualDeliveryHoldsTheOutcomeUntilFinishPending) {
    HeadlessRewardedVideo ads;
    Journal j;
    ads.AddListener(&j);
    ads.Initialize("id", true);
    ads.SetDelivery(HeadlessRewardedVideo::Delivery::Manual);
    ads.Show("Rewarded_Android");
    EXPECT_EQ(j.events, Events{"started Rewarded_Android"});
    EXPECT_TRUE(ads.showing());
    EXPECT_FALSE(ads.IsReady("Rewarded_Android"));  // one video at a time
    // The first call delivers the held result and the ready event; the second has nothing left to
    // deliver and returns false.
    EXPECT_TRUE(ads.FinishPending());
    EXPECT_FALSE(ads.FinishPending());
    EXPECT_EQ(j.events.back(), "ready Rewarded_Android");
    EXPECT_EQ(j.events[1], "finished Rewarded_Android 2");
}

TEST(HeadlessRewardedVideo, ListenersMayLeaveDuringANotificationAndAreNotCalledAfter) {
    HeadlessRewardedVideo ads;
    Journal second;
    // Leaves from inside its own callback and takes the next listener along. It is registered
    // ahead of second, so second is removed before the notification gets to it.
    struct Leaver : Journal {
        HeadlessRewardedVideo* ads = nullptr;
        Journal* other = nullptr;
        void OnVideoStarted(std::string_view p) override {
            Journal::OnVideoStarted(p);
            ads->RemoveListener(this);
            ads->RemoveListener(other);
        }
    } leaver;
    leaver.ads = &ads;
    leaver.other = &second;
    ads.AddListener(&leaver);
    ads.AddListener(&leaver);  // twice is once
    ads.AddListener(&second);
    ads.Initialize("id", true);
    ads.Show("p");
    EXPECT_EQ(leaver.events, Events{"started p"});
    EXPECT_TRUE(second.events.empty());
}

TEST(HeadlessRewardedVideo, ASecondInitialisationIsIgnored) {
    HeadlessRewardedVideo ads;
    LogCapture log;
    ads.Initialize("first", true);
    ads.Initialize("second", false);
    // The second call differs in both id and mode, so overwriting either one would show here.
    EXPECT_EQ(ads.gameId(), "first");
    EXPECT_TRUE(ads.testMode());
    EXPECT_TRUE(log.AnyContains("already"));
}
