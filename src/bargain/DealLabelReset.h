#pragma once
// The deal label names the deal of this bargain only: it is cleared when the next one opens, before
// anything lies on the slot.
#include "platform/Component.h"

namespace engine {
class Text;
}  // namespace engine

class DealLabelReset : public engine::Component {
public:
    engine::Text* deal = nullptr;

    void OnStart() override;
    void OnDestroy() override;

private:
    void Clear();
};
