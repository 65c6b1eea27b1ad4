#pragma once
// A pop-up window made from a template: while open it has a dimmed full-screen background drawn
// directly under it; closing plays its "Close" animator state, fades the background and destroys
// both half a second later. Nothing is reused: every opening is a fresh copy with a fresh background.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

class ZarbopPopUp : public engine::Component {
public:
    static constexpr const char* kBackgroundName = "PopupBackground";
    static constexpr float kFadeInTime = 0.4f;
    static constexpr float kFadeOutTime = 0.2f;
    static constexpr double kDestroyDelay = 0.5;

    engine::Color backgroundColor{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f};

    void Open();
    // Bound to the pop-up's close control.
    void Close();
    // The close control of the not-enough-energy notice: also lets swipes through again once gone.
    void CloseCustom();

    // The background of the last opening (null before an opening and once destroyed).
    engine::GameObject* Background() const { return m_background.Get(); }

    // The opening steps every opener shares: a fresh active copy of the template at scale 0, under
    // the canvas with the template's own local placement. Returns null for an empty template (and
    // logs nothing: the caller says what did not open).
    static engine::GameObject* CreateFromTemplate(engine::Scene& scene, const engine::Template& popup,
                                                  engine::Canvas* canvas);

private:
    friend class ZarbopPopUpOpener;
    void AddBackground();
    void RemoveBackground();
    void PlayCloseAnimation();
    engine::Routine DestroyPopup();
    engine::Routine DestroyPopupCustom();

    engine::ObjectRef m_background;
};
