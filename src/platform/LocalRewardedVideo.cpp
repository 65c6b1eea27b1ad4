/*
 * Runs a simulated video showing as a small state machine built on the initialised and showing
 * flags, the mode and a countdown. Initialize opens the way for Show, which loads the countdown
 * and announces the start; Advance then runs it down. Time running out, a skip and the two instant
 * modes all meet in End, which records the result and tells the listeners. State changes come
 * before the matching notification, because listeners may call straight back in.
 */
#include "platform/LocalRewardedVideo.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine {

std::optional<LocalRewardedVideo::Mode> LocalRewardedVideo::ParseMode(std::string_view text) {
    if (text == "ready")
        return Mode::Ready;
    if (text == "unavailable")
        return Mode::Unavailable;
    if (text == "fail")
        return Mode::Fail;
    if (text == "skip")
        return Mode::Skip;
    return std::nullopt;
}

std::string_view LocalRewardedVideo::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Ready:
            return "ready";
        case Mode::Unavailable:
            return "unavailable";
        case Mode::Fail:
            return "fail";
        case Mode::Skip:
            return "skip";
    }
    return "ready";
}

LocalRewardedVideo::LocalRewardedVideo(Mode mode, float clipSeconds)
    : mode_(mode), clipSeconds_(std::max(clipSeconds, 0.1f)) {}

void LocalRewardedVideo::SetClipSeconds(float seconds) {
    // A NaN fails this comparison too and becomes 0.1. A showing in progress keeps its countdown,
    // since Show has already copied the length into remaining_.
    clipSeconds_ = seconds > 0.1f ? seconds : 0.1f;
}

void LocalRewardedVideo::Initialize(std::string_view gameId, bool testMode) {
    if (initialized_) {
        Log::Warning("Sponsor break: already initialised; ignoring the second call");
        return;
    }
    // Both rejections leave initialized_ false, so a later call with the right id can still
    // succeed.
    if (gameId.empty()) {
        Log::Info("Sponsor break: no game id is set, so there are no videos");
        NotifyError("Initialization failed: no game id");
        return;
    }
    if (gameId != kGameId) {
        Log::Warning("Sponsor break: the game id \"" + std::string(gameId) +
                     "\" names no service on this build (\"" + std::string(kGameId) +
                     "\" is the local one); videos are unavailable");
        NotifyError("Initialization failed: unknown game id " + std::string(gameId));
        return;
    }
    initialized_ = true;
    Log::Info(std::string("Sponsor break: ready to play, behaviour ") + std::string(ModeName(mode_)) +
              (testMode ? ", test mode" : ""));
    // In Unavailable mode initialisation succeeds, but no ready notification follows and IsReady
    // stays false.
    if (mode_ != Mode::Unavailable)
        NotifyReady("");
}

bool LocalRewardedVideo::IsReady(std::string_view /*placementId*/) const {
    return initialized_ && mode_ != Mode::Unavailable && !showing_;
}

std::string_view LocalRewardedVideo::State() const {
    if (!initialized_)
        return "uninitialised";
    if (showing_)
        return "showing";
    return mode_ == Mode::Unavailable ? "unavailable" : "ready";
}

void LocalRewardedVideo::Show(std::string_view placementId) {
    if (!IsReady(placementId)) {
        NotifyError("Placement " + std::string(placementId) + " is not ready");
        return;
    }
    ++showCount_;
    // Set before the started notification, so a listener can already call Skip and a nested Show
    // is refused as not ready.
    showing_ = true;
    remaining_ = clipSeconds_;
    placement_ = std::string(placementId);
    NotifyStarted(placement_);
    if (!showing_)
        return;  // a listener ended it already
    if (mode_ == Mode::Fail) {
        // The error goes out while the showing still counts as running; if a listener skips it
        // here, the End below does nothing.
        NotifyError("The sponsor break could not be played");
        End(ShowResult::Failed);
    } else if (mode_ == Mode::Skip) {
        End(ShowResult::Skipped);
    }
}

void LocalRewardedVideo::Advance(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!showing_ || !(seconds > 0))
        return;
    // With 0.01 s left, a 0.016 s frame gives 0, not -0.006, and the clip finishes.
    remaining_ = std::max(0.0f, remaining_ - seconds);
    if (remaining_ <= 0)
        End(ShowResult::Finished);
}

bool LocalRewardedVideo::Skip() {
    if (!showing_)
        return false;
    End(ShowResult::Skipped);
    return true;
}

void LocalRewardedVideo::End(ShowResult result) {
    if (!showing_)
        return;
    showing_ = false;
    lastResult_ = result;
    ending_ = placement_;  // a listener may start the next showing
    const std::string& placement = ending_;
    Log::Info(result == ShowResult::Finished  ? "Sponsor break: finished"
              : result == ShowResult::Skipped ? "Sponsor break: skipped"
                                              : "Sponsor break: failed");
    NotifyFinished(placement, result);
    // If a listener has already started another showing, nothing is ready, so the notification is
    // left out.
    if (!showing_ && mode_ != Mode::Unavailable)
        NotifyReady(placement);
}

}  // namespace engine
