#include "meta/UIHandler.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "core/GameEvents.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/Wired.h"

UIHandler* UIHandler::instance = nullptr;

namespace {
constexpr const char* kVibrateSetting = "vibrate_on";
constexpr const char* kReduceMotionSetting = "reduce_motion";
constexpr const char* kEnglish = "en";
constexpr float kHitFlashTime = 0.2f;
constexpr float kRollInTime = 0.5f;
constexpr float kPunchStrength = 10.0f;
constexpr float kPunchTime = 1.0f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 10.0f;  // the tween clamps it to a full swing back
}  // namespace

std::string UIHandler::MoneyText(float sum) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(sum));
    if (n <= 0 || n >= static_cast<int>(sizeof buf))
        return "$ 0.00";
    std::string text(buf, static_cast<size_t>(n));
    // "%.2f" writes [-]digits, the separator of the process's numeric locale (one or more bytes) and
    // two digits; whatever that separator is, a point takes its place.
    const size_t intStart = text[0] == '-' ? 1 : 0;
    size_t intEnd = intStart;
    while (intEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[intEnd])))
        ++intEnd;
    if (intEnd > intStart && intEnd + 2 < text.size())
        text.replace(intEnd, text.size() - 2 - intEnd, ".");
    return "$ " + text;
}

void UIHandler::UpdateMoneyUI(float sum) {
    if (moneyText)
        moneyText->text = MoneyText(sum);
    else
        engine::Log::Debug("UIHandler: no money label to show the sum on");
}

void UIHandler::HitEffect() {
    if (reduceMotion)
        return;  // a full-screen flash is what a player sensitive to motion asked to be spared
    // mat is the hit screen's own, taken at the start.
    if (!mat || !hitScreen) {
        engine::ReportNotWired("UIHandler.hitScreen", "scene/Hud.cpp");
        return;
    }
    engine::Material* m = mat;
    scene()
        .tweens()
        .To(
            hitScreen->gameObject(), [m] { return m->GetFloat(engine::MaterialParam::kAlpha); },
            [m](float v) { m->SetFloat(engine::MaterialParam::kAlpha, v); }, 1.0f, kHitFlashTime)
        .OnComplete([self = engine::Ref<UIHandler>(this)] {
            if (UIHandler* ui = self.Get())
                ui->HitEffectEnd();
        });
}

void UIHandler::HitEffectEnd() {
    if (!mat || !hitScreen)
        return;
    engine::Material* m = mat;
    scene().tweens().To(
        hitScreen->gameObject(), [m] { return m->GetFloat(engine::MaterialParam::kAlpha); },
        [m](float v) { m->SetFloat(engine::MaterialParam::kAlpha, v); }, 0.0f, kHitFlashTime);
}

bool UIHandler::OpenCopy(const engine::Template& popup) {
    engine::GameObject* window = ZarbopPopUp::CreateFromTemplate(scene(), popup, m_canvas);
    if (!window)
        return false;
    if (ZarbopPopUp* p = window->GetComponent<ZarbopPopUp>())
        p->Open();
    else
        engine::Log::Warning("UIHandler: the pop-up \"" + popup.name +
                             "\" has no ZarbopPopUp; no background");
    return true;
}

bool UIHandler::OpenPopup(const engine::Template& popup) {
    return OpenCopy(popup);
}

bool UIHandler::OpenPopupCustom(const engine::Template& popup) {
    // The caller keeps its flag set until the pop-up clears it on closing; a notice that never opened
    // must not leave that flag set, or swipes would be dropped for good.
    return OpenCopy(popup);
}

void UIHandler::RolIn(engine::Transform* trans) {
    if (!trans) {
        engine::Log::Warning("UIHandler: RolIn needs a window");
        return;
    }
    if (!engine::Wired(target, "UIHandler.target", "scene/Hud.cpp"))
        return;
    scene().tweens().Move(*trans, target->Position(), kRollInTime).SetEase(curveAnim);
}

void UIHandler::RolInCustom(engine::Vec2 position, engine::Transform* trans, float duration) {
    if (!trans)
        return;
    scene().tweens().Move(*trans, engine::Vec3(position.x, position.y, 0), duration).SetEase(curveAnim);
}

void UIHandler::RolOut(engine::Transform* trans, engine::Vec3 startPos, float duration) {
    if (!trans)
        return;
    scene().tweens().Move(*trans, startPos, duration).SetEase(curveAnim);
}

void UIHandler::RolInUnscaled(engine::Vec2 position, engine::Transform* trans, float duration) {
    if (!trans)
        return;
    scene()
        .tweens()
        .Move(*trans, engine::Vec3(position.x, position.y, 0), duration)
        .SetEase(curveAnim)
        .SetUpdate(true);
}

void UIHandler::RolOutUnscaled(engine::Transform* trans, engine::Vec3 startPos, float duration) {
    if (!trans)
        return;
    scene().tweens().Move(*trans, startPos, duration).SetEase(curveAnim).SetUpdate(true);
}

void UIHandler::Punch(engine::Transform* trans, engine::Vec3 direction) {
    if (!trans)
        return;
    // A punch swings about the place it starts from: one started during another would take the
    // swung-out place as its rest and leave the display off its place. The running one is ended
    // (back at rest) first.
    if (trans == lastPunched && lastPunch.IsActive())
        lastPunch.Kill(true);
    lastPunched = trans;
    lastPunch = scene().tweens().Punch(*trans, direction * kPunchStrength, kPunchTime, kPunchVibrato,
                                       kPunchElasticity);
}

void UIHandler::SetReduceMotion(bool on) {
    reduceMotion = on;
    scene().services().settings.SetInt(kReduceMotionSetting, on ? 1 : 0);
}

void UIHandler::SwitchLanguage() {
    engine::Localization& strings = scene().services().localization;
    const bool english = curLang != 0;
    strings.SetLanguage(english ? "ru" : "en");
    scene().services().settings.SetInt(engine::Localization::kLanguageSetting, english ? 0 : 1);
}

void UIHandler::UpdateString(const std::string& text) {
    language = text;
    curLang = text == kEnglish ? 1 : 0;
}

void UIHandler::OnCreate() {
    const engine::SettingsStore& settings = scene().services().settings;
    Vibrate = settings.GetInt(kVibrateSetting, 0) == 1;
    const int motion = settings.GetInt(kReduceMotionSetting, 0);
    reduceMotion = motion == 1;
    if (motion != 0 && motion != 1)
        engine::Log::Warning("Setting \"" + std::string(kReduceMotionSetting) + "\" is " +
                             std::to_string(motion) + " (expected 0 or 1); using 0");
    if (engine::Wired(GameEvents::instance, "GameEvents.instance", "scene/SceneBuilder.cpp"))
        m_canvas = GameEvents::instance->canv;
    instance = this;
}

void UIHandler::OnEnable() {
    if (local.IsBound())
        local.Subscribe([this](const std::string& text) { UpdateString(text); });
}

void UIHandler::OnDisable() {
    local.Unsubscribe();
}

void UIHandler::OnStart() {
    if (hitScreen)
        mat = &hitScreen->material();
}

void UIHandler::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}
