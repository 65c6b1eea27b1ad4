#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/VerticalLayoutGroup.h"

namespace {

using engine::ScrollView;
using engine::Vec2;
using Movement = engine::ScrollView::MovementType;

// A 200 x 100 viewport in the middle of the canvas over a 200 x 300 content of six 50-unit rows,
// laid out from the top. The content starts with its top on the viewport's top.
struct ScrollWorld {
    engine::LogCapture log;
    engine::Scene scene;
    ScrollView* view = nullptr;
    engine::RectTransform* content = nullptr;
    engine::VerticalLayoutGroup* layout = nullptr;
    std::vector<engine::RectTransform*> rows;
    std::vector<Vec2> heard;

    explicit ScrollWorld(Movement movement = Movement::Elastic, int rowCount = 6) {
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::Scene::BuildScope build(scene);
        auto& canvas = engine::CreateCanvas(scene, "Canvas");
        engine::RectTransform& viewport =
            engine::CreateUiObject(scene, "Viewport", &canvas.transform(), {200, 100});
        viewport.gameObject().AddComponent<engine::Image>();
        view = &viewport.gameObject().AddComponent<ScrollView>();
        content = &engine::CreateUiObject(scene, "Content", &viewport.transform(), {200, 300});
        content->transform().SetLocalPosition({0, -100, 0});
        layout = &content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        for (int i = 0; i < rowCount; ++i)
            rows.push_back(
                &engine::CreateUiObject(scene, "Row" + std::to_string(i), &content->transform(), {180, 50}));
        view->content = content;
        view->movementType = movement;
        view->AddPositionListener([this](Vec2 p) { heard.push_back(p); });
    }
    float ContentY() const { return content->transform().LocalPosition().y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(1.0 / 60);
    }
};

TEST(ScrollView, AFingerMovesTheContentAlongItsAxisAndEveryMoveIsReported) {
    ScrollWorld w(Movement::Unrestricted);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.view->NormalizedPosition().y, 1) << "top";
    engine::InputSystem& in = w.scene.input();
    in.PointerDown(640, 380);
    w.Frames(1);
    in.PointerMove(630, 360);  // up and a little left: only the vertical part counts
    w.Frames(1);
    in.PointerMove(630, 340);
    w.Frames(1);
    in.PointerUp(630, 340);
    w.Frames(1);
    EXPECT_GT(w.ContentY(), -100) << "a finger going up takes the content up";
    EXPECT_FLOAT_EQ(w.content->transform().LocalPosition().x, 0);
    ASSERT_FALSE(w.heard.empty());
    EXPECT_FLOAT_EQ(w.heard.back().y, w.view->NormalizedPosition().y);

    w.heard.clear();
    const float before = w.ContentY();
    w.view->ScrollBy({0, 40});
    EXPECT_FLOAT_EQ(w.ContentY(), before + 40);
    ASSERT_EQ(w.heard.size(), 1u);
    // 200 units of content lie outside the viewport; 1 at the top, 0 at the bottom.
    EXPECT_NEAR(w.heard[0].y, 1 - (before + 40 + 100) / 200, 1e-5);
    w.view->ScrollBy({50, 0});  // not scrollable sideways: nothing moves, nothing is reported
    EXPECT_EQ(w.heard.size(), 1u);
}

TEST(ScrollView, TheEndsFollowTheMovementType) {
    struct Case {
        Movement movement;
        float whilePushed;  // content y right after a push of 500 units up from the top
        float settled;      // a second later
    };
    const Case cases[] = {
        {Movement::Unrestricted, 400, 400},
        {Movement::Clamped, 100, 100},  // the bottom row's bottom on the viewport's bottom
        {Movement::Elastic, 250, 100},  // past the end at half speed, then back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        ScrollWorld w(c.movement);
        w.Frames(1);
        w.view->ScrollBy({0, 500});
        EXPECT_NEAR(w.ContentY(), c.whilePushed, 1e-3);
        w.Frames(60);
        EXPECT_NEAR(w.ContentY(), c.settled, 1e-3);
    }
}

TEST(ScrollView, ALayoutGroupPlacesTheActiveChildrenFromTheTopInSiblingOrder) {
    ScrollWorld w;
    w.layout->padding = 5;
    w.layout->spacing = 10;
    w.rows[1]->gameObject().SetActive(false);
    w.Frames(1);
    // The content's top is at y = 150 in its own space.
    EXPECT_FLOAT_EQ(w.rows[0]->transform().LocalPosition().y, 150 - 5 - 25);
    EXPECT_FLOAT_EQ(w.rows[2]->transform().LocalPosition().y, 150 - 5 - 50 - 10 - 25);
    EXPECT_FLOAT_EQ(w.rows[2]->transform().LocalPosition().x, 0);
    w.rows[5]->transform().SetAsFirstSibling();
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.rows[5]->transform().LocalPosition().y, 150 - 5 - 25);
    EXPECT_FLOAT_EQ(w.rows[0]->transform().LocalPosition().y, 150 - 5 - 50 - 10 - 25);
}

}  // namespace
