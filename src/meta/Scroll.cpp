/*
 * Hooks a listener to the scroll view when the component starts; each change then goes through
 * PositionText, which builds the two-decimal text, to the log.
 */
#include "meta/Scroll.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"

engine::ScrollView* Scroll::scrollView = nullptr;

std::string Scroll::PositionText(engine::Vec2 value) {
    // Written by hand, not through the locale: a point on every machine.
    char buf[64];
    auto part = [](float v, char* out, size_t n) {
        const float r = std::round(v * 100) / 100;
        const int whole = static_cast<int>(std::fabs(r));
        // Rounded again because r * 100 can land just under the whole number. An input of -1.256
        // prints as -1.26, while -0.001 rounds to zero and prints without a sign.
        const int cents = static_cast<int>(std::lround(std::fabs(r) * 100)) % 100;
        std::snprintf(out, n, "%s%d.%02d", r < 0 ? "-" : "", whole, cents);
    };
    char x[24], y[24];
    part(value.x, x, sizeof x);
    part(value.y, y, sizeof y);
    std::snprintf(buf, sizeof buf, "(%s, %s)", x, y);
    return buf;
}

void Scroll::ListenerMethod(engine::Vec2 value) {
    engine::Log::Info("ListenerMethod: " + PositionText(value));
}

void Scroll::OnStart() {
    scrollView = gameObject().GetComponent<engine::ScrollView>();
    if (!scrollView) {
        engine::Log::Error("Scroll on \"" + gameObject().name +
                           "\": no scroll view component found; nothing is logged");
        return;
    }
    scrollView->AddPositionListener([this](engine::Vec2 v) { ListenerMethod(v); });
}

void Scroll::OnDestroy() {
    // A later instance may have replaced the shared reference, so it is cleared only when it
    // points at this object's own view.
    if (scrollView && &scrollView->gameObject() == &gameObject())
        scrollView = nullptr;
}
