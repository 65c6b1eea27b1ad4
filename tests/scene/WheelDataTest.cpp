// data/wheel.json: the wheel's slots and prize templates, the rewarded-video settings and the texts.
// A wheel the game cannot play stops the build before the first frame with one line naming the file
// and the entry.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameWorld.h"
#include "platform/Log.h"
#include "platform/TempDir.h"
#include "scene/WheelData.h"

namespace {

using Json = nlohmann::json;

using testing_support::ReadWholeFile;

// The document is read and parsed again on each call, so a test can alter what it gets without
// touching the file or another test's copy.
Json Shipped() {
    return Json::parse(ReadWholeFile(gameworld::SourceContent() + "/data/wheel.json"));
}

// The catalogue size handed to the loader. Valid indices run from 0 to 32, so 33 is the first one
// refused; the expected messages below spell out 32 and must change along with this number.
constexpr int kCatalogue = 33;

TEST(WheelData, TheShippedWheelWinsMoreOftenThanItLoses) {
    authored::WheelData data;
    std::string error;
    ASSERT_TRUE(authored::LoadWheelData(gameworld::SourceContent(), kCatalogue, data, error)) << error;
    EXPECT_EQ(data.slots.size(), 8u);
    EXPECT_EQ(data.gameId, "local-sponsor-break");
    // Prizes are shuffled onto the slots uniformly from the templates, whatever the slots' chances.
    int wins = 0, losses = 0;
    // The prize codes split around 100: item indices, 93 and 94 count as wins, 103 and 104 as
    // losses.
    for (const authored::WheelTemplateData& t : data.templates)
        (t.info <= 100 ? wins : losses) += 1;
    EXPECT_GT(wins, losses);
    EXPECT_EQ(data.strings.size(), authored::WheelStringKeys().size());
}

TEST(WheelData, AWheelTheGameCannotPlayIsNamedWithItsEntry) {
    // Each case makes one edit to a good wheel and gives the whole message expected for it, so the
    // wording, the entry's path and the found value are all held fixed.
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* error;
    };
    const Case cases[] = {
        {"one slot",
         [](Json& j) {
             // The inner braces make one object, the outer ones an array holding it. One entry and
             // thirteen are the nearest counts outside the range of 2 to 12.
             j["slots"] = Json::array({{{"Chance", 100}}});
         },
         "data/wheel.json: \"slots\" must have between 2 and 12 entries (found 1)"},
        {"thirteen slots",
         [](Json& j) {
             j["slots"] = Json::array();
             for (int k = 0; k < 13; ++k)
                 j["slots"].push_back({{"Chance", 100}});
         },
         "data/wheel.json: \"slots\" must have between 2 and 12 entries (found 13)"},
        {"every chance 0",
         [](Json& j) {
             // A chance of 0 is not negative, so no single slot is at fault here; only the slots
             // taken together are refused. The loop variable is a reference, otherwise the edits
             // would land in copies.
             for (Json& s : j["slots"])
                 s["Chance"] = 0;
         },
         "data/wheel.json: \"slots\" all chances are 0: at least one slot must be able to win"},
        {"a negative chance", [](Json& j) { j["slots"][3]["Chance"] = -5; },
         "data/wheel.json: \"slots[3].Chance\" must not be negative (found -5)"},
        {"an unknown code", [](Json& j) { j["templates"][2]["info"] = 95; },
         "data/wheel.json: \"templates[2].info\" must be 1 (a random item), a catalogue index from 0 to 32, "
         "93, "
         "94, 103 or 104 (found 95)"},
        {"an index past the catalogue", [](Json& j) { j["templates"][2]["info"] = 33; },
         "data/wheel.json: \"templates[2].info\" must be 1 (a random item), a catalogue index from 0 to 32, "
         "93, "
         "94, 103 or 104 (found 33)"},
        {"a money loss that pays", [](Json& j) { j["templates"][6]["Amount"] = 3; },
         "data/wheel.json: \"templates[6].Amount\" of a money loss (104) must be 0 or below: it is added to "
         "the "
         "money (found 3)"},
        {"a prize without its caption", [](Json& j) { j["templates"][3].erase("LabelAlt"); },
         "data/wheel.json: missing key \"templates[3].LabelAlt\""},
        {"no templates", [](Json& j) { j["templates"] = Json::array(); },
         "data/wheel.json: \"templates\" must have at least 1 entries (found 0)"},
        {"a text in one language only", [](Json& j) { j["strings"]["wheel.spin"].erase("en"); },
         "data/wheel.json: missing key \"strings.wheel.spin.en\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one break from hiding behind the one before it.
        Json j = Shipped();
        c.breakIt(j);
        authored::WheelData data;
        std::string error;
        // The edited document goes back to text and through the real parser. The name passed with
        // it is the one the expected messages begin with.
        EXPECT_FALSE(authored::ParseWheel(j.dump(), "data/wheel.json", kCatalogue, data, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(WheelData, CatalogueIndicesAndEveryPrizeCodeAreAccepted) {
    // 0 and 32 are the two ends of the catalogue, 1 stands for a random item, and the rest are the
    // special codes. The neighbours 33 and 95 are refused in the test above.
    for (int code : {0, 1, 32, 93, 94, 103, 104}) {
        SCOPED_TRACE(code);
        Json j = Shipped();
        j["templates"][2]["info"] = code;
        // The amount must suit the code: a money loss (104) may not be above 0, so it gets -1, and
        // the others get 1.
        j["templates"][2]["Amount"] = code == 104 ? -1 : 1;
        authored::WheelData data;
        std::string error;
        EXPECT_TRUE(authored::ParseWheel(j.dump(), "data/wheel.json", kCatalogue, data, error)) << error;
    }
}

// The game refuses to start with such a wheel: the error line, no frame, no dump.
TEST(WheelData, ABrokenWheelStopsTheGameBeforeTheFirstFrame) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    // The parent directory has to exist first, because the recursive copy creates the target
    // directory itself but not the ones above it.
    fs::create_directories(dir / "content");
    fs::copy(gameworld::SourceContent() + "/data", dir / "content/data", fs::copy_options::recursive);
    fs::copy(gameworld::SourceContent() + "/assets", dir / "content/assets", fs::copy_options::recursive);
    Json j = Shipped();
    // The break is made in the copied content, so the shipped wheel stays as it is for the other
    // tests.
    j["slots"][0]["Chance"] = -1;
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the scene is built from it.
    std::ofstream(dir / "content/data/wheel.json") << j.dump(2);

    // The capture starts before the build, since the error line is written during it.
    engine::LogCapture log;
    engine::Scene scene;
    app::GameConfig config;
    config.contentDir = dir / "content";
    EXPECT_FALSE(authored::BuildGameScene(scene, config));
    EXPECT_TRUE(log.Contains(
        "The scene cannot be built: data/wheel.json: \"slots[0].Chance\" must not be negative (found -1)"));
}

}  // namespace
