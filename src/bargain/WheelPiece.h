#pragma once
// One slot of the prize wheel, or one prize template the slots are filled from. The prize is coded in
// `info`: a catalogue index wins one more of that item, 93 wins an energy unit, 94 wins `Amount`
// dollars, 103 loses an energy unit, 104 loses money by `Amount`; 1 in a template stands for a random
// catalogue item and is replaced by that item's index when a slot is filled. Codes up to kLastWinCode
// are paid by WheelWin of the result window, codes above it are taken by WheelLose.
#include <string>

namespace engine {
struct Sprite;
}

struct WheelPiece {
    static constexpr int kRandomItem = 1;
    static constexpr int kEnergyWin = 93;
    static constexpr int kMoneyWin = 94;
    static constexpr int kLastWinCode = 100;
    static constexpr int kEnergyLoss = 103;
    static constexpr int kMoneyLoss = 104;

    const engine::Sprite* Icon = nullptr;  // shared sprite asset; may be null (a plain rectangle)
    std::string Label;                     // the caption (Russian in templates)
    std::string LabelAlt;                  // the caption in English (templates)
    int info = 0;                          // the prize code
    int Amount = 0;                        // dollars for money, 1 for an item
    float Chance = 100;                    // weight in the draw; 0 is never drawn
    int Index = 0;                         // the slot's position, set when the wheel starts
    double _weight = 0;                    // running sum of Chance up to this slot, set when the wheel starts

    bool IsWin() const { return info <= kLastWinCode; }
};
