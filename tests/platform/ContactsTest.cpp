/*
 * Checks when overlapping 2D colliders are reported to the components of their objects. Tests
 * place bodies in a scene, run one frame at a time and compare the lines that listeners wrote into
 * a shared journal, so both the content and the order of the reports are checked. A contact is
 * reported on entering, once to each side, and again only after the pair has separated or one side
 * has dropped out. Pairs follow the order in which colliders registered, so the order of creation
 * in a test decides the expected lines. Several tests hook a reaction into a listener to change
 * the scene while reports are still being given out.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Collider2D.h"
#include "platform/Contacts.h"
#include "platform/Scene.h"

namespace {

using Lines = std::vector<std::string>;

// Writes "own>other" for every contact it hears; an optional reaction runs after the note.
struct Listener : engine::Component {
    // Not owned. All listeners of a test write to the same list, which is what makes the order
    // across objects visible.
    Lines* journal;
    std::function<void(engine::Collider2D&, engine::Collider2D&)> react;
    explicit Listener(Lines* j) : journal(j) {}
    void OnContact(engine::Collider2D& own, engine::Collider2D& other) override {
        // Noted before the reaction runs, so the line is there even if the reaction switches off
        // or destroys one of the two objects.
        journal->push_back(own.gameObject().name + ">" + other.gameObject().name);
        if (react)
            react(own, other);
    }
};

struct ContactFixture : ::testing::Test {
    Lines journal;  // declared first: the scene's teardown may still touch listeners
    engine::Scene scene;
    ContactFixture() { scene.clock().SetFixedDelta(1.0 / 60); }

    // The default 2 by 2 box is centred on the position and reaches 1 to each side, so two such
    // bodies overlap on an axis when their centres are less than 2 apart. Bodies created earlier
    // come first in the reports.
    engine::GameObject& Body(const std::string& name, engine::Vec3 at, engine::Vec2 size = {2, 2}) {
        auto& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::Collider2D>(size);
        o.AddComponent<Listener>(&journal);
        return o;
    }
    // Runs one step and returns just the lines of that step. The journal is copied and cleared,
    // not replaced, because the listeners keep pointing at it.
    Lines Frame() {
        scene.RunFrame(0);
        Lines j = journal;
        journal.clear();
        return j;
    }
    // Dereferences without a check, so the object must have a collider. With several components of
    // the type, the first one is returned.
    static engine::Collider2D& Col(engine::GameObject& o) { return *o.GetComponent<engine::Collider2D>(); }
    static Listener& Ear(engine::GameObject& o) { return *o.GetComponent<Listener>(); }
};

// The hero spans -1..1. At x = 1 the npc spans 0..2 and enters; the five small moves bring it to
// 0.5, still the same contact, so nothing new is heard. At x = 10 the pair ends without any line.
// At y = 1.5 the npc spans 0.5..2.5 and enters again.
TEST_F(ContactFixture, AnOverlapIsReportedOnceToBothSidesAndAgainAfterSeparation) {
    auto& hero = Body("hero", {0, 0});
    auto& npc = Body("npc", {10, 0});
    EXPECT_EQ(Frame(), Lines{});

    npc.transform().SetPosition({1, 0});
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
    EXPECT_TRUE(scene.contacts().AreTouching(Col(hero), Col(npc)));
    for (int i = 0; i < 5; ++i) {
        npc.transform().Translate({-0.1f, 0});  // still overlapping while it moves
        EXPECT_EQ(Frame(), Lines{}) << "frame " << i;
    }

    npc.transform().SetPosition({10, 0});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_FALSE(scene.contacts().AreTouching(Col(hero), Col(npc)));
    npc.transform().SetPosition({0, 1.5f});
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
}

// One placement of a second collider against a fixed box spanning -1..1 on both axes. Offset and
// size are in the collider's local units, so the parent's scale multiplies both.
struct BoxCase {
    const char* name;
    engine::Vec3 otherAt;
    engine::Vec2 otherSize;
    engine::Vec2 otherOffset;
    engine::Vec3 parentScale;  // the other collider sits under a parent with this scale
    bool touches;
};

class ContactBoxes : public ContactFixture, public ::testing::WithParamInterface<BoxCase> {};

// One touching pair gives two lines, one for each side, so the count is either 2 or 0.
TEST_P(ContactBoxes, WorldBoxFollowsPositionOffsetAndLossyScale) {
    const BoxCase& c = GetParam();
    Body("a", {0, 0}, {2, 2});  // spans -1..1
    auto& parent = scene.CreateObject("parent");
    parent.transform().SetLocalScale(c.parentScale);
    auto& b = Body("b", {0, 0}, c.otherSize);
    b.transform().SetParent(&parent.transform(), false);  // keep local scale 1: it inherits the parent's
    // Sets the world position, and so comes after the parenting. Taken as local, 2.5 under a scale
    // of 2 would land at 5, and the box 3..7 would miss.
    b.transform().SetPosition(c.otherAt);
    Col(b).offset = c.otherOffset;
    EXPECT_EQ(Frame().size(), c.touches ? 2u : 0u) << c.name;
}

// Touching edges do not count: at x = 2 the boxes meet at 1 without overlapping, at 1.99 they do
// overlap. With scale 2 the offset -2 becomes -4, so a box at 5 is centred on 1, spans 0..2 and
// touches. A scale of -2 still gives a width of 4, spanning 0.5..4.5 around 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactBoxes,
    ::testing::Values(BoxCase{"same place", {0, 0}, {2, 2}, {0, 0}, {1, 1, 1}, true},
                      BoxCase{"apart", {5, 0}, {2, 2}, {0, 0}, {1, 1, 1}, false},
                      BoxCase{"edges only touch", {2, 0}, {2, 2}, {0, 0}, {1, 1, 1}, false},
                      BoxCase{"just inside", {1.99f, 0}, {2, 2}, {0, 0}, {1, 1, 1}, true},
                      BoxCase{"apart on y", {0, 2.5f}, {2, 2}, {0, 0}, {1, 1, 1}, false},
                      BoxCase{"offset pulls it in", {5, 0}, {2, 2}, {-4, 0}, {1, 1, 1}, true},
                      BoxCase{"offset pushes it out", {0, 0}, {2, 2}, {5, 0}, {1, 1, 1}, false},
                      BoxCase{"parent scale grows it", {2.5f, 0}, {2, 2}, {0, 0}, {2, 2, 1}, true},
                      BoxCase{"parent scale shrinks it", {1.3f, 0}, {2, 2}, {0, 0}, {0.2f, 0.2f, 1}, false},
                      BoxCase{"scale applies to the offset", {5, 0}, {1, 1}, {-2, 0}, {2, 2, 1}, true},
                      BoxCase{"mirrored keeps its extent", {2.5f, 0}, {2, 2}, {0, 0}, {-2, 2, 1}, true}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "same place" becomes
        // "same_place". The results must also be unique, and a new case should keep to letters,
        // digits and spaces.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// Switching off ends the overlap without a line of its own: the collider count drops to 1 and the
// overlap count to 0. With the pair forgotten, coming back at the same spot is a new contact.
TEST_F(ContactFixture, InactiveObjectsTakeNoPartAndReactivationEntersAgain) {
    Body("hero", {0, 0});
    auto& npc = Body("npc", {0, 0});
    EXPECT_EQ(Frame().size(), 2u);

    npc.SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(scene.contacts().ColliderCount(), 1u);
    EXPECT_EQ(scene.contacts().OverlapCount(), 0u);

    npc.SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
}

// The overlap has to be dropped by the switching off itself. If only the step compared states, it
// would find the same pair touching before and after and stay silent.
TEST_F(ContactFixture, APooledObjectReusedInPlaceBetweenStepsEntersAgain) {
    Body("hero", {0, 0});
    auto& npc = Body("npc", {0, 0});
    EXPECT_EQ(Frame().size(), 2u);
    // Back to the pool and out again within one frame, without a step seeing it switched off.
    npc.SetActive(false);
    npc.SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
}

TEST_F(ContactFixture, AnObjectUnderAnInactiveParentTakesNoPart) {
    auto& street = scene.CreateObject("street");
    Body("hero", {0, 0});
    auto& npc = Body("npc", {0, 0});
    // Only the parent is switched below; the npc's own active flag is left alone. The parent sits
    // at the origin, so parenting does not move the npc.
    npc.transform().SetParent(&street.transform());
    street.SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    street.SetActive(true);
    EXPECT_EQ(Frame().size(), 2u);
}

TEST_F(ContactFixture, ADisabledColliderTakesNoPartUntilEnabledAgain) {
    Body("hero", {0, 0});
    auto& npc = Body("npc", {5, 0});
    Col(npc).SetEnabled(false);
    // Moved onto the hero while disabled, so the contact must be found on enabling, not on moving.
    npc.transform().SetPosition({0, 0});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Frame(), Lines{});
    Col(npc).SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
}

TEST_F(ContactFixture, OnlyEnabledComponentsOfTheObjectHearTheContact) {
    Body("hero", {0, 0});
    auto& npc = Body("npc", {0, 0});
    npc.AddComponent<Listener>(&journal);
    Ear(npc).SetEnabled(false);                           // the first listener
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));  // the second listener only
}

// The listener alone has no box, so the first frame is silent even though the coin stands on the
// hero.
TEST_F(ContactFixture, ColliderAddedToALiveObjectJoinsAtTheNextStep) {
    Body("hero", {0, 0});
    auto& coin = scene.CreateObject("coin");
    coin.AddComponent<Listener>(&journal);
    EXPECT_EQ(Frame(), Lines{});
    coin.AddComponent<engine::Collider2D>(engine::Vec2{1, 1});
    EXPECT_EQ(Frame(), (Lines{"hero>coin", "coin>hero"}));
}

// The two boxes coincide completely, so only their shared owner keeps them from being reported.
TEST_F(ContactFixture, CollidersOfOneObjectDoNotTouchEachOther) {
    auto& hero = Body("hero", {0, 0});
    hero.AddComponent<engine::Collider2D>(engine::Vec2{2, 2});
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(ContactFixture, AHandlerThatSwitchesOffTheOtherObjectIsSafeAndTheOtherSideIsSkipped) {
    // The hero picks up a coin: the coin goes back to the pool inside the hero's handler.
    auto& hero = Body("hero", {0, 0});
    auto& coin = Body("coin", {0.5f, 0});
    auto& npc = Body("npc", {-0.5f, 0});
    Ear(hero).react = [](engine::Collider2D&, engine::Collider2D& other) {
        if (other.gameObject().name == "coin")
            other.gameObject().SetActive(false);
    };
    // Pairs in order: hero-coin, hero-npc, coin-npc. The coin is gone after the first handler.
    EXPECT_EQ(Frame(), (Lines{"hero>coin", "hero>npc", "npc>hero"}));
    // There is no "coin>hero" line above: once the first handler has switched the coin off, its
    // own side of that pair is skipped as well.
    EXPECT_FALSE(coin.ActiveSelf());
    EXPECT_EQ(Frame(), Lines{});

    // Out of the pool again at the same spot: a fresh contact, picked up at once again.
    coin.SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"hero>coin"}));
    (void)npc;
}

TEST_F(ContactFixture, AHandlerThatDestroysOrMovesObjectsDoesNotDisturbTheStep) {
    auto& hero = Body("hero", {0, 0});
    auto& scooter = Body("scooter", {0.5f, 0});
    auto& npc = Body("npc", {-0.5f, 0});
    // Turns false once the scooter is destroyed, whereas the plain reference must not be used
    // after that frame.
    engine::ObjectRef scooterRef = scooter.Ref();
    Ear(hero).react = [&](engine::Collider2D&, engine::Collider2D& other) {
        if (other.gameObject().name == "scooter")
            scene.Destroy(other.gameObject());
        if (other.gameObject().name == "npc")
            other.transform().SetPosition({100, 0});  // takes effect at the next step
    };
    // The scooter's own side and its pair with the npc are skipped once it is being destroyed.
    EXPECT_EQ(Frame(), (Lines{"hero>scooter", "hero>npc", "npc>hero"}));
    EXPECT_FALSE(scooterRef);
    EXPECT_EQ(scene.contacts().ColliderCount(), 2u);
    EXPECT_EQ(Frame(), Lines{});
    npc.transform().SetPosition({0, 0});
    EXPECT_EQ(Frame(), (Lines{"hero>npc", "npc>hero"}));
    (void)hero;
}

// All three boxes overlap one another. Once the hero has heard a, its collider is off, so a's side
// and the whole pair with b are skipped, while a and b still report to each other.
TEST_F(ContactFixture, AHandlerThatDisablesItsOwnColliderStopsTheRestOfItsPairs) {
    auto& hero = Body("hero", {0, 0});
    Body("a", {0.5f, 0});
    Body("b", {-0.5f, 0});
    Ear(hero).react = [](engine::Collider2D& own, engine::Collider2D&) {
        own.SetEnabled(false);
    };
    EXPECT_EQ(Frame(), (Lines{"hero>a", "a>b", "b>a"}));
    Col(hero).SetEnabled(true);
    // Re-enabled, it registers after a and b, so a hears their pair first; then the hero's handler
    // switches it off again and its pair with b is skipped.
    EXPECT_EQ(Frame(), (Lines{"a>hero", "hero>a"}));
}

TEST_F(ContactFixture, ObjectsBuiltInAScopeJoinWhenTheScopeCloses) {
    {
        engine::Scene::BuildScope build(scene);
        Body("hero", {0, 0});
        Body("npc", {0, 0});
        // Colliders made inside a scope are not registered until it closes, so a frame could not
        // pair them yet.
        EXPECT_EQ(scene.contacts().ColliderCount(), 0u);
    }
    EXPECT_EQ(scene.contacts().ColliderCount(), 2u);
    EXPECT_EQ(Frame().size(), 2u);
}

}  // namespace
