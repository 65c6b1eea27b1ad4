/*
 * Checks how AutoSizeLayout stacks a panel's children, resizes the panel and repeats its passes
 * over later frames. LayoutWorld builds a scene with a 200 by 50 panel; a test adds children,
 * calls UpdateLayout and then measures gaps or anchored positions. The first argument of
 * UpdateLayout asks for repeated passes, the second for nested layouts to be laid out too. To see
 * whether a later pass ran, tests move a child to y 99 and look whether it is put back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bargain/AutoSizeLayout.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace {

struct ChildShape {
    engine::Vec2 size;
    engine::Vec2 pivot;
};

// The log capture is declared before the scene, so it is constructed first and destroyed last, and
// it spans the scene's whole life.
struct LayoutWorld {
    engine::LogCapture log;
    engine::Scene scene;
    engine::RectTransform* panel = nullptr;
    AutoSizeLayout* layout = nullptr;
    std::vector<engine::RectTransform*> children;

    explicit LayoutWorld(bool vertical = true) {
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::Scene::BuildScope build(scene);
        engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
        panel = &engine::CreateUiObject(scene, "Panel", &canvas.transform(), {200, 50});
        layout = &panel->gameObject().AddComponent<AutoSizeLayout>();
        layout->isVertical = vertical;
    }

    // A child anchored to the panel's top edge (vertical) or left edge (horizontal).
    engine::RectTransform& AddChild(ChildShape shape, engine::RectTransform* parent = nullptr) {
        engine::RectTransform* into = parent ? parent : panel;
        auto& rect = engine::CreateUiObject(scene, "Child" + std::to_string(children.size()),
                                            &into->transform(), shape.size);
        if (layout->isVertical)
            rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        else
            rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetPivot(shape.pivot);
        // Only direct children of the panel are recorded, so children[i] is the i-th one in the
        // stack.
        if (!parent)
            children.push_back(&rect);
        return rect;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }

    // Distance of a child's top edge below the panel's top edge, in the panel's space.
    float TopGap(const engine::RectTransform& child) const {
        // Measuring edge to edge takes the pivot out of the result. A child 10 high with a centred
        // pivot, anchored 10 below the top edge, has its own top 5 above the pivot, so the gap is
        // 10 - 5 = 5.
        return panel->rect().yMax() - (child.transform().LocalPosition().y + child.rect().yMax());
    }
    // The same measure along x, growing to the right.
    float LeftGap(const engine::RectTransform& child) const {
        return child.transform().LocalPosition().x + child.rect().xMin() - panel->rect().xMin();
    }
};

TEST(AutoSizeLayoutPass, StacksTopToBottomWhateverThePivot) {
    LayoutWorld w;
    w.layout->topPad = 5;
    w.layout->bottomPad = 7;
    w.layout->leftPad = 3;
    w.layout->rightPad = 1;
    w.layout->spacing = 2;
    const ChildShape shapes[] = {{{40, 10}, {0.5f, 0.5f}}, {{40, 20}, {0.5f, 0}}, {{40, 30}, {0.5f, 1}}};
    for (const ChildShape& s : shapes)
        w.AddChild(s);
    w.layout->UpdateLayout(false, false);

    // Each top is the previous top plus that child's height and the spacing: 5, then 5 + 10 + 2 =
    // 17, then 17 + 20 + 2 = 39.
    const float expectedTop[] = {5, 17, 39};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w.TopGap(*w.children[i]), expectedTop[i], 1e-4) << i;
        EXPECT_FLOAT_EQ(w.children[i]->AnchoredPosition().x, 2) << i;
    }
    // The anchored position is that of the pivot, so it differs from the gap: centred gives 5 + 5
    // = 10, at the bottom 17 + 20 = 37, and at the top just 39, each downwards and so negative.
    EXPECT_FLOAT_EQ(w.children[0]->AnchoredPosition().y, -10);
    EXPECT_FLOAT_EQ(w.children[1]->AnchoredPosition().y, -37);
    EXPECT_FLOAT_EQ(w.children[2]->AnchoredPosition().y, -39);
    // 5 + 10 + 2 + 20 + 2 + 30 + 7: the last spacing is not counted.
    EXPECT_FLOAT_EQ(w.panel->rect().height, 76);
    // Only the stacking axis is resized; the width stays as built.
    EXPECT_FLOAT_EQ(w.panel->rect().width, 200);
}

TEST(AutoSizeLayoutPass, StacksLeftToRightWhateverThePivot) {
    LayoutWorld w(false);
    w.layout->leftPad = 4;
    w.layout->rightPad = 6;
    w.layout->topPad = 3;
    w.layout->bottomPad = 1;
    w.layout->spacing = 5;
    const ChildShape shapes[] = {{{10, 20}, {0.5f, 0.5f}}, {{20, 20}, {0, 0.5f}}, {{30, 20}, {1, 0.5f}}};
    for (const ChildShape& s : shapes)
        w.AddChild(s);
    w.layout->UpdateLayout(false, false);

    // The pivots are centred, left and right, yet the left edges follow the sizes alone: 4, then 4
    // + 10 + 5 = 19, then 19 + 20 + 5 = 44.
    const float expectedLeft[] = {4, 19, 44};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w.LeftGap(*w.children[i]), expectedLeft[i], 1e-4) << i;
        EXPECT_FLOAT_EQ(w.children[i]->AnchoredPosition().y, 2) << i;
    }
    EXPECT_FLOAT_EQ(w.panel->rect().width, 4 + 10 + 5 + 20 + 5 + 30 + 6);
    EXPECT_FLOAT_EQ(w.panel->rect().height, 50);
}

TEST(AutoSizeLayoutPass, SkipsInactiveAndNotInLayoutChildren) {
    LayoutWorld w;
    w.AddChild({{40, 10}, {0.5f, 0.5f}});
    engine::RectTransform& hidden = w.AddChild({{40, 100}, {0.5f, 0.5f}});
    engine::RectTransform& badge = w.AddChild({{40, 100}, {0.5f, 0.5f}});
    engine::RectTransform& last = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    hidden.gameObject().SetActive(false);
    badge.gameObject().tag = AutoSizeLayout::kNotInLayoutTag;
    badge.SetAnchoredPosition({7, 8});
    w.layout->UpdateLayout(false, false);
    // Either skipped child would push this one down by 100. Only the first child's 10 counts, and
    // the panel ends at 10 + 10 = 20.
    EXPECT_NEAR(w.TopGap(last), 10, 1e-4);
    EXPECT_EQ(badge.AnchoredPosition(), (engine::Vec2{7, 8}));
    EXPECT_FLOAT_EQ(w.panel->rect().height, 20);
}

TEST(AutoSizeLayoutPass, KeepsItsOwnSizeWhenNotResizing) {
    LayoutWorld w;
    w.layout->isResizeSelf = false;
    engine::RectTransform& child = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.layout->UpdateLayout(false, false);
    EXPECT_FLOAT_EQ(w.panel->rect().height, 50);
    // The child is still placed, half its height below the top edge, although the panel keeps its
    // 50.
    EXPECT_FLOAT_EQ(child.AnchoredPosition().y, -5);
}

TEST(AutoSizeLayoutPass, RecursivePassSizesNestedLayoutsFirst) {
    LayoutWorld w;
    engine::RectTransform& nested = w.AddChild({{40, 1}, {0.5f, 0.5f}});
    auto& inner = nested.gameObject().AddComponent<AutoSizeLayout>();
    engine::RectTransform& after = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    for (int i = 0; i < 3; ++i) {
        auto& leaf = engine::CreateUiObject(w.scene, "Leaf", &nested.transform(), {40, 12});
        leaf.SetAnchors({0.5f, 1}, {0.5f, 1});
    }
    // Without recursion the nested panel counts with the height it has, 1, so the next child
    // starts there.
    w.layout->UpdateLayout(false, false);
    EXPECT_NEAR(w.TopGap(after), 1, 1e-4);  // the nested rectangle was not touched
    // The nested panel must reach its 3 * 12 = 36 before the outer one measures it; in the other
    // order the next child would stay at 1. The outer height is then 36 + 10 = 46.
    w.layout->UpdateLayout(false, true);
    EXPECT_FLOAT_EQ(nested.rect().height, 36);
    EXPECT_NEAR(w.TopGap(after), 36, 1e-4);
    EXPECT_FLOAT_EQ(w.panel->rect().height, 46);
    (void)inner;
}

// --- repeated and looping passes ---

TEST(AutoSizeLayoutRepeat, LaterPassesRunAtTheEndOfTheNextFrames) {
    LayoutWorld w;
    w.Frames(1);
    w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.layout->UpdateLayout(true, false);
    // Created after the pass: only an end-of-frame pass places it.
    engine::RectTransform& late = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    // No pass would choose 99 here, so a gap of 10, the first child's height, shows that a new
    // pass ran.
    late.SetAnchoredPosition({0, 99});
    w.Frames(1);
    EXPECT_NEAR(w.TopGap(late), 10, 1e-4);
    // repeatFrames is 2: one more pass, then none.
    late.SetAnchoredPosition({0, 99});
    w.Frames(1);
    EXPECT_NEAR(w.TopGap(late), 10, 1e-4);
    late.SetAnchoredPosition({0, 99});
    w.Frames(3);
    EXPECT_EQ(late.AnchoredPosition(), (engine::Vec2{0, 99}));
}

TEST(AutoSizeLayoutRepeat, WithoutRepeatThereIsOnePass) {
    LayoutWorld w;
    w.Frames(1);
    engine::RectTransform& child = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.layout->UpdateLayout(false, false);
    child.SetAnchoredPosition({0, 99});
    // Three frames are more than the two a repeat would use, so a wrongly started one would show.
    w.Frames(3);
    EXPECT_EQ(child.AnchoredPosition(), (engine::Vec2{0, 99}));
}

TEST(AutoSizeLayoutPass, ChildDestroyedThisFrameTakesNoRoom) {
    LayoutWorld w;
    engine::RectTransform& doomed = w.AddChild({{40, 30}, {0.5f, 0.5f}});
    engine::RectTransform& kept = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.Frames(1);
    w.scene.Destroy(doomed.gameObject());  // still a child until the end of the frame
    w.layout->UpdateLayout(true, false);
    // Counting the destroyed child would give 30 + 10 = 40 and put the kept one 30 down.
    EXPECT_FLOAT_EQ(w.panel->rect().height, 10);
    EXPECT_NEAR(w.TopGap(kept), 0, 1e-4);
    // The repeated passes now run after the child has gone and must reach the same result.
    w.Frames(2);
    EXPECT_FLOAT_EQ(w.panel->rect().height, 10);
    EXPECT_NEAR(w.TopGap(kept), 0, 1e-4);
}

TEST(AutoSizeLayoutRepeat, NewRepeatReplacesTheRunningOne) {
    LayoutWorld w;
    w.Frames(1);
    engine::RectTransform& child = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.layout->UpdateLayout(true, false);
    w.Frames(1);
    // One pass of the first repeat is still due here. The new call starts the count again, so
    // passes fall in the next two frames.
    w.layout->UpdateLayout(true, false);  // two more frames from here
    w.Frames(1);
    child.SetAnchoredPosition({0, 99});
    // The first repeat would have ended a frame earlier, so only the new one can put the child
    // back.
    w.Frames(1);
    EXPECT_NEAR(w.TopGap(child), 0, 1e-4);
    child.SetAnchoredPosition({0, 99});
    // Both of the new passes are used up, so the child stays where it was put.
    w.Frames(2);
    EXPECT_EQ(child.AnchoredPosition(), (engine::Vec2{0, 99}));
}

TEST(AutoSizeLayoutRepeat, InactiveLayoutPassesOnceAndStartsNoRoutine) {
    LayoutWorld w;
    engine::RectTransform& child = w.AddChild({{40, 10}, {0.5f, 0.5f}});
    w.Frames(1);
    w.panel->gameObject().SetActive(false);
    // Drops whatever the setup and the deactivation logged, so that the check below sees only what
    // UpdateLayout writes.
    w.log.Clear();
    w.layout->UpdateLayout(true, false);
    // The immediate pass runs even on an inactive panel: half of 10 below the top edge.
    EXPECT_FLOAT_EQ(child.AnchoredPosition().y, -5);
    EXPECT_TRUE(w.log.Lines().empty());
}

TEST(AutoSizeLayoutRepeat, LoopUpdateLaysOutEveryFrame) {
    for (bool loop : {false, true}) {
        LayoutWorld w;
        w.layout->isLoopUpdate = loop;
        engine::RectTransform& first = w.AddChild({{40, 10}, {0.5f, 0.5f}});
        engine::RectTransform& second = w.AddChild({{40, 10}, {0.5f, 0.5f}});
        // No repeat is asked for, so in the frames below only isLoopUpdate can bring another pass.
        w.layout->UpdateLayout(false, false);
        w.Frames(1);
        first.SetSizeDelta({40, 25});
        w.Frames(1);
        // The first child grew from 10 to 25 after the pass. The looping layout moves the second
        // child down to 25, while the other leaves it at 10.
        EXPECT_NEAR(w.TopGap(second), loop ? 25 : 10, 1e-4) << loop;
    }
}

}  // namespace
