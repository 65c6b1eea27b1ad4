#pragma once
// The trader's word on a missed price: a speech bubble above his slot with a face and two or three
// words saying whether the price was too high or too low for the nearest profit zone, and whether it
// came close. It never changes the deal: the attempt stays spent, the zones stay hidden, and the
// bubble only shows what the trader would say. The setting "reaction_on" (on unless stored as 0)
// keeps the bubble away; the judgement is made either way, so the state dump and a scripted player
// can read it.
#include <string>

#include "platform/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

struct PriceReaction {
    enum class Kind { None, TooHigh, TooLow };
    Kind kind = Kind::None;
    bool close = false;  // within the close share of the bar's span from the nearest zone
    int zone = 0;        // 1 the plain zone, 2 the bonus zone: the one nearest the price; 0 for None
    float price = 0;
    // Counts the reactions since the game started, so a reader can tell a new one from the last.
    unsigned serial = 0;

    // "tooHigh", "tooLow" or "none", as the state dump writes it.
    static const char* KindName(Kind kind);
};

// Judges a missed price against the zones [oneStart, oneStart + oneWidth] and [twoStart, twoStart +
// twoWidth]. The nearer zone (zone two when both are as near) decides the side; a price inside a zone
// (only possible off the bar's right end, where no deal follows) counts as too high and close. Close
// means no farther than closeShare * span from that zone. The serial is left at 0.
PriceReaction JudgeMissedPrice(float price, float oneStart, float oneWidth, float twoStart, float twoWidth,
                               float span, float closeShare);

class TraderReaction : public engine::Component {
public:
    static constexpr const char* kSettingKey = "reaction_on";
    // The string keys of the four sayings, in data/strings_bargain.json.
    static constexpr const char* kTooHighKey = "reaction.tooHigh";
    static constexpr const char* kBitHighKey = "reaction.bitHigh";
    static constexpr const char* kTooLowKey = "reaction.tooLow";
    static constexpr const char* kBitLowKey = "reaction.bitLow";

    static constexpr float kDefaultCloseShare = 0.15f;

    // Scene data.
    float closeShare = kDefaultCloseShare;  // of the bar's span
    float showSeconds = 1.5f;               // in full view, between the pop and the fade
    float popSeconds = 0.25f;
    float fadeSeconds = 0.35f;

    engine::CanvasGroup* group = nullptr;  // fades the whole bubble
    engine::Text* words = nullptr;
    engine::GameObject* frown = nullptr;    // too much
    engine::GameObject* puzzled = nullptr;  // too cheap
    engine::GameObject* eager = nullptr;    // close, either way

    // The bubble pops in with this reaction unless the setting is off; a bubble already up is
    // replaced.
    void Show(const PriceReaction& reaction);
    // Takes the bubble away at once (a new price is on its way, or the bargain ended).
    void Hide();
    bool Showing() const;
    // The saying for a reaction, in the active language.
    std::string Saying(const PriceReaction& reaction) const;
    bool Enabled() const;
};
