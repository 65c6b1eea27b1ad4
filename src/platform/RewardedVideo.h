#pragma once
// The rewarded-video ad service, as the game uses it: register a listener, initialise once with the
// game identifier the ad network issued and the test-mode flag, ask whether a placement is ready,
// show it. The outcome comes back through the listener's notifications, always on the main thread
// (a back end that hears from another thread queues and delivers from the frame loop).
//
// The game identifier is configuration, handed in by the caller; the service never has one built in.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a shown video ended. The numbers are the ones the ad network reports.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnPlacementReady(std::string_view /*placementId*/) {}
    virtual void OnAdError(std::string_view /*message*/) {}
    virtual void OnVideoStarted(std::string_view /*placementId*/) {}
    virtual void OnVideoFinished(std::string_view /*placementId*/, ShowResult /*result*/) {}
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    // Listeners are called in the order they were added. A listener must be removed before it is
    // destroyed (its component's OnDestroy); adding one twice has no effect.
    void AddListener(RewardedVideoListener* listener);
    void RemoveListener(RewardedVideoListener* listener);

    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId) = 0;

protected:
    // Each call reaches the listeners registered when it starts that are still registered when
    // their turn comes, so a listener may remove itself (or another) from inside a notification.
    void NotifyReady(std::string_view placementId);
    void NotifyError(std::string_view message);
    void NotifyStarted(std::string_view placementId);
    void NotifyFinished(std::string_view placementId, ShowResult result);

private:
    template <class Fn>
    void ForEachListener(Fn&& fn);
    std::vector<RewardedVideoListener*> listeners_;
};

// The service for desktop and headless runs, and the fake for tests. Deterministic: after a
// successful Initialize every placement is ready; Show reports "started" and then, at once (the
// default) or when FinishPending() is called, "finished" with the chosen result, followed by "ready"
// for the next video. An empty game identifier fails initialisation with an error notification, as a
// real network would, and nothing is ever ready then.
class HeadlessRewardedVideo final : public RewardedVideo {
public:
    enum class Delivery { Immediate, Manual };

    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    // --- test controls ---
    void SetDelivery(Delivery delivery) { delivery_ = delivery; }
    void SetAvailable(bool available) { available_ = available; }    // false: no network, nothing loads
    void SetNextResult(ShowResult result) { nextResult_ = result; }  // kept for every later show
    // Ends the video being shown (Manual delivery); false when none is showing.
    bool FinishPending();

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    int showCount() const { return showCount_; }
    bool showing() const { return showing_; }
    const std::string& lastPlacement() const { return lastPlacement_; }

private:
    Delivery delivery_ = Delivery::Immediate;
    ShowResult nextResult_ = ShowResult::Finished;
    bool available_ = true;
    bool initialized_ = false;
    bool testMode_ = false;
    bool showing_ = false;
    int showCount_ = 0;
    std::string gameId_;
    std::string lastPlacement_;
};

}  // namespace engine
