// The hero: a small trader who runs in place at the left third of the street. His object stands for
// his body on lane 0; his figure hangs below it with the feet on the lane's line. The body collider
// meets traders, scooters and stands; the feet collider meets the coins lying on the lane.
#include <string>
#include <vector>

#include "core/GameAssets.h"
#include "platform/Animator.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/SpriteRenderer.h"
#include "run/ColisionReport.h"
#include "run/ColisionReportBott.h"
#include "run/ZarboAnima.h"
#include "run/ZarboController.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr int kHeroOrder = 12;  // over the traffic he runs through

std::vector<std::string> Frames(const char* stem, int count) {
    std::vector<std::string> frames;
    for (int k = 0; k < count; ++k)
        frames.push_back(std::string("hero/") + stem + "_" + std::to_string(k) + ".svg");
    return frames;
}

}  // namespace

void BuildHero(SceneBuild& b) {
    const Tuning& t = b.data.tuning;

    engine::GameObject& hero = WorldObject(b, "Hero", {t.heroPosition.x, t.heroPosition.y, 0});
    auto& controller = hero.AddComponent<ZarboController>();
    b.hero = &controller;
    b.assets->zarbo = &controller;

    // The badge's mark shows through these two parameters of the hero's own material.
    engine::Material& look = b.content.AddMaterial("Hero", "HeroBadge");
    look.SetFloat(engine::MaterialParam::kGreyscaleBlend, 0);
    look.SetFloat(engine::MaterialParam::kGlitchAmount, 0);
    controller.zarboMat = &look;

    engine::GameObject& figure =
        WorldSprite(b, "Figure", "hero/stand.svg", {0, -t.feetDrop, 0}, kHeroOrder, &hero.transform());
    auto* renderer = figure.GetComponent<engine::SpriteRenderer>();
    renderer->sharedMaterial = &look;
    auto& relay = figure.AddComponent<ZarboAnima>();
    relay.controller = &controller;

    const std::vector<std::string> run = Frames("run", 8), fall = Frames("fall", 3),
                                   getUp = Frames("getup", 3);
    for (const auto* list : {&run, &fall, &getUp})
        for (const std::string& f : *list)
            b.Sprite(f);
    b.Sprite("hero/lying.svg");

    engine::AnimationClip getUpClip(getUp, t.heroGetUpFps, false);
    // The end of getting up hands the hero back to the game: the run is over.
    getUpClip.AddEvent(engine::AnimationClip::kEnd, [anima = &relay] { anima->IGotUp(); });

    auto& anim = figure.AddComponent<engine::Animator>();
    anim.AddBool("isRun")
        .AddBool("Fall")
        .AddState("Standing", engine::AnimationClip({"hero/stand.svg"}, 1, true))
        .AddState("Running", engine::AnimationClip(run, t.heroRunFps, true))
        .AddState("Falling", engine::AnimationClip(fall, t.heroFallFps, false))
        .AddState("Lying", engine::AnimationClip({"hero/lying.svg"}, 1.0f / t.heroLyingSeconds, false))
        .AddState("GettingUp", std::move(getUpClip))
        // A fall wins over the end of the run that comes with it.
        .AddTransition("Standing", "Falling", {engine::AnimatorCondition::If("Fall")})
        .AddTransition("Running", "Falling", {engine::AnimatorCondition::If("Fall")})
        .AddTransition("Standing", "Running", {engine::AnimatorCondition::If("isRun")})
        .AddTransition("Running", "Standing", {engine::AnimatorCondition::IfNot("isRun")})
        .AddTransition("Falling", "Lying", {}, true)
        .AddTransition("Lying", "GettingUp", {}, true)
        .AddTransition("GettingUp", "Standing", {engine::AnimatorCondition::IfNot("Fall")}, true)
        .SetDefault("Standing");
    anim.SetFrameListener([renderer, content = &b.content](const std::string& frame) {
        renderer->sprite = content->Find(frame);
    });
    controller.anim = &anim;

    engine::GameObject& body = WorldObject(b, "Body", {0, 0, 0}, &hero.transform());
    body.AddComponent<engine::Collider2D>(t.heroBody.size, t.heroBody.offset);
    body.AddComponent<ColisionReport>().zarbop = &controller;

    engine::GameObject& feet = WorldObject(b, "Feet", {0, 0, 0}, &hero.transform());
    feet.AddComponent<engine::Collider2D>(t.heroFeet.size, t.heroFeet.offset);
    feet.AddComponent<ColisionReportBott>().zarbop = &controller;
}

}  // namespace authored
