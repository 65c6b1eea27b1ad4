/*
 * Polls the save system's last status every frame and raises the bar when its count of begun
 * problems has changed, so one problem that lasts over many saves is announced once. OnUpdate both
 * starts a notice through Show and ends it when the deadline set there has passed. The bar's own
 * active flag is the record of whether the notice is up.
 */
#include "meta/SaveNotice.h"

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Wired.h"

std::string SaveNotice::ReasonKey(SaveProblem problem) {
    if (problem == SaveProblem::None)
        return {};
    return std::string("save.problem.") + ToString(problem);
}

void SaveNotice::OnStart() {
    engine::Wired(bar, "SaveNotice.bar", "scene/SaveNoticeBar.cpp");
    engine::Wired(label, "SaveNotice.label", "scene/SaveNoticeBar.cpp");
    if (bar)
        bar->SetActive(false);
    languageListener_ = scene().services().localization.AddChangeListener([this] { Relabel(); });
}

void SaveNotice::OnDestroy() {
    // The listener captures this object, so it has to go before the object does; an id of 0 means
    // none was added.
    if (languageListener_)
        scene().services().localization.RemoveChangeListener(languageListener_);
    languageListener_ = 0;
}

void SaveNotice::OnUpdate() {
    const SaveSystem::Status& status = SaveSystem::LastSave();
    // A count that moved while the problem is already None is marked as seen without showing
    // anything.
    if (status.problemsBegun != seen_) {
        seen_ = status.problemsBegun;
        if (status.problem != SaveProblem::None)
            Show(status.problem);
    }
    if (Showing() && Time().unscaledTime() >= hideAt_)
        Dismiss();
}

void SaveNotice::Show(SaveProblem problem) {
    shown_ = problem;
    // Shown at 42.0 with showSeconds at 10, the bar goes on the first frame at or after 52.0.
    hideAt_ = Time().unscaledTime() + showSeconds;
    Relabel();
    if (bar)
        bar->SetActive(true);
}

void SaveNotice::Relabel() {
    // A language change can arrive before any problem was shown; the label is then left alone.
    // Dismiss keeps shown_, so hidden text is translated too.
    if (!label || shown_ == SaveProblem::None)
        return;
    const engine::Localization& strings = scene().services().localization;
    label->text = strings.Get(kLeadKey) + " " + strings.Get(ReasonKey(shown_));
}

void SaveNotice::Dismiss() {
    if (bar)
        bar->SetActive(false);
}

bool SaveNotice::Showing() const {
    return bar && bar->ActiveSelf();
}

const std::string& SaveNotice::Text() const {
    static const std::string none;
    return label ? label->text : none;
}
