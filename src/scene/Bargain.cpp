// The bargain window. It waits above the screen and slides down over the dimmed street when the hero
// touches a trader. Laid out on a large panel, from left to right:
//   - the player's side: his items in a scrolling list (a sideways drag pulls one out), his money;
//   - the middle: the deal slot with the name of the deal, the price bar with its pointer and its two
//     zones (there, but never seen), the two digit wheels (dollars . cents), the suggest button, and
//     the button that offers one more attempt, which shows on the last one;
//   - the trader's side: his money and the one item he offers, lying in his slot;
//   - the attempts left, and a close button that ends the bargain without a deal.
// The tutorial's hints point at the trader's offer (465, 18), the wheels (-51, -93) and the suggest
// button (133, -266): canvas units from the centre, which is where the window's centre stands once it
// is in.
//
// The item views (the trader's offer, a copy pulled out of the list, the item on the deal) are pooled
// under the tag "Item"; the pool makes them with the rest of its copies.
#include <string>

#include "bargain/AutoSizeLayout.h"
#include "bargain/BargainCell.h"
#include "bargain/BargainSlot.h"
#include "bargain/BargainWindow.h"
#include "bargain/DealLabelReset.h"
#include "bargain/DeployItems.h"
#include "bargain/DragTest.h"
#include "bargain/DragTestNew.h"
#include "bargain/Item.h"
#include "bargain/ItemSlot.h"
#include "bargain/RecyclerScroll.h"
#include "bargain/ScrollMechanic.h"
#include "bargain/TraderReaction.h"
#include "bargain/WheelKeys.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/SoundManager.h"
#include "meta/AttemptsAdd.h"
#include "meta/UIHandler.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/RecyclingList.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/UiWindow.h"
#include "run/ObjectPooler.h"
#include "scene/BargainParts.h"
#include "scene/SceneBuilder.h"

