#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pointer.h"
#include "platform/RecyclingList.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using engine::RecyclingList;
using engine::Vec2;

constexpr double kFrame = 1.0 / 60;
constexpr float kViewHeight = 100;
constexpr float kCellHeight = 40;
constexpr float kSpacing = 10;  // pitch 50: rows start at 0, 50, 100, ...

// Rows are labels; every fill is noted so that a test can see which rows were (re)filled.
struct Source : engine::IRecyclingListDataSource {
    std::vector<std::string> rows;
    std::vector<int> filled;
    int GetItemCount() override { return static_cast<int>(rows.size()); }
    void SetCell(GameObject& cell, int index) override {
        filled.push_back(index);
        cell.GetComponentInChildren<engine::Text>(true)->text = rows[static_cast<size_t>(index)];
    }
};

// A cell that hands every drag step to the list by message name, as the game's cells do.
struct ForwardingCell : engine::Component,
                        engine::IBeginDragHandler,
                        engine::IDragHandler,
                        engine::IEndDragHandler {
    RecyclingList** list;
    explicit ForwardingCell(RecyclingList** l) : list(l) {}
    void OnBeginDrag(PointerEventData& d) override {
        engine::ExecuteDragMessage((*list)->gameObject(), "OnBeginDrag", d);
    }
    void OnDrag(PointerEventData& d) override {
        engine::ExecuteDragMessage((*list)->gameObject(), "OnDrag", d);
    }
    void OnEndDrag(PointerEventData& d) override {
        engine::ExecuteDragMessage((*list)->gameObject(), "OnEndDrag", d);
    }
};

class RecyclingListTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scenePtr = std::make_unique<engine::Scene>();
    Source source;
    RecyclingList* list = nullptr;
    int templateRuns = 0;

    void Build(int rows, float screenScale = 1) {
        for (int i = 0; i < rows; ++i)
            source.rows.push_back("row" + std::to_string(i));
        engine::Scene& scene = *scenePtr;
        scene.clock().SetFixedDelta(kFrame);
        scene.input().SetScreenScale(screenScale);
        engine::Scene::BuildScope build(scene);
        engine::Canvas& canvas = engine::CreateCanvas(scene, "Canvas");
        // The viewport is centred on the canvas origin: its top edge is at canvas y = 50.
        RectTransform& view = engine::CreateUiObject(scene, "List", &canvas.transform(), {200, kViewHeight});
        view.gameObject().AddComponent<engine::Image>();  // the background catches drags between cells
        list = &view.gameObject().AddComponent<RecyclingList>();
        list->cellHeight = kCellHeight;
        list->spacing = kSpacing;
        list->dataSource = &source;
        list->cellTemplate = engine::Template{
            "Cell", [this](engine::Scene& s) -> GameObject& {
                ++templateRuns;
                RectTransform& r = engine::CreateUiObject(s, "Cell", nullptr, {180, kCellHeight});
                r.gameObject().AddComponent<engine::Image>();
                r.gameObject().AddComponent<ForwardingCell>(&list);
                engine::CreateUiObject(s, "Label", &r.transform(), {180, kCellHeight})
                    .gameObject()
                    .AddComponent<engine::Text>();
                return r.gameObject();
            }};
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scenePtr->RunFrame(kFrame);
    }
    // A fresh scene for the next case of a table.
    void Reset() {
        source = Source{};
        scenePtr = std::make_unique<engine::Scene>();
        list = nullptr;
        templateRuns = 0;
    }

    // Queue coordinates (top left, y down) of a canvas point (centre, y up).
    static Vec2 Q(float cx, float cy) { return {cx + 640, 360 - cy}; }
    void Press(float cx, float cy) { scenePtr->input().PointerDown(Q(cx, cy).x, Q(cx, cy).y); }
    void Move(float cx, float cy) { scenePtr->input().PointerMove(Q(cx, cy).x, Q(cx, cy).y); }
    void Release(float cx, float cy) { scenePtr->input().PointerUp(Q(cx, cy).x, Q(cx, cy).y); }

    std::vector<std::string> ShownRows() const {
        std::vector<std::string> out;
        for (int row = 0; row < list->ItemCount(); ++row)
            if (GameObject* cell = list->CellForRow(row)) {
                EXPECT_TRUE(cell->ActiveSelf());
                out.push_back(cell->GetComponentInChildren<engine::Text>()->text);
            }
        return out;
    }
    int ActiveCells() const {
        int n = 0;
        for (GameObject* c : list->Cells())
            n += c->ActiveSelf() ? 1 : 0;
        return n;
    }
    // World (canvas) y of the top edge of a cell.
    static float TopEdge(GameObject& cell) {
        engine::Vec3 corners[4];
        cell.GetComponent<RectTransform>()->GetWorldCorners(corners);
        return corners[1].y;
    }
};

