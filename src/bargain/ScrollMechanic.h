#pragma once
// A vertical drum of text entries that the player turns with a finger: the price wheels of the bargain
// window (dollars and cents). The column follows the finger, coasts on release, slows down by
// friction and then glides until the nearest entry sits on the drum's centre line. Entries grow, move
// toward the centre line and become opaque as they approach it. An endless drum repeats a few entries
// at both ends and jumps the column by one whole data cycle when it nears an end, so it never has to
// move or recycle entries; a finite drum resists being dragged past its ends.
//
// Geometry the scene builder sets up: the drum's own rectangle (its height gives the centre line),
// the column `contentTarget` anchored and pivoted at the drum's top edge with an AutoSizeLayout
// (`contentSize`), and an entry template whose rectangle is anchored to the column's top with a
// centred pivot and whose first child carries the label. Then child i of the column is centred when
// the column's anchored y is heightTemplate * i.
#include <string>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/InlineFunction.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

class AutoSizeLayout;

class ScrollMechanic : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IDropHandler,
                       public engine::IScrollHandler {
public:
    // --- scene data, in the declaration order of the game's design ---
    bool initTest = false;  // when set, the next frame builds the drum from testData and clears it
    bool isInfinite = false;
    std::vector<std::string> testData;
    engine::Template templateValues;  // one entry: a rectangle whose first child has the Text label
    engine::Camera* camera = nullptr;
    engine::RectTransform* targetCanvas = nullptr;
    engine::RectTransform* contentTarget = nullptr;  // the column; moves along its anchored y
    AutoSizeLayout* contentSize = nullptr;           // the layout on the column
    float heightTemplate = 27;                       // entry height, canvas units
    engine::AnimationCurve curve;       // font size factor by closeness to the centre line (0..1)
    engine::AnimationCurve curveShift;  // label offset factor by 1 - closeness
    float speedLerp = 5;                // rate of the final glide onto the centre line
    float minVelocity = 0.2f;           // canvas units per frame below which coasting ends
    float shiftUp = 32;                 // largest downward offset of a label above the centre line
    float shiftDown = 32;               // largest upward offset of a label below the centre line
    float padding = 0;                  // shortens the distance over which closeness falls to 0
    float colorPad = 0.115f;            // closeness at and below which a label is invisible
    float maxFontSize = 48.2f;
    bool isElastic = true;   // finite drums resist past their ends; Initialize decides
    float maxElastic = 50;   // overshoot at which the resistance is complete, canvas units
    float inertiaSense = 4;  // friction rate of the coasting

    // Builds the drum from the strings (each entry is named by its data index) and centres entry
    // firstTarget. Meant to run once; a rebuild replaces the entries at the end of the frame.
    void Initialize(const std::vector<std::string>& dataToInit, bool isInfinite, int firstTarget);
    // The data index of the entry on the centre line (repeats of an endless drum give the index of
    // the entry they repeat); 0 before the drum is built.
    int GetCurrentValue() const;

    // Turns the drum by whole entries (positive: to higher values, as a finger going up), as a drag
    // of that many entry heights let go without a fling: the column moves, and the glide settles it
    // on the entry that is then nearest the centre line. A finite drum stops at its ends. Ignored
    // while a finger holds the drum or before it is built.
    void Step(int entries);
    // Runs when the player takes hold of the drum or turns it with the mouse wheel.
    engine::Action onTouch;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    // One entry per wheel step; only while its window is at rest, like every control.
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;  // followed per frame instead
    void OnDrop(engine::PointerEventData& eventData) override;

    int StartOrder() const override;
    void OnStart() override;
    void OnUpdate() override;

    // Read-only views of the run-time state, for tests and the state dump.
    bool IsDragging() const { return isDragging; }
    float Inertia() const { return inertia; }
    int CurrentCenter() const { return currentCenter; }
    bool IsInitialized() const { return isInitialized; }
    int CountTotal() const { return countTotal; }
    int PadCount() const { return padCount; }
    int CountCheck() const { return countCheck; }
    float Middle() const { return middle; }
    float HeightText() const { return heightText; }

private:
    engine::RectTransform* OwnRect() const;
    // The pointer's screen height (window pixels, y up) in canvas units.
    float PointerHeight(float screenY) const;
    void CreateEntry(const std::string& text, int dataIndex);
    void Restyle(engine::Transform& child, float y);
    void HideLabels(int from, int to);  // children [from, to) get font size 0
    static engine::Text* LabelOf(engine::Transform& entry);

    bool isDragging = false;
    float inertia = 0;
    float startPosContent = 0;
    float startPosMouse = 0;
    float middle = 0;
    float heightText = 27;
    int countCheck = 4;
    int currentCenter = 0;
    bool isInitialized = false;
    int countTotal = 0;
    int padCount = 0;
};
