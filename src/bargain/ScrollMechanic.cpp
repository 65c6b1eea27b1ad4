/*
 * Builds a column of text entries and moves it so that one of them rests on the centre line.
 * OnStart measures the drum and must run before Initialize, which creates the entries and places
 * the column. From then on OnUpdate owns the motion: it turns pointer movement into position and
 * inertia, wraps an endless column, restyles the visible entries and glides to the nearest one.
 * The pointer handlers mainly record where a drag began, and GetCurrentValue reads the result from
 * the name of the centred entry.
 */
#include "bargain/ScrollMechanic.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bargain/AutoSizeLayout.h"
#include "core/GameEvents.h"
#include "core/StartOrder.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/UiWindow.h"
#include "platform/Wired.h"

namespace {

// Rounds up for a >= 0 and b > 0: CeilDiv(3, 2) is 2. Callers test n > 0 first, which avoids a
// division by zero.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

int ScrollMechanic::StartOrder() const {
    return StartOrder::DigitWheel;
}

engine::RectTransform* ScrollMechanic::OwnRect() const {
    return gameObject().GetComponent<engine::RectTransform>();
}

void ScrollMechanic::OnStart() {
    heightText = heightTemplate * 0.5f;
    if (engine::RectTransform* own = OwnRect())
        middle = own->SizeDelta().y * 0.5f;
    else
        engine::Log::Warning("ScrollMechanic on \"" + gameObject().name + "\" has no rectangle");
    // The pads let the first and the last entry reach the centre line.
    if (contentSize) {
        // With a drum 135 high and entries of 27, middle is 67.5 and the pad 54, so the first
        // entry's centre lies 54 + 13.5 = 67.5 below the column's top, on the centre line at y =
        // 0.
        contentSize->topPad = middle - heightText;
        contentSize->bottomPad = middle - heightText;
    }
    // The number of entries that fit in the drum, rounded up: 135 / 27 gives 5.
    countCheck = static_cast<int>(std::ceil(2 * middle / heightTemplate));
}

void ScrollMechanic::Initialize(const std::vector<std::string>& dataToInit, bool isInfinite,
                                int firstTarget) {
    const int n = static_cast<int>(dataToInit.size());
    countTotal = n;
    if (!engine::Wired(contentTarget, "ScrollMechanic.contentTarget", "scene/Bargain.cpp"))
        return;
    // The engine tears destroyed objects down only at the end of the frame; taking them off the
    // column now keeps the child indices (and so the centred entry) right from this frame on.
    engine::Transform& column = contentTarget->transform();
    while (column.ChildCount() > 0) {
        engine::GameObject& old = column.Children().back()->gameObject();
        scene().Destroy(old);
        old.transform().SetParent(nullptr, false);
    }

    // Half a drum of entries plus one, enough to fill the space above a centred first entry. For
    // countCheck 5 this is 3, so 100 endless entries get 97, 98 and 99 in front.
    const int k = countCheck / 2 + 1;
    this->isInfinite = isInfinite;
    int startIndex = firstTarget;
    if (isInfinite) {
        if (n > k) {
            padCount = k;
            for (int i = n - k; i < n; ++i)
                CreateEntry(dataToInit[i], i);
        } else {
            padCount = n;
            // A short list is repeated whole, so every repeat still lines up with its data cycle.
            const int copies = n > 0 ? CeilDiv(k, n) : 0;
            for (int c = 0; c < copies; ++c)
                for (int i = 0; i < n; ++i)
                    CreateEntry(dataToInit[i], i);
        }
        // Skips the repeats in front. In a short list padCount is one cycle however many copies
        // were made, so the child found still carries data index firstTarget.
        startIndex = padCount + firstTarget;
        isElastic = false;
    } else {
        isElastic = true;
        padCount = k;
    }
    contentTarget->SetAnchoredPosition({0, 2 * heightText * static_cast<float>(startIndex)});

    for (int i = 0; i < n; ++i)
        CreateEntry(dataToInit[i], i);

    if (isInfinite) {
        const int c = countCheck / 2;
        if (c + 1 < n) {
            for (int i = 0; i <= c; ++i)
                CreateEntry(dataToInit[i], i);
        } else {
            const int copies = n > 0 ? CeilDiv(c + 1, n) : 0;
            for (int r = 0; r < copies; ++r)
                for (int i = 0; i < n; ++i)
                    CreateEntry(dataToInit[i], i);
        }
    }

    if (contentSize)
        contentSize->UpdateLayout(true, false);
    // The update names the centred entry every frame; naming it now as well lets a caller read the
    // value before the drum's next frame.
    currentCenter = std::clamp(startIndex, 0, std::max(0, column.ChildCount() - 1));
    isInitialized = true;
}

void ScrollMechanic::CreateEntry(const std::string& text, int dataIndex) {
    engine::GameObject& entry = scene().Instantiate(templateValues, &contentTarget->transform());
    if (engine::Text* label = LabelOf(entry.transform()))
        label->text = text;
    // GetCurrentValue parses this name, which is why a repeat carries the index of the entry it
    // repeats and not its own place in the column.
    entry.name = std::to_string(dataIndex);
    if (auto* rect = entry.GetComponent<engine::RectTransform>()) {
        const engine::RectTransform* own = OwnRect();
        rect->SetSizeDelta({own ? own->rect().width : rect->SizeDelta().x, heightTemplate});
    }
}

engine::Text* ScrollMechanic::LabelOf(engine::Transform& entry) {
    if (entry.ChildCount() == 0)
        return nullptr;
    return entry.Children().front()->gameObject().GetComponent<engine::Text>();
}

int ScrollMechanic::GetCurrentValue() const {
    if (!contentTarget)
        return 0;
    const auto& children = contentTarget->transform().Children();
    if (currentCenter < 0 || currentCenter >= static_cast<int>(children.size()))
        return 0;
    const std::string& name = children[currentCenter]->gameObject().name;
    int value = 0;
    // A name that does not start with a number leaves value at 0.
    std::from_chars(name.data(), name.data() + name.size(), value);
    return value;
}

float ScrollMechanic::PointerHeight(float screenY) const {
    const float pixelHeight = camera ? camera->PixelHeight()
                                     : engine::Canvas::kReferenceResolution.y * scene().input().ScreenScale();
    const float canvasHeight =
        targetCanvas ? targetCanvas->rect().height : engine::Canvas::kReferenceResolution.y;
    if (pixelHeight <= 0)
        return 0;
    // Scales window pixels to canvas units: pixel 400 of 1600 on a canvas 800 high gives 200.
    return screenY / pixelHeight * canvasHeight;
}

void ScrollMechanic::OnBeginDrag(engine::PointerEventData& eventData) {
    if (GameEvents::instance)
        GameEvents::instance->PikingPrice();
    if (onTouch)
        onTouch();
    isDragging = true;
    // The pointer and the column are recorded together; OnUpdate places the column by the
    // difference from this pair.
    startPosMouse = PointerHeight(eventData.position.y);
    startPosContent = contentTarget ? contentTarget->AnchoredPosition().y : 0;
}

void ScrollMechanic::OnDrag(engine::PointerEventData& /*eventData*/) {}

void ScrollMechanic::OnScroll(engine::PointerEventData& eventData) {
    if (!engine::UiWindow::ChainAtRest(gameObject()))
        return;
    // Rounds to whole entries, so a scroll of 0.4 counts as none and does not reach onTouch.
    const int entries = static_cast<int>(std::lround(eventData.scrollDelta.y));
    if (entries == 0)
        return;
    if (onTouch)
        onTouch();
    Step(entries);
}

void ScrollMechanic::Step(int entries) {
    if (!isInitialized || !contentTarget || isDragging || entries == 0)
        return;
    if (GameEvents::instance)
        GameEvents::instance->PikingPrice();
    const float step = 2 * heightText;
    const engine::Vec2 anchored = contentTarget->AnchoredPosition();
    // Mid-glide the column is a fraction off an entry; a whole step from there still settles one
    // entry further than the glide would have.
    float y = anchored.y + step * static_cast<float>(entries);
    if (isElastic) {
        // The column's height less one drum height is the last entry's position: ten entries of 27
        // with two pads of 54 make 378, and 378 - 135 = 243 = 9 * 27. An endless drum is not
        // limited here; the next update wraps it.
        const float lastY = contentTarget->rect().height - 2 * middle;
        y = std::clamp(y, 0.0f, std::max(0.0f, lastY));
    }
    // Left-over coasting would carry the column beyond the requested entry.
    inertia = 0;
    contentTarget->SetAnchoredPosition({anchored.x, y});
    // Named at once, so that a check right after the key reads the new value; the update keeps it.
    const int count = contentTarget->transform().ChildCount();
    if (count > 0)
        currentCenter = std::clamp(static_cast<int>(std::nearbyint(y / step)), 0, count - 1);
}

void ScrollMechanic::OnDrop(engine::PointerEventData& /*eventData*/) {
    isDragging = false;
}

void ScrollMechanic::OnUpdate() {
    const engine::InputSystem& input = scene().input();
    // Ends the drag whether or not OnDrop is delivered.
    if (input.WasPrimaryButtonReleasedThisFrame())
        isDragging = false;
    if (initTest) {
        initTest = false;
        Initialize(testData, isInfinite, 0);
    }
    if (!isInitialized || !contentTarget)
        return;

    const engine::Vec2 anchored = contentTarget->AnchoredPosition();
    float y = anchored.y;
    const float m = middle;
    const float h = heightText;
    const float step = 2 * h;                                  // one entry
    const float lastY = contentTarget->rect().height - 2 * m;  // the last entry on the centre line
    const float p = PointerHeight(input.PointerPosition().y);
    const float dt = Time().deltaTime();

    if (isDragging && isElastic) {
        const float moved = p - startPosMouse;
        if (y < 0 || y > lastY) {
            inertia = 0;
            const float overshoot = y < 0 ? std::fabs(y) : std::fabs(lastY - y);
            // The further out the column is, the less it follows: 25 units past the end with
            // maxElastic 50, a finger move of 10 shifts it by 5. Inertia is zeroed so that a
            // release out here does not fling it further.
            y = startPosContent + moved * engine::Clamp01(1 - overshoot / maxElastic);
        } else {
            // The distance moved in this frame; after release it becomes the coasting speed, in
            // canvas units per frame.
            inertia = startPosContent + moved - y;
            y = startPosContent + moved;
        }
        // The resistance depends on where the column is now, so each frame measures from here.
        startPosMouse = p;
        startPosContent = y;
    } else if (isDragging) {
        // Unlike the elastic branch, this measures from the start of the drag or from the last
        // jump.
        const float target = startPosContent + (p - startPosMouse);
        inertia = target - y;
        y = target;
    } else {
        y += inertia;
        if (y < 0)
            inertia *= engine::Clamp01(1 - std::fabs(y) / maxElastic);
        else if (y > lastY)
            inertia *= engine::Clamp01(1 - std::fabs(lastY - y) / maxElastic);
        else
            inertia = engine::Lerp(inertia, 0, engine::Clamp01(inertiaSense * dt));
    }

    engine::Transform& column = contentTarget->transform();
    const int count = column.ChildCount();

    if (isInfinite && countTotal > 0) {
        // Jump by one whole data cycle: the repeats at the ends look exactly like the entries they
        // stand for, so the picture does not change. The labels left behind are hidden, since the
        // restyling below only reaches the visible window.
        const float cycle = step * static_cast<float>(countTotal);
        bool jumped = false;
        // For 100 entries of 27 the cycle is 2700: y = 60, near child 2 (data 99), becomes 2760,
        // near child 102, which is data 99 too.
        if (y < m) {
            y += cycle;
            HideLabels(0, countTotal);
            jumped = true;
        } else if (y > lastY - m) {
            y -= cycle;
            HideLabels(count - countTotal, count);
            jumped = true;
        }
        if (jumped) {
            // The drag starts afresh from the new place; with the old pair the next frame would
            // compute the position before the jump and undo it.
            startPosMouse = p;
            startPosContent = y;
        }
    }

    // The first entry whose edge can reach into the drum. With y = 270, middle 67.5 and half
    // height 13.5, (270 - 81) / 27 = 7, so children 7 to 12 are restyled around the centred child
    // 10.
    const int first = static_cast<int>(std::ceil((y - (m + h)) / step));
    const int from = std::max(0, first);
    const int to = std::min(count, first + countCheck + 1);
    for (int i = from; i < to; ++i)
        Restyle(*column.Children()[i], y);
    // Computed after the wrap, so the index belongs to the column's new place; the clamp covers a
    // finite drum pulled past its ends.
    currentCenter = count > 0 ? std::clamp(static_cast<int>(std::nearbyint(y / step)), 0, count - 1) : 0;

    // A finger holding the drum still also gives zero inertia, so the button test keeps the column
    // from sliding away under it.
    if (count > 0 && std::fabs(inertia) < minVelocity && !input.IsPrimaryButtonHeld()) {
        inertia = 0;
        float centreY = 0;
        if (auto* rect = column.Children()[currentCenter]->gameObject().GetComponent<engine::RectTransform>())
            centreY = rect->AnchoredPosition().y;
        // Child i lies at -(middle + 27 * i), so the target works out as 27 * i. Each frame covers
        // a share of the remaining distance, about 8% at speedLerp 5 and 1/60 s. This also brings
        // an overshot finite drum back to its end entry.
        y = engine::Lerp(y, -centreY - m, engine::Clamp01(speedLerp * dt));
    }

    contentTarget->SetAnchoredPosition({anchored.x, y});
}

void ScrollMechanic::HideLabels(int from, int to) {
    const auto& children = contentTarget->transform().Children();
    from = std::max(0, from);
    to = std::min(static_cast<int>(children.size()), to);
    for (int i = from; i < to; ++i)
        if (engine::Text* label = LabelOf(*children[i]))
            label->fontSize = 0;
}

void ScrollMechanic::Restyle(engine::Transform& child, float y) {
    auto* rect = child.gameObject().GetComponent<engine::RectTransform>();
    engine::Text* label = LabelOf(child);
    if (!rect || !label)
        return;
    // The signed distance from the centre line, positive above it: with y = 270, child 9 at -310.5
    // gives 270 - 310.5 + 67.5 = 27.
    const float d = y + rect->AnchoredPosition().y + middle;
    const float reach = middle - padding;
    // Closeness, 1 on the centre line and 0 at reach: 27 of 67.5 gives 0.6. If padding uses up the
    // whole reach, only an entry exactly on the line counts as close.
    const float t = reach > 0 ? engine::Clamp01(1 - std::fabs(d) / reach) : (d == 0 ? 1.0f : 0.0f);

    const float s = curveShift.Evaluate(1 - t);
    if (engine::RectTransform* labelRect = label->rectTransform())
        labelRect->SetAnchoredPosition(d > 0 ? engine::Vec2{0, -s * shiftUp}
                                             : engine::Vec2{0, s * shiftDown});
    label->fontSize = maxFontSize * curve.Evaluate(t);
    // Rescales closeness above colorPad to the full alpha range: 0.6 with colorPad 0.115 gives
    // 0.485 / 0.885, about 0.55. A colorPad of 1 or more would divide by zero or flip the sign, so
    // it becomes a plain threshold.
    const float fade = 1 - colorPad;
    label->SetAlpha(fade > 0 ? engine::Clamp01((t - colorPad) / fade) : (t > colorPad ? 1.0f : 0.0f));
}
