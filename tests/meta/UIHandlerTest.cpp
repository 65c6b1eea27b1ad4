/*
 * Exercises the HUD inside a hub world: money text, the hit flash, the language flag, the stored
 * vibrate setting, window rolls and popups. Where a value must be in place before the HUD is
 * created, the test passes a callback to the HubWorld constructor; later changes go through the
 * services or the HUD itself. Animations are checked by running a counted number of frames, 60 to
 * the second, and reading the material or transform.
 */
#include <clocale>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/UIHandler.h"
#include "platform/Material.h"

using testworld::HubWorld;

namespace {

TEST(UIHandlerMoney, TwoDecimalsAfterADollarSignAndABlank) {
    struct Case {
        float sum;
        const char* text;
    };
    const Case cases[] = {
        {0.01f, "$ 0.01"}, {12.5f, "$ 12.50"}, {0.0f, "$ 0.00"}, {1234.56f, "$ 1234.56"}, {3.0f, "$ 3.00"}};
    HubWorld w;
    for (const Case& c : cases) {
        w.ui->UpdateMoneyUI(c.sum);
        EXPECT_EQ(w.moneyLabel->text, c.text);
    }
}

TEST(UIHandlerMoney, APointEvenWhereTheLocaleWritesAComma) {
    // Copied into a string because later setlocale calls may overwrite the buffer that the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8", "fr_FR.UTF-8"};
    const char* used = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_NUMERIC, n)) {
            used = n;
            break;
        }
    // A failed setlocale leaves the locale as it was, so there is nothing to restore before
    // skipping.
    if (!used)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << used;  // the locale really writes a comma
    const std::string text = UIHandler::MoneyText(12.5f);
    const std::string small = UIHandler::MoneyText(0.01f);
    // The locale belongs to the whole process, so it is put back before the results are compared;
    // both texts were made while the comma was in force.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, "$ 12.50");
    EXPECT_EQ(small, "$ 0.01");
}

TEST(UIHandlerHit, FlashesAlphaUpAndDownOnItsOwnMaterial) {
    engine::Material shared("hit");
    // The shared material is set before the HUD starts, so the HUD has something to make its own
    // material from. The last check of the test proves that the flash never wrote alpha to the
    // shared one.
    HubWorld w([&](HubWorld& h) { h.hitScreen->sharedMaterial = &shared; });
    w.Frames(1);
    engine::Material* own = w.ui->HitMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);

    w.ui->HitEffect();
    // 0.1 s, half of the rise, so alpha lies strictly between its ends.
    w.Frames(6);
    const float mid = own->GetFloat(engine::MaterialParam::kAlpha);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    w.Frames(6);  // 0.2 s
    EXPECT_EQ(own->GetFloat(engine::MaterialParam::kAlpha), 1.0f);
    w.Frames(12);  // and 0.2 s back
    EXPECT_EQ(own->GetFloat(engine::MaterialParam::kAlpha), 0.0f);
    EXPECT_FALSE(shared.HasFloat(engine::MaterialParam::kAlpha));
}

TEST(UIHandlerHit, ASecondFlashDuringTheFirstStillEndsAtZero) {
    HubWorld w;
    w.Frames(1);
    w.ui->HitEffect();
    w.Frames(9);
    w.ui->HitEffect();
    // The second flash began 0.15 s into the first. The 60 frames after this outlast a whole 0.4 s
    // flash, so whatever is left of either one has finished.
    w.Frames(5);
    EXPECT_GT(w.ui->HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0.0f);
    w.Frames(60);
    EXPECT_EQ(w.ui->HitMaterial()->GetFloat(engine::MaterialParam::kAlpha), 0.0f);
}

TEST(UIHandlerLanguage, OnlyTheExactTextEnMeansEnglish) {
    HubWorld w([](HubWorld& h) {
        // The arguments are the key, the Russian text and the English text. The scene starts in
        // Russian, so the first notice carries "ru" and clears the 1 set below.
        h.scene.services().localization.AddEntry("language_code", "ru", "en");
        h.scene.services().localization.AddEntry("other", "", "EN");
        h.ui->curLang = 1;  // what the scene gives before the first notice
    });
    EXPECT_EQ(w.ui->language, "ru");  // delivered as soon as the HUD was enabled
    EXPECT_EQ(w.ui->curLang, 0);
    w.scene.services().localization.SetLanguage("en");
    EXPECT_EQ(w.ui->language, "en");
    EXPECT_EQ(w.ui->curLang, 1);

    // Binding to another key delivers its text at once, in the language in force, which is English
    // here.
    w.ui->local.Bind(w.scene.services().localization, "other");  // "EN": not the exact text
    EXPECT_EQ(w.ui->curLang, 0);
    w.scene.services().localization.SetLanguage("ru");  // an empty text
    EXPECT_EQ(w.ui->language, "");
    EXPECT_EQ(w.ui->curLang, 0);
}

