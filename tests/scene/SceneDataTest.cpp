// The scene's data files are checked before anything is built: every key of data/*.json is required
// and typed, and a problem names the file and the key.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameConfig.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"
#include "scene/GameWorld.h"
#include "scene/SceneBuilder.h"
#include "scene/SceneData.h"

namespace {

using Json = nlohmann::json;

using testing_support::ReadWholeFile;

// One of the data files with the parser that reads it.
struct DataFile {
    // Path relative to the content directory. It is used both to load the shipped file and as the
    // start of each expected message, so it must match the name the lambda passes to the parser.
    const char* name;
    // Returns whether the text was accepted. The parsed result is dropped inside the lambda, as
    // the tests here look only at the return value and at error.
    std::function<bool(const std::string& text, std::string& error)> parse;
};

// The list is built on the first call and lives until the program ends, so references and pointers
// to its entries stay valid. The order matters: AQuotedValueKeepsTheMessageOnOneShortLine takes
// entry 1 as the levels file.
const std::vector<DataFile>& DataFiles() {
    static const std::vector<DataFile> files = {
        {"data/tuning.json",
         [](const std::string& text, std::string& error) {
             authored::Tuning t;
             return authored::ParseTuning(text, "data/tuning.json", t, error);
         }},
        {"data/levels.json",
         [](const std::string& text, std::string& error) {
             authored::Levels l;
             return authored::ParseLevels(text, "data/levels.json", l, error);
         }},
        {"data/strings.json",
         [](const std::string& text, std::string& error) {
             std::vector<authored::StringEntry> s;
             return authored::ParseStrings(text, "data/strings.json", s, error);
         }},
    };
    return files;
}

// Returns a fresh value on each call, which the caller may alter freely. Json::parse throws on
// invalid text, so a shipped file that is not JSON fails the test here, before the parser under
// test is called.
Json Shipped(const char* file) {
    return Json::parse(ReadWholeFile(gameworld::SourceContent() + "/" + file));
}

// Every place in a JSON document, as the path the messages use ("a.b[2].c") and its JSON pointer.
struct Place {
    std::string path;
    Json::json_pointer pointer;
    bool isMember;  // an object's key (can go missing), not an array entry
};

// Walks depth first and records a container before what it holds; the root itself gets no entry.
// For {"a": {"b": [5, 6]}} the paths are a, a.b, a.b[0] and a.b[1]. Plain values end the
// recursion.
void CollectPlaces(const Json& j, const std::string& path, const Json::json_pointer& pointer,
                   std::vector<Place>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Only nested keys get a dot in front, so a top-level key is named "palette" and not
            // ".palette".
            const std::string p = path.empty() ? it.key() : path + "." + it.key();
            out.push_back({p, pointer / it.key(), true});
            CollectPlaces(it.value(), p, pointer / it.key(), out);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            out.push_back({p, pointer / i, false});
            CollectPlaces(j[i], p, pointer / i, out);
        }
    }
}

// A value of another type than the one given.
Json OtherType(const Json& v) {
    // A string must become a number, since another string would still have the right type.
    if (v.is_string())
        return 12;
    // Booleans share the text branch with numbers, so a flag is never swapped for a number that
    // might pass for one.
    if (v.is_number() || v.is_boolean())
        return "twelve";
    return 12;  // arrays and objects
}

// The baseline for the tests below: they make one change to a shipped file and blame the failure
// on that change, which holds only while the unchanged file loads.
TEST(SceneData, ShippedFilesLoad) {
    authored::SceneData data;
    std::string error;
    // An assertion, because the checks below read data that is filled only when loading succeeds.
    ASSERT_TRUE(authored::LoadSceneData(gameworld::SourceContent(), data, error)) << error;
    // The level count is exact, while the palette has only a lower bound. The same 3 and 9 appear
    // in the messages expected by UnusableValuesAreNamed.
    EXPECT_EQ(data.levels.levels.size(), 3u);
    EXPECT_GE(data.levels.palette.size(), 9u);
    EXPECT_FALSE(data.worldSprites.empty());
    EXPECT_FALSE(data.uiSprites.empty());
}

