/*
 * Opens a pop-up on the main canvas: the canvas is fetched once at start, and each call then makes
 * a new window under it and has that window add its own background.
 */
#include "meta/ZarbopPopUpOpener.h"

#include "core/GameEvents.h"
#include "meta/ZarbopPopUp.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Wired.h"

void ZarbopPopUpOpener::OnStart() {
    if (engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        m_canvas = GameEvents::instance->canv;
}

void ZarbopPopUpOpener::OpenPopup() {
    engine::GameObject* window = ZarbopPopUp::CreateFromTemplate(scene(), popupTemplate, m_canvas);
    if (!window) {
        engine::Log::Warning("ZarbopPopUpOpener: the pop-up template \"" + popupTemplate.name +
                             "\" is empty; nothing opens");
        return;
    }
    // A window without the component still opens, merely undimmed.
    if (ZarbopPopUp* p = window->GetComponent<ZarbopPopUp>())
        p->AddBackground();
    else
        engine::Log::Warning("ZarbopPopUpOpener: the pop-up \"" + popupTemplate.name +
                             "\" has no ZarbopPopUp; no background");
}
