/*
 * Keeps a text label in step with its string-table entry while enabled; without a bound entry or
 * label, enabling does nothing.
 */
#include "scene/LocalizedLabel.h"

#include <string>

#include "platform/Text.h"

namespace authored {

void LocalizedLabel::OnEnable() {
    if (!entry.IsBound() || !label)
        return;
    engine::Text* text = label;
    entry.Subscribe([text](const std::string& value) { text->text = value; });
}

void LocalizedLabel::OnDisable() {
    entry.Unsubscribe();
}

}  // namespace authored
