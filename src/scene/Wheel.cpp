// The prize-wheel window and its data. The window waits above the screen and rolls down when the hero
// touches the wheel stand: a panel with the wheel on the left (its frame, the turning face with the
// slots and their separators, the pointer over slot 0 at the top) and the title, the spin control and
// the leave control on the right. Slots are made by the wheel itself from the slot template when it
// starts; each shows the prize's amount at the rim, its icon and its caption towards the hub.
#include <filesystem>
#include <string>

#include "bargain/WheelPiece.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "meta/PickerWheel.h"
#include "meta/RoulleteWindow.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Localization.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "platform/audio/SoundSynth.h"
#include "scene/BargainParts.h"
#include "scene/SceneBuilder.h"
#include "scene/WheelData.h"

namespace authored {
namespace {

constexpr engine::Vec2 kWindowSize{1000, 640};
constexpr engine::Vec2 kParked{0, 800};  // above the screen: the window rolls down into view
constexpr engine::Vec2 kWheelCentre{-210, -10};
constexpr float kFace = 440;   // the face's drawn size; the art's face radius is 226 of 520
constexpr float kFrame = 490;  // the ring around it, same centre
constexpr float kFaceRadius = kFace * 226.0f / 520.0f;
constexpr engine::Color kSeparator{0x2b / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0.55f};

const engine::AudioClip& WheelTick() {
    static const engine::AudioClip tick = engine::synth::MakeWheelTick();
    return tick;
}

// A child placed from the bottom centre of its parent's rectangle: the wheel's centre for a slot.
engine::RectTransform& FromCentre(engine::RectTransform& r, float radius) {
    r.SetAnchors({0.5f, 0}, {0.5f, 0});
    r.SetAnchoredPosition({0, radius});
    return r;
}

engine::Template SlotTemplate(const SceneContent* content) {
    return engine::Template{
        "WheelPiece", [content](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& root = engine::CreateUiObject(s, "WheelPiece", nullptr, {0, 0});
            // The slot's rectangle grows from the centre outwards; the wheel sizes it.
            engine::RectTransform& rect = engine::CreateUiObject(s, "Piece", &root.transform(), {100, 170});
            rect.SetPivot({0.5f, 0});
            engine::RectTransform& icon = FromCentre(
                *UiImage(s, *content, "Icon", "hud/money_coin.svg", {0, 0}, &rect.transform(), {42, 42})
                     .GetComponent<engine::RectTransform>(),
                kFaceRadius * 0.7f);
            auto* image = icon.gameObject().GetComponent<engine::Image>();
            image->raycastTarget = false;
            image->preserveAspect = true;
            // The caption runs along the radius, from the hub outwards.
            auto& label = FromCentre(
                *UiLabel(s, "Label", "", "", {0, 0}, {kFaceRadius * 0.46f, 24}, 12, &rect.transform())
                     .GetComponent<engine::RectTransform>(),
                kFaceRadius * 0.39f);
            label.transform().SetLocalRotationZ(90);
            auto* text = label.gameObject().GetComponent<engine::Text>();
            text->bold = true;
            text->color = kInk;
            auto& amount = FromCentre(*UiLabel(s, "Amount", "", "", {0, 0}, {80, 30}, 22, &rect.transform())
                                           .GetComponent<engine::RectTransform>(),
                                      kFaceRadius * 0.9f);
            auto* digits = amount.gameObject().GetComponent<engine::Text>();
            digits->bold = true;
            digits->color = engine::Color::White();
            digits->outline = true;
            digits->outlineColor = kInk;
            return root.gameObject();
        }};
}

engine::Template LineTemplate() {
    return engine::Template{
        "WheelLine", [](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& line = engine::CreateUiObject(s, "WheelLine", nullptr, {3, kFaceRadius});
            line.SetPivot({0.5f, 0});
            auto& image = line.gameObject().AddComponent<engine::Image>(&engine::Sprite::White());
            image.color = kSeparator;
            image.raycastTarget = false;
            return line.gameObject();
        }};
}

std::vector<WheelPiece> Pieces(SceneBuild& b, const std::vector<WheelTemplateData>& templates) {
    std::vector<WheelPiece> out;
    for (const WheelTemplateData& t : templates) {
        WheelPiece p;
        p.info = t.info;
        p.Amount = t.Amount;
        p.Label = t.Label;
        p.LabelAlt = t.LabelAlt;
        p.Icon = t.icon.empty() ? nullptr : b.Sprite(t.icon);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

const WheelData& WheelContent(SceneBuild& b) {
    if (!b.wheelData.slots.empty())
        return b.wheelData;
    const CatalogueStore& store = BargainContent(b);
    std::string error;
    const std::string contentDir = std::filesystem::path(b.assetsDir).parent_path().string();
    if (!LoadWheelData(contentDir, static_cast<int>(store.items.size()), b.wheelData, error)) {
        b.Fail(error);
        b.wheelData = WheelData{};
        return b.wheelData;
    }
    engine::Localization& strings = b.scene.services().localization;
    for (const WheelStrings& s : b.wheelData.strings)
        strings.AddEntry(s.key, s.ru, s.en);
    return b.wheelData;
}

void BuildWheel(SceneBuild& b) {
    const WheelData& data = WheelContent(b);
    if (!b.error.empty())
        return;
    if (!b.canvas || !b.hub || !b.assets || !b.ui) {
        b.Fail("the prize wheel needs the canvas, the hub, the registry and the HUD built first");
        return;
    }
    for (const char* file : {"ui/panel_large.svg", "ui/prize_wheel.svg", "ui/wheel_frame.svg",
                             "ui/wheel_pointer.svg", "hud/money_coin.svg", "ui/header_ribbon.svg"})
        b.Sprite(file);

    engine::GameObject& window =
        UiImage(b, "WheelWindow", "ui/panel_large.svg", kParked, &b.canvas->transform(), kWindowSize);
    engine::Transform* w = &window.transform();
    auto& control = window.AddComponent<RoulleteWindow>();
    window.AddComponent<engine::UiWindow>();
    b.assets->rouletteWind = &control;

    // The wheel: the frame stays, the face and everything on it turns.
    engine::RectTransform& root = engine::CreateUiObject(b.scene, "PickerWheel", w, {kFrame, kFrame});
    root.SetAnchoredPosition(kWheelCentre);
    auto& wheel = root.gameObject().AddComponent<PickerWheel>();
    UiImage(b, "WheelFrame", "ui/wheel_frame.svg", {0, 0}, &root.transform(), {kFrame, kFrame})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;
    engine::GameObject& face =
        UiImage(b, "WheelCircle", "ui/prize_wheel.svg", {0, 0}, &root.transform(), {kFace, kFace});
    face.GetComponent<engine::Image>()->raycastTarget = false;
    engine::RectTransform& lines = engine::CreateUiObject(b.scene, "Lines", &face.transform(), {0, 0});
    engine::RectTransform& pieces = engine::CreateUiObject(b.scene, "Pieces", &face.transform(), {0, 0});
    // The pointer hangs over the top of the face, its tip on the rim of slot 0.
    UiImage(b, "WheelPointer", "ui/wheel_pointer.svg", {0, kFace * 0.5f + 14}, &root.transform(), {48, 64})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;

    wheel.PickerWheelTransform = &root.transform();
    wheel.wheelCircle = &face.transform();
    wheel.linesParent = &lines.transform();
    wheel.wheelPiecesParent = &pieces.transform();
    wheel.wheelPiecePrefab = SlotTemplate(&b.content);
    wheel.linePrefab = LineTemplate();
    wheel.audioSource = &root.gameObject().AddComponent<engine::AudioSource>();
    wheel.tickAudioClip = WheelTick();
    wheel.volume = data.volume;
    wheel.pitch = data.pitch;
    wheel.spinDuration = data.spinDuration;
    wheel.wheelSize = data.wheelSize;
    for (const WheelSlotData& s : data.slots) {
        WheelPiece p;
        p.Chance = s.Chance;
        p.info = s.info;
        p.Amount = s.Amount;
        wheel.wheelPieces.push_back(std::move(p));
    }
    wheel.staticPieces = Pieces(b, data.templates);
    wheel.SeedRandom(b.seed);
    wheel.OnValidate();
    control.pickerWheel = &wheel;

    // The title and the two controls on the right.
    engine::GameObject& ribbon = UiImage(b, "WheelHeader", "ui/header_ribbon.svg", {250, 190}, w, {380, 80});
    ribbon.GetComponent<engine::Image>()->raycastTarget = false;
    auto& title =
        *UiLabel(b.scene, "WheelTitle", "wheel.title", "", {0, 10}, {340, 46}, 30, &ribbon.transform())
             .GetComponent<engine::Text>();
    title.bold = true;
    title.outline = true;
    title.outlineColor = kInk;

    PressButton spin =
        MakeButton(b, "SpinButton", "ui/button_green.svg", {250, 10}, {280, 92}, "wheel.spin", 34, w);
    spin.button->onClick.Add([c = &control] { c->SpinTheWheel(); });
    spin.button->isMainButton = true;
    PressButton leave =
        MakeButton(b, "LeaveButton", "ui/button_orange.svg", {250, -120}, {240, 80}, "wheel.leave", 28, w);
    leave.button->onClick.Add([c = &control] { c->Disappear(); });
    leave.button->isCloseButton = true;
    control.button = spin.object->GetComponent<engine::Image>();
    control.buttonExit = leave.object->GetComponent<engine::Image>();
    // Dead until the window first appears.
    control.button->raycastTarget = false;
    control.buttonExit->raycastTarget = false;
}

}  // namespace authored
