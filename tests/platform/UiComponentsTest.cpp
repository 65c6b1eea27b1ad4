/*
 * Exercises the visible side of the UI layer on small scenes: group alpha and input flags, image
 * fill and native size, shared and per-renderer material values, camera mapping, canvas scaling
 * and draw order. Each test builds its own scene or material, so nothing carries over between
 * tests. Inside a test the steps do build on one another: a flag or value set early still holds
 * further down, so moving a line changes the numbers expected after it. Sizes are worked out from
 * a 1280 x 720 canvas.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace {

using engine::CanvasGroup;
using engine::Vec2;

// Walks one chain, canvas > window > panel > label, with a group on window and another on panel.
// The label carries no group itself, so each result comes from its ancestors.
TEST(UiCanvasGroup, EffectiveAlphaMultipliesDownTheEnabledGroups) {
    engine::Scene scene;
    auto& canvas = engine::CreateCanvas(scene, "Canvas");
    auto& window = engine::CreateUiObject(scene, "window", &canvas.transform());
    auto& panel = engine::CreateUiObject(scene, "panel", &window.transform());
    auto& label = engine::CreateUiObject(scene, "label", &panel.transform());
    auto& text = label.gameObject().AddComponent<engine::Text>("$ 0.01");
    text.color.a = 0.8f;

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label.gameObject()), 1);
    auto& outer = window.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    auto& inner = panel.gameObject().AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;
    // 0.5 from window times 0.5 from panel gives 0.25. The text then multiplies in its own colour
    // alpha: 0.25 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label.gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(text.DrawnAlpha(), 0.2f);

    inner.SetEnabled(false);  // a disabled group does nothing
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label.gameObject()), 0.5f);
    inner.SetEnabled(true);
    // The result is 0.5 again, but from the other group: with inner disabled it was outer's alpha,
    // now it is inner's own alpha with outer left out.
    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label.gameObject()), 0.5f);

    outer.blocksRaycasts = false;
    EXPECT_TRUE(CanvasGroup::ChainBlocksRaycasts(label.gameObject()));  // the inner group cuts the chain
    // Reconnects the chain, so the blocksRaycasts = false set on outer reaches the label.
    // Interactable is a separate flag and is still true at this point.
    inner.ignoreParentGroups = false;
    EXPECT_FALSE(CanvasGroup::ChainBlocksRaycasts(label.gameObject()));
    EXPECT_TRUE(CanvasGroup::ChainInteractable(label.gameObject()));
    inner.interactable = false;
    EXPECT_FALSE(CanvasGroup::ChainInteractable(label.gameObject()));
    // Flags act downwards only: panel's group lies below window, so turning it off leaves window
    // interactable.
    EXPECT_TRUE(CanvasGroup::ChainInteractable(window.gameObject()));
}

TEST(UiImage, FillAmountIsClampedAndNativeSizeUsesTheSpritePixels) {
    engine::Scene scene;
    auto& canvas = engine::CreateCanvas(scene, "Canvas");
    auto& rt = engine::CreateUiObject(scene, "icon", &canvas.transform());
    rt.SetAnchors({0, 0}, {1, 1});
    auto& image = rt.gameObject().AddComponent<engine::Image>();

    // Only the first element names std::pair; the type is deduced from it and the plain brace
    // pairs convert to it. The inputs cover a value in range, one below 0, one above 1 and the
    // upper bound itself.
    for (auto [in, out] : {std::pair{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}}) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }

    image.SetNativeSize();                   // no sprite: nothing changes
    EXPECT_FLOAT_EQ(rt.rect().width, 1380);  // stretched over the canvas, plus the default 100
    const engine::Sprite pen{"items/pen.svg", {64, 32}};
    image.sprite = &pen;
    // With stretched anchors the width would be 1280 plus the size delta, so the anchors have to
    // collapse to one point before 64 x 32 can be the real size.
    image.SetNativeSize();
    EXPECT_EQ(rt.AnchorMax(), rt.AnchorMin());
    EXPECT_FLOAT_EQ(rt.rect().width, 64);
    EXPECT_FLOAT_EQ(rt.rect().height, 32);
}

TEST(UiMaterial, NamedParametersAreSharedUntilARendererTakesItsOwnInstance) {
    engine::Material hero("hero", "glitch");
    EXPECT_FLOAT_EQ(hero.GetFloat(engine::MaterialParam::kGlitchAmount),
                    0);  // unset parameters read as 0 / white
    EXPECT_EQ(hero.GetColor(engine::MaterialParam::kColor), engine::Color::White());
    EXPECT_FALSE(hero.HasFloat(engine::MaterialParam::kGlitchAmount));
    hero.SetFloat(engine::MaterialParam::kGlitchAmount, 0.7f);
    hero.SetFloat(engine::MaterialParam::kGreyscaleBlend, 1);
    // Writing the same name again replaces the value instead of adding an entry, which is why the
    // count below is 2 after three writes.
    hero.SetFloat(engine::MaterialParam::kGlitchAmount, 0.2f);
    EXPECT_FLOAT_EQ(hero.GetFloat(engine::MaterialParam::kGlitchAmount), 0.2f);
    EXPECT_EQ(hero.Floats().size(), 2u);
    hero.SetColor(engine::MaterialParam::kColor, {1, 0, 0, 1});
    EXPECT_EQ(hero.GetColor(engine::MaterialParam::kColor), (engine::Color{1, 0, 0, 1}));

    engine::Scene scene;
    auto& a = scene.CreateObject("a").AddComponent<engine::SpriteRenderer>();
    auto& b = scene.CreateObject("b").AddComponent<engine::SpriteRenderer>();
    a.sharedMaterial = &hero;
    b.sharedMaterial = &hero;
    hero.SetFloat(engine::MaterialParam::kAlpha, 0.5f);
    EXPECT_FLOAT_EQ(b.sharedMaterial->GetFloat(engine::MaterialParam::kAlpha),
                    0.5f);  // one asset, both renderers

    // The first call copies the shared material and points this renderer's sharedMaterial at the
    // copy. From here on writes through own no longer reach hero, which b still uses.
    engine::Material& own = a.material();
    EXPECT_NE(&own, &hero);
    EXPECT_EQ(a.sharedMaterial, &own);
    EXPECT_FLOAT_EQ(own.GetFloat(engine::MaterialParam::kAlpha), 0.5f);  // starts as a copy
    own.SetFloat(engine::MaterialParam::kAlpha, 1);
    EXPECT_FLOAT_EQ(hero.GetFloat(engine::MaterialParam::kAlpha), 0.5f);
    EXPECT_EQ(&a.material(), &own);  // taken once
}

TEST(UiMaterial, AParameterNameTheRendererDoesNotReadIsALoggedErrorInDebugBuilds) {
    engine::Material hero("hero", "glitch");
    engine::LogCapture log;
    hero.SetFloat(engine::MaterialParam::kAlpha, 1);
    hero.SetFloat(engine::MaterialParam::kGreyscaleBlend, 1);
    hero.FloatIndex(engine::MaterialParam::kGlitchAmount);
    hero.SetColor(engine::MaterialParam::kColor, engine::Color::White());
    hero.SetColor(engine::MaterialParam::kGradTopLeftCol, engine::Color::White());
    EXPECT_FALSE(hero.HasColor(engine::MaterialParam::kGradBotLeftCol));
    // The streamed message is evaluated only when the expectation fails, so front() is called only
    // when there is at least one line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    // One wrong use of a parameter name: a label for failures, the call to run, and the full log
    // line it must produce. The lambdas capture hero by reference, so their writes stay on it
    // after the loop.
    struct Case {
        const char* what;
        std::function<void()> use;
        const char* line;
    };
    const Case cases[] = {
        {"a misspelt float", [&] { hero.SetFloat("_Alhpa", 1); },
         "Material 'hero': '_Alhpa' is not a float parameter the renderer reads (see MaterialParam)"},
        {"a colour read as a float", [&] { (void)hero.GetFloat("_Color"); },
         "Material 'hero': '_Color' is not a float parameter the renderer reads (see MaterialParam)"},
        {"a float tweened by index", [&] { hero.FloatIndex("Alpha"); },
         "Material 'hero': 'Alpha' is not a float parameter the renderer reads (see MaterialParam)"},
        {"a float set as a colour", [&] { hero.SetColor("_Alpha", engine::Color::White()); },
         "Material 'hero': '_Alpha' is not a colour parameter the renderer reads (see MaterialParam)"},
        {"a misspelt colour asked for", [&] { (void)hero.HasColor("_GradTopLeftColor"); },
         "Material 'hero': '_GradTopLeftColor' is not a colour parameter the renderer reads (see "
         "MaterialParam)"},
    };
    for (const Case& c : cases) {
        // Without clearing, lines from earlier cases would add up and the count of exactly one
        // would fail from the second case on.
        log.Clear();
        c.use();
#ifdef NDEBUG
        EXPECT_TRUE(log.Lines().empty()) << c.what << ": release builds do not check";
#else
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
#endif
    }
    // The check only speaks: what was written under a wrong name is kept like any other value.
    EXPECT_FLOAT_EQ(hero.GetFloat("_Alhpa"), 1);
    // The name was written through SetColor, so it is found as a colour even though the check
    // reports it as not being one.
    EXPECT_TRUE(hero.HasColor("_Alpha"));
}

TEST(UiCamera, ShowsAboutTwoHundredByOneHundredTwelveUnits) {
    engine::Scene scene;
    auto& cam = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.transform().SetLocalPosition({0, 0, -10});
    // The view is 112 units high and takes its width from the 1280:720 aspect: 112 * 1280 / 720 =
    // 199.1.
    EXPECT_NEAR(cam.ViewSize().x, 199.1f, 0.1f);
    EXPECT_FLOAT_EQ(cam.ViewSize().y, 112);

    scene.input().SetScreenScale(1.5f);  // a 1920 x 1080 window
    EXPECT_FLOAT_EQ(cam.PixelHeight(), 1080);
    const Vec2 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    // Screen y counts upwards from the bottom edge, so y = 0 maps to -56, half the view height
    // below the camera. Half the width, 199.1 / 2, gives x = 99.55.
    const auto world = cam.ScreenToWorldPoint({1920, 0});  // bottom-right corner
    EXPECT_NEAR(world.x, 99.55f, 0.01f);
    EXPECT_NEAR(world.y, -56, 1e-3f);
    cam.transform().SetLocalPosition({1, 2, -10});  // a shaken camera sees a shifted street
    EXPECT_NEAR(cam.ScreenToWorldPoint({960, 540}).x, 1, 1e-3f);
    EXPECT_NEAR(cam.ScreenToWorldPoint({960, 540}).y, 2, 1e-3f);
}

TEST(UiCanvas, ScreenScaleReachesExistingAndLaterCanvasesAndSortingOrdersTheRoots) {
    engine::Scene scene;
    auto& hud = engine::CreateCanvas(scene, "HUD", 5);
    auto& main = engine::CreateCanvas(scene, "Canvas", 0);
    scene.input().SetScreenScale(2);
    EXPECT_FLOAT_EQ(hud.scaleFactor, 2);
    auto& later = engine::CreateCanvas(scene, "Popups", 5);
    EXPECT_FLOAT_EQ(later.scaleFactor, 2);
    scene.input().SetScreenScale(0);  // refused with a log line
    EXPECT_FLOAT_EQ(scene.input().ScreenScale(), 2);

    auto& hidden = engine::CreateCanvas(scene, "Hidden", 9);
    hidden.SetEnabled(false);
    std::vector<engine::Canvas*> order;
    // The disabled canvas is left out despite its highest order. The rest sort by ascending order,
    // so main (0) comes first although it was created second; hud and later tie at 5 and stay in
    // creation order.
    engine::CollectRootCanvases(scene, order);
    EXPECT_EQ(order, (std::vector<engine::Canvas*>{&main, &hud, &later}));
}

}  // namespace