// Each key of each file, taken away: the message names the file and the key.
TEST(SceneData, EveryMissingKeyIsNamedWithItsFile) {
    for (const DataFile& file : DataFiles()) {
        const Json shipped = Shipped(file.name);
        std::vector<Place> places;
        CollectPlaces(shipped, "", Json::json_pointer(), places);
        // With no places the loop below would check nothing and the test would still pass.
        ASSERT_FALSE(places.empty()) << file.name;
        for (const Place& place : places) {
            if (!place.isMember)
                continue;
            // A new copy for each place, so exactly one key is missing at a time and the message
            // can only be about that one.
            Json broken = shipped;
            // Erasing goes through the parent object: for /hero/body/size, "size" is erased from
            // /hero/body. For a top-level key the parent pointer is the empty one, which addresses
            // the whole document.
            broken[place.pointer.parent_pointer()].erase(place.pointer.back());
            std::string error;
            EXPECT_FALSE(file.parse(broken.dump(), error)) << file.name << " without " << place.path;
            // The whole message is compared. Taking away an object such as hero.body must
            // therefore be reported as that key, not as the first key inside it.
            EXPECT_EQ(error, std::string(file.name) + ": missing key \"" + place.path + "\"");
        }
    }
}

// Each value of each file, replaced by one of another type: the message names the file and the key.
TEST(SceneData, EveryValueOfTheWrongTypeIsNamedWithItsFile) {
    for (const DataFile& file : DataFiles()) {
        const Json shipped = Shipped(file.name);
        std::vector<Place> places;
        CollectPlaces(shipped, "", Json::json_pointer(), places);
        // Array entries are included here, unlike in the missing-key test: an entry can have the
        // wrong type although it has no key to lose.
        for (const Place& place : places) {
            Json broken = shipped;
            broken[place.pointer] = OtherType(shipped[place.pointer]);
            std::string error;
            EXPECT_FALSE(file.parse(broken.dump(), error))
                << file.name << " with " << place.path << " retyped";
            // The closing quote is part of the compared text, so a message about a longer key with
            // the same beginning does not match.
            const std::string named = std::string(file.name) + ": \"" + place.path + "\"";
            // rfind with position 0 can match only at the start, which makes it a starts-with
            // test. The wording after the key is left open, because it differs with the expected
            // type.
            EXPECT_EQ(error.rfind(named, 0), 0u)
                << "expected the message to start with " << named << ", got: " << error;
        }
    }
}

