#pragma once
// The calm bar at the top of the screen that tells the player his progress is not being saved, and
// why: "Progress is not being saved: the disk is full." It is no alarm and asks for nothing. It
// comes once each time a problem begins (at the start, for one every save would meet: no folder, a
// read-only one, another copy of the game on it, a player.dat that is a link; else at the first save
// that fails), stays showSeconds of unscaled time, and follows a change of language while it shows.
// The log has the details.
#include <string>

#include "core/SaveSystem.h"
#include "platform/Component.h"
#include "platform/Localization.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SaveNotice : public engine::Component {
public:
    engine::GameObject* bar = nullptr;  // shown while the notice is up
    engine::Text* label = nullptr;
    float showSeconds = 10;

    static constexpr const char* kLeadKey = "save.notice";
    // The string-table key of the reason for a problem; empty for None.
    static std::string ReasonKey(SaveProblem problem);

    void Dismiss();
    bool Showing() const;
    // The text on the bar, also while it is hidden (empty before anything was shown).
    const std::string& Text() const;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Show(SaveProblem problem);
    void Relabel();

    int seen_ = 0;  // SaveSystem::Status::problemsBegun when last looked
    SaveProblem shown_ = SaveProblem::None;
    double hideAt_ = 0;
    engine::Localization::ListenerId languageListener_ = 0;
};
