// The menu's and the shop's purchases played end to end in the game binary from a returning player's
// save: the recorded input goes in, the state dump and the next start's dump come out.
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PlayerData.h"
#include "core/PlayerDataCodec.h"
#include "e2e/support/GameProcess.h"
#include "platform/AtomicFile.h"
#include "platform/DateTime.h"
#include "platform/TempDir.h"

namespace {

using testing_support::DumpedState;
using testing_support::ReadWholeFile;
using testing_support::ReplayPath;
using testing_support::TempDir;

std::string SeedOf(const std::string& path) {
    const std::string text = ReadWholeFile(path);
    const size_t at = text.find("# seed ");
    if (at == std::string::npos)
        return {};
    return text.substr(at + 7, text.find('\n', at) - at - 7);
}

// The price of level 2 in the menu, as the scene data sets it.
float LevelTwoPrice() {
    const nlohmann::json tuning = nlohmann::json::parse(
        testing_support::ReadWholeFile(std::string(HS_SOURCE_DIR) + "/data/tuning.json"));
    return tuning["MenuWindowScript"]["priceLevel"][1].get<float>();
}

// A returning player on level 1 with a full gauge and the given money.
void ReturningPlayer(const TempDir& data, float money) {
    PlayerData saved;
    saved.lockLevels = std::vector<bool>{true, false, false};
    saved.playerMoney = money;
    saved.playerEnergy = 4;
    saved.currLevel = 0;
    saved.lastTimePlayed = engine::SystemWallClock().Now().ToText();
    saved.tries = 3;
    saved.timeRemain = 20;
    ASSERT_TRUE(engine::AtomicFile::Replace(data / "player.dat", EncodePlayerData(saved)));
    std::ofstream(data / "settings.txt") << "FIRSTTIME=0\n";
}

TEST(MenuShopReplay, ARunMeetsTheShopAndBuysARefill) {
    TempDir data, scratch;
    ReturningPlayer(data, 10);
    const std::string replay = ReplayPath("shop_refill.replay");
    const std::string seed = SeedOf(replay);
    ASSERT_FALSE(seed.empty());
    auto at = [&](const char* until) {
        return DumpedState({"--headless", "--lang", "ru", "--data-dir", data.path(), "--seed", seed,
                            "--replay", replay, "--until", until, "--dump-state", "-"},
                           scratch);
    };
    // The shop is open over the frozen street, with the prices of this visit.
    const nlohmann::json open = at("5.8");
    ASSERT_TRUE(open.is_object());
    ASSERT_TRUE(open["shop"]["open"]) << "the hero met the stand";
    EXPECT_TRUE(open["freeze"]);
    EXPECT_EQ(open["energy"], 3);
    EXPECT_EQ(open["windows"]["popups"], nlohmann::json::array({"ShopPopup"}));
    const float price = open["shop"]["energyPrice"];
    EXPECT_EQ(open["shop"]["energyPriceText"], "$" + std::to_string(static_cast<int>(price)));

    // The refill is bought, the shop left and the run goes on.
    const nlohmann::json after = at("8");
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["energy"], 4);
    EXPECT_FLOAT_EQ(after["money"].get<float>(), 10 - price);
    EXPECT_FALSE(after["shop"]["open"]);
    EXPECT_FALSE(after["freeze"]);
    EXPECT_TRUE(after["movement"]);
    EXPECT_TRUE(after["hero"]["running"]);
    EXPECT_EQ(after["windows"]["popups"], nlohmann::json::array());
}

TEST(MenuShopReplay, LevelTwoBoughtInTheMenuIsPlayedAndKeptAfterARestart) {
    TempDir data, scratch;
    ReturningPlayer(data, 20);
    const std::string replay = ReplayPath("menu_level.replay");
    const std::string seed = SeedOf(replay);
    ASSERT_FALSE(seed.empty());

    // After the first tap on its card level 2 is open but not yet played.
    const nlohmann::json bought =
        DumpedState({"--headless", "--lang", "ru", "--data-dir", data.path(), "--seed", seed, "--replay",
                     replay, "--until", "2.3", "--dump-state", "-"},
                    scratch);
    ASSERT_TRUE(bought.is_object());
    EXPECT_TRUE(bought["menu"]["shown"]);
    EXPECT_EQ(bought["lockedLevels"], nlohmann::json::array({true, true, false}));
    EXPECT_EQ(bought["currentLevel"], 0);
    EXPECT_EQ(bought["menu"]["levelLabels"][1], "Уровень 2");
    EXPECT_FLOAT_EQ(bought["money"].get<float>(), 20 - LevelTwoPrice());

    const nlohmann::json played =
        DumpedState({"--headless", "--lang", "ru", "--data-dir", data.path(), "--seed", seed, "--replay",
                     replay, "--until", "6.5", "--dump-state", "-"},
                    scratch);
    ASSERT_TRUE(played.is_object());
    EXPECT_EQ(played["currentLevel"], 1);
    EXPECT_FALSE(played["menu"]["shown"]);
    EXPECT_TRUE(played["movement"]) << "a run on the downtown street";
    EXPECT_EQ(played["energy"], 3);
    EXPECT_EQ(played["lastSaveOk"], true);

    // The next start comes back on level 2 with the purchase kept.
    const nlohmann::json again = DumpedState(
        {"--headless", "--lang", "ru", "--data-dir", data.path(), "--until", "0.5", "--dump-state", "-"},
        scratch);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["currentLevel"], 1);
    EXPECT_EQ(again["lockedLevels"], nlohmann::json::array({true, true, false}));
    EXPECT_FLOAT_EQ(again["money"].get<float>(), played["money"].get<float>());
    EXPECT_EQ(again["menu"]["levelLabels"][1], "Уровень 2");
    EXPECT_EQ(again["menu"]["lockShown"], nlohmann::json::array({false, false, true}));
    // The route carries level 2's points (its storm twice, its special storm once).
    int storms = 0, specials = 0;
    for (const auto& p : again["route"]["points"]) {
        storms += p["tag"] == "ShitStormDot";
        specials += p["tag"] == "SstSpecialDot";
    }
    EXPECT_EQ(storms, 2);
    EXPECT_EQ(specials, 1);
}

TEST(MenuShopReplay, TheMenusSaveButtonWritesTheSaveAtOnce) {
    TempDir data, scratch;
    ReturningPlayer(data, 20);
    const std::string replay = ReplayPath("menu_save.replay");
    const nlohmann::json saved =
        DumpedState({"--headless", "--lang", "ru", "--data-dir", data.path(), "--seed", SeedOf(replay),
                     "--replay", replay, "--until", "3", "--dump-state", "-"},
                    scratch);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["lastSaveOk"], true);
    const nlohmann::json again = DumpedState(
        {"--headless", "--data-dir", data.path(), "--until", "0.5", "--dump-state", "-"}, scratch);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["lockedLevels"], nlohmann::json::array({true, true, false}));
    EXPECT_FLOAT_EQ(again["money"].get<float>(), 20 - LevelTwoPrice());
}

}  // namespace
