/*
 * Runs a real scene frame by frame and compares the exact order in which component hooks arrive.
 * Probe components append "id:hook" lines to one journal owned by the fixture. A test changes the
 * scene, runs a frame and calls Take, which also empties the journal, so each expectation covers
 * only what happened since the previous Take. The clock test at the end needs no scene and checks
 * the time arithmetic directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace {

// Records every hook it receives into a shared journal.
struct Probe : engine::Component {
    std::vector<std::string>* journal;
    std::string id;
    int order;
    Probe(std::vector<std::string>* j, std::string i, int o = 0) : journal(j), id(std::move(i)), order(o) {}
    // Lower values start first, and equal values fall back to creation order.
    int StartOrder() const override { return order; }
    void Note(const char* hook) { journal->push_back(id + ":" + hook); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnFocus(bool f) override { Note(f ? "focus" : "blur"); }
};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;  // declared first: the scene's teardown still writes to it
    engine::Scene scene;
    // A fixed delta overrides the elapsed time the clock is given, so the tests can pass 0 to
    // RunFrame.
    SceneFixture() { scene.clock().SetFixedDelta(1.0 / 60); }
    // Returns a copy made before the clear. Calling it and ignoring the result drops the hooks
    // caused by setup.
    std::vector<std::string> Take() {
        auto j = journal;
        journal.clear();
        return j;
    }
};

using Lines = std::vector<std::string>;

// Create and enable wait for the closing brace of the build scope, while start waits for the next
// frame and runs once.
TEST_F(SceneFixture, BuiltObjectsAreCreatedWhenTheScopeClosesAndStartBeforeTheirFirstUpdate) {
    {
        engine::Scene::BuildScope build(scene);
        auto& o = scene.CreateObject("o");
        o.AddComponent<Probe>(&journal, "a");
        EXPECT_TRUE(journal.empty());  // the builder still wires fields here
    }
    EXPECT_EQ(Take(), (Lines{"a:create", "a:enable"}));
    scene.RunFrame(0);
    EXPECT_EQ(Take(), (Lines{"a:start", "a:update", "a:late"}));
    scene.RunFrame(0);
    EXPECT_EQ(Take(), (Lines{"a:update", "a:late"}));
}

TEST_F(SceneFixture, StartOrderIsTheClassOrderThenCreationOrder) {
    {
        engine::Scene::BuildScope build(scene);
        auto& o = scene.CreateObject("o");
        // Added first but with the highest order, so creation order alone would give the wrong
        // result.
        o.AddComponent<Probe>(&journal, "late-listener", 10);
        o.AddComponent<Probe>(&journal, "hub", -10);
        scene.CreateObject("p").AddComponent<Probe>(&journal, "listener-1", 0);
        scene.CreateObject("q").AddComponent<Probe>(&journal, "listener-2", 0);
    }
    Take();
    scene.RunFrame(0);
    Lines starts;
    // The temporary returned by Take lives until the loop ends, so the references into it stay
    // valid.
    for (auto& l : Take())
        if (l.ends_with(":start"))
            starts.push_back(l);
    // The orders run -10, 0, 0, 10; the two listeners tie and keep the order they were created in.
    EXPECT_EQ(starts, (Lines{"hub:start", "listener-1:start", "listener-2:start", "late-listener:start"}));
}

TEST_F(SceneFixture, DisabledComponentsAndInactiveObjectsDoNotStart) {
    Probe* p;
    engine::GameObject* child;
    {
        engine::Scene::BuildScope build(scene);
        auto& parent = scene.CreateObject("parent");
        child = &scene.CreateObject("child", &parent.transform());
        p = &child->AddComponent<Probe>(&journal, "c");
        // Must happen inside the scope: once it closes, an active child would get its create and
        // enable hooks.
        parent.SetActive(false);
    }
    scene.RunFrame(0);
    EXPECT_TRUE(Take().empty());  // not even created: the object was never active in the scene
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    // Activating the parent outside a build scope delivers create and enable immediately, without
    // a frame.
    child->transform().Parent()->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:create", "c:enable"}));
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"c:disable"}));
    scene.RunFrame(0);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    scene.RunFrame(0);
    // Start was still owed because the component was disabled before its first frame; create is
    // not repeated.
    EXPECT_EQ(Take(), (Lines{"c:enable", "c:start", "c:update", "c:late"}));
}

TEST_F(SceneFixture, ParentDeactivationHidesChildrenAndDisablesTheirComponents) {
    auto& parent = scene.CreateObject("parent");
    auto& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(&journal, "c");
    scene.RunFrame(0);
    Take();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Lines{"c:disable"}));
    scene.RunFrame(0);
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:enable"}));  // created and started only once
}

TEST_F(SceneFixture, DestructionIsDeferredToTheEndOfTheFrameAndHandlesReadEmpty) {
    auto& parent = scene.CreateObject("parent");
    auto& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(&journal, "c");
    // Both handles are taken up front because only the parent is destroyed explicitly; the child
    // and its probe must go with it.
    engine::ObjectRef parentRef = parent.Ref(), childRef = child.Ref();
    engine::Ref<Probe> probe(child.GetComponent<Probe>());
    scene.RunFrame(0);
    Take();

    scene.Destroy(parent);
    EXPECT_EQ(parentRef.Get(), &parent);  // still there until the frame ends
    scene.RunFrame(0);
    // The doomed child still gets its update and late update in this frame, and disable comes
    // before destroy.
    EXPECT_EQ(Take(), (Lines{"c:update", "c:late", "c:disable", "c:destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(scene.ObjectCount(), 0u);

    // A reused slot must not revive the old handle.
    auto& fresh = scene.CreateObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(fresh.Ref());
}

TEST_F(SceneFixture, TemplatesBuildFreshObjectsWiredBeforeCreation) {
    struct Wired : engine::Component {
        int* target = nullptr;
        int seen = -1;
        // Tells three outcomes apart: 7 means the target was wired before the hook ran, -2 means
        // the hook ran too early, and -1 means it never ran.
        void OnCreate() override { seen = target ? *target : -2; }
    };
    int value = 7;
    // The builder captures value by reference, so the template must not be instantiated after
    // value goes out of scope.
    engine::Template tmpl{"thing", [&](engine::Scene& s) -> engine::GameObject& {
                              auto& o = s.CreateObject("thing");
                              o.transform().SetLocalPosition({1, 2, 0});
                              o.AddComponent<Wired>().target = &value;
                              return o;
                          }};
    auto& parent = scene.CreateObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    auto& a = scene.Instantiate(tmpl, &parent.transform());
    auto& b = scene.Instantiate(tmpl);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.GetComponent<Wired>()->seen, 7);
    EXPECT_EQ(a.transform().Position(), (engine::Vec3{11, 2, 0}));  // local values kept under the parent
    EXPECT_EQ(b.transform().Position(), (engine::Vec3{1, 2, 0}));
}

TEST_F(SceneFixture, FocusReachesActiveComponentsOnly) {
    auto& on = scene.CreateObject("on");
    on.AddComponent<Probe>(&journal, "on");
    auto& off = scene.CreateObject("off");
    off.AddComponent<Probe>(&journal, "off");
    off.SetActive(false);
    // Discards the create, enable and disable lines, leaving only focus changes to compare.
    Take();
    scene.SendFocus(false);
    scene.SendFocus(true);
    EXPECT_EQ(Take(), (Lines{"on:blur", "on:focus"}));
}

TEST_F(SceneFixture, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : engine::Component {
        std::vector<std::string>* journal;
        bool done = false;
        void OnUpdate() override {
            // Without this guard the second frame would spawn another probe and add its create and
            // enable lines to the expected ones.
            if (done)
                return;
            done = true;
            scene().CreateObject("spawned").AddComponent<Probe>(journal, "s");
        }
    };
    // The journal pointer is set after the component is added, which is fine because only OnUpdate
    // reads it.
    scene.CreateObject("spawner").AddComponent<Spawner>().journal = &journal;
    scene.RunFrame(0);
    // The new probe is created at once but gets no late update either in the frame that spawned
    // it.
    EXPECT_EQ(Take(), (Lines{"s:create", "s:enable"}));
    scene.RunFrame(0);
    EXPECT_EQ(Take(), (Lines{"s:start", "s:update", "s:late"}));
}

// Input in the first frame reaches components that have started: what a tap opens must find its
// listeners subscribed. What the input itself creates starts in the same frame, before the update.
TEST_F(SceneFixture, ComponentsStartBeforeTheFramesInputAndWhatInputCreatesStartsBeforeTheUpdate) {
    {
        engine::Scene::BuildScope build(scene);
        scene.CreateObject("o").AddComponent<Probe>(&journal, "a");
    }
    scene.input().SetSwipeHandler([this](engine::Vec2) {
        journal.push_back("swipe");
        scene.CreateObject("made").AddComponent<Probe>(&journal, "b");
    });
    // The swipe is only queued here; its handler runs inside RunFrame, after the Take below.
    scene.input().Swipe(120, 0);
    Take();
    scene.RunFrame(0);
    // Two rounds of starts surround the input: "a" before the swipe, "b" after it, and both
    // precede the first update.
    EXPECT_EQ(Take(), (Lines{"a:start", "swipe", "b:create", "b:enable", "b:start", "a:update", "b:update",
                             "a:late", "b:late"}));
}

TEST(FrameClock, DeltaIsClampedAndScaled) {
    engine::FrameClock c;
    c.Advance(1.0);
    // A full second is cut to the limit of one third.
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 1.0f / 3.0f);
    c.SetTimeScale(0);
    c.Advance(0.1);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.1f);
    // Scaled time stands still while the scale is 0, so it keeps the first 1/3; unscaled time also
    // gains the 0.1.
    EXPECT_NEAR(c.time(), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(c.unscaledTime(), 1.0 / 3.0 + 0.1, 1e-9);
    c.SetTimeScale(1);
    c.SetFixedDelta(0.02);
    c.Advance(5.0);
    // The fixed step replaces the 5.0 passed in, which would otherwise have been clamped to 1/3.
    EXPECT_FLOAT_EQ(c.deltaTime(), 0.02f);
    // Each Advance counts as a frame, including the one at time scale 0.
    EXPECT_EQ(c.frameCount(), 3u);
}

}  // namespace
