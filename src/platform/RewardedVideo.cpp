/*
 * Delivers ad notices to registered listeners and simulates a rewarded-video service that plays no
 * video. The Notify methods share one snapshot loop, so a listener may change the registrations
 * from inside a callback. In the simulated service, Initialize must succeed before Show is
 * accepted. Show then sets showing_, and FinishPending clears it and reports the result. Refused
 * calls leave that state unchanged.
 */
#include "platform/RewardedVideo.h"

#include <algorithm>

#include "platform/Log.h"

namespace engine {

// --- RewardedVideo ---

void RewardedVideo::AddListener(RewardedVideoListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void RewardedVideo::RemoveListener(RewardedVideoListener* listener) {
    // Drops only the pointer, since the list does not own its listeners; an unknown or null
    // pointer changes nothing.
    std::erase(listeners_, listener);
}

template <class Fn>
void RewardedVideo::ForEachListener(Fn&& fn) {
    // A listener may come or go while the others hear the news: they are called from a copy of the
    // list, kept on the stack for the usual few (a notice must not reach the allocator).
    constexpr size_t kFew = 16;
    RewardedVideoListener* few[kFew];
    std::vector<RewardedVideoListener*> many;
    RewardedVideoListener** snapshot = few;
    const size_t n = listeners_.size();
    if (n > kFew) {
        // Reached from 17 listeners up; 16 still fit the stack array.
        many = listeners_;
        snapshot = many.data();
    } else {
        std::copy(listeners_.begin(), listeners_.end(), few);
    }
    // The lookup compares addresses without dereferencing them, so a listener that an earlier
    // callback removed and destroyed is skipped. One added during the loop first hears the next
    // notice.
    for (size_t i = 0; i < n; ++i)
        if (std::find(listeners_.begin(), listeners_.end(), snapshot[i]) != listeners_.end())
            fn(*snapshot[i]);
}

void RewardedVideo::NotifyReady(std::string_view placementId) {
    ForEachListener([&](RewardedVideoListener& l) { l.OnPlacementReady(placementId); });
}
void RewardedVideo::NotifyError(std::string_view message) {
    ForEachListener([&](RewardedVideoListener& l) { l.OnAdError(message); });
}
void RewardedVideo::NotifyStarted(std::string_view placementId) {
    ForEachListener([&](RewardedVideoListener& l) { l.OnVideoStarted(placementId); });
}
void RewardedVideo::NotifyFinished(std::string_view placementId, ShowResult result) {
    ForEachListener([&](RewardedVideoListener& l) { l.OnVideoFinished(placementId, result); });
}

// --- HeadlessRewardedVideo ---

void HeadlessRewardedVideo::Initialize(std::string_view gameId, bool testMode) {
    if (initialized_) {
        Log::Warning("Rewarded video: already initialised; ignoring the second call");
        return;
    }
    // Returning before initialized_ is set lets a later call with a real id succeed.
    if (gameId.empty()) {
        Log::Error("Rewarded video: no game id configured; videos are unavailable");
        NotifyError("Initialization failed: no game id");
        return;
    }
    initialized_ = true;
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    Log::Info("Rewarded video (headless): initialised with game id " + gameId_ + ", test mode " +
              (testMode ? "on" : "off"));
}

bool HeadlessRewardedVideo::IsReady(std::string_view /*placementId*/) const {
    return initialized_ && available_ && !showing_;
}

void HeadlessRewardedVideo::Show(std::string_view placementId) {
    if (!IsReady(placementId)) {
        NotifyError("Placement " + std::string(placementId) + " is not ready");
        return;
    }
    ++showCount_;
    // Set before the started notice, so a Show from inside OnVideoStarted is refused with an error
    // instead of nesting.
    showing_ = true;
    lastPlacement_ = std::string(placementId);
    NotifyStarted(lastPlacement_);
    if (delivery_ == Delivery::Immediate)
        FinishPending();
}

bool HeadlessRewardedVideo::FinishPending() {
    if (!showing_)
        return false;
    // Cleared before notifying, otherwise a Show from OnVideoFinished would be refused as not
    // ready.
    showing_ = false;
    // Copies: a listener may start the next show from inside the notification.
    const std::string placement = lastPlacement_;
    const ShowResult result = nextResult_;
    NotifyFinished(placement, result);
    // Both flags are read again because the callbacks may have changed them: under Manual
    // delivery, a show started there is still running, so no ready notice goes out.
    if (available_ && !showing_)
        NotifyReady(placement);
    return true;
}

}  // namespace engine
