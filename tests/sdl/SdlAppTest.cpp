// The entry points the game binary calls: the windowed loop and the screenshot.
#include <cstdlib>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SpriteManifest.h"
#include "support/DemoScene.h"

namespace {

using namespace engine::sdl;

// Points SDL at another video driver for the object's lifetime. SDL reads the variable when its
// video subsystem starts, so the object has to exist before the call that opens a window or
// renderer. The destructor puts back the earlier value, so later tests in the same process are
// unaffected.
class ScopedVideoDriver {
public:
    explicit ScopedVideoDriver(const char* value) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER"))
            old_ = old, had_ = true;
        setenv("SDL_VIDEODRIVER", value, 1);
    }
    ~ScopedVideoDriver() {
        if (had_)
            setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::string old_;
    bool had_ = false;
};

// Remembers every focus change with the frame it came in.
class FocusProbe : public engine::Component {
public:
    // Pairs of the new focus state and the frame count at that moment, in order of arrival. Two
    // entries with equal counts mean that no frame ran between them.
    std::vector<std::pair<bool, uint64_t>> seen;
    void OnFocus(bool hasFocus) override { seen.emplace_back(hasFocus, Time().frameCount()); }
};

class SdlApp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manifest.Load(sdltest::AssetsDir()));
        demo.Build(scene, manifest, {.busy = false, .window = true});
        options = sdltest::HiddenOptions(960, 540);
    }
    engine::Scene scene;
    SpriteManifest manifest;
    DemoScene demo;
    WindowOptions options;
    FrameHooks hooks;
};

TEST_F(SdlApp, ScreenshotIsTakenAtTheGivenGameTime) {
    const std::string path = sdltest::OutputPath("hs_screenshot_test.png");
    // A picture left by an earlier run would otherwise satisfy the load and size checks below even
    // if nothing had been written.
    std::remove(path.c_str());
    int frames = 0;
    hooks.beforeFrame = [&](engine::Scene&) {
        ++frames;
    };
    ASSERT_EQ(RenderScreenshot(scene, options, hooks, path, 0.5), 0);
    // Thirty additions of 1/60 can land a hair below 0.5, hence the tolerance. The frame count is
    // exact: 0.5 s x 60 = 30.
    EXPECT_GE(scene.clock().unscaledTime(), 0.5 - 1e-6);
    EXPECT_EQ(frames, 30);  // 1/60 s steps
    sdltest::SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 960);
    EXPECT_EQ(png->h, 540);
}

TEST_F(SdlApp, ScreenshotWorksWithTheDummyVideoDriver) {
    ScopedVideoDriver dummy("dummy");
    const std::string path = sdltest::OutputPath("hs_screenshot_dummy.png");
    engine::LogCapture log;
    ASSERT_EQ(RenderScreenshot(scene, options, hooks, path, 0), 0);
    EXPECT_TRUE(log.AnyContains("software renderer"));
    sdltest::SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_TRUE(png);
    // IMG_Load chooses a pixel format to suit the file, so the picture is brought to one known
    // four-byte layout before its colours are counted.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    EXPECT_GT(sdltest::CountDistinctColours(rgba), 100);
    SDL_FreeSurface(rgba);
}

TEST_F(SdlApp, NoDisplaySaysHowToRunHeadless) {
    // No SDL driver has this name, so video cannot start. The call has to report that with a
    // return value of 1 and a log that names both ways to run without a display.
    ScopedVideoDriver none("no-such-video-driver");
    engine::LogCapture log;
    EXPECT_EQ(RenderScreenshot(scene, options, hooks, sdltest::OutputPath("never.png"), 0), 1);
    EXPECT_TRUE(log.AnyContains("--headless"));
    EXPECT_TRUE(log.AnyContains("SDL_VIDEODRIVER=offscreen"));
}

// SDL runs timer callbacks on a thread of its own, so this only queues an event, which SDL allows
// from any thread. Returning 0 keeps the timer from firing again.
Uint32 PushFocusGained(Uint32, void*) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    return 0;
}

