// The street's traffic: one pool holds every actor that comes and goes (three pedestrian kinds per
// level, scooters, the special storm's cones and coins), made in advance from the templates below.
// The spawners take them out at the right edge; the actors walk or ride left and go back to the pool
// past the left edge. Each actor's object is its body (a lane's height); its figure hangs below it with
// the feet on the lane's line, where the coins of that lane lie.
//
// The shop and prize-wheel stands wait here, switched off, for the route points that place them.
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "platform/Animator.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "run/Coin.h"
#include "run/CoinSpawner.h"
#include "run/NpcController.h"
#include "run/ObjectPooler.h"
#include "run/Scooter.h"
#include "run/Spawner.h"
#include "run/StandSway.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr int kCoinOrder = 5;
constexpr int kStandOrder = 9;
constexpr int kActorOrder = 10;

// How an actor looks: its frames, how fast they play, and whether it has a stopped pose (the
// "NPCStop" parameter) and a random start of its cycle (the "Offset" parameter).
struct Look {
    std::vector<std::string> frames;
    float fps = 8;
    bool canStop = true;
    bool randomPhase = false;
};

std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> frames;
    for (int k = 0; k < count; ++k)
        frames.push_back(stem + std::to_string(k) + ".svg");
    return frames;
}

engine::Animator& Figure(engine::Scene& s, const SceneContent& content, engine::GameObject& actor,
                         const Look& look, float drop, int order) {
    engine::GameObject& figure = s.CreateObject("Figure", &actor.transform());
    figure.transform().SetLocalPosition({0, -drop, 0});
    auto& renderer = figure.AddComponent<engine::SpriteRenderer>(content.Find(look.frames.front()), order);
    auto& anim = figure.AddComponent<engine::Animator>();
    engine::AnimationClip moving(look.frames, look.fps, true);
    if (look.canStop) {
        anim.AddBool("NPCStop")
            .AddState("Moving", std::move(moving))
            .AddState("Stopped", engine::AnimationClip({look.frames.front()}, 1, true))
            .AddTransition("Moving", "Stopped", {engine::AnimatorCondition::If("NPCStop")})
            .AddTransition("Stopped", "Moving", {engine::AnimatorCondition::IfNot("NPCStop")});
    } else {
        anim.AddState("Moving", std::move(moving));
    }
    if (look.randomPhase) {
        anim.AddFloat("Offset");
        anim.SetCycleOffsetParameter("Moving", "Offset");
    }
    anim.SetDefault("Moving");
    anim.SetFrameListener(
        [r = &renderer, c = &content](const std::string& frame) { r->sprite = c->Find(frame); });
    return anim;
}

// The checked frames of a look: every name must be a sprite of the manifests.
Look Checked(SceneBuild& b, Look look) {
    for (const std::string& f : look.frames)
        b.Sprite(f);
    return look;
}

ObjectPoolItem Pedestrian(SceneBuild& b, int kind, int level) {
    const Tuning& t = b.data.tuning;
    const std::string tag = "NPC" + std::to_string(kind) + std::to_string(level);
    Look look =
        Checked(b, {Numbered("npc/npc_" + std::to_string(level) + "_" + std::to_string(kind) + "_walk_", 4),
                    t.walkFps, true, true});
    const SceneContent* content = &b.content;
    const BoxData box = t.pedestrianBox;
    const float drop = t.feetDrop;
    engine::Template recipe{"Pedestrian" + tag, [=](engine::Scene& s) -> engine::GameObject& {
                                engine::GameObject& o = s.CreateObject("Pedestrian" + tag);
                                o.tag = tag;
                                o.AddComponent<engine::Collider2D>(box.size, box.offset);
                                auto& walker = o.AddComponent<NpcController>();
                                walker.anim = &Figure(s, *content, o, look, drop, kActorOrder);
                                return o;
                            }};
    return {std::move(recipe), tag, true, t.poolPedestrian};
}

