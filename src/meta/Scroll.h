#pragma once
// Writes every scroll position change of the scroll view on its object to the console log. The
// scroll view is kept in one reference shared by every instance: the last one started sets it.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class ScrollView;
}

class Scroll : public engine::Component {
public:
    static engine::ScrollView* scrollView;

    void ListenerMethod(engine::Vec2 value);
    static std::string PositionText(engine::Vec2 value);  // "(0.00, 1.00)"

    void OnStart() override;
    void OnDestroy() override;
};
