/*
 * Checks how anchors, pivot, size delta and anchored position turn into a local position and a
 * rectangle, and how these react to later changes. A table of hand-worked layouts covers a single
 * parent and child; the fixture tests then resize, re-pivot, reparent, scale and rotate. Two rules
 * run through the numbers: the anchored position survives a change of pivot or parent size while
 * the local position is recomputed, and rect() is given in the object's own space with the pivot
 * at the origin. The last test applies the same rules to a root canvas.
 */
#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

// Compares with a small tolerance because the positions are results of float arithmetic, where
// exact equality could fail on rounding.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

void ExpectRect(const Rect& r, Rect expected) {
    EXPECT_NEAR(r.x, expected.x, 1e-4f);
    EXPECT_NEAR(r.y, expected.y, 1e-4f);
    EXPECT_NEAR(r.width, expected.width, 1e-4f);
    EXPECT_NEAR(r.height, expected.height, 1e-4f);
}

struct Layout {
    const char* name;
    Vec2 parentPivot;  // parent is 200 x 100
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    Vec2 anchored;
    Vec2 expectedLocal;  // worked out by hand from the parent rect
    // In the child's own space, so x is -pivot.x * width and y is -pivot.y * height: a 180 x 90
    // rectangle with a centred pivot starts at (-90, -45).
    Rect expectedRect;
};

// Parent rect with a centred pivot: (-100, -50, 200, 100); with pivot (0, 0): (0, 0, 200, 100).
const Layout kLayouts[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {40, 20},
     {10, 20},
     {10, 20},
     {-20, -10, 40, 20}},
    {"bottom-left anchor",
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0.5f, 0.5f},
     {40, 20},
     {10, 20},
     {-90, -30},
     {-20, -10, 40, 20}},
    {"top-right anchor, top-left pivot",
     {0.5f, 0.5f},
     {1, 1},
     {1, 1},
     {0, 1},
     {40, 20},
     {-5, -5},
     {95, 45},
     {0, -20, 40, 20}},
    {"stretched both ways",
     {0.5f, 0.5f},
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -10},
     {0, 0},
     {0, 0},
     {-90, -45, 180, 90}},
    {"stretched, bottom-left pivot",
     {0.5f, 0.5f},
     {0, 0},
     {1, 1},
     {0, 0},
     {-20, -10},
     {3, 4},
     {-97, -46},
     {0, 0, 180, 90}},
    {"stretched horizontally",
     {0.5f, 0.5f},
     {0, 0.5f},
     {1, 0.5f},
     {0.25f, 0.5f},
     {0, 30},
     {0, 10},
     {-50, 10},
     {-50, -15, 200, 30}},
    {"parent pivot at its corner",
     {0, 0},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 10},
     {0, 0},
     {100, 50},
     {-5, -5, 10, 10}},
    {"parent corner pivot, top stretch",
     {0, 0},
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {-10, 20},
     {0, -2},
     {100, 98},
     {-95, -20, 190, 20}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failure would print the row as raw bytes.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

class UiRectTransformLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(UiRectTransformLayout, AnchoredPositionMapsToLocalPositionAndBack) {
    const Layout& c = GetParam();
    engine::Scene scene;
    auto& parent = engine::CreateUiObject(scene, "parent", nullptr, {200, 100});
    parent.SetPivot(c.parentPivot);
    auto& child = engine::CreateUiObject(scene, "child", &parent.transform());
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    // Sets a depth to be preserved. The x and y written here are replaced by SetAnchoredPosition
    // below.
    child.transform().SetLocalPosition({0, 0, 7});

    child.SetAnchoredPosition(c.anchored);
    ExpectNear(child.transform().LocalPosition().xy(), c.expectedLocal);
    EXPECT_FLOAT_EQ(child.transform().LocalPosition().z, 7);  // depth is not the rectangle's business
    ExpectNear(child.AnchoredPosition(), c.anchored);
    ExpectRect(child.rect(), c.expectedRect);

    // Moving the transform directly (as a tween does) shows up in the anchored position.
    child.transform().SetLocalPosition(child.transform().LocalPosition() + Vec3{1, -2, 0});
    ExpectNear(child.AnchoredPosition(), c.anchored + Vec2{1, -2});
}

// GoogleTest accepts only letters, digits and underscores in these names, so other characters are
// replaced: "bottom-left anchor" becomes "bottom_left_anchor". Row names must still differ after
// the replacement, since duplicate test names are rejected.
INSTANTIATE_TEST_SUITE_P(Table, UiRectTransformLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// A 200 x 100 parent without a parent of its own, and a 40 x 20 child in it, built anew for every
// test. Members are initialised in declaration order, so scene has to come before parent, and
// parent before child.
struct UiRectTransform : ::testing::Test {
    engine::Scene scene;
    RectTransform& parent = engine::CreateUiObject(scene, "parent", nullptr, {200, 100});
    RectTransform& child = engine::CreateUiObject(scene, "child", &parent.transform(), {40, 20});
};

TEST_F(UiRectTransform, WithoutParentRectTheAnchoredPositionIsTheLocalPosition) {
    parent.SetAnchoredPosition({12, -3});
    ExpectNear(parent.transform().LocalPosition().xy(), {12, -3});
    // With no parent rectangle the anchor span adds nothing, so the size stays at the size delta,
    // 200 x 100.
    parent.SetAnchors({0, 0}, {1, 1});  // nothing to stretch against
    ExpectRect(parent.rect(), {-100, -50, 200, 100});
}

TEST_F(UiRectTransform, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    child.SetAnchors({0, 0}, {1, 1});
    child.SetSizeDelta({0, 0});
    // Solves for the size delta: the anchors already span the parent's 200, so a width of 150
    // needs 150 - 200 = -50. The height is not touched and still fills the parent's 100.
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(child.rect().width, 150);
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -50);
    EXPECT_FLOAT_EQ(child.rect().height, 100);
    ExpectNear(child.AnchorMin(), {0, 0});
    ExpectNear(child.AnchorMax(), {1, 1});

    auto& fixed = engine::CreateUiObject(scene, "fixed", &parent.transform(), {40, 20});
    fixed.SetAnchoredPosition({5, 5});
    // Both anchors share one point, so the span is 0 and the size delta equals the requested size.
    fixed.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 33);
    EXPECT_FLOAT_EQ(fixed.SizeDelta().y, 33);
    EXPECT_FLOAT_EQ(fixed.rect().height, 33);
    ExpectNear(fixed.AnchoredPosition(), {5, 5});
    ExpectNear(fixed.transform().LocalPosition().xy(), {5, 5});  // own size never moves the pivot
}