TEST_F(SdlApp, WindowedLoopStopsGameTimeWhileUnfocusedAndRemembersTheWindow) {
    // SDL_AddTimer needs this subsystem. SDL counts initialisations, so the hold taken here lasts
    // until the matching quit at the end of the test, whatever the loop starts and stops
    // meanwhile.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    FocusProbe* probe = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        probe = &scene.CreateObject("Probe").AddComponent<FocusProbe>();
    }
    scene.clock().SetFixedDelta(1.0 / 60);
    options.mute = true;
    InstallDevices(scene.services(), true);

    int frames = 0;
    hooks.afterFrame = [&](engine::Scene&) {
        ++frames;
        if (frames == 3) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
            SDL_PushEvent(&e);  // told once all the same
            // Focus must return by itself: the frame hooks don't run while the game is unfocused,
            // so nothing in them could bring it back.
            SDL_AddTimer(250, PushFocusGained, nullptr);
        }
        // Frame 4 is the first one after focus has returned, so the key press reaches a loop that
        // is running again.
        if (frames == 4) {
            SDL_Event f11{};
            f11.type = SDL_KEYDOWN;
            f11.key.keysym.sym = SDLK_F11;
            f11.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&f11);
        }
    };
    hooks.shouldQuit = [&](engine::Scene&) {
        return frames >= 8;
    };
    // A driver with focus changes of its own hears each one the window gave the game.
    std::vector<bool> told;
    hooks.focusChanged = [&told](bool focused) {
        told.push_back(focused);
    };
    const Uint32 start = SDL_GetTicks();
    ASSERT_EQ(RunWindowed(scene, options, hooks), 0);
    // Frames 4 to 8 can only run after the timer has fired, so the loop cannot finish in less than
    // its 250 ms.
    EXPECT_GE(SDL_GetTicks() - start, 250u);

    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_FALSE(probe->seen[0].first);
    EXPECT_TRUE(probe->seen[1].first);
    EXPECT_EQ(probe->seen[0].second, probe->seen[1].second);  // no frame ran while unfocused
    EXPECT_FALSE(probe->seen[2].first);                       // leaving counts as losing focus
    // The hook hears two changes where the component hears three: the loss on leaving the loop
    // goes to the scene alone.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(frames, 8);

    const engine::SettingsStore& settings = scene.services().settings;
    // The loop ends in full screen, yet the remembered size is still that of the 960 x 540 window.
    EXPECT_EQ(settings.GetInt("window_w"), 960);
    EXPECT_EQ(settings.GetInt("window_h"), 540);
    EXPECT_EQ(settings.GetInt("fullscreen"), 1);  // F11 was pressed once
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

// With no sound device the window does not look for one again: the log says so once, and does not
// take the silent stand-in for a device that came too late.
TEST_F(SdlApp, NoSoundDeviceIsSaidOnce) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    InstallDevices(scene.services(), false);
    options.mute = false;
    int frames = 0;
    hooks.afterFrame = [&](engine::Scene&) {
        ++frames;
    };
    hooks.shouldQuit = [&](engine::Scene&) {
        return frames >= 2;
    };
    EXPECT_EQ(RunWindowed(scene, options, hooks), 0);
    int said = 0;
    for (const std::string& line : log.Lines())
        said += line.rfind("No sound device", 0) == 0;
    EXPECT_EQ(said, 1);
    EXPECT_FALSE(log.AnyContains("Sound device installed after the scene was built"));
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// A size remembered from a window dragged down to a speck reopens at a size one can play in.
TEST_F(SdlApp, ARememberedTinyWindowReopensAtASaneSize) {
    engine::SettingsStore& settings = scene.services().settings;
    settings.SetInt("window_w", 1);
    settings.SetInt("window_h", 1);
    settings.SetInt("fullscreen", 0);
    // SetUp asks for 960 x 540, which would pass the checks below without the remembered 1 x 1
    // ever being used. Clearing both leaves the choice to the settings.
    options.width = 0;
    options.height = 0;
    options.mute = true;
    InstallDevices(scene.services(), true);
    int frames = 0;
    hooks.afterFrame = [&](engine::Scene&) {
        ++frames;
    };
    hooks.shouldQuit = [&](engine::Scene&) {
        return frames >= 2;
    };
    ASSERT_EQ(RunWindowed(scene, options, hooks), 0);
    // Leaving remembers the size it opened at.
    EXPECT_GE(settings.GetInt("window_w"), 640);
    EXPECT_GE(settings.GetInt("window_h"), 360);
}

}  // namespace