// Values of the right type that the game cannot use.
TEST(SceneData, UnusableValuesAreNamed) {
    struct Case {
        const char* file;
        // Says where the value goes in JSON pointer form, while the message uses the dotted form:
        // /levels/1/dots/2/tag is reported as levels[1].dots[2].tag.
        const char* pointer;
        Json value;
        const char* message;  // the expected start of the message
    };
    // Each row changes one value and leaves the rest as shipped. Rows sharing a key separate its
    // rules: timeRemaining is refused at 0 for its range and at 20.5 for not being whole;
    // backgroundColor is refused with five digits and with six characters where g is no hex digit.
    // Four prices fail because there are three levels.
    const Case cases[] = {
        {"data/tuning.json", "/UIHandler/curveAnim", "Springy",
         "data/tuning.json: \"UIHandler.curveAnim\" names no easing"},
        {"data/tuning.json", "/GameEvents/energy", 5,
         "data/tuning.json: \"GameEvents.energy\" must be between 0 and 4"},
        {"data/tuning.json", "/SimpleTimer/timeRemaining", 0,
         "data/tuning.json: \"SimpleTimer.timeRemaining\" must be at least 1"},
        {"data/tuning.json", "/SimpleTimer/timeRemaining", 20.5,
         "data/tuning.json: \"SimpleTimer.timeRemaining\" must be a whole number"},
        {"data/tuning.json", "/moveGPS/MOVE_SPEED", -1,
         "data/tuning.json: \"moveGPS.MOVE_SPEED\" must be greater than 0"},
        {"data/tuning.json", "/hero/body/size", Json::array({5}),
         "data/tuning.json: \"hero.body.size\" must be an array of two numbers"},
        {"data/tuning.json", "/ZarbopPopUp/backgroundColor", "#0a0a0",
         "data/tuning.json: \"ZarbopPopUp.backgroundColor\" must be a colour"},
        {"data/tuning.json", "/ZarbopPopUp/backgroundColor", "#0a0a0g",
         "data/tuning.json: \"ZarbopPopUp.backgroundColor\" must be a colour"},
        {"data/tuning.json", "/UIHandler/lockedLevels", Json::array({true}),
         "data/tuning.json: \"UIHandler.lockedLevels\" must have at least 3 entries"},
        {"data/tuning.json", "/MenuWindowScript/priceLevel/1", -15,
         "data/tuning.json: \"MenuWindowScript.priceLevel[1]\" must not be negative"},
        {"data/tuning.json", "/MenuWindowScript/priceLevel", Json::array({0, 15, 120, 300}),
         "data/tuning.json: \"MenuWindowScript.priceLevel\" must have one price per level, 3"},
        {"data/tuning.json", "/MenuWindowScript/BadgePrice", -0.5,
         "data/tuning.json: \"MenuWindowScript.BadgePrice\" must not be negative"},
        {"data/tuning.json", "/MenuWindowScript/EnergyPriceTp", -1,
         "data/tuning.json: \"MenuWindowScript.EnergyPriceTp\" must not be negative"},
        {"data/tuning.json", "/MenuWindowScript/BuyPriceTp", "5",
         "data/tuning.json: \"MenuWindowScript.BuyPriceTp\" must be a number"},
        {"data/levels.json", "/palette", Json::array({"#ffffff"}),
         "data/levels.json: \"palette\" must have at least 9 entries"},
        {"data/levels.json", "/levels/1/dots/2/tag", "StormDot",
         "data/levels.json: \"levels[1].dots[2].tag\" names no route event"},
        {"data/levels.json", "/route/points/7", 63,
         "data/levels.json: \"route.points[7]\" must lie before route.fixed[0].x"},
        {"data/levels.json", "/route/fixed/1/x", 1, "data/levels.json: \"route.fixed[1].x\" must lie after"},
        {"data/levels.json", "/levels/2/dots", Json::array(),
         "data/levels.json: \"levels[2].dots\" must have at least 8 entries"},
        {"data/levels.json", "/levels/0/dots/4/tag", "WinDot",
         "data/levels.json: \"levels[0].dots[4].tag\" must not be \"WinDot\": the finish is route.fixed[0]"},
        {"data/levels.json", "/route/fixed/0/tag", "Dot",
         "data/levels.json: \"route.fixed[0].tag\" must be \"WinDot\", the finish (found \"Dot\")"},
        {"data/levels.json", "/route/fixed/1/tag", "WinDot",
         "data/levels.json: \"route.fixed[1].tag\" must not be \"WinDot\""},
    };
    for (const Case& c : cases) {
        const DataFile* file = nullptr;
        // The names are compared as std::string, since comparing two char pointers would compare
        // addresses. The pointer kept here stays valid after the loop because the list is static.
        for (const DataFile& f : DataFiles())
            if (std::string(f.name) == c.file)
                file = &f;
        // A file name in the table that matches no entry stops here instead of being dereferenced
        // below.
        ASSERT_NE(file, nullptr);
        Json broken = Shipped(c.file);
        // Writing through a pointer creates a missing object key instead of failing, so a row must
        // spell an existing key exactly to replace its value.
        broken[Json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(file->parse(broken.dump(), error)) << c.pointer;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

// A value quoted in a message can hold line breaks or run to any length (found by fuzzing a palette
// entry); the message stays one line of readable size, still naming the file and the key.
TEST(SceneData, AQuotedValueKeepsTheMessageOnOneShortLine) {
    const DataFile& levels = DataFiles()[1];
    Json broken = Shipped("data/levels.json");
    // The entry is 5019 characters long: 19 with the line breaks and the tab, then 5000 of x.
    // dump() escapes the control characters, so the text is still valid JSON and the parser gets
    // the real ones back.
    broken["palette"][1] = "line one\nline two\r\t" + std::string(5000, 'x');
    std::string error;
    EXPECT_FALSE(levels.parse(broken.dump(), error));
    EXPECT_EQ(error.rfind("data/levels.json: \"palette[1]\" must be a colour", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The break must show up as a backslash and an n, so it is escaped in the message and not
    // simply dropped.
    EXPECT_NE(error.find("line one\\nline two"), std::string::npos) << error;
    EXPECT_LT(error.size(), 420u);
    // The dots mark a value that was cut, and they must be the very end of the message.
    EXPECT_EQ(error.substr(error.size() - 3), "...");
}

TEST(SceneData, TextThatIsNotJsonNamesTheFile) {
    for (const DataFile& file : DataFiles()) {
        std::string error;
        // The text ends where a value is due, so it is not complete JSON.
        EXPECT_FALSE(file.parse("{\"GameEvents\": ", error));
        EXPECT_EQ(error.rfind(std::string(file.name) + ": not valid JSON", 0), 0u) << error;
        // Cleared so that the next check cannot pass on the message left by the previous call.
        error.clear();
        // This is valid JSON, but an array, so it must get past the syntax check and be refused
        // for its top-level type.
        EXPECT_FALSE(file.parse("[1, 2]", error));
        EXPECT_EQ(error, std::string(file.name) + ": must hold a JSON object at the top");
        // A number past a double's range is the library's out_of_range, not a parse error (found by
        // fuzzing): it must be refused the same way, not end the game.
        error.clear();
        // The number is about 1e10006, while a double ends near 1.8e308.
        EXPECT_FALSE(file.parse("{\"GameEvents\": 9999999E9999}", error));
        EXPECT_EQ(error.rfind(std::string(file.name) + ": not valid JSON", 0), 0u) << error;
    }
}

// A copy of the content with one file changed, as --content gives the game.
struct ContentCopy {
    testing_support::TempDir dir;
    ContentCopy() {
        namespace fs = std::filesystem;
        // Recursive, because files sit in subdirectories, such as assets/route/marker.svg.
        fs::copy(gameworld::SourceContent() + "/data", dir / "data", fs::copy_options::recursive);
        fs::copy(gameworld::SourceContent() + "/assets", dir / "assets", fs::copy_options::recursive);
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is written out before a build reads it. Binary mode keeps the line ends as
    // given.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    // Reads the copy's own file, not the shipped one, so several changes to one file add up. It
    // can only set a value; cases that take a key away edit the JSON themselves and call Write.
    void Change(const std::string& file, const char* pointer, const Json& value) {
        Json j = Json::parse(ReadWholeFile(dir / file));
        j[Json::json_pointer(pointer)] = value;
        Write(file, j.dump(2));
    }
};

// The build stops before anything runs, with one error line that says what is wrong and where.
TEST(SceneData, ABrokenFileStopsTheBuildWithOneErrorLine) {
    struct Case {
        // A function, because the cases differ in kind: a key erased, a value replaced, a file
        // deleted or a manifest entry renamed.
        std::function<void(ContentCopy&)> breakIt;
        const char* line;
    };
    const Case cases[] = {
        {[](ContentCopy& c) {
             Json j = Json::parse(ReadWholeFile(c.dir / "data/tuning.json"));
             j["Spawner"].erase("range");
             c.Write("data/tuning.json", j.dump());
         },
         "The scene cannot be built: data/tuning.json: missing key \"Spawner.range\""},
        {[](ContentCopy& c) { c.Change("data/levels.json", "/route/y", "top"); },
         "The scene cannot be built: data/levels.json: \"route.y\" must be a number, not the text \"top\""},
        {[](ContentCopy& c) { std::filesystem::remove(c.dir / "data/strings.json"); },
         nullptr},  // checked by its start below
        {[](ContentCopy& c) {
             Json j = Json::parse(ReadWholeFile(c.dir / "assets/world_manifest.json"));
             // The reference is needed to change the entry inside j. Here the sprite file stays on
             // disk and only its manifest name changes; the next case is the reverse, with the
             // entry kept and the file gone.
             for (auto& s : j["sprites"])
                 if (s["file"] == "hero/stand.svg")
                     s["file"] = "hero/standing.svg";
             c.Write("assets/world_manifest.json", j.dump());
         },
         "The scene cannot be built: no sprite \"hero/stand.svg\" in assets/world_manifest.json or "
         "assets/ui_manifest.json"},
        {[](ContentCopy& c) { std::filesystem::remove(c.dir / "assets/route/marker.svg"); },
         "The scene cannot be built: the sprite file assets/route/marker.svg is missing"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so the damage done by one does not reach the next.
        ContentCopy content;
        c.breakIt(content);
        // Created before the build and anew for each case, so the lines counted below belong to
        // this build alone.
        engine::LogCapture log;
        engine::Scene scene;
        app::GameConfig config;
        // Must be set before the build, which would otherwise not look at the damaged copy.
        config.contentDir = content.dir.path();
        EXPECT_FALSE(authored::BuildGameScene(scene, config));
        // Counts only lines that start with the error prefix, so other log output does not matter.
        // Exactly one is required: a second line for the same problem fails the test just as
        // silence does.
        int errors = 0;
        for (const std::string& line : log.Lines())
            if (line.rfind("The scene cannot be built: ", 0) == 0)
                ++errors;
        EXPECT_EQ(errors, 1);
        if (c.line)
            EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "" : log.Lines().back());
        else
            EXPECT_TRUE(log.AnyContains("The scene cannot be built: data/strings.json: cannot be read"));
    }
}

}  // namespace