TEST(UIHandlerLanguage, ADisabledHudHearsNoChange) {
    HubWorld w;
    w.Frames(1);
    w.ui->SetEnabled(false);
    w.scene.services().localization.SetLanguage("en");
    EXPECT_EQ(w.ui->curLang, 0);
    w.ui->SetEnabled(true);  // catches up with the language in force
    EXPECT_EQ(w.ui->curLang, 1);
}

TEST(UIHandlerCreation, VibrateIsTheStoredSettingOneAndTheCanvasComesFromTheHub) {
    struct Case {
        int stored;  // -1: the key is absent
        bool vibrate;
    };
    for (Case c : {Case{-1, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        HubWorld w([&](HubWorld& h) {
            if (c.stored >= 0)
                h.scene.services().settings.SetInt("vibrate_on", c.stored);
        });
        EXPECT_EQ(w.ui->Vibrate, c.vibrate);
        EXPECT_EQ(w.ui->MainCanvas(), w.canvas);
        EXPECT_EQ(UIHandler::instance, w.ui);
    }
    // The world of the last case was destroyed with its loop pass, and the static pointer must not
    // outlive its HUD.
    EXPECT_EQ(UIHandler::instance, nullptr);
}

// A window that rolls: somewhere off screen under the canvas.
struct RollWorld : HubWorld {
    engine::Transform* window = nullptr;
    RollWorld() {
        window = &scene.CreateObject("Window", &canvas->transform()).transform();
        window->SetPosition({1000, 200, 0});
        rollTarget->SetPosition({100, 50, 0});
        // A linear curve makes the midpoint easy to state: x is (1000 + 100) / 2 = 550 and y is
        // (200 + 50) / 2 = 125.
        ui->curveAnim = engine::Ease::Linear;
        Frames(1);
    }
};

TEST(UIHandlerRoll, RolInReachesTheTargetInHalfASecond) {
    RollWorld w;
    w.ui->RolIn(w.window);
    w.Frames(15);
    EXPECT_EQ(w.window->Position(), engine::Vec3(550, 125, 0));  // linear: half way
    w.Frames(15);
    EXPECT_EQ(w.window->Position(), engine::Vec3(100, 50, 0));
}

TEST(UIHandlerRoll, CustomRollsAndTheWayBack) {
    RollWorld w;
    w.ui->RolInCustom({-200, 0}, w.window, 1.0f);
    w.Frames(60);
    EXPECT_EQ(w.window->Position(), engine::Vec3(-200, 0, 0));
    w.ui->RolOut(w.window, {1000, 200, 0}, 0.25f);
    w.Frames(15);
    EXPECT_EQ(w.window->Position(), engine::Vec3(1000, 200, 0));
}

TEST(UIHandlerRoll, PunchShakesAndComesBack) {
    RollWorld w;
    const engine::Vec3 start = w.window->LocalPosition();
    w.ui->Punch(w.window, {-1, 0, 0});
    // Sampled early because the shake crosses its starting point again later, where the inequality
    // could fail.
    w.Frames(2);  // early in the first swing
    EXPECT_NE(w.window->LocalPosition(), start);
    EXPECT_LE(std::abs(w.window->LocalPosition().x - start.x), 10.0f);
    w.Frames(60);
    EXPECT_EQ(w.window->LocalPosition(), start);
}

TEST(UIHandlerPopup, OpensACopyUnderTheCanvasAtScaleZeroWithItsBackground) {
    HubWorld w;
    w.Frames(1);
    engine::Template tmpl = testworld::PopupTemplate("Shop");
    // The capture copies the old builder before the assignment replaces it, so inner calls the
    // original and not itself. The wrapper gives the popup a position of its own, to show that it
    // survives the move under the canvas.
    tmpl.build = [inner = tmpl.build](engine::Scene& s) -> engine::GameObject& {
        engine::GameObject& o = inner(s);
        o.transform().SetLocalPosition({50, 20, 0});
        return o;
    };
    w.ui->OpenPopup(tmpl);
    EXPECT_TRUE(w.ui->OpenPopupCustom(tmpl));
    ASSERT_EQ(w.CountObjects("Shop"), 2);
    ASSERT_EQ(w.CountObjects("PopupBackground"), 2);
    engine::GameObject* shop = w.scene.Find("Shop");
    EXPECT_EQ(shop->transform().Parent(), &w.canvas->transform());
    // No frame has run since the popups were opened, so the scale is still the zero they start
    // from.
    EXPECT_EQ(shop->transform().LocalScale(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(shop->transform().LocalPosition(), engine::Vec3(50, 20, 0));
}

}  // namespace
