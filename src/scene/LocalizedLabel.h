#pragma once
// A text label that shows one entry of the string tables in the active language and follows every
// change of language. The entry is bound by the scene builder before the label is enabled.
#include "platform/Component.h"
#include "platform/Localization.h"

namespace engine {
class Text;
}

namespace authored {

class LocalizedLabel : public engine::Component {
public:
    engine::LocalizedString entry;
    engine::Text* label = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace authored
