/*
 * Takes a snapshot of the running game as JSON, reading live objects through the GameEvents,
 * GameAssets and UIHandler singletons. WriteGameState is the way in: it writes the hub's own
 * values, then hero, route and windows, and hands the same dump to one writer per area. Much of
 * the scene may be absent, so pointers are tested and a missing part either drops its key or gets
 * an empty value. Readers of the dump must therefore expect keys such as hero, route and menu to
 * be missing.
 */
#include "scene/GameState.h"

#include <map>

#include "bargain/ItemData.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SaveSystem.h"
#include "meta/MenuWindowScript.h"
#include "meta/SaveNotice.h"
#include "meta/ShopWindow.h"
#include "meta/SimpleTimer.h"
#include "meta/SoundFrame.h"
#include "meta/Tutorial.h"
#include "meta/UIHandler.h"
#include "meta/ZarbopPopUp.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "run/ZarboController.h"
#include "run/moveGPS.h"
#include "scene/BargainState.h"
#include "scene/DumpValues.h"
#include "scene/WheelState.h"

namespace authored {
namespace {

// The braces make a two-number array, [x, y]; z is dropped.
nlohmann::json Position(const engine::Transform& t) {
    const engine::Vec3 p = t.Position();
    return {Readable(p.x), Readable(p.y)};
}

// A missing label and an empty one both give "", which keeps the arrays built from labels aligned
// with their source.
std::string TextOf(const engine::Text* label) {
    return label ? label->text : std::string();
}

// shown comes from the caller, so menu.shown and windows.menu rest on the same test. Without a
// menu script the menu key is left out.
void WriteMenuState(nlohmann::json& dump, bool shown) {
    GameAssets* assets = GameAssets::i;
    const MenuWindowScript* menu = assets ? assets->menuWinScript : nullptr;
    if (!menu)
        return;
    nlohmann::json m;
    m["shown"] = shown;
    m["settled"] = menu->IsSettled();
    nlohmann::json labels = nlohmann::json::array();
    for (const engine::Text* label : menu->levelprice)
        labels.push_back(TextOf(label));
    m["levelLabels"] = std::move(labels);
    nlohmann::json locks = nlohmann::json::array();
    // One entry per lock screen in the menu's order; a null one counts as not shown instead of
    // being skipped, so positions still match.
    for (const engine::GameObject* lock : menu->lockScreens)
        locks.push_back(lock && lock->ActiveInHierarchy());
    m["lockShown"] = std::move(locks);
    m["badgePrice"] = TextOf(menu->ButtonPriceBadge);
    m["attemptPrice"] = TextOf(menu->ButtonPriceBuy);
    m["secondsPrice"] = TextOf(menu->ButtonPriceEnergy);
    m["attempts"] = TextOf(menu->AttempsCount);
    m["seconds"] = TextOf(menu->secondsCount);
    // This is the number the menu holds, while badgePrice above is the text on its button. The two
    // keys differ only in the case of the first letter.
    m["BadgePrice"] = Readable(menu->BadgePrice);
    m["attempsCurrent"] = menu->attempsCurrent;
    m["timeRemain"] = menu->timeRemain;
    m["position"] = Position(menu->transform());
    dump["menu"] = std::move(m);
}

// Looks for the shop among the canvas's direct children. The shop key is written in any case; with
// no open shop it holds just open: false, without prices. Should two be open, the later child
// overwrites the earlier.
void WriteShopState(nlohmann::json& dump) {
    nlohmann::json shop;
    shop["open"] = false;
    const GameEvents* hub = GameEvents::instance;
    if (hub && hub->canv)
        for (const engine::Transform* child : hub->canv->transform().Children()) {
            const engine::GameObject& o = child->gameObject();
            const ShopWindow* w = o.GetComponent<ShopWindow>();
            // A shop that is closed or about to be destroyed can still hang under the canvas, so
            // being a child is not enough to count as open.
            if (!w || !o.ActiveInHierarchy() || o.IsDestroyPending() || w->IsClosed())
                continue;
            shop["open"] = true;
            shop["energyPrice"] = Readable(w->EnergyPrice);
            shop["badgePrice"] = Readable(w->BadgePrice);
            shop["energyPriceText"] = TextOf(w->EnergyPriceTxt);
            shop["badgePriceText"] = TextOf(w->BadgePriceTxt);
        }
    dump["shop"] = std::move(shop);
}

void WriteSettingsState(nlohmann::json& dump) {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    engine::Scene& scene = hub->scene();
    // Made an object explicitly: a default json value is null, and a scene without toggles would
    // then dump null instead of {}.
    nlohmann::json toggles = nlohmann::json::object();
    scene.ForEachObject([&](engine::GameObject& o) {
        const SoundFrame* t = o.GetComponent<SoundFrame>();
        if (!t)
            return;
        nlohmann::json e;
        e["sound"] = t->sound;
        e["marker"] = t->squer && t->squer->ActiveInHierarchy();
        e["position"] = Position(t->transform());
        // Keyed by the toggle's preference string, so two toggles sharing one would leave only the
        // later visited in the dump.
        toggles[t->prefStr] = std::move(e);
    });
    dump["toggles"] = std::move(toggles);
    nlohmann::json volumes;
    volumes["listener"] = Readable(engine::AudioListener::Volume(scene));
    if (GameAssets::i && GameAssets::i->Music)
        volumes["music"] = Readable(GameAssets::i->Music->volume());
    dump["volumes"] = std::move(volumes);
    nlohmann::json settings;
    settings["reduce_motion"] = UIHandler::ReduceMotion();
    settings["language"] = scene.services().localization.language();
    dump["settings"] = std::move(settings);
}

// The tutorial's progress and its pointer, so a replay of a first launch can be checked hint by hint.
void WriteTutorial(nlohmann::json& dump, const GameEvents& hub, const GameAssets* assets) {
    nlohmann::json t;
    // The cast gives null both for no tutorial and for an object of another type. Either way
    // enabled is false, and step, swipeToMenu, menuHintRemoved and penRange are left out.
    const auto* tutorial = dynamic_cast<const Tutorial*>(hub.tutorial);
    t["enabled"] = tutorial && tutorial->enabled();
    t["IsPlayerBroke"] = hub.IsPlayerBroke;
    if (tutorial) {
        t["step"] = std::string(Tutorial::StepName(tutorial->StepReached()));
        t["swipeToMenu"] = tutorial->SwipeToMenu();
        t["menuHintRemoved"] = tutorial->MenuHintRemoved();
        if (tutorial->pen)
            t["penRange"] = {Readable(tutorial->pen->minPrice), Readable(tutorial->pen->maxPrice)};
    }
    if (assets && assets->cursorParent) {
        const engine::Transform& parent = *assets->cursorParent;
        nlohmann::json p;
        p["shown"] = parent.gameObject().ActiveInHierarchy();
        const engine::Vec3 local = parent.LocalPosition();
        // The place is relative to the pointer's parent, unlike the position fields elsewhere in
        // the dump, which come from Transform::Position().
        p["place"] = {Readable(local.x), Readable(local.y)};
        p["scale"] = Readable(parent.LocalScale().x);
        const auto* anim = parent.gameObject().GetComponent<engine::Animator>();
        p["animation"] = anim ? anim->CurrentStateName() : std::string();
        // Figure and menuHint report the objects' own active flags, whereas shown takes the
        // parents into account; read them together.
        p["figure"] = assets->cursor && assets->cursor->ActiveSelf();
        p["menuHint"] = tutorial && tutorial->cursorChild && tutorial->cursorChild->ActiveSelf();
        t["pointer"] = std::move(p);
    }
    dump["tutorial"] = std::move(t);
}

}  // namespace

// Does nothing without a hub, leaving the dump as it was passed in. Otherwise it only reads the
// game and adds to the dump, replacing keys of the same name.
void WriteGameState(nlohmann::json& dump) {
    GameEvents* hub = GameEvents::instance;
    if (!hub)
        return;
    WriteSaveState(dump);  // where the save file is and whether the last save worked
    // What the bar at the top tells the player about his saves; null while it is not shown.
    const engine::GameObject* noticeObject = hub->scene().Find("SaveNotice");
    const SaveNotice* notice = noticeObject ? noticeObject->GetComponent<SaveNotice>() : nullptr;
    if (notice && notice->Showing())
        dump["saveNotice"] = notice->Text();
    else
        dump["saveNotice"] = nullptr;
    dump["money"] = Readable(hub->Money());
    dump["energy"] = hub->energy;
    dump["badge"] = hub->Badge();
    dump["currentLevel"] = hub->currentLevel;
    dump["movement"] = hub->movement;
    dump["timerActive"] = hub->timerActive;
    dump["freeze"] = hub->freeze;
    dump["blockInput"] = hub->blockInput;
    dump["notEnougfEnerg"] = hub->notEnougfEnerg;

    nlohmann::json inventory = nlohmann::json::array();
    // The map sorts by item index, so equal inventories dump alike whatever order ForEach visits
    // them in: (7, 1) then (2, 3) comes out as [[2, 3], [7, 1]].
    std::map<int, int> items;
    hub->PlayerItems.ForEach([&](int index, int count) { items[index] = count; });
    for (const auto& [index, count] : items)
        inventory.push_back({index, count});
    dump["inventory"] = std::move(inventory);

    UIHandler* ui = UIHandler::instance;
    nlohmann::json locked = nlohmann::json::array();
    // The flags go out as stored, in level order; without a UIHandler the array stays empty.
    if (ui)
        for (bool open : ui->lockedLevels)
            locked.push_back(open);
    dump["lockedLevels"] = std::move(locked);
    // Both timer values depend on the timer being there, and circle also on its image; otherwise
    // the keys are absent.
    if (hub->timer) {
        dump["timeRemaining"] = hub->timer->timeRemaining;
        if (hub->timer->Circle)
            dump["circle"] = Readable(hub->timer->Circle->FillAmount());
    }

    GameAssets* assets = GameAssets::i;
    if (assets && assets->zarbo) {
        const ZarboController& hero = *assets->zarbo;
        nlohmann::json h;
        h["zone"] = hero.Zone();
        h["HitByAScooter"] = hero.HitByAScooter;
        // Without an animator the hero is still dumped, with running false and an empty state.
        h["running"] = hero.anim && hero.anim->GetBool("isRun");
        h["state"] = hero.anim ? hero.anim->CurrentStateName() : std::string();
        h["protected"] = hero.IsProtected();
        h["position"] = Position(hero.transform());
        dump["hero"] = std::move(h);
    }

    if (moveGPS* gps = hub->Gps) {
        nlohmann::json r;
        r["id"] = gps->Id();
        r["markerX"] = Readable(gps->transform().Position().x);
        r["moving"] = gps->movement;
        nlohmann::json points = nlohmann::json::array();
        // The nested pairs each start with a string, so the json library builds an object with tag
        // and x rather than an array.
        for (const engine::Transform* dot : gps->dots)
            points.push_back({{"tag", dot->gameObject().tag}, {"x", Readable(dot->Position().x)}});
        r["points"] = std::move(points);
        dump["route"] = std::move(r);
    }

    nlohmann::json windows;
    nlohmann::json popups = nlohmann::json::array();
    // Lists popups by object name among the canvas's direct children. One that is already due for
    // destruction is skipped, as it would otherwise appear open after being dismissed.
    if (hub->canv)
        for (const engine::Transform* child : hub->canv->transform().Children()) {
            const engine::GameObject& o = child->gameObject();
            if (o.ActiveInHierarchy() && !o.IsDestroyPending() && o.GetComponent<ZarbopPopUp>())
                popups.push_back(o.name);
        }
    windows["popups"] = std::move(popups);
    // A menu that is still sliding counts as out of view, and so does one with no UIHandler target
    // to measure against.
    const bool menuIn = assets && assets->menuWinScript && InView(assets->menuWinScript->transform());
    windows["menu"] = menuIn;
    // Has to come before WriteBargainState, which adds its own entries to windows; assigned
    // afterwards, this object would wipe them out.
    dump["windows"] = std::move(windows);
    WriteBargainState(dump);
    WriteMenuState(dump, menuIn);
    WriteShopState(dump);
    WriteSettingsState(dump);
    WriteTutorial(dump, *hub, assets);
    WriteWheelState(dump);
}

}  // namespace authored