TEST_F(RecyclingListTest, InitializeMakesOnlyTheCellsTheViewportNeedsAndFillsTheRowsInView) {
    Build(10);
    Frames(1);
    list->Initialize();
    // (100 + 40) / 50 rounded up: three cells cover any scroll position.
    EXPECT_EQ(templateRuns, 3);
    ASSERT_EQ(list->Cells().size(), 3u);
    EXPECT_EQ(list->ItemCount(), 10);
    EXPECT_FLOAT_EQ(list->MaxScroll(), 10 * 50 - kSpacing - kViewHeight);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row0", "row1"}));
    EXPECT_EQ(ActiveCells(), 2) << "row 2 starts at the viewport's bottom edge: not in view";
    EXPECT_EQ(source.filled, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(TopEdge(*list->CellForRow(0)), 50);
    EXPECT_FLOAT_EQ(TopEdge(*list->CellForRow(1)), 0);

    list->Initialize();  // a second time only reloads
    EXPECT_EQ(templateRuns, 3);
}

TEST_F(RecyclingListTest, ShortAndEmptyListsShowOnlyWhatThereIs) {
    struct Case {
        int rows;
        int active;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE(c.rows);
        Reset();
        Build(c.rows);
        list->Initialize();
        EXPECT_EQ(ActiveCells(), c.active);
        EXPECT_EQ(list->ItemCount(), c.rows);
        if (c.rows <= 2) {
            EXPECT_FLOAT_EQ(list->MaxScroll(), 0) << "content shorter than the viewport does not scroll";
        }
    }
}

TEST_F(RecyclingListTest, ReloadAsksForTheCountAgainAndRefillsEveryRowInView) {
    Build(10);
    list->Initialize();
    source.filled.clear();
    source.rows[1] = "changed";
    list->ReloadData();
    EXPECT_EQ(source.filled, (std::vector<int>{0, 1})) << "unchanged rows are refilled too";
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row0", "changed"}));

    // Scrolled to the end, then most rows go: the offset comes back within the shorter content.
    list->SetScrollOffset(1000);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll());
    source.rows.resize(3);
    list->ReloadData();
    EXPECT_EQ(list->ItemCount(), 3);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 3 * 50 - kSpacing - kViewHeight);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"changed", "row2"}));

    source.rows.clear();
    list->ReloadData();
    EXPECT_EQ(ActiveCells(), 0);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
}

TEST_F(RecyclingListTest, ReloadBeforeInitializeBuildsTheList) {
    Build(4);
    list->ReloadData();
    EXPECT_TRUE(list->IsInitialized());
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row0", "row1"}));
}

TEST_F(RecyclingListTest, CellsScrollingOutAreReusedForRowsScrollingIn) {
    Build(10);
    list->Initialize();
    source.filled.clear();
    list->SetScrollOffset(60);  // rows 1 [50, 90), 2 [100, 140) and 3 [150, 190) overlap [60, 160)
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row1", "row2", "row3"}));
    EXPECT_EQ(source.filled, (std::vector<int>{2, 3})) << "row 1 kept its cell, only rows 2 and 3 are new";
    EXPECT_FLOAT_EQ(TopEdge(*list->CellForRow(1)), 50 - (50 - 60));
    list->SetScrollOffset(205);  // rows 4 and 5, and a sliver of row 6
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row4", "row5", "row6"}));
    EXPECT_EQ(templateRuns, 3) << "no cell is ever made after Initialize";
}

// Drags on the list's background and drags that a cell forwards by message name move the content the
// same way: with the finger, upwards towards the later rows, clamped at both ends.
TEST_F(RecyclingListTest, DragsMoveTheContentWithTheFingerAndStopAtBothEnds) {
    struct Case {
        const char* what;
        float pressY;  // canvas y: 0 is between two cells (on the background), 30 is on row 0's cell
        float screenScale;
    };
    for (const Case c :
         {Case{"background", -45, 1}, Case{"forwarded by a cell", 30, 1}, Case{"hi-dpi window", 30, 2}}) {
        SCOPED_TRACE(c.what);
        Reset();
        Build(10, c.screenScale);
        Frames(1);
        list->Initialize();
        Press(0, c.pressY);
        Frames(1);
        Move(0, c.pressY + 20);  // past the drag threshold at once: 20 canvas units up
        Frames(1);
        EXPECT_TRUE(list->IsDragging());
        EXPECT_FLOAT_EQ(list->ScrollOffset(), 20);
        Move(0, c.pressY + 5);
        Frames(1);
        EXPECT_FLOAT_EQ(list->ScrollOffset(), 5);
        Move(0, c.pressY - 30);  // down past the top: the first row stays at the top edge
        Frames(1);
        EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
        for (int i = 1; i <= 10; ++i) {
            Move(0, c.pressY - 30 + 60.0f * static_cast<float>(i));
            Frames(1);
        }
        EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll());
        EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row8", "row9"}));
        Release(0, 600);
        Frames(1);
        EXPECT_FALSE(list->IsDragging());
        Frames(30);
        EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll()) << "no coasting past the end";
        EXPECT_EQ(list->Velocity(), 0);
    }
}

