/*
 * Checks the placement of objects in a parent and child tree: conversion between local and world
 * positions, changes of parent, the order of siblings and turning about a point. Objects are made
 * in a scene and moved through their transforms, and the results are compared with values worked
 * out by hand. Refused calls must leave the tree as it was and write to the log.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPositionFollowsParentPlacement) {
    engine::Scene s;
    auto& parent = s.CreateObject("parent");
    auto& child = s.CreateObject("child", &parent.transform());
    parent.transform().SetLocalPosition({10, 5, 0});
    parent.transform().SetLocalRotationZ(90);
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, -1});
    // The parent scales first, then turns, then shifts: (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 7). The inverse at the end undoes these steps in reverse order.
    ExpectNear(child.transform().Position(), {10, 7, -1});
    child.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().Position(), {0, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({10, 7, 0}), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsOrResetsWorldPlacement) {
    engine::Scene s;
    auto& a = s.CreateObject("a");
    auto& b = s.CreateObject("b");
    auto& c = s.CreateObject("c");
    a.transform().SetLocalPosition({100, 0, 0});
    b.transform().SetLocalPosition({0, 50, 0});
    c.transform().SetLocalPosition({1, 2, 0});

    // With true the world position is kept, so the local x becomes 1 - 100 = -99. With false,
    // further down, the local values are kept and the world position becomes (-99, 50 + 2).
    c.transform().SetParent(&a.transform(), true);
    ExpectNear(c.transform().Position(), {1, 2, 0});
    ExpectNear(c.transform().LocalPosition(), {-99, 2, 0});

    c.transform().SetParent(&b.transform(), false);
    ExpectNear(c.transform().LocalPosition(), {-99, 2, 0});
    ExpectNear(c.transform().Position(), {-99, 52, 0});
    EXPECT_EQ(a.transform().ChildCount(), 0);
    EXPECT_EQ(b.transform().GetChild(0), &c.transform());
}

TEST(Transform, SiblingOrder) {
    engine::Scene s;
    auto& p = s.CreateObject("p");
    auto& x = s.CreateObject("x", &p.transform());
    auto& y = s.CreateObject("y", &p.transform());
    auto& z = s.CreateObject("z", &p.transform());
    EXPECT_EQ(y.transform().GetSiblingIndex(), 1);
    // The order goes from x y z to z x y, then z y x, then y z x.
    z.transform().SetAsFirstSibling();
    EXPECT_EQ(p.transform().GetChild(0), &z.transform());
    x.transform().SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(2), &x.transform());
    y.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetChild(0), &y.transform());
    engine::LogCapture log;
    EXPECT_EQ(p.transform().GetChild(3), nullptr);
    EXPECT_TRUE(log.AnyContains("out of range"));
}

TEST(Transform, ReparentingUnderOwnChildIsRefused) {
    engine::Scene s;
    auto& p = s.CreateObject("p");
    auto& c = s.CreateObject("c", &p.transform());
    engine::LogCapture log;
    // Accepting this would close the parent chain into a ring, so both links must stay as they
    // were.
    p.transform().SetParent(&c.transform());
    EXPECT_EQ(p.transform().Parent(), nullptr);
    EXPECT_EQ(c.transform().Parent(), &p.transform());
    EXPECT_FALSE(log.Lines().empty());
}

TEST(Transform, RotateAroundAPointAboutZ) {
    engine::Scene s;
    auto& o = s.CreateObject("o");
    o.transform().SetPosition({2, 0, 0});
    // The object is one unit to the right of the pivot, and a quarter turn puts it one unit above.
    // The flipped axis in the second call turns it back.
    o.transform().RotateAround({1, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(o.transform().Position(), {1, 1, 0});
    EXPECT_NEAR(o.transform().LocalRotationZ(), 90, 1e-4);
    o.transform().RotateAround({1, 0, 0}, {0, 0, -1}, 90);
    ExpectNear(o.transform().Position(), {2, 0, 0});
}

TEST(Vec, EqualityIsSquaredDistanceBelowTolerance) {
    // The squared distances are about 1e-12 and 1e-6, so the tolerance has to lie between them.
    EXPECT_TRUE((Vec3{1, 2, 3} == Vec3{1, 2, 3.000001f}));
    EXPECT_FALSE((Vec3{1, 2, 3} == Vec3{1, 2, 3.001f}));
}

}  // namespace
