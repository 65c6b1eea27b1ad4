/*
 * Drives a popup through its life inside a simulated hub: it is opened from a template, gets a
 * dimming background, is closed, and is destroyed half a second later. The tests advance scene
 * time frame by frame, at sixty frames a second, and read state in between, so the expected
 * moments are exact frame counts. Popup and background are separate siblings on the canvas, and
 * the tests check that they stay adjacent and go away together. Closing also touches the hub's
 * notEnougfEnerg flag, but only through CloseCustom. Objects that may be destroyed are watched
 * through ObjectRef, which turns false once its object is gone.
 */
#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/ZarbopPopUp.h"
#include "meta/ZarbopPopUpOpener.h"
#include "platform/Image.h"

using testworld::HubWorld;
using testworld::PopupTemplate;

namespace {

// A screen element already on the canvas, so that sibling indices are not trivially 0.
struct PopupWorld : HubWorld {
    // One frame runs before a test body starts, so the frame counts in the tests begin after it.
    PopupWorld() { Frames(1); }
    // Opens through the hub's UI and then looks the object up by name, so popups open at the same
    // time need different names. The result is null when no such object exists or it has no
    // ZarbopPopUp.
    ZarbopPopUp* Open(const char* name, bool withAnimator = false) {
        ui->OpenPopup(PopupTemplate(name, withAnimator));
        engine::GameObject* o = scene.Find(name);
        return o ? o->GetComponent<ZarbopPopUp>() : nullptr;
    }
    // Reads the alpha being drawn, since the fade is judged by what appears on screen. The popup
    // must already have its background.
    static float BackgroundAlpha(const ZarbopPopUp& p) {
        return p.Background()->GetComponent<engine::Image>()->DrawnAlpha();
    }
};

TEST(ZarbopPopUp, TheBackgroundFillsTheCanvasRightUnderThePopupAndFadesIn) {
    PopupWorld w;
    ZarbopPopUp* p = w.Open("Notice");
    ASSERT_NE(p, nullptr);
    engine::GameObject* bg = p->Background();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->name, "PopupBackground");
    EXPECT_EQ(bg->transform().Parent(), &w.canvas->transform());
    EXPECT_EQ(bg->transform().GetSiblingIndex() + 1, p->transform().GetSiblingIndex());
    // The background hangs on the canvas and not on the popup, so the popup's own scale does not
    // shrink it.
    EXPECT_EQ(bg->transform().LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(bg->GetComponent<engine::RectTransform>()->rect().size(), engine::Vec2(1280, 720));
    EXPECT_EQ(PopupWorld::BackgroundAlpha(*p), 0.0f);

    w.Frames(12);  // 0.2 s
    const float half = PopupWorld::BackgroundAlpha(*p);
    // Only the bounds are checked halfway through, which leaves the easing of the fade free to
    // change.
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 0.6f);
    w.Frames(12);  // 0.4 s: the dim of backgroundColor
    EXPECT_FLOAT_EQ(PopupWorld::BackgroundAlpha(*p), 0.6f);
    const engine::Color c = bg->GetComponent<engine::Image>()->color;
    EXPECT_FLOAT_EQ(c.r, 10.0f / 255.0f);
}

TEST(ZarbopPopUp, CloseFadesOutPlaysCloseAndDestroysBothHalfASecondLater) {
    PopupWorld w;
    ZarbopPopUp* p = w.Open("Notice", /*withAnimator=*/true);
    // Half a second lets the opening run out, so that Close is called with the animator settled in
    // Open.
    w.Frames(30);
    auto* anim = p->gameObject().GetComponent<engine::Animator>();
    ASSERT_EQ(anim->CurrentStateName(), "Open");
    // The refs are taken before closing because p and its background pointer dangle after the
    // destruction.
    engine::ObjectRef popup = p->gameObject().Ref();
    engine::ObjectRef bg = p->Background()->Ref();

    p->Close();
    EXPECT_EQ(anim->CurrentStateName(), "Close");
    w.Frames(12);  // 0.2 s
    // The fade-out is done after 12 frames, while the fade-in was still under way at that point.
    EXPECT_EQ(bg->GetComponent<engine::Image>()->DrawnAlpha(), 0.0f);
    // 12 + 17 = 29 frames, or 0.483 s: one frame short of the destruction, so both objects must
    // still exist.
    w.Frames(17);
    EXPECT_TRUE(popup);
    EXPECT_TRUE(bg);
    w.Frames(1);  // 0.5 s
    EXPECT_FALSE(popup);
    EXPECT_FALSE(bg);
}

// Covers two ways of closing without the animator being in Open: one popup has it in Close
// already, the other has no animator. The destruction must depend on neither.
TEST(ZarbopPopUp, WithoutAnAnimatorInOpenItIsDestroyedAllTheSame) {
    PopupWorld w;
    ZarbopPopUp* withAnim = w.Open("A", true);
    withAnim->gameObject().GetComponent<engine::Animator>()->Play("Close");  // still in a transition
    ZarbopPopUp* without = w.Open("B");
    engine::ObjectRef a = withAnim->gameObject().Ref(), b = without->gameObject().Ref();
    withAnim->Close();
    without->Close();
    w.Frames(30);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(w.CountObjects("PopupBackground"), 0);
}

