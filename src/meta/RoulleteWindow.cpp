#include "meta/RoulleteWindow.h"

#include <string>

#include "bargain/WheelPiece.h"
#include "bargain/WinWindowControl.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/PickerWheel.h"
#include "meta/UIHandler.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"
#include "run/ZarboController.h"

namespace {
constexpr float kRollOutSeconds = 1;
}  // namespace

void RoulleteWindow::OnStart() {
    const engine::Vec3 p = transform().Position();
    StartPos = {p.x, p.y};
    if (engine::Wired(pickerWheel, "RoulleteWindow.pickerWheel", "scene/Wheel.cpp"))
        pickerWheel->OnSpinEnd([self = engine::Ref<RoulleteWindow>(this)](const WheelPiece& piece) {
            if (RoulleteWindow* w = self.Get())
                w->SpinEnded(piece);
        });
}

bool RoulleteWindow::Sliding() const {
    return scene().tweens().ActiveCount(gameObject()) > 0;
}

bool RoulleteWindow::ControlsLive() const {
    return button && buttonExit && button->raycastTarget && buttonExit->raycastTarget;
}

void RoulleteWindow::SetControls(bool live) {
    if (button)
        button->raycastTarget = live;
    if (buttonExit)
        buttonExit->raycastTarget = live;
}

void RoulleteWindow::Appear() {
    GameEvents* hub = GameEvents::instance;
    UIHandler* ui = UIHandler::instance;
    if (!pickerWheel || !ui || !ui->target || !hub) {
        if (hub)
            hub->WindowDidNotOpen("prize wheel");
        else
            engine::Log::Error("RoulleteWindow: no hub; the prize wheel cannot be shown");
        return;
    }
    shown = true;
    pickerWheel->OnAppear();
    SetControls(true);
    SoundManager::PlaySound(Sound::Transition);
    hub->blockInput = true;
    hub->FadeIn();
    // Shown again while the last roll-out is still under way (the hero touched the stand again
    // right after leaving it): that roll would otherwise go on after this one and park the window
    // off screen while the world waits for it.
    scene().tweens().KillAll(gameObject());
    ui->RolIn(&transform());
}

void RoulleteWindow::SpinTheWheel() {
    if (!shown || !ControlsLive())
        return;
    if (Sliding()) {
        engine::Log::Info("RoulleteWindow: spin pressed while the window slides in; ignored");
        return;
    }
    SetControls(false);
    if (pickerWheel)
        pickerWheel->Spin();
}

void RoulleteWindow::Disappear() {
    if (!shown || !ControlsLive())
        return;
    if (Sliding()) {
        engine::Log::Info("RoulleteWindow: leave pressed while the window slides in; ignored");
        return;
    }
    SetControls(false);
    // The window always leaves, on a run or not: nothing else would ever take it off the screen.
    RollOut();
    ReleaseWorld();
}

void RoulleteWindow::SpinEnded(const WheelPiece& piece) {
    engine::Log::Info("dsffsdfdsf " + std::to_string(piece.info));
    RollOut();
    WinWindowControl* result = GameAssets::i ? GameAssets::i->winWindow : nullptr;
    if (!result) {
        // The screen was dimmed for the wheel: undo that too, as the result window's close would.
        if (GameEvents* hub = GameEvents::instance) {
            hub->FadeOut();
            hub->WindowDidNotOpen("result window");
        }
        return;
    }
    if (piece.IsWin())
        result->WheelWin(piece);
    else
        result->WheelLose(piece);
}

void RoulleteWindow::RollOut() {
    shown = false;
    scene().tweens().KillAll(gameObject());
    if (UIHandler* ui = UIHandler::instance)
        ui->RolOut(&transform(), {StartPos.x, StartPos.y, 0}, kRollOutSeconds);
    else
        transform().SetPosition({StartPos.x, StartPos.y, 0});
}

void RoulleteWindow::ReleaseWorld() {
    GameEvents* hub = GameEvents::instance;
    if (!engine::Wired(hub, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        return;
    hub->FadeOut();
    hub->LetTheStreetRun();
}
