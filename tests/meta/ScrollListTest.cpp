#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/Scroll.h"
#include "meta/TestCompression.h"
#include "meta/TestScroll.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/VerticalLayoutGroup.h"

namespace {

using engine::Vec2;

// A viewport 200 x 100 with its pivot at the bottom, so that local y runs from 0 at its bottom to
// 100 at its top: an entry above 100 has gone past the top, one below 0 past the bottom. The content
// holds `rows` entries of 40 units laid out from the top.
struct LoopWorld {
    engine::LogCapture log;
    engine::Scene scene;
    engine::GameObject* viewObject = nullptr;
    engine::ScrollView* view = nullptr;
    engine::RectTransform* content = nullptr;
    TestScroll* loop = nullptr;

    explicit LoopWorld(int rows, bool withView = true) {
        scene.clock().SetFixedDelta(1.0 / 60);
        engine::Scene::BuildScope build(scene);
        auto& canvas = engine::CreateCanvas(scene, "Canvas");
        engine::RectTransform& viewport =
            engine::CreateUiObject(scene, "Levels", &canvas.transform(), {200, 100});
        viewport.SetPivot({0.5f, 0});
        viewObject = &viewport.gameObject();
        viewObject->AddComponent<engine::Image>();
        content = &engine::CreateUiObject(scene, "Content", &viewport.transform(), {200, 40.0f * rows});
        content->SetPivot({0.5f, 1});
        content->transform().SetLocalPosition({0, 100, 0});
        content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
        for (int i = 0; i < rows; ++i)
            engine::CreateUiObject(scene, Name(i), &content->transform(), {180, 40});
        if (withView) {
            view = &viewObject->AddComponent<engine::ScrollView>();
            view->content = content;
        }
        loop = &viewObject->AddComponent<TestScroll>();
    }
    static std::string Name(int i) { return "Card" + std::to_string(i); }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const engine::Transform* c : content->transform().Children())
            names.push_back(c->gameObject().name);
        return names;
    }
    using Names = std::vector<std::string>;
    int LinesAbout(const std::string& what) const {
        int n = 0;
        for (const std::string& l : log.Lines())
            n += l.find(what) != std::string::npos;
        return n;
    }
};
using Names = LoopWorld::Names;

TEST(TestScroll, WithoutAScrollViewItWritesOneErrorAndDoesNothing) {
    LoopWorld w(3, /*withView=*/false);
    w.scene.RunFrame(1.0 / 60);
    EXPECT_EQ(w.LinesAbout("TestScroll"), 1);
    EXPECT_EQ(w.LinesAbout("no scroll view component found"), 1);
    EXPECT_TRUE(w.loop->Items().empty());
    w.loop->OnScroll({0, 0});  // nothing to loop, nothing breaks
    EXPECT_EQ(w.Order(), (Names{"Card0", "Card1", "Card2"}));
}

TEST(TestScroll, StartTakesTheChildrenListensAndFreesTheEnds) {
    LoopWorld w(3);
    w.scene.RunFrame(1.0 / 60);
    EXPECT_EQ(w.loop->ItemCount(), 3);
    ASSERT_EQ(w.loop->Items().size(), 3u);
    EXPECT_EQ(&w.loop->Items()[1]->gameObject(), w.scene.Find("Card1"));
    EXPECT_EQ(w.view->PositionListenerCount(), 1);
    EXPECT_EQ(w.view->movementType, engine::ScrollView::MovementType::Unrestricted);
}

TEST(TestScroll, AnEntryPastTheTopBringsTheLastChildToTheFront) {
    LoopWorld w(3);
    w.scene.RunFrame(1.0 / 60);
    // Card centres at local y 80, 40 and 0; 30 up: 110, 70, 30. Card0 is past the top.
    w.view->ScrollBy({0, 30});
    EXPECT_EQ(w.Order(), (Names{"Card2", "Card0", "Card1"}));
    // The layout puts them by their new order at the end of the frame.
    w.scene.RunFrame(1.0 / 60);
    EXPECT_GT(w.scene.Find("Card2")->transform().Position().y,
              w.scene.Find("Card0")->transform().Position().y);
}