// The flag and the popup change on the same frame: both are still there after 29 frames and both
// are gone after the 30th.
TEST(ZarbopPopUp, CloseCustomClearsTheNoEnergyFlagOnlyOnceThePopupIsGone) {
    PopupWorld w;
    w.hub->notEnougfEnerg = true;
    ZarbopPopUp* p = w.Open("NoEnergy");
    engine::ObjectRef popup = p->gameObject().Ref();
    p->CloseCustom();
    w.Frames(29);
    EXPECT_TRUE(w.hub->notEnougfEnerg);
    EXPECT_TRUE(popup);
    w.Frames(1);
    EXPECT_FALSE(w.hub->notEnougfEnerg);
    EXPECT_FALSE(popup);
}

TEST(ZarbopPopUp, CloseLeavesTheNoEnergyFlagAsItWas) {
    PopupWorld w;
    w.hub->notEnougfEnerg = true;
    w.Open("NoEnergy")->Close();
    // Twice the 30 frames the destruction takes, so a late change of the flag would show as well.
    w.Frames(60);
    EXPECT_TRUE(w.hub->notEnougfEnerg);
    EXPECT_EQ(w.CountObjects("NoEnergy"), 0);
}

// Follows the flag through a whole round: a tap without energy opens the notice and sets the flag,
// CloseCustom clears it, and the next tap is answered with a new notice.
TEST(ZarbopPopUp, TheNoEnergyNoticeLetsSwipesThroughAgainAfterItIsGone) {
    PopupWorld w;
    w.assets->settings = PopupTemplate("NoEnergy");
    w.hub->energy = 0;
    w.hub->HandleFingerTap({120, 0});
    ASSERT_TRUE(w.hub->notEnougfEnerg);
    w.scene.Find("NoEnergy")->GetComponent<ZarbopPopUp>()->CloseCustom();
    w.Frames(30);
    // Drops the sounds started so far, so that the count below belongs to the second tap alone.
    w.audio->ClearStarts();
    w.hub->HandleFingerTap({120, 0});  // answered again: still no energy
    EXPECT_EQ(w.audio->CountStarts("Button"), 1);
    EXPECT_EQ(w.CountObjects("NoEnergy"), 1);
}

TEST(ZarbopPopUp, StackedPopupsEachHaveTheirBackgroundRightUnderThem) {
    PopupWorld w;
    ZarbopPopUp* first = w.Open("First");
    ZarbopPopUp* second = w.Open("Second");
    // Positions are counted from the end because the canvas may hold other children first. With
    // five children the two pairs take indices 1 to 4.
    const auto& children = w.canvas->transform().Children();
    ASSERT_GE(children.size(), 4u);
    const size_t n = children.size();
    EXPECT_EQ(children[n - 4], &first->Background()->transform());
    EXPECT_EQ(children[n - 3], &first->transform());
    EXPECT_EQ(children[n - 2], &second->Background()->transform());
    EXPECT_EQ(children[n - 1], &second->transform());
    EXPECT_NE(first->Background(), second->Background());

    // Removing the lower pair moves the second popup down by two places; it must still sit right
    // above its own background.
    first->Close();
    w.Frames(30);
    EXPECT_EQ(w.CountObjects("PopupBackground"), 1);
    EXPECT_EQ(second->Background()->transform().GetSiblingIndex() + 1, second->transform().GetSiblingIndex());
}

TEST(ZarbopPopUp, APauseStandsTheFadeAndTheDestructionStill) {
    PopupWorld w;
    ZarbopPopUp* p = w.Open("Notice");
    engine::ObjectRef popup = p->gameObject().Ref();
    // 24 frames bring the fade to its full 0.6, the value that has to hold through the pause.
    w.Frames(24);
    p->Close();
    w.scene.clock().SetTimeScale(0);
    // 120 frames would be two seconds, four times the delay, if the countdown ignored the time
    // scale.
    w.Frames(120);
    EXPECT_TRUE(popup);
    EXPECT_FLOAT_EQ(PopupWorld::BackgroundAlpha(*p), 0.6f);
    w.scene.clock().SetTimeScale(1);
    // The full 30 frames are needed after the pause, since none of the delay ran down while time
    // stood still.
    w.Frames(30);
    EXPECT_FALSE(popup);
}

TEST(ZarbopPopUpOpener, OpensItsTemplateOnTheHubsCanvasWithABackground) {
    HubWorld w;
    engine::GameObject& button = w.scene.CreateObject("OpenButton", &w.canvas->transform());
    auto& opener = button.AddComponent<ZarbopPopUpOpener>();
    opener.popupTemplate = PopupTemplate("Settings");
    w.Frames(1);
    opener.OpenPopup();
    engine::GameObject* p = w.scene.Find("Settings");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform().Parent(), &w.canvas->transform());
    // A popup has zero scale right after opening, before a frame has run. A check of its size here
    // would tell nothing.
    EXPECT_EQ(p->transform().LocalScale(), engine::Vec3(0, 0, 0));
    ASSERT_NE(p->GetComponent<ZarbopPopUp>()->Background(), nullptr);
    EXPECT_EQ(p->GetComponent<ZarbopPopUp>()->Background()->transform().GetSiblingIndex() + 1,
              p->transform().GetSiblingIndex());
}

}  // namespace
