// Deals without a pointer, end to end: a returning player buys the first trader's offer with the
// keyboard alone (keyboard_deal.replay) and with a game controller alone (controller_deal.replay):
// the run starts from the arrow key or the d-pad, the focus is carried to the trader's offer and
// pressed into the deal slot, the wheel keys dial a price inside the good zone, the suggest button is
// pressed, and the result window's take button too. Recorded by KeyDealRecording below.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "bargain/BargainWindow.h"
#include "bargain/DragTest.h"
#include "bargain/ScrollMechanic.h"
#include "core/GameEvents.h"
#include "e2e/support/E2eGame.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"

namespace {

using e2e::Game;
using e2e::Preconditions;
using Json = nlohmann::json;
using Key = engine::InputSystem::KeyCode;
using Pad = engine::InputSystem::PadButton;

struct Hands {
    const char* file;
    bool pad;
};
constexpr Hands kHands[] = {{"keyboard_deal.replay", false}, {"controller_deal.replay", true}};

const Preconditions kFiveDollars{1, {{"FIRSTTIME", 0}}, 5.0f, {}};

// The line that delivers the key (or the button standing for it) in `frame`.
std::string Line(uint64_t frame, bool pad, Key key) {
    const Pad button = engine::InputSystem::PadOf(key).value();
    char buf[96];
    std::snprintf(
        buf, sizeof buf, "%.4f %s %s", (static_cast<double>(frame) - 0.5) * e2e::kFrame, pad ? "pad" : "key",
        std::string(pad ? engine::InputSystem::PadButtonName(button) : engine::InputSystem::KeyName(key))
            .c_str());
    return buf;
}

// The player's hands: one key a few frames apart, recorded as it goes.
struct KeyHands {
    Game& g;
    bool pad;
    std::vector<std::string> lines;
    void Press(Key key) {
        lines.push_back(Line(g.FrameCount() + 1, pad, key));
        if (pad)
            g.scene.input().Pad(engine::InputSystem::PadOf(key).value());
        else
            g.scene.input().Key(key);
        g.Frames(4);
    }
};

std::optional<std::string> Record(const Hands& h, uint64_t seed, std::string& why) {
    Preconditions pre = kFiveDollars;
    pre.seed = seed;
    Game g(pre, {});
    if (!g.built) {
        why = "the scene was not built";
        return std::nullopt;
    }
    KeyHands hands{g, h.pad, {}};
    g.RunTo(1.0 - e2e::kFrame);
    hands.Press(Key::Right);  // the run
    if (!g.RunUntil([&] { return g.hub().freeze && g.BargainIn(); }, 40)) {
        why = "no trader met on the first lane";
        return std::nullopt;
    }
    g.Seconds(1);  // the window rests
    engine::FocusModel& focus = g.scene.input().focus();
    for (int i = 0; i < 12 && !(focus.Focused() && focus.Focused()->GetComponent<DragTest>()); ++i)
        hands.Press(Key::Tab);
    if (!focus.Focused() || !focus.Focused()->GetComponent<DragTest>()) {
        why = "Tab never reached the trader's offer";
        return std::nullopt;
    }
    hands.Press(Key::Enter);
    if (!g.hub().ItemOnBargain) {
        why = "the offer did not go into the slot";
        return std::nullopt;
    }
    BargainWindow& w = g.window();
    const double price = w.GetOneXZone() + w.GetZoneDOne() * 0.5;
    const int cents = static_cast<int>(std::lround(price * 100));
    if (cents / 100 > 0) {
        hands.Press(Key::Left);
        while (w.dollars->GetCurrentValue() < cents / 100)
            hands.Press(Key::Up);
    }
    hands.Press(Key::Right);
    const int wanted = cents % 100;
    while (w.cents->GetCurrentValue() != wanted)
        hands.Press((wanted - w.cents->GetCurrentValue() + 100) % 100 < 50 ? Key::Up : Key::Down);
    hands.Press(Key::Enter);  // the focus fell back to the suggest button when the offer went in
    if (!g.RunUntil([&] { return g.ResultIn(); }, g.Now() + 10)) {
        why = "the price " + std::to_string(price) + " won no deal";
        return std::nullopt;
    }
    g.Seconds(1);
    hands.Press(Key::Enter);  // take it
    g.Seconds(2);
    std::string text = std::string("# A returning player with $5 buys the first trader's offer with the ") +
                       (h.pad ? "game controller" : "keyboard") +
                       " alone.\n# Recorded by KeyDealRecording (see KeyDealReplayTest.cpp).\n" +
                       pre.Header();
    for (const std::string& line : hands.lines)
        text += line + "\n";
    return text;
}

TEST(KeyDealRecording, RecordsTheReplays) {
    if (!std::getenv("HS_RECORD_REPLAYS"))
        GTEST_SKIP() << "set HS_RECORD_REPLAYS=1 to record tests/e2e/replays/keyboard_deal.replay and "
                        "controller_deal.replay again";
    for (const Hands& h : kHands)
        ASSERT_TRUE(e2e::RecordReplay(h.file, 60,
                                      [&](uint64_t seed, std::string& why) { return Record(h, seed, why); }));
}

// Played back, each replay buys the offer: the money goes down by the price, the offer is in the
// inventory, and nothing in the file is a pointer's.
TEST(KeyDealReplay, TheKeyboardAndTheControllerEachBuyTheTradersOffer) {
    for (const Hands& h : kHands) {
        SCOPED_TRACE(h.file);
        const std::string text = testing_support::ReadWholeFile(e2e::ReplayPath(h.file));
        const app::ReplayParse parsed = app::ParseReplay(text);
        ASSERT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.error;
        for (const app::ReplayEvent& e : parsed.events)
            EXPECT_EQ(e.kind, h.pad ? app::ReplayEvent::Kind::Pad : app::ReplayEvent::Kind::Key) << e.line;

        e2e::Played<> p(h.file);
        Game& g = *p.game;
        ASSERT_TRUE(g.RunUntil([&] { return g.hub().freeze && g.BargainIn(); }, 40));
        Json before = g.Dump();
        const int offer = before["bargain"]["offer"]["index"];
        ASSERT_TRUE(g.RunUntil([&] { return g.hub().ItemOnBargain != nullptr; }, g.Now() + 20))
            << "the offer went into the slot";
        Json d = g.Dump();
        EXPECT_EQ(d["focus"]["shown"], true);
        EXPECT_EQ(d["focus"]["control"], "SuggestButton") << "the focus waits on the suggest button";
        EXPECT_EQ(d["bargain"]["deal"], "Купить");
        ASSERT_TRUE(g.RunUntil([&] { return g.ResultIn(); }, g.Now() + 20)) << "a deal won";
        const double paid = before["money"].get<double>() - g.Dump()["money"].get<double>();
        EXPECT_GT(paid, 0);
        ASSERT_TRUE(g.RunUntil([&] { return !g.hub().freeze && !g.ResultIn(); }, g.Now() + 20))
            << "the take button let the run go on";
        d = g.Dump();
        bool owned = false;
        for (const Json& pair : d["inventory"])
            owned |= pair[0] == offer;
        EXPECT_TRUE(owned) << "the bought offer is in the inventory";
    }
}

}  // namespace