TEST(TestScroll, AnEntryBelowTheBottomSendsTheFirstChildToTheEnd) {
    LoopWorld w(3);
    w.scene.RunFrame(1.0 / 60);
    w.view->ScrollBy({0, -30});  // centres 50, 10, -30: card 2 is below the bottom
    EXPECT_EQ(w.Order(), (Names{"Card1", "Card2", "Card0"}));
}

TEST(TestScroll, SeveralEntriesPastTheTopRotateByOnePlaceEachInOneEvent) {
    LoopWorld w(5);
    w.scene.RunFrame(1.0 / 60);
    // Centres 80, 40, 0, -40, -80; 70 up: 150, 110, 70, 30, -10. Two above the top, one below.
    w.view->ScrollBy({0, 70});
    // Card0: last to front; Card1: last to front again; Card4 (below): first to the end.
    EXPECT_EQ(w.Order(), (Names{"Card4", "Card0", "Card1", "Card2", "Card3"}));
}

TEST(TestScroll, AContentWithoutChildrenAndChildrenAddedLater) {
    LoopWorld empty(0);
    empty.scene.RunFrame(1.0 / 60);
    empty.view->ScrollBy({0, 500});
    EXPECT_TRUE(empty.Order().empty());
    EXPECT_EQ(empty.LinesAbout("TestScroll"), 0);

    LoopWorld w(2);
    w.scene.RunFrame(1.0 / 60);
    engine::CreateUiObject(w.scene, "Late", &w.content->transform(), {180, 40});
    w.scene.RunFrame(1.0 / 60);
    EXPECT_EQ(w.loop->Items().size(), 2u) << "not tested";
    // Centres 80, 40, 0 (the late card); 30 up: Card0 past the top moves the child at index
    // _itemCount - 1 = 1 to the front; the late card itself is never looked at.
    w.view->ScrollBy({0, 30});
    EXPECT_EQ(w.Order(), (Names{"Card1", "Card0", "Late"}));
}

// An entry destroyed after the start is skipped; the others still loop the content.
TEST(TestScroll, AnEntryDestroyedAfterTheStartIsSkipped) {
    LoopWorld w(4);
    w.scene.RunFrame(1.0 / 60);
    w.scene.Destroy(w.scene.Find("Card1"));
    w.scene.RunFrame(1.0 / 60);  // gone at the end of the frame
    ASSERT_EQ(w.Order(), (Names{"Card0", "Card2", "Card3"}));
    EXPECT_EQ(w.loop->Items().size(), 4u) << "the list is the one taken at the start";
    // The living centres 80, 0 and -40; 30 down: 50, -30, -70. Card2 and Card3 are below the bottom:
    // each sends the first child to the end.
    w.view->ScrollBy({0, -30});
    EXPECT_EQ(w.Order(), (Names{"Card3", "Card0", "Card2"}));
}

TEST(Scroll, LogsEveryPositionChangeAndTheLastStartedSetsTheSharedView) {
    LoopWorld a(3), b(3);
    a.viewObject->AddComponent<Scroll>();
    a.scene.RunFrame(1.0 / 60);
    EXPECT_EQ(Scroll::scrollView, a.view);
    a.viewObject->AddComponent<TestCompression>();
    a.view->ScrollBy({0, 10});
    EXPECT_TRUE(a.log.AnyContains("ListenerMethod: ("));
    EXPECT_EQ(Scroll::PositionText({0.5f, 1}), "(0.50, 1.00)");
    EXPECT_EQ(Scroll::PositionText({-0.25f, 0.125f}), "(-0.25, 0.13)");
    b.viewObject->AddComponent<Scroll>();
    b.scene.RunFrame(1.0 / 60);
    EXPECT_EQ(Scroll::scrollView, b.view);
}

}  // namespace
