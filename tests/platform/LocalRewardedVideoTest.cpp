/*
 * Steps a simulated sponsor break by hand with Advance and checks the events its listener hears,
 * which a journal keeps as strings. Show starts the break, and either elapsed time or Skip ends
 * it. The end is reported as a finished event followed by a ready event. The number in a finished
 * string is the result: 2 for played through, 1 for skipped, 0 for failed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VideoJournal.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/Log.h"

using engine::LocalRewardedVideo;
using engine::ShowResult;
using Mode = engine::LocalRewardedVideo::Mode;

namespace {

constexpr std::string_view kPlacement = "Rewarded_Android";

using Journal = testing_support::VideoJournal;

using Events = std::vector<std::string>;

// The log capture is declared first, so it is in place before the service is constructed. The
// service is given the journal's address, and both live in this object.
struct Local {
    engine::LogCapture log;
    LocalRewardedVideo service;
    Journal journal;
    explicit Local(Mode mode = Mode::Ready, float seconds = 5) : service(mode, seconds) {
        service.AddListener(&journal);
        service.Initialize(LocalRewardedVideo::kGameId, true);
        // Drops whatever initialisation reported, so that the expected lists begin with the events
        // of Show.
        journal.events.clear();
    }
};

}  // namespace

TEST(LocalRewardedVideo, ABreakPlaysItsSecondsThenFinishesOnceAndTheNextIsReady) {
    Local l;
    ASSERT_TRUE(l.service.IsReady(kPlacement));
    l.service.Show(kPlacement);
    EXPECT_EQ(l.journal.events, Events{"started Rewarded_Android"});
    EXPECT_TRUE(l.service.showing());
    EXPECT_FALSE(l.service.IsReady(kPlacement)) << "one break at a time";
    EXPECT_EQ(l.service.State(), "showing");
    // 49 steps of 0.1 s make 4.9 of the 5 seconds. The sum of rounded floats is not exact, hence
    // the tolerance on the remaining 0.1 s.
    for (int k = 0; k < 49; ++k)
        l.service.Advance(0.1f);
    EXPECT_TRUE(l.service.showing());
    EXPECT_NEAR(l.service.remaining(), 0.1f, 1e-4);
    // Steps well past the remaining 0.1 s, so rounding can't leave the break open.
    l.service.Advance(0.2f);
    EXPECT_FALSE(l.service.showing());
    // More time after the end must not report a second finish.
    l.service.Advance(1);
    EXPECT_FALSE(l.service.Skip()) << "nothing to skip once it is over";
    EXPECT_EQ(l.journal.events,
              (Events{"started Rewarded_Android", "finished Rewarded_Android 2", "ready Rewarded_Android"}));
    EXPECT_EQ(l.service.lastResult(), ShowResult::Finished);
    EXPECT_TRUE(l.service.IsReady(kPlacement));
    EXPECT_EQ(l.service.showCount(), 1);
}

// The skip comes at 4.9 s, just before the natural end. The first Skip wins and returns true, and
// neither the second Skip nor the later second of time adds an event.
TEST(LocalRewardedVideo, TheSkipControlEndsTheBreakAsSkippedExactlyOnce) {
    Local l;
    l.service.Show(kPlacement);
    l.service.Advance(4.9f);
    EXPECT_TRUE(l.service.Skip());
    EXPECT_FALSE(l.service.Skip());
    l.service.Advance(1);  // the time that would have finished it
    EXPECT_EQ(l.journal.events,
              (Events{"started Rewarded_Android", "finished Rewarded_Android 1", "ready Rewarded_Android"}));
}

TEST(LocalRewardedVideo, ASkipFromInsideTheFinishedNotificationReportsNothingMore) {
    // Calls back into the service while it is still notifying. The break must already count as
    // over when listeners are told, otherwise Skip or Advance here would report another finish.
    struct Skipper : Journal {
        LocalRewardedVideo* service = nullptr;
        void OnVideoFinished(std::string_view p, ShowResult r) override {
            Journal::OnVideoFinished(p, r);
            service->Skip();
            service->Advance(1);
        }
    };
    LocalRewardedVideo service;
    Skipper s;
    // Must be set before Show, because the finished callback dereferences it.
    s.service = &service;
    service.AddListener(&s);
    service.Initialize(LocalRewardedVideo::kGameId, true);
    service.Show(kPlacement);
    service.Advance(5);
    int finished = 0;
    for (const std::string& e : s.events)
        finished += e.rfind("finished", 0) == 0;
    EXPECT_EQ(finished, 1);
}

TEST(LocalRewardedVideo, EachBehaviourAnswersAsItsNameSays) {
    struct Case {
        Mode mode;
        bool ready;
        Events afterShow;
    };
    // Unavailable refuses Show with a single error and no start. Fail looks ready and starts, then
    // reports an error and still finishes, with result 0. Skip ends by itself as skipped, without
    // a call to Skip or Advance.
    const Case cases[] = {
        {Mode::Ready, true, {"started Rewarded_Android"}},
        {Mode::Unavailable, false, {"error Placement Rewarded_Android is not ready"}},
        {Mode::Fail,
         true,
         {"started Rewarded_Android", "error The sponsor break could not be played",
          "finished Rewarded_Android 0", "ready Rewarded_Android"}},
        {Mode::Skip,
         true,
         {"started Rewarded_Android", "finished Rewarded_Android 1", "ready Rewarded_Android"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LocalRewardedVideo::ModeName(c.mode)));
        Local l(c.mode);
        EXPECT_EQ(l.service.IsReady(kPlacement), c.ready);
        l.service.Show(kPlacement);
        EXPECT_EQ(l.journal.events, c.afterShow);
        // Each mode's name must parse back to the same mode.
        EXPECT_EQ(LocalRewardedVideo::ParseMode(LocalRewardedVideo::ModeName(c.mode)), c.mode);
    }
    EXPECT_EQ(LocalRewardedVideo::ParseMode("sometimes"), std::nullopt);
}

// An empty id, a number and an id with a trailing space are all refused. Refusal gives one error
// event and leaves the service uninitialised, so a later Show is not counted.
TEST(LocalRewardedVideo, OnlyItsOwnGameIdOpensIt) {
    for (const char* id : {"", "1234567", "local-sponsor-break "}) {
        SCOPED_TRACE(id);
        engine::LogCapture log;
        LocalRewardedVideo service;
        Journal j;
        service.AddListener(&j);
        service.Initialize(id, true);
        EXPECT_FALSE(service.initialized());
        EXPECT_FALSE(service.IsReady(kPlacement));
        EXPECT_EQ(service.State(), "uninitialised");
        ASSERT_EQ(j.events.size(), 1u);
        // Compares the start of the message only, which leaves the rest of its wording free.
        EXPECT_EQ(j.events[0].rfind("error Initialization failed", 0), 0u) << j.events[0];
        service.Show(kPlacement);
        EXPECT_EQ(service.showCount(), 0);
    }
}
