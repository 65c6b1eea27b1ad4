#pragma once
// The line of the not-enough-energy pop-up that says when the next unit of energy comes ("Next energy
// in 0:42"), counting down from the energy timer while the pop-up is open. Its text is a localized
// pattern in which "{0}" stands for the time left as minutes and seconds (M:SS), so it follows the
// language too. With no timer, or a restore time under which no unit ever comes, the line is empty.
#include <string>

#include "platform/Component.h"

namespace engine {
class Text;
}

class NextEnergyLabel : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::string patternKey;  // a string-table key

    // "M:SS" for a number of seconds (0 and above).
    static std::string Clock(int seconds);

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show();

    int shownSeconds = -2;  // nothing shown yet
    std::string shownLanguage;
};
