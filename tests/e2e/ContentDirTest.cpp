// Where the game finds its data/ and assets/: --content first, then beside the executable as the
// install lays it out (<prefix>/bin/haggle-street, <prefix>/share/haggle-street), then the source tree.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Lays out the least content these tests need: both folders and a tuning file holding an empty
// JSON object. The temporary stream closes at the end of its statement, so the file is complete on
// return.
void MakeContent(const fs::path& dir) {
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "data" / "tuning.json") << "{}";
}

TEST(ContentDir, BesideTheExecutableThenTheSourceTree) {
    struct Case {
        const char* about;
        // Which of the two places gets content before the lookup runs.
        bool installed, source;
        const char* expected;  // "installed" or "source"
    };
    const Case cases[] = {
        {"an installed game uses its own content, whatever the source tree holds", true, true, "installed"},
        {"a build run from its build tree uses the source tree", false, true, "source"},
        {"nothing anywhere: the installed place, which the load error then names", false, false, "installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.about);
        // A new root for each case, so content made for one cannot be found by the next.
        TempDir root;
        const fs::path exe = fs::path(root.path()) / "usr" / "bin" / "haggle-street";
        fs::create_directories(exe.parent_path());
        std::ofstream(exe) << "";
        const fs::path installed = fs::path(root.path()) / "usr" / "share" / "haggle-street";
        const fs::path source = fs::path(root.path()) / "src" / "haggle-street";
        // The source folder exists in every case, even without content, so its mere presence must
        // not be enough to choose it.
        fs::create_directories(source);
        if (c.installed)
            MakeContent(installed);
        if (c.source)
            MakeContent(source);
        const std::string found = app::FindContentDir(exe, source.string());
        // The conversion to std::string makes this compare text; two plain character pointers
        // would be compared by address.
        EXPECT_EQ(found, std::string(c.expected) == "installed" ? installed.string() : source.string());
    }
}

TEST(ContentDir, AFolderWithoutTheDataFilesDoesNotCount) {
    TempDir root;
    // Neither this file nor its bin folder is created, so the lookup has to work from the path
    // alone.
    const fs::path exe = fs::path(root.path()) / "bin" / "haggle-street";
    fs::create_directories(root.path() + "/share/haggle-street/assets");  // art but no data
    const fs::path source = fs::path(root.path()) / "tree";
    MakeContent(source);
    // The installed folder comes first in the search but is passed over, as it holds assets and no
    // data.
    EXPECT_EQ(app::FindContentDir(exe, source.string()), source.string());
}

TEST(ContentDir, TheContentFlagWinsAndTheDefaultIsFound) {
    app::CommandLine options;
    options.headless = true;
    // This path is expected back unchanged, with no fallback to another place.
    options.contentDir = "/somewhere/else";
    EXPECT_EQ(app::MakeGameConfig(options).contentDir, "/somewhere/else");
    // An empty path stands for the flag not being given, which turns the search on.
    options.contentDir.clear();
    // This test binary lies in the build folder, with no installed content beside it.
    EXPECT_EQ(app::MakeGameConfig(options).contentDir, HS_SOURCE_DIR);
    EXPECT_FALSE(app::ExecutablePath().empty());
}

}  // namespace
