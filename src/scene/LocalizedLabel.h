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

    // Subscribed at the first enable and for good: a label shown and hidden again and again (the
    // sponsor break's lines) must not make a new handler each time, and one that is hidden still
    // follows a change of language.
    void OnEnable() override;

private:
    bool subscribed_ = false;
};

}  // namespace authored
