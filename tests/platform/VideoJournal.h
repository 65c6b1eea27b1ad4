#pragma once
// A listener of a rewarded-video service that writes every notification as one line, so a test
// compares whole sequences ("ready P", "error M", "started P", "finished P RESULT").
#include <string>
#include <string_view>
#include <vector>

#include "platform/RewardedVideo.h"

namespace testing_support {

struct VideoJournal : engine::RewardedVideoListener {
    std::vector<std::string> events;
    void OnPlacementReady(std::string_view p) override { events.push_back("ready " + std::string(p)); }
    void OnAdError(std::string_view m) override { events.push_back("error " + std::string(m)); }
    void OnVideoStarted(std::string_view p) override { events.push_back("started " + std::string(p)); }
    void OnVideoFinished(std::string_view p, engine::ShowResult r) override {
        events.push_back("finished " + std::string(p) + " " + std::to_string(static_cast<int>(r)));
    }
};

}  // namespace testing_support
