#pragma once
// The rewarded-video service a desktop build ships with: there is no ad network, so a "video" is the
// game's own sponsor break, a short full-screen clip drawn by a view in the scene. The service keeps
// the showing's clock and its one outcome; the view asks it what to draw, advances it once per frame
// and forwards the skip control. Notifications go out from Show (started) and from Advance or Skip
// (finished, then ready), so they arrive on the frame loop's thread like any other game callback.
//
// Exactly one "finished" per showing: the showing ends before its notification goes out, so a skip
// pressed in the last frame, a second Advance or a Skip from inside a listener reports nothing more.
//
// Behaviour, for players who want videos off and for tests:
//   Ready        every placement is ready; a showing plays clipSeconds and finishes, or is skipped
//   Unavailable  nothing is ever ready (as with no network)
//   Fail         a showing starts and fails at once (result Failed, with an error notification)
//   Skip         a showing starts and is reported skipped at once, as if the player skipped it
// The service answers only to its own game identifier (kGameId); an empty one or another network's
// fails initialisation with an error notification, and nothing is ever ready then.
#include <optional>
#include <string>
#include <string_view>

#include "platform/RewardedVideo.h"

namespace engine {

class LocalRewardedVideo final : public RewardedVideo {
public:
    static constexpr std::string_view kGameId = "local-sponsor-break";
    static constexpr float kDefaultClipSeconds = 5;

    enum class Mode { Ready, Unavailable, Fail, Skip };
    // "ready", "unavailable", "fail" or "skip"; nullopt for anything else.
    static std::optional<Mode> ParseMode(std::string_view text);
    static std::string_view ModeName(Mode mode);

    explicit LocalRewardedVideo(Mode mode = Mode::Ready, float clipSeconds = kDefaultClipSeconds);

    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;

    // How long a break plays (the scene's setting); takes effect at the next showing.
    void SetClipSeconds(float seconds);

    // --- for the sponsor-break view ---
    // Runs the clip on by `seconds` (the view passes unscaled frame time); ends it when the time is up.
    void Advance(float seconds);
    // The skip control: ends the showing as skipped. False when nothing is showing.
    bool Skip();
    bool showing() const { return showing_; }
    float remaining() const { return remaining_; }  // seconds left of the clip being shown
    float elapsed() const { return clipSeconds_ - remaining_; }
    float clipSeconds() const { return clipSeconds_; }
    int showCount() const { return showCount_; }  // showings started, also those that failed at once

    Mode mode() const { return mode_; }
    bool initialized() const { return initialized_; }
    // "uninitialised", "unavailable", "ready" or "showing", for the state dump.
    std::string_view State() const;
    // The result of the last showing, if one has ended.
    std::optional<ShowResult> lastResult() const { return lastResult_; }

private:
    void End(ShowResult result);

    Mode mode_;
    float clipSeconds_;
    bool initialized_ = false;
    bool showing_ = false;
    float remaining_ = 0;
    int showCount_ = 0;
    std::string placement_;
    std::string ending_;  // the placement of the showing that ends, while its listeners hear it
    std::optional<ShowResult> lastResult_;
};

}  // namespace engine