TEST_F(UiRectTransform, ChildrenKeepTheirAnchoredPlaceWhenTheParentRectChanges) {
    child.SetAnchors({0, 1}, {0, 1});  // hangs from the top-left corner
    child.SetPivot({0, 1});
    child.SetAnchoredPosition({10, -10});
    // The parent's top-left corner is (-100, 50); adding (10, -10) gives (-90, 40).
    ExpectNear(child.transform().LocalPosition().xy(), {-90, 40});

    auto& band = engine::CreateUiObject(scene, "band", &parent.transform());
    band.SetAnchors({0, 0}, {1, 1});
    band.SetSizeDelta({0, 0});
    auto& inBand = engine::CreateUiObject(scene, "inBand", &band.transform(), {10, 10});
    inBand.SetAnchors({1, 1}, {1, 1});
    inBand.SetAnchoredPosition({-5, -5});
    ExpectNear(inBand.transform().LocalPosition().xy(), {95, 45});

    // The centred pivot splits the growth, moving the top edge from 50 to 150. Children hung from
    // the top therefore rise by 100 in local space while their anchored positions stay as set.
    parent.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);  // grows up and down
    ExpectNear(child.AnchoredPosition(), {10, -10});
    ExpectNear(child.transform().LocalPosition().xy(), {-90, 140});
    // The stretched band grew with its parent, and the grandchild followed the band's corner.
    EXPECT_FLOAT_EQ(band.rect().height, 300);
    ExpectNear(inBand.transform().LocalPosition().xy(), {95, 145});

    // The parent's rectangle becomes (0, 0, 200, 300), which puts its top-left corner at (0, 300)
    // and the child at (10, 290).
    parent.SetPivot({0, 0});  // the parent's rect now starts at its origin
    ExpectNear(child.transform().LocalPosition().xy(), {10, 290});
    ExpectNear(child.AnchoredPosition(), {10, -10});
}

TEST_F(UiRectTransform, PivotChangeKeepsTheAnchoredPosition) {
    child.SetAnchors({0, 0}, {1, 0});  // stretched along the bottom
    child.SetAnchoredPosition({0, 10});
    ExpectNear(child.transform().LocalPosition().xy(), {0, -40});
    // The reference point on the anchors moves with the pivot, from the middle of the bottom edge
    // to its left end: x goes from 0 to -100. The rectangle itself shifts too, its left edge going
    // from -120 to -100.
    child.SetPivot({0, 0});
    ExpectNear(child.AnchoredPosition(), {0, 10});
    ExpectNear(child.transform().LocalPosition().xy(), {-100, -40});
    ExpectRect(child.rect(), {0, 0, 240, 20});  // width = 200 from the anchors + 40 sizeDelta
}

