/*
 * Subscribes the label's text to its localized entry once, on the first enable that finds both
 * set.
 */
#include "scene/LocalizedLabel.h"

#include <string>

#include "platform/Text.h"

namespace authored {

void LocalizedLabel::OnEnable() {
    if (subscribed_ || !entry.IsBound() || !label)
        return;
    subscribed_ = true;
    engine::Text* text = label;
    entry.Subscribe([text](const std::string& value) { text->text = value; });
}

}  // namespace authored
