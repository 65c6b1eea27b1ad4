// The route bar across the top of the screen: a row of points, each tagged with the event it fires
// (plain, scooter storm, special storm, finish), a star at the end, and the progress line that rolls
// down onto the bar when a run starts, carrying the green marker. The marker is the line's green dot,
// so every run starts again at the beginning of the bar. The finish showers the street with confetti.
#include <string>

#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "run/PathLine.h"
#include "run/moveGPS.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr int kBarOrder = 50;
// The progress line lies under the points, so the storm and finish colours stay visible in a run.
constexpr int kLineOrder = 51;
constexpr int kPointOrder = 52;
constexpr int kMarkerOrder = 53;
constexpr int kStarOrder = 55;
// Where the green dot sits on its line; the line puts it back here at every run stop.
constexpr engine::Vec3 kMarkerOnLine{2, 0, 0};

engine::GameObject& Point(SceneBuild& b, int index, float x, const std::string& tag, engine::Color color) {
    engine::GameObject& p = WorldSprite(b, "RoutePoint" + std::to_string(index), "route/point.svg",
                                        {x, b.data.levels.route.y, 0}, kPointOrder);
    p.tag = tag;
    p.GetComponent<engine::SpriteRenderer>()->color = color;
    return p;
}

engine::GameObject& Confetti(SceneBuild& b) {
    engine::GameObject& o = WorldObject(b, "Confetti", {0, 58, 0});
    auto& fx = o.AddComponent<engine::ParticleSystem>(320);
    fx.shape = engine::ParticleSystem::Shape::Line;
    fx.shapeSize = {190, 0};
    fx.emissionRate = 36;
    fx.lifetime = {3.0f, 4.5f};
    fx.startSpeed = {4, 12};
    fx.startAngle = {250, 290};
    fx.startSize = {1.5f, 2.2f};
    fx.startRotation = {0, 360};
    fx.spin = {-200, 200};
    fx.gravity = {0, -14};
    fx.drag = 0.2f;
    ConfettiLook(b, fx);
    fx.playOnEnable = true;
    o.SetActive(false);  // shown by the finish
    return o;
}

}  // namespace

void BuildRoute(SceneBuild& b) {
    const RouteData& r = b.data.levels.route;

    WorldSprite(b, "RouteBar", "route/bar.svg", {0, r.y, 0}, kBarOrder);

    // Level 0's table dresses the points until the level changes (the hub reloads it then).
    const LevelData& first = b.data.levels.levels.front();
    std::vector<engine::Transform*> dots;
    for (size_t i = 0; i < r.points.size(); ++i)
        dots.push_back(
            &Point(b, static_cast<int>(i), r.points[i], first.dots[i].tag, first.dots[i].color).transform());
    for (size_t i = 0; i < r.fixed.size(); ++i)
        dots.push_back(
            &Point(b, static_cast<int>(r.points.size() + i), r.fixed[i].x, r.fixed[i].tag, r.fixed[i].color)
                 .transform());

    engine::GameObject& star =
        WorldSprite(b, "EndPointStar", "route/finish_star.svg", {r.starX, r.y, 0}, kStarOrder);

    engine::GameObject& line =
        WorldSprite(b, "RouteLine", "route/progress_line.svg", {r.lineRest.x, r.lineRest.y, 0}, kLineOrder);
    engine::GameObject& lineEnd = WorldObject(b, "RouteLineEnd", {r.lineRun.x, r.lineRun.y, 0});
    engine::GameObject& marker =
        WorldSprite(b, "Marker", "route/marker.svg", kMarkerOnLine, kMarkerOrder, &line.transform());

    auto& gps = marker.AddComponent<moveGPS>();
    gps.MOVE_SPEED = b.data.tuning.routeSpeed;
    gps.dots = std::move(dots);
    for (const LevelData& level : b.data.levels.levels) {
        DotsSpawns table;
        for (const DotData& d : level.dots)
            table.dotsPerLevel.push_back({d.color, d.tag});
        gps.dotsPerLevel.push_back(std::move(table));
    }
    gps.peoplesSpawn = b.spawner;
    gps.coinsSpawn = b.coinSpawner;
    gps.ShopNpc = b.shopStand;
    gps.RouletteNpc = b.wheelStand;
    gps.endPointStar = &star;
    gps.starsConfetti = &Confetti(b);
    b.route = &gps;
    b.hub->Gps = &gps;

    auto& path = line.AddComponent<PathLine>();
    path.greenDot = &marker.transform();
    path.EndP = &lineEnd.transform();
    b.line = &path;
    b.assets->RoadLine = &line;
}

}  // namespace authored