ObjectPoolItem Rider(SceneBuild& b, const std::string& tag, const Look& look, float fullSpeed,
                     const BoxData& box, int amount) {
    const SceneContent* content = &b.content;
    const float drop = b.data.tuning.feetDrop;
    engine::Template recipe{tag, [=](engine::Scene& s) -> engine::GameObject& {
                                engine::GameObject& o = s.CreateObject(tag);
                                o.tag = tag;
                                o.AddComponent<engine::Collider2D>(box.size, box.offset);
                                auto& rider = o.AddComponent<Scooter>();
                                rider.fullSpeed = fullSpeed;
                                rider.anim = &Figure(s, *content, o, look, drop, kActorOrder);
                                return o;
                            }};
    return {std::move(recipe), tag, true, amount};
}

ObjectPoolItem CoinItem(SceneBuild& b) {
    const Tuning& t = b.data.tuning;
    const Look look = Checked(b, {Numbered("street/coin_", 4), t.coinFps, false, false});
    const SceneContent* content = &b.content;
    const BoxData box = t.coinBox;
    const float speed = t.coinSpeed;
    engine::Template recipe{"Coin", [=](engine::Scene& s) -> engine::GameObject& {
                                engine::GameObject& o = s.CreateObject("Coin");
                                o.tag = "Coin";
                                o.AddComponent<engine::Collider2D>(box.size, box.offset);
                                o.AddComponent<Coin>().MOVE_SPEED = speed;
                                // A coin lies where it is placed: its picture is centred on the lane's line.
                                Figure(s, *content, o, look, 0, kCoinOrder);
                                return o;
                            }};
    return {std::move(recipe), "Coin", true, t.poolCoin};
}

// A stand walks in with the street like a pedestrian; it stays off until its route point places it,
// and its body keeps the lane it was placed in, so the hero meets it there and only there. Only its
// picture sways a little (the bobbing between three heights would carry the body out of its lane,
// off the bottom lane and back over a hero who has just left its window).
engine::GameObject& Stand(SceneBuild& b, const char* name, const char* tag, const std::string& file) {
    const Tuning& t = b.data.tuning;
    engine::GameObject& o = WorldObject(b, name, {104, -24, 0});
    o.tag = tag;
    o.AddComponent<engine::Collider2D>(t.standBox.size, t.standBox.offset);
    o.AddComponent<NpcController>();
    WorldSprite(b, "Figure", file, {0, -t.feetDrop, 0}, kStandOrder, &o.transform())
        .AddComponent<StandSway>();
    o.SetActive(false);
    return o;
}

}  // namespace

void BuildTraffic(SceneBuild& b) {
    const Tuning& t = b.data.tuning;

    engine::GameObject& poolObject = b.scene.CreateObject("ObjectPooler");
    auto& pool = poolObject.AddComponent<ObjectPooler>();
    b.pool = &pool;
    for (int level = 0; level < 3; ++level)
        for (int kind = 0; kind < 3; ++kind)
            pool.itemsToPool.push_back(Pedestrian(b, kind, level));
    pool.itemsToPool.push_back(Rider(b, "Scooter",
                                     Checked(b, {Numbered("npc/scooter_", 2), t.scooterFps, true, false}),
                                     t.scooterFullSpeed, t.scooterBox, t.poolScooter));
    pool.itemsToPool.push_back(Rider(b, "Incosat",
                                     Checked(b, {Numbered("npc/incosat_", 4), t.incosatFps, true, false}),
                                     t.incosatFullSpeed, t.incosatBox, t.poolIncosat));
    pool.itemsToPool.push_back(CoinItem(b));
    // The item views of the bargain window ("Item") join the pool with the bargain window.

    auto& spawner = b.scene.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.range = t.range;
    spawner.npcSpawnTimer = t.npcSpawnTimer;
    spawner.ScooterSpawnTimer = t.ScooterSpawnTimer;
    b.spawner = &spawner;

    auto& coins = b.scene.CreateObject("CoinSpawner").AddComponent<CoinSpawner>();
    coins.coinSpawnTimer = t.coinSpawnTimer;
    b.coinSpawner = &coins;

    b.shopStand = &Stand(b, "ShopStand", "Shop", "street/shop_stand.svg");
    b.wheelStand = &Stand(b, "WheelStand", "Roulette", "street/wheel_stand.svg");
}

}  // namespace authored