namespace authored {
namespace {

constexpr engine::Vec2 kWindowSize{1200, 690};
constexpr engine::Vec2 kParked{0, 760};  // above the screen: the window slides down into view

// Where things stand on the window (canvas units from its centre).
constexpr engine::Vec2 kTraderSlot{465, 18};
constexpr engine::Vec2 kWheels{-51, -93};
constexpr engine::Vec2 kSuggest{133, -266};
constexpr engine::Vec2 kExtraTry{-150, -266};
constexpr engine::Vec2 kDealSlot{-51, 192};
constexpr engine::Vec2 kBar{-51, 62};
constexpr float kBarWidth = 640;
constexpr float kPlayerX = -470;
constexpr engine::Vec2 kAttempts{430, -262};

// The wheels: two drums of the art's proportions, one entry on the centre row.
constexpr engine::Vec2 kDrumSize{126, 234};
constexpr float kDrumSpacing = 160;  // centre to centre
constexpr float kEntryHeight = 56;
constexpr float kDrumFontSize = 46;

// The player's list: three rows of cells in view.
constexpr engine::Vec2 kCellSize{116, 116};
constexpr float kCellSpacing = 8;
constexpr float kListPadding = 8;
constexpr engine::Vec2 kListSize{132, 2 * kListPadding + 3 * 116 + 2 * kCellSpacing};

// The trader's speech bubble: its tail points down at his slot; it sits between his money and the
// slot, clear of the price bar and the wheels. The art is 260 x 112 with the body on top, the face
// on its left (x 12..68) and the words right of it.
constexpr engine::Vec2 kBubble{452, 134.5f};
constexpr float kBubbleScale = 0.8f;
constexpr engine::Vec2 kBubbleArt{260, 112};

// The bar's end prices, in the bar's own colour just under its ends.
constexpr engine::Color kBarInk{0x5c / 255.0f, 0x4d / 255.0f, 0x78 / 255.0f, 1};
constexpr float kBarEndFontSize = 18;

constexpr engine::Color kZoneGood{0.31f, 0.83f, 0.42f, 0};  // drawn, but with no alpha: the player
constexpr engine::Color kZoneBonus{1.0f, 0.78f, 0.18f, 0};  // must not see where the zones are

// An item view: the picture the pointer grabs, a canvas group that lets drops through while it is
// carried, the item it shows and the drag that carries it.
engine::Template ItemViewTemplate() {
    return engine::Template{
        "ItemView", [](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& rect = engine::CreateUiObject(s, "ItemView", nullptr, {96, 96});
            engine::GameObject& o = rect.gameObject();
            o.tag = "Item";
            auto& image = o.AddComponent<engine::Image>();
            image.preserveAspect = true;
            o.AddComponent<engine::CanvasGroup>();
            o.AddComponent<Item>().image = &image;
            o.AddComponent<DragTest>();
            return o;
        }};
}

// A cell of the player's list: the tile catches the pointer (a sideways drag pulls a copy out, any
// other scrolls the list), the item's picture and the owned count in the corner.
engine::Template CellTemplate(const SceneContent* content) {
    return engine::Template{
        "BargainCell", [content](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& cell =
                UiImage(s, *content, "BargainCell", "ui/item_cell.svg", {0, 0}, nullptr, kCellSize);
            cell.tag = "BargainSlot";
            cell.AddComponent<engine::CanvasGroup>();
            engine::RectTransform& picture =
                engine::CreateUiObject(s, "Picture", &cell.transform(), {78, 78});
            picture.SetAnchoredPosition({0, 6});
            auto& image = picture.gameObject().AddComponent<engine::Image>();
            image.preserveAspect = true;
            image.raycastTarget = false;
            auto* count = UiLabel(s, "Count", "", "", {32, -32}, {46, 28}, 22, &cell.transform())
                              .GetComponent<engine::Text>();
            count->bold = true;
            count->color = kInk;
            count->alignment = engine::TextAnchor::MiddleRight;
            auto& bargainCell = cell.AddComponent<BargainCell>();
            bargainCell.Count = count;
            bargainCell.donut = &image;
            auto& drag = cell.AddComponent<DragTestNew>();
            drag.donut = &picture.gameObject();
            drag.cell = &bargainCell;
            return cell;
        }};
}

// A wheel entry: a rectangle on the column's top edge with the label as its first child. The label
// starts without a size, so entries the drum has not styled yet show nothing.
engine::Template EntryTemplate() {
    return engine::Template{"WheelEntry", [](engine::Scene& s) -> engine::GameObject& {
                                engine::RectTransform& entry = engine::CreateUiObject(
                                    s, "WheelEntry", nullptr, {kDrumSize.x, kEntryHeight});
                                entry.SetAnchors({0.5f, 1}, {0.5f, 1});
                                engine::RectTransform& label = engine::CreateUiObject(
                                    s, "Label", &entry.transform(), {kDrumSize.x, kEntryHeight * 1.25f});
                                auto& text = label.gameObject().AddComponent<engine::Text>("", 0.0f);
                                text.bold = true;
                                text.color = kInk;
                                text.raycastTarget = false;
                                return entry.gameObject();
                            }};
}

ScrollMechanic& Drum(SceneBuild& b, const char* name, engine::Vec2 at, engine::Transform* parent) {
    engine::GameObject& drum = UiImage(b, name, "ui/wheel_drum.svg", at, parent, kDrumSize);
    // The column hangs from the drum's top edge and moves along its anchored y.
    engine::RectTransform& column =
        engine::CreateUiObject(b.scene, "Column", &drum.transform(), {kDrumSize.x, 0});
    column.SetAnchors({0.5f, 1}, {0.5f, 1});
    column.SetPivot({0.5f, 1});
    column.SetAnchoredPosition({0, 0});
    auto& layout = column.gameObject().AddComponent<AutoSizeLayout>();
    // The band frames the centre row, over the entries.
    UiImage(b, "Band", "ui/wheel_band.svg", {0, 0}, &drum.transform(), {kDrumSize.x + 8, 60})
        .GetComponent<engine::Image>()
        ->raycastTarget = false;

    auto& wheel = drum.AddComponent<ScrollMechanic>();
    wheel.templateValues = EntryTemplate();
    wheel.camera = b.cameraObject ? b.cameraObject->GetComponent<engine::Camera>() : nullptr;
    wheel.targetCanvas = b.canvas->rectTransform();
    wheel.contentTarget = &column;
    wheel.contentSize = &layout;
    wheel.heightTemplate = kEntryHeight;
    wheel.maxFontSize = kDrumFontSize;
    // Far from the centre row the digits shrink to half and lean in toward it, like a turning drum.
    wheel.curve = engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    wheel.curveShift = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    wheel.shiftUp = 18;
    wheel.shiftDown = 18;
    return wheel;
}

void BuildTraderSide(SceneBuild& b, engine::Transform* window, BargainWindow& barg, DeployItems& offers) {
    Caption(b, "TraderCaption", "bargain.trader", "", {kTraderSlot.x, 262}, {240, 36}, 28, window);
    barg.NPCmoney = &MoneyChip(b, "TraderMoney", {kTraderSlot.x, 206}, 190, window);
    engine::GameObject& slot = UiImage(b, "TraderSlot", "ui/trader_slot.svg", kTraderSlot, window);
    // The offer lies here; a view dropped back on the slot stays in it.
    auto& itemSlot = slot.AddComponent<ItemSlot>();
    offers.NpcSlot1 = slot.GetComponent<engine::RectTransform>();
    // Until an item lies in the deal slot the window has no main button: a keyboard player starts on
    // the offer, the item the tutorial asks for too.
    if (auto* frame = engine::UiWindow::Of(window->gameObject()))
        frame->focusStart = &slot;
    itemSlot.hint =
        &Caption(b, "TraderHint", "bargain.dragToBuy", "", {kTraderSlot.x, -96}, {230, 60}, 20, window, false)
             .gameObject();
}

// Art coordinates of the bubble (from its top left, y down) to the bubble's own frame.
engine::Vec2 InBubble(float x, float y) {
    return {(x - kBubbleArt.x * 0.5f) * kBubbleScale, (kBubbleArt.y * 0.5f - y) * kBubbleScale};
}

void BuildReaction(SceneBuild& b, engine::Transform* window, BargainWindow& barg,
                   const BargainTuning& tuning) {
    engine::GameObject& bubble =
        UiImage(b, "TraderReaction", "ui/reaction_bubble.svg", kBubble, window, kBubbleArt * kBubbleScale);
    bubble.GetComponent<engine::Image>()->raycastTarget = false;
    auto& group = bubble.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;  // a word, not a control: taps go through to the trader's slot
    group.interactable = false;
    auto& reaction = bubble.AddComponent<TraderReaction>();
    reaction.group = &group;
    reaction.closeShare = tuning.reactionCloseShare;
    reaction.showSeconds = tuning.reactionSeconds;
    auto face = [&](const char* name, const char* file) {
        engine::GameObject& f = UiImage(b, name, file, InBubble(40, 44), &bubble.transform(),
                                        engine::Vec2{56, 56} * kBubbleScale);
        f.GetComponent<engine::Image>()->raycastTarget = false;
        f.SetActive(false);
        return &f;
    };
    reaction.frown = face("Frown", "ui/reaction_frown.svg");
    reaction.puzzled = face("Puzzled", "ui/reaction_puzzled.svg");
    reaction.eager = face("Eager", "ui/reaction_eager.svg");
    engine::Text& words = Caption(b, "Words", "", "", InBubble(158, 44), engine::Vec2{184, 76} * kBubbleScale,
                                  18, &bubble.transform());
    words.raycastTarget = false;
    reaction.words = &words;
    barg.reaction = &reaction;
    bubble.SetActive(false);
}

void BuildPlayerSide(SceneBuild& b, engine::Transform* window, BargainWindow& barg, DeployItems& offers) {
    Caption(b, "PlayerCaption", "bargain.yourItems", "", {kPlayerX, 262}, {240, 36}, 28, window);
    engine::GameObject& back = UiImage(b, "PlayerItemsBack", "ui/scroll_bg.svg", {kPlayerX, 22}, window,
                                       {kListSize.x + 32, kListSize.y + 24});
    back.GetComponent<engine::Image>()->raycastTarget = false;

    // The list's own rectangle is its viewport; a clear face lets a drag between the cells scroll it.
    engine::RectTransform& viewport =
        engine::CreateUiObject(b.scene, "PlayerItems", &back.transform(), kListSize);
    viewport.gameObject().AddComponent<engine::Image>().color = engine::Color::Clear();
    auto& list = viewport.gameObject().AddComponent<engine::RecyclingList>();
    b.Sprite("ui/item_cell.svg");
    list.cellTemplate = CellTemplate(&b.content);
    list.cellHeight = kCellSize.y;
    list.spacing = kCellSpacing;
    list.topPadding = kListPadding;
    viewport.gameObject().AddComponent<RecyclerScroll>(&list);
    offers.scroll = &list;
    b.hub->scRect = &list;

    barg.ZarbopMoney = &MoneyChip(b, "PlayerMoney", {kPlayerX, -240}, 190, window);
}

void BuildPriceBar(SceneBuild& b, engine::Transform* window, BargainWindow& barg) {
    engine::GameObject& bar = UiImage(b, "PriceBar", "ui/price_bar.svg", kBar, window, {kBarWidth, 44});
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    barg.bar = bar.GetComponent<engine::RectTransform>();

    auto zone = [&](const char* name, const char* file, engine::Color color) {
        engine::GameObject& z = UiImage(b, name, file, {0, 0}, &bar.transform(), {60, 36});
        auto* image = z.GetComponent<engine::Image>();
        image->color = color;
        image->raycastTarget = false;
        return z.GetComponent<engine::RectTransform>();
    };
    barg.ZoneOne = zone("ZoneOne", "ui/zone_good.svg", kZoneGood);
    barg.ZoneTwo = zone("ZoneTwo", "ui/zone_bonus.svg", kZoneBonus);

    // The pointer's tip (the art's (14, 54) of 28 x 56) is its pivot: it stands on the price.
    engine::GameObject& pointer = UiImage(b, "Pointer", "ui/price_pointer.svg", {0, 0}, &bar.transform());
    pointer.GetComponent<engine::Image>()->raycastTarget = false;
    auto* pointerRect = pointer.GetComponent<engine::RectTransform>();
    pointerRect->SetPivot({14.0f / 28.0f, 1.0f - 54.0f / 56.0f});
    pointerRect->SetAnchoredPosition({barg.bar->rect().xMin(), 4});
    barg.pointer = &pointer.transform();

    const float below = kBar.y - 22 - 14;
    auto end = [&](const char* name, float x, engine::TextAnchor alignment) {
        engine::Text& t = Caption(b, name, "", "", {x, below}, {120, 24}, kBarEndFontSize, window);
        t.color = kBarInk;
        t.alignment = alignment;
        t.raycastTarget = false;
        return &t;
    };
    barg.minPriceLabel =
        end("BarMinPrice", kBar.x - kBarWidth * 0.5f + 60 + 8, engine::TextAnchor::MiddleLeft);
    barg.maxPriceLabel =
        end("BarMaxPrice", kBar.x + kBarWidth * 0.5f - 60 - 8, engine::TextAnchor::MiddleRight);
}

engine::Image* BandOf(ScrollMechanic& wheel) {
    for (engine::Transform* c : wheel.transform().Children())
        if (c->gameObject().name == "Band")
            return c->gameObject().GetComponent<engine::Image>();
    return nullptr;
}

void BuildWheels(SceneBuild& b, engine::Transform* window, BargainWindow& barg) {
    barg.dollars = &Drum(b, "Dollars", {kWheels.x - kDrumSpacing * 0.5f, kWheels.y}, window);
    barg.cents = &Drum(b, "Cents", {kWheels.x + kDrumSpacing * 0.5f, kWheels.y}, window);
    auto& keys = window->gameObject().AddComponent<WheelKeys>();
    keys.dollars = barg.dollars;
    keys.cents = barg.cents;
    keys.dollarsBand = BandOf(*barg.dollars);
    keys.centsBand = BandOf(*barg.cents);
    keys.window = window->gameObject().GetComponent<engine::UiWindow>();
    Caption(b, "Currency", "", "$", {kWheels.x - kDrumSpacing * 0.5f - kDrumSize.x * 0.5f - 44, kWheels.y},
            {60, 80}, 58, window);
    Caption(b, "Point", "", ".", {kWheels.x, kWheels.y - 6}, {30, 80}, 64, window);
}

}  // namespace

void BuildBargain(SceneBuild& b) {
    CatalogueStore& store = BargainContent(b);
    if (store.items.empty())
        return;  // the build has failed already, naming the file
    if (!b.pool || !b.canvas || !b.hub || !b.assets || !b.ui) {
        b.Fail(
            "the bargain window needs the pool, the canvas, the hub, the registry and the HUD built first");
        return;
    }
    for (const char* file :
         {"ui/panel_large.svg", "ui/header_ribbon.svg", "ui/button_round_close.svg", "ui/button_green.svg",
          "ui/button_blue.svg", "ui/deal_slot.svg", "ui/reaction_bubble.svg", "ui/reaction_frown.svg",
          "ui/reaction_puzzled.svg", "ui/reaction_eager.svg"})
        b.Sprite(file);
    b.pool->itemsToPool.push_back({ItemViewTemplate(), "Item", true, store.tuning.itemViews});

    engine::GameObject& window =
        UiImage(b, "BargainWindow", "ui/panel_large.svg", kParked, &b.canvas->transform(), kWindowSize);
    engine::Transform* w = &window.transform();
    auto& barg = window.AddComponent<BargainWindow>();
    window.AddComponent<engine::UiWindow>();
    barg.zoneRanges = store.tuning.zoneRanges;
    barg.MaxAttempts = store.tuning.MaxAttempts;
    barg.traderMoneyMin = store.tuning.traderMoneyMin;
    barg.traderMoneyMax = store.tuning.traderMoneyMax;
    barg.curveAnim = b.ui->curveAnim;
    // The drop sound the deal slot plays.
    auto& drop = window.AddComponent<engine::AudioSource>();
    const size_t click = static_cast<size_t>(Sound::Click);
    if (click < b.content.effects.size())
        drop.clip = b.content.effects[click];
    auto& offers = window.AddComponent<DeployItems>();
    b.assets->bargWindow = &barg;

    engine::GameObject& ribbon = UiImage(b, "Header", "ui/header_ribbon.svg", {0, 318}, w, {440, 80});
    ribbon.GetComponent<engine::Image>()->raycastTarget = false;
    auto& title = *UiLabel(b.scene, "Title", "bargain.title", "", {0, 10}, {320, 46}, 34, &ribbon.transform())
                       .GetComponent<engine::Text>();
    title.bold = true;
    title.outline = true;
    title.outlineColor = kInk;

    BuildPlayerSide(b, w, barg, offers);
    BuildTraderSide(b, w, barg, offers);
    BuildReaction(b, w, barg, store.tuning);
    BuildPriceBar(b, w, barg);
    BuildWheels(b, w, barg);

    // The deal slot: whatever is dropped here is what the bargain is about.
    engine::GameObject& dealSlot = UiImage(b, "DealSlot", "ui/deal_slot.svg", kDealSlot, w);
    auto& slot = dealSlot.AddComponent<BargainSlot>();
    slot.bargWin = &barg;
    engine::Text& deal = Caption(b, "Deal", "", "", {kDealSlot.x + 190, kDealSlot.y}, {240, 60}, 38, w);
    deal.alignment = engine::TextAnchor::MiddleLeft;
    slot.deal = &deal;
    window.AddComponent<DealLabelReset>().deal = &deal;
    b.hub->slot = &dealSlot.transform();

    Caption(b, "AttemptsCaption", "bargain.attempts", "", {kAttempts.x, kAttempts.y + 22}, {220, 34}, 22, w,
            false);
    barg.attemptsText = &Caption(b, "Attempts", "", "3/3", {kAttempts.x, kAttempts.y - 19}, {160, 44}, 36, w);

    PressButton suggest =
        MakeButton(b, "SuggestButton", "ui/button_green.svg", kSuggest, {260, 84}, "bargain.suggest", 28, w);
    suggest.button->onClick.Add([w = &barg] { w->CheckIfPriceGood(); });
    suggest.button->isMainButton = true;
    suggest.object->SetActive(false);  // shown once an item lies on the deal
    slot.suggestButt = suggest.object;
    offers.suggestButt = suggest.object;

    PressButton extra = MakeButton(b, "ExtraAttemptButton", "ui/button_blue.svg", kExtraTry, {250, 84},
                                   "bargain.extraTry", 28, w);
    auto& video = extra.object->AddComponent<AttemptsAdd>();
    extra.button->onClick.Add([v = &video] { v->PlayAddButt(); });
    extra.object->SetActive(false);  // shown on the last attempt
    // Shown, it is the one thing left to press (the attempts are spent): Enter presses it rather than
    // the suggest button, which can do nothing more. Drawn after the suggest button, it is the one
    // the keys find while both are up.
    extra.button->isMainButton = true;
    barg.AddButton = extra.object;

    PressButton close =
        MakeButton(b, "BargainClose", "ui/button_round_close.svg", {558, 312}, {60, 60}, "", 0, w);
    // Closed while still sliding in, the window would arrive over a street that runs again. The
    // window's own guard (UiWindow) keeps the button inert then; this one stays for any other caller.
    close.button->onClick.Add([hub = b.hub, window = &window] {
        if (window->scene().tweens().ActiveCount(*window) > 0) {
            engine::Log::Info("BargainWindow: close pressed while the window slides; ignored");
            return;
        }
        hub->BargainStop();
    });
    close.button->isCloseButton = true;
}

}  // namespace authored