TEST_F(RecyclingListTest, AReleasedFlingCoastsAndSlowsDownByTheDecelerationRate) {
    Build(40);
    Frames(1);
    list->Initialize();
    Press(0, 30);
    Frames(1);
    float y = 30;
    for (int i = 0; i < 20; ++i) {  // 6 units a frame: 360 units a second
        y += 6;
        Move(0, y);
        Frames(1);
    }
    const float atRelease = list->ScrollOffset();
    Release(0, y);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), atRelease) << "coasting starts on the frame after the release";
    const float v0 = list->Velocity();
    EXPECT_GT(v0, 300);
    EXPECT_LT(v0, 361);

    float last = list->ScrollOffset();
    float lastStep = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float step = list->ScrollOffset() - last;
        EXPECT_GT(step, 0) << "frame " << i;
        if (i > 0) {
            EXPECT_LT(step, lastStep) << "frame " << i;
        }
        lastStep = step;
        last = list->ScrollOffset();
    }
    // One second of coasting keeps decelerationRate of the speed.
    EXPECT_NEAR(list->Velocity() / v0, list->decelerationRate, 0.01);
    Frames(600);
    EXPECT_EQ(list->Velocity(), 0) << "the coasting ends";
    const float stopped = list->ScrollOffset();
    Frames(5);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), stopped);
}

TEST_F(RecyclingListTest, AFlingTowardsTheEndStopsThereAndANewDragStopsTheCoasting) {
    Build(12);
    Frames(1);
    list->Initialize();
    float y = 30;
    Press(0, y);
    Frames(1);
    for (int i = 0; i < 15; ++i) {
        y += 20;
        Move(0, y);
        Frames(1);
    }
    Release(0, y);
    Frames(120);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), list->MaxScroll());
    EXPECT_EQ(list->Velocity(), 0);

    // Fling back up, then catch the list mid-coast: it stops under the finger.
    list->SetScrollOffset(list->MaxScroll());
    y = 30;
    Press(0, y);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        y -= 20;
        Move(0, y);
        Frames(1);
    }
    Release(0, y);
    Frames(3);
    ASSERT_NE(list->Velocity(), 0);
    Press(0, 30);
    Frames(1);
    Move(0, 30.5f);
    Move(0, 30);
    Move(0, 36);  // past the threshold: begin-drag
    Frames(1);
    EXPECT_TRUE(list->IsDragging());
    const float held = list->ScrollOffset();
    Frames(10);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), held);
    Release(0, 36);
    Frames(1);
}

TEST_F(RecyclingListTest, TheCellCarryingADragScrollsOutOfViewAndStillPassesTheDragOn) {
    Build(10);
    Frames(1);
    list->Initialize();
    GameObject* carrier = list->CellForRow(0);
    Press(0, 30);  // on row 0
    Frames(1);
    Move(0, 75);  // offset 45: row 0 is out of view, rows 1 and 2 need only two cells
    Frames(1);
    ASSERT_FLOAT_EQ(list->ScrollOffset(), 45);
    EXPECT_EQ(list->RowOf(*carrier), -1);
    EXPECT_TRUE(carrier->ActiveSelf()) << "still the drag's target";
    EXPECT_EQ(carrier->transform().LocalScale().x, 0) << "but neither drawn nor hit";
    EXPECT_FALSE(
        scenePtr->input()
            .Raycast(Q(0, carrier->transform().Position().y).x, Q(0, carrier->transform().Position().y).y)
            .gameObject == carrier);
    Move(0, 95);
    Frames(1);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 65) << "the shrunk carrier keeps forwarding";
    Release(0, 95);
    Frames(1);
    if (list->RowOf(*carrier) < 0) {
        EXPECT_FALSE(carrier->ActiveSelf()) << "free again once the drag is over";
    }
    list->SetScrollOffset(0);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"row0", "row1"}));
    for (GameObject* c : list->Cells())
        if (c->ActiveSelf()) {
            EXPECT_EQ(c->transform().LocalScale(), (engine::Vec3{1, 1, 1}));
        }
}

TEST_F(RecyclingListTest, ADragWhoseCellWasTakenAwayEndsWithTheRelease) {
    Build(10);
    Frames(1);
    list->Initialize();
    Press(0, 30);
    Frames(1);
    Move(0, 50);
    Frames(1);
    ASSERT_TRUE(list->IsDragging());
    // The cell that carries the gesture leaves the scene's active set, so it hears no end-drag.
    list->CellForRow(0)->SetActive(false);
    Release(0, 50);
    Frames(2);
    EXPECT_FALSE(list->IsDragging());
}

TEST_F(RecyclingListTest, MisconfiguredListsSayHowToFixThemAndStayEmpty) {
    Build(3);
    list->cellTemplate = engine::Template{};
    list->Initialize();
    EXPECT_FALSE(list->IsInitialized());
    EXPECT_TRUE(log.AnyContains("no cell template"));
    EXPECT_TRUE(list->Cells().empty());

    // Drags reaching an uninitialised list do nothing.
    PointerEventData d;
    d.delta = {0, 30};
    list->OnBeginDrag(d);
    list->OnDrag(d);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0);
    EXPECT_FALSE(list->IsDragging());
}

}  // namespace