TEST_F(UiRectTransform, ReparentingKeepsTheWorldRectOrTheAnchoredPlace) {
    auto& other = engine::CreateUiObject(scene, "other", nullptr, {400, 400});
    other.transform().SetLocalPosition({1000, 0, 0});

    child.SetAnchors({0, 0}, {1, 1});  // 200 + 40 wide under the parent
    child.SetAnchoredPosition({5, 0});
    auto& grandchild = engine::CreateUiObject(scene, "grandchild", &child.transform(), {10, 10});
    grandchild.SetAnchors({1, 1}, {1, 1});
    grandchild.SetAnchoredPosition({0, 0});
    const Vec3 cornerBefore = grandchild.transform().Position();

    // Keeping the world place means the 240 x 120 size has to be expressed against a 400 x 400
    // parent: 240 - 400 = -160 and 120 - 400 = -280. The grandchild hangs from the child's corner,
    // so it stays put only if that size is kept.
    child.SetParent(&other.transform(), true);
    ExpectNear(child.transform().Position().xy(), {5, 0});
    ExpectRect(child.rect(), {-120, -60, 240, 120});
    ExpectNear(child.SizeDelta(), {-160, -280});
    ExpectNear(grandchild.transform().Position().xy(), cornerBefore.xy());

    // A template root laid out on its own, then put under a canvas without keeping its world place.
    auto& popup = engine::CreateUiObject(scene, "popup", nullptr, {50, 50});
    popup.SetAnchors({1, 0}, {1, 0});
    popup.SetPivot({1, 0});
    popup.SetAnchoredPosition({-10, 10});
    // Here the anchored position is kept and the world position changes. The bottom-right corner
    // of the new parent is (200, -200), and (-10, 10) from it is (190, -190).
    popup.SetParent(&other.transform(), false);
    ExpectNear(popup.AnchoredPosition(), {-10, 10});
    ExpectNear(popup.transform().LocalPosition().xy(), {190, -190});  // bottom-right corner of "other"
}

TEST_F(UiRectTransform, WorldCornersAndContainmentFollowTheTransformChain) {
    parent.transform().SetLocalPosition({100, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    child.SetAnchoredPosition({10, 0});
    Vec3 corners[4];
    // Corners come in the order bottom-left, top-left, top-right, bottom-right. The left edge is
    // (10 - 20) * 2 + 100 = 80 and the right edge (10 + 20) * 2 + 100 = 160.
    child.GetWorldCorners(corners);
    // child rect (-20, -10, 40, 20) around local (10, 0), doubled, moved by 100
    ExpectNear(corners[0].xy(), {80, -20});
    ExpectNear(corners[1].xy(), {80, 20});
    ExpectNear(corners[2].xy(), {160, 20});
    ExpectNear(corners[3].xy(), {160, -20});
    EXPECT_TRUE(child.ContainsWorldPoint({81, 0}));
    EXPECT_FALSE(child.ContainsWorldPoint({79, 0}));

    // A quarter turn stands the rectangle upright, now x 80 to 120 and y -20 to 60. The two points
    // swap roles: (100, 50) was outside before the turn and (150, 0) was inside.
    parent.transform().SetLocalRotationZ(90);  // rotation is honoured
    EXPECT_TRUE(child.ContainsWorldPoint({100, 50}));
    EXPECT_FALSE(child.ContainsWorldPoint({150, 0}));

    // Zero scale collapses the corners onto (100, 0). The test uses that very point, so even an
    // exact hit must not count.
    parent.transform().SetLocalScale({0, 0, 1});  // a pop-up before it grows catches nothing
    EXPECT_FALSE(child.ContainsWorldPoint({100, 0}));
}

// The root rectangle is centred, so canvas space runs from (-640, -360) to (640, 360) and, with
// the canvas at the origin, matches world space.
TEST(UiCanvas, RootCanvasIsTheReferenceRectangleCentredOnTheOrigin) {
    engine::Scene scene;
    auto& canvas = engine::CreateCanvas(scene, "Canvas");
    ExpectRect(canvas.rectTransform()->rect(), {-640, -360, 1280, 720});
    ExpectNear(canvas.transform().Position().xy(), {0, 0});
    EXPECT_TRUE(canvas.IsRootCanvas());

    // A hint placed by local position is a canvas-space point; one anchored to the top-left corner
    // sits at the top-left of the screen.
    auto& hint = engine::CreateUiObject(scene, "hint", &canvas.transform(), {10, 10});
    hint.transform().SetLocalPosition({465, 18, 0});
    ExpectNear(hint.transform().Position().xy(), {465, 18});
    auto& corner = engine::CreateUiObject(scene, "corner", &canvas.transform(), {10, 10});
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetAnchoredPosition({0, 0});
    ExpectNear(corner.transform().Position().xy(), {-640, 360});

    // A canvas placed below another canvas is not a root, even though it carries the same
    // component.
    auto& nested = engine::CreateUiObject(scene, "nested", &canvas.transform())
                       .gameObject()
                       .AddComponent<engine::Canvas>();
    EXPECT_FALSE(nested.IsRootCanvas());
}

}  // namespace
