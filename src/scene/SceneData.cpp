/*
 * Turns the text of the five JSON files into the plain structs the scene is built from, refusing
 * values the scene could not use. LoadSceneData reads the files one after another and hands each
 * text to its parser, which fills its own part of SceneData. Within a parser one Reader holds the
 * file's name and the caller's error string, so reads and range checks report to the same place
 * and r.ok() tells whether the file has passed so far. Values are written straight into the output
 * as they are read, so after a false return the output may be partly filled and must not be used.
 */
#include "scene/SceneData.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/JsonReader.h"

namespace authored {
namespace {

using Json = nlohmann::json;

using Reader = JsonReader;

// The tag of the finish. ParseLevels demands it on the first fixed point and refuses it on the
// second and on every movable dot. It must also stay in the list of IsRouteTag, which is asked
// first and would otherwise refuse the finish as unknown.
constexpr const char* kFinishTag = "WinDot";

}  // namespace

// An exact, case-sensitive comparison against a fixed list: "ShopDot" passes, "shopdot" and an
// empty tag do not. A new kind of route event has to be added here before the level data can name
// it.
bool IsRouteTag(std::string_view tag) {
    static constexpr std::string_view kTags[] = {"Dot",     "ShitStormDot", "SstSpecialDot",
                                                 "ShopDot", "RouletteDot",  "WinDot"};
    for (std::string_view t : kTags)
        if (t == tag)
            return true;
    return false;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the first entries ParseStrings produces. Adding a key
// here makes the load fail until the strings file has it in both languages.
const std::vector<std::string>& RequiredStringKeys() {
    static const std::vector<std::string> keys = {
        "popup.noEnergy.title",
        "popup.noEnergy.hint",
        "popup.noEnergy.ok",
        "menu.title",
        "menu.level",
        "menu.money",
        "menu.badge",
        "menu.attempts",
        "menu.seconds",
        "menu.save",
        "menu.reduceMotion",
        "menu.language",
        "shop.title",
        "shop.energy",
        "shop.badge",
        "shop.leave",
        "popup.noEnergy.next",
        "hud.paused",
        "save.notice",
        "save.problem.noFolder",
        "save.problem.readOnlyFolder",
        "save.problem.link",
        "save.problem.diskFull",
        "save.problem.otherCopy",
        "save.problem.writeFailed",
        "tutorial.cannotPay",
        "menu.saved",
        "menu.notSaved",
        "menu.badge.about",
        "menu.attempts.about",
        "menu.seconds.about",
    };
    return keys;
}

// Sections are fetched with Member and passed on to the typed reads without a check here; apart
// from text that does not parse, the outcome is judged once, by the final r.ok(). A range check
// that hangs on the result of its read runs only when that read succeeded, so a missing key is not
// followed by a complaint about the leftover value.
bool ParseTuning(std::string_view text, const std::string& file, Tuning& t, std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    const Json* j = &root;

    const Json* hub = r.Member(j, "", "GameEvents");
    r.Int(hub, "GameEvents", "energy", t.energy);
    r.Int(hub, "GameEvents", "EnergyTimeRestore", t.EnergyTimeRestore);
    // Both ends are allowed: 0 and 4 pass, while 5 fails with "must be between 0 and 4 (found 5)".
    if (r.ok() && (t.energy < 0 || t.energy > 4))
        r.Fail("GameEvents.energy", "must be between 0 and 4 (found " + std::to_string(t.energy) + ")");

    const Json* timer = r.Member(j, "", "SimpleTimer");
    if (r.Int(timer, "SimpleTimer", "timeRemaining", t.timeRemaining))
        r.AtLeast("SimpleTimer.timeRemaining", t.timeRemaining, 1);

    const Json* ui = r.Member(j, "", "UIHandler");
    std::string ease;
    // The easing is stored by name in the file and turned into the enumeration here. An unknown
    // name leaves curveAnim at its earlier value and fails the load.
    if (r.String(ui, "UIHandler", "curveAnim", ease)) {
        if (const auto e = engine::EaseFromName(ease))
            t.curveAnim = *e;
        else
            r.Fail("UIHandler.curveAnim",
                   "names no easing (found \"" + ease + "\"; e.g. \"OutQuad\", \"OutBack\")");
    }
    r.Int(ui, "UIHandler", "curLang", t.curLang);
    if (const Json* locked = r.Array(ui, "UIHandler", "lockedLevels", 3)) {
        // Cleared so that the file's list replaces whatever the struct held, instead of being
        // appended to it.
        t.lockedLevels.clear();
        for (size_t i = 0; i < locked->size() && r.ok(); ++i) {
            // Read through a local because an element of std::vector<bool> is a proxy and cannot
            // be bound to a bool reference.
            bool b = false;
            r.Bool((*locked)[i], Reader::Index("UIHandler.lockedLevels", i), b);
            t.lockedLevels.push_back(b);
        }
    }

    const Json* gps = r.Member(j, "", "moveGPS");
    if (r.Float(gps, "moveGPS", "MOVE_SPEED", t.routeSpeed))
        r.Positive("moveGPS.MOVE_SPEED", t.routeSpeed);

    const Json* hero = r.Member(j, "", "hero");
    r.Vec2(hero, "hero", "position", t.heroPosition);
    r.Float(hero, "hero", "feetDrop", t.feetDrop);
    r.Box(hero, "hero", "body", t.heroBody);
    r.Box(hero, "hero", "feet", t.heroFeet);
    if (r.Float(hero, "hero", "runFps", t.heroRunFps))
        r.Positive("hero.runFps", t.heroRunFps);
    if (r.Float(hero, "hero", "fallFps", t.heroFallFps))
        r.Positive("hero.fallFps", t.heroFallFps);
    if (r.Float(hero, "hero", "getUpFps", t.heroGetUpFps))
        r.Positive("hero.getUpFps", t.heroGetUpFps);
    if (r.Float(hero, "hero", "lyingSeconds", t.heroLyingSeconds))
        r.Positive("hero.lyingSeconds", t.heroLyingSeconds);

    const Json* spawner = r.Member(j, "", "Spawner");
    if (const Json* lanes = r.Array(spawner, "Spawner", "range", 1)) {
        // The lanes keep the file's order, and the old content goes first so that parsing into a
        // used struct does not double them.
        t.range.clear();
        for (size_t i = 0; i < lanes->size() && r.ok(); ++i) {
            int v = 0;
            r.IntValue((*lanes)[i], Reader::Index("Spawner.range", i), v);
            t.range.push_back(v);
        }
    }
    r.Float(spawner, "Spawner", "npcSpawnTimer", t.npcSpawnTimer);
    r.Float(spawner, "Spawner", "ScooterSpawnTimer", t.ScooterSpawnTimer);

    const Json* coins = r.Member(j, "", "CoinSpawner");
    r.Float(coins, "CoinSpawner", "coinSpawnTimer", t.coinSpawnTimer);
    const Json* coin = r.Member(j, "", "Coin");
    r.Float(coin, "Coin", "MOVE_SPEED", t.coinSpeed);
    const Json* scooter = r.Member(j, "", "Scooter");
    r.Float(scooter, "Scooter", "fullSpeed", t.scooterFullSpeed);
    const Json* incosat = r.Member(j, "", "Incosat");
    r.Float(incosat, "Incosat", "fullSpeed", t.incosatFullSpeed);

    const Json* pool = r.Member(j, "", "pool");
    r.Int(pool, "pool", "pedestrian", t.poolPedestrian);
    r.Int(pool, "pool", "Scooter", t.poolScooter);
    r.Int(pool, "pool", "Incosat", t.poolIncosat);
    r.Int(pool, "pool", "Coin", t.poolCoin);
    // Zero is accepted and means that no copies are made in advance; only negative counts are
    // refused. The counts are looked at once all four reads have passed.
    if (r.ok()) {
        r.AtLeast("pool.pedestrian", t.poolPedestrian, 0);
        r.AtLeast("pool.Scooter", t.poolScooter, 0);
        r.AtLeast("pool.Incosat", t.poolIncosat, 0);
        r.AtLeast("pool.Coin", t.poolCoin, 0);
    }

    const Json* boxes = r.Member(j, "", "colliders");
    r.Box(boxes, "colliders", "pedestrian", t.pedestrianBox);
    r.Box(boxes, "colliders", "Scooter", t.scooterBox);
    r.Box(boxes, "colliders", "Incosat", t.incosatBox);
    r.Box(boxes, "colliders", "Coin", t.coinBox);
    r.Box(boxes, "colliders", "stand", t.standBox);

    const Json* anim = r.Member(j, "", "animation");
    // Each key is paired with the address of its field, so the loop below reads and checks all
    // four in the same way. A new rate needs one more row here and its field in Tuning.
    const std::pair<const char*, float*> rates[] = {{"walkFps", &t.walkFps},
                                                    {"scooterFps", &t.scooterFps},
                                                    {"incosatFps", &t.incosatFps},
                                                    {"coinFps", &t.coinFps}};
    for (const auto& [key, out] : rates)
        if (r.Float(anim, "animation", key, *out))
            r.Positive(std::string("animation.") + key, *out);

    const Json* scenery = r.Member(j, "", "scenery");
    // Reads one two-tile layer. The dotted prefix is built from the key, so a bad second bound of
    // the ground is reported as "scenery.ground.CamBound[1]".
    auto layer = [&](const char* key, LayerData& l) {
        const Json* o = r.Member(scenery, "scenery", key);
        const std::string p = std::string("scenery.") + key;
        r.Float(o, p, "MOVE_SPEED", l.MOVE_SPEED);
        if (const Json* bounds = r.Array(o, p, "CamBound", 2)) {
            // The target is a fixed array of two, so the count must match exactly: a third bound
            // is refused instead of being silently ignored. After a failure r.ok() keeps the loop
            // below from indexing a list of the wrong length.
            if (bounds->size() != 2)
                r.Fail(p + ".CamBound",
                       "must have one bound per tile, 2 (found " + std::to_string(bounds->size()) + ")");
            for (size_t i = 0; i < 2 && r.ok(); ++i)
                r.FloatValue((*bounds)[i], Reader::Index(p + ".CamBound", i), l.CamBound[i]);
        }
        r.Float(o, p, "y", l.y);
    };
    layer("ground", t.ground);
    layer("front", t.front);
    // The city does not go through the lambda because its CamBound is a single number, not one per
    // tile, and it has a teleportX of its own.
    const Json* city = r.Member(scenery, "scenery", "city");
    r.Float(city, "scenery.city", "MOVE_SPEED", t.city.MOVE_SPEED);
    r.Float(city, "scenery.city", "CamBound", t.city.CamBound);
    r.Float(city, "scenery.city", "teleportX", t.city.teleportX);
    r.Float(city, "scenery.city", "y", t.city.y);

    const Json* menu = r.Member(j, "", "MenuWindowScript");
    if (const Json* prices = r.Array(menu, "MenuWindowScript", "priceLevel", 3)) {
        if (prices->size() != 3)
            r.Fail("MenuWindowScript.priceLevel",
                   "must have one price per level, 3 (found " + std::to_string(prices->size()) + ")");
        // The three slots must exist before the loop, which reads straight into t.priceLevel[i] by
        // reference. The i < 3 bound matches this size and the exact count tested above.
        t.priceLevel.assign(3, 0.0f);
        for (size_t i = 0; i < 3 && r.ok(); ++i)
            if (r.FloatValue((*prices)[i], Reader::Index("MenuWindowScript.priceLevel", i), t.priceLevel[i]))
                r.NotNegative(Reader::Index("MenuWindowScript.priceLevel", i), t.priceLevel[i]);
    }
    // The same key-and-address table as for the animation rates, here for the single prices of the
    // menu.
    const std::pair<const char*, float*> prices[] = {
        {"BadgePrice", &t.BadgePrice}, {"EnergyPriceTp", &t.EnergyPriceTp}, {"BuyPriceTp", &t.BuyPriceTp}};
    for (const auto& [key, out] : prices)
        if (r.Float(menu, "MenuWindowScript", key, *out))
            r.NotNegative(std::string("MenuWindowScript.") + key, *out);

    const Json* popup = r.Member(j, "", "ZarbopPopUp");
    r.Color(popup, "ZarbopPopUp", "backgroundColor", t.popupBackground);
    const Json* button = r.Member(j, "", "PMbutton");
    r.Float(button, "PMbutton", "closeLightDis", t.closeLightDis);
    r.Float(button, "PMbutton", "closeLightDisY", t.closeLightDisY);
    return r.ok();
}

// The order of reading matters: the route comes before the levels, because the number of movable
// points decides how many dots each level is asked for. The checks that compare points with each
// other wait until the whole route has been read.
bool ParseLevels(std::string_view text, const std::string& file, Levels& out, std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    const Json* j = &root;

    // SwitchLevel reads entries 1 to 8.
    if (const Json* palette = r.Array(j, "", "palette", 9)) {
        // Entries keep their index from the file, since the colours are looked up by position.
        // Index 8 is the last one read, hence the nine entries asked for, counting from 0.
        out.palette.clear();
        for (size_t i = 0; i < palette->size() && r.ok(); ++i) {
            engine::Color c;
            r.ColorValue((*palette)[i], Reader::Index("palette", i), c);
            out.palette.push_back(c);
        }
    }

    const Json* route = r.Member(j, "", "route");
    // A reference into the output, so the points stored through it are the ones the levels section
    // counts further down.
    RouteData& rd = out.route;
    r.Float(route, "route", "y", rd.y);
    if (const Json* points = r.Array(route, "route", "points", 1)) {
        rd.points.clear();
        for (size_t i = 0; i < points->size() && r.ok(); ++i) {
            float x = 0;
            r.FloatValue((*points)[i], Reader::Index("route.points", i), x);
            rd.points.push_back(x);
        }
    }
    if (const Json* fixed = r.Array(route, "route", "fixed", 2)) {
        rd.fixed.clear();
        // More than two entries are refused as well, because the checks below speak of fixed[0]
        // and fixed[1] as the last two points of the route.
        if (fixed->size() != 2)
            r.Fail("route.fixed",
                   "must have exactly 2 entries (found " + std::to_string(fixed->size()) + ")");
        for (size_t i = 0; i < fixed->size() && r.ok(); ++i) {
            const std::string p = Reader::Index("route.fixed", i);
            FixedDotData d;
            r.Float(&(*fixed)[i], p, "x", d.x);
            // The tag is looked up only if it was read, so a missing tag is reported as missing
            // and not as an unknown event.
            if (r.String(&(*fixed)[i], p, "tag", d.tag) && !IsRouteTag(d.tag))
                r.Fail(p + ".tag", "names no route event (found \"" + d.tag + "\")");
            r.Color(&(*fixed)[i], p, "color", d.color);
            rd.fixed.push_back(d);
        }
    }
    r.Vec2(route, "route", "lineRest", rd.lineRest);
    r.Vec2(route, "route", "lineRun", rd.lineRun);
    r.Float(route, "route", "starX", rd.starX);
    // This guard makes the indexing below valid: if nothing has failed so far, fixed holds exactly
    // two entries. The movable points may come in any order, as each is compared only with
    // fixed[0].x. With fixed[0].x at 30, points at 20 and 10 pass, while one at 30 fails because
    // equal positions are refused too.
    if (r.ok()) {
        // The fixed points must stay the last two once the points are sorted by x.
        for (size_t i = 0; i < rd.points.size() && r.ok(); ++i)
            if (!(rd.points[i] < rd.fixed[0].x))
                r.Fail(Reader::Index("route.points", i), "must lie before route.fixed[0].x");
        // Strictly greater, so two fixed points at the same x fail; with a tie, sorting by x could
        // not tell which comes last.
        if (r.ok() && !(rd.fixed[0].x < rd.fixed[1].x))
            r.Fail("route.fixed[1].x", "must lie after route.fixed[0].x");
        // The finish ends the run where the route ends: the first fixed point bounds the spreading of
        // the others, so every storm and stand comes before it; the last one is never reached.
        if (r.ok() && rd.fixed[0].tag != kFinishTag)
            r.Fail("route.fixed[0].tag", std::string("must be \"") + kFinishTag + "\", the finish (found \"" +
                                             rd.fixed[0].tag + "\")");
        if (r.ok() && rd.fixed[1].tag == kFinishTag)
            r.Fail("route.fixed[1].tag", std::string("must not be \"") + kFinishTag +
                                             "\": the finish stops the marker before the last point");
    }

    if (const Json* levels = r.Array(j, "", "levels", 3)) {
        out.levels.clear();
        for (size_t l = 0; l < levels->size() && r.ok(); ++l) {
            const std::string p = Reader::Index("levels", l);
            LevelData level;
            r.String(&(*levels)[l], p, "name", level.name);
            // The count comes from the route read above: with five movable points, five dots are
            // asked for on every level, one look and event per point.
            if (const Json* dots = r.Array(&(*levels)[l], p, "dots", rd.points.size())) {
                for (size_t i = 0; i < dots->size() && r.ok(); ++i) {
                    const std::string dp = Reader::Index(p + ".dots", i);
                    DotData d;
                    if (r.String(&(*dots)[i], dp, "tag", d.tag) && !IsRouteTag(d.tag))
                        r.Fail(dp + ".tag", "names no route event (found \"" + d.tag + "\")");
                    // Shuffled, a finish would end the run anywhere (and the storms after it never came).
                    if (r.ok() && d.tag == kFinishTag)
                        r.Fail(dp + ".tag", std::string("must not be \"") + kFinishTag +
                                                "\": the finish is route.fixed[0], at the end of the route");
                    r.Color(&(*dots)[i], dp, "color", d.color);
                    level.dots.push_back(d);
                }
            }
            out.levels.push_back(std::move(level));
        }
    }
    return r.ok();
}

// The output holds the required keys first, in the order of RequiredStringKeys, followed by the
// file's other keys in the order the JSON object iterates them, which for nlohmann::json is sorted
// by key and not the order in the file.
bool ParseStrings(std::string_view text, const std::string& file, std::vector<StringEntry>& out,
                  std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    out.clear();
    for (const std::string& key : RequiredStringKeys()) {
        const Json* entry = r.Member(&root, "", key.c_str());
        StringEntry e{key, {}, {}};
        r.String(entry, key, "ru", e.ru);
        r.String(entry, key, "en", e.en);
        // Leaves at the first bad entry, before a half-read text is added to the output.
        if (!r.ok())
            return false;
        out.push_back(std::move(e));
    }
    // Texts beyond the required ones are added as they are (later screens bring their own keys).
    for (auto it = root.begin(); it != root.end() && r.ok(); ++it) {
        bool known = false;
        // Keys within one JSON object are unique, so a match here means a required key that was
        // already stored above; without the skip it would be listed twice.
        for (const StringEntry& e : out)
            known = known || e.key == it.key();
        if (known)
            continue;
        StringEntry e{it.key(), {}, {}};
        r.String(&it.value(), it.key(), "ru", e.ru);
        r.String(&it.value(), it.key(), "en", e.en);
        out.push_back(std::move(e));
    }
    return r.ok();
}

// Serves both manifests, and pxPerUnit decides which kind is read. With a pointer, the file must
// give the scale and a pivot for each sprite; with null, neither is read and each pivot is set to
// the centre.
bool ParseManifest(std::string_view text, const std::string& file, std::vector<SpriteInfo>& out,
                   float* pxPerUnit, std::string& error) {
    Reader r(file, error);
    Json root;
    if (!r.Parse(text, root))
        return false;
    // The null test comes first, so for the interface manifest the scale is neither asked for nor
    // written.
    if (pxPerUnit && r.Float(&root, "", "px_per_unit", *pxPerUnit))
        r.Positive("px_per_unit", *pxPerUnit);
    out.clear();
    if (const Json* sprites = r.Array(&root, "", "sprites", 1)) {
        for (size_t i = 0; i < sprites->size() && r.ok(); ++i) {
            const std::string p = Reader::Index("sprites", i);
            const Json* s = &(*sprites)[i];
            SpriteInfo info;
            r.String(s, p, "file", info.file);
            r.Vec2(s, p, "size", info.size);
            if (pxPerUnit) {
                r.Vec2(s, p, "pivot", info.pivotDown);
            } else {
                info.pivotDown = {0.5f, 0.5f};  // interface sprites are centred in their rectangles
            }
            out.push_back(std::move(info));
        }
    }
    return r.ok();
}

// Stops at the first file that cannot be read or parsed, leaving its message in error. The parts
// filled from earlier files stay in out, so the caller has to go by the return value.
bool LoadSceneData(const std::string& contentDir, SceneData& out, std::string& error) {
    // Gives the parsers one common signature. Each lambda in the table captures nothing, so it
    // converts to a plain function pointer, and it picks the part of SceneData its parser fills.
    struct File {
        const char* name;
        bool (*parse)(std::string_view, const std::string&, SceneData&, std::string&);
    };
    static constexpr File kFiles[] = {
        {"data/tuning.json",
         [](std::string_view t, const std::string& f, SceneData& d, std::string& e) {
             return ParseTuning(t, f, d.tuning, e);
         }},
        {"data/levels.json",
         [](std::string_view t, const std::string& f, SceneData& d, std::string& e) {
             return ParseLevels(t, f, d.levels, e);
         }},
        {"data/strings.json",
         [](std::string_view t, const std::string& f, SceneData& d, std::string& e) {
             return ParseStrings(t, f, d.strings, e);
         }},
        {"assets/world_manifest.json",
         [](std::string_view t, const std::string& f, SceneData& d, std::string& e) {
             return ParseManifest(t, f, d.worldSprites, &d.pxPerUnit, e);
         }},
        {"assets/ui_manifest.json",
         [](std::string_view t, const std::string& f, SceneData& d, std::string& e) {
             return ParseManifest(t, f, d.uiSprites, nullptr, e);
         }},
    };
    // No parser uses what another file provided, so the order of the table only decides which
    // problem is reported first.
    for (const File& f : kFiles) {
        std::string text;
        // The name serves twice: joined to contentDir it is the path to open, and alone it is what
        // messages show, such as "data/levels.json" without the content folder.
        if (!ReadTextFile(contentDir + "/" + f.name, f.name, text, error))
            return false;
        if (!f.parse(text, f.name, out, error))
            return false;
    }
    return true;
}

}  // namespace authored
