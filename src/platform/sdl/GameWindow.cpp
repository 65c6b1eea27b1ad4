/*
 * Brings a scene to the screen and reads it back as a picture. Open() builds a chain in which each
 * part needs the one before it: checked files, SDL video, window, renderer, scene renderer.
 * Close() takes the same chain down from the far end, and serves failed opens and reopening as
 * well as destruction. RefreshLetterbox() hands one set of output measurements to drawing, pointer
 * translation and input, so it must run after every change of size. Draw() and Capture() share one
 * target: the capture texture if there is one, otherwise the window's back buffer.
 */
#include "platform/sdl/GameWindow.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <SDL_image.h>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Ui.h"

namespace engine::sdl {

namespace {
constexpr const char* kWidthKey = "window_w";
constexpr const char* kHeightKey = "window_h";
constexpr const char* kFullscreenKey = "fullscreen";
// Limits for every window size, asked for or remembered; the minimum is also the smallest size the
// user can drag the window to.
constexpr int kMinW = 320, kMinH = 180, kMaxW = 7680, kMaxH = 4320;
constexpr float kFingerTargetPoints = 44;
// The floor for sizes read from the settings only: a size of 400 x 300 given in the options is
// kept, while a remembered one is raised to 640 x 360.
constexpr int kMinRememberedW = 640, kMinRememberedH = 360;

// The icon is optional at this point: a file that cannot be opened or parsed leaves the window
// with its default icon, and nothing is logged.
void SetWindowIcon(SDL_Window* window, const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        return;
    // The loader reads the stream without closing it, so it is closed here whether or not the
    // picture could be parsed.
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64);
    SDL_RWclose(rw);
    if (!icon)
        return;
    // SDL keeps its own copy of the icon, which is why the surface can be freed at once.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

// Goes through the whole list rather than stopping at the first failure, so one launch reports
// every missing file. A file counts as present when it can be opened for reading, and empty names
// are skipped without an error.
bool VerifyAssets(const std::string& assetsDir, const std::vector<std::string>& files,
                  std::vector<std::string>& errors) {
    bool ok = true;
    for (const std::string& f : files) {
        if (f.empty())
            continue;
        const std::string path = assetsDir + "/" + f;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.push_back("Missing asset: " + path);
            ok = false;
        }
    }
    return ok;
}

// Looks at every component's real type and takes the names from images, sprite renderers and
// particle systems; a null sprite or an empty name adds nothing.
std::vector<std::string> GameWindow::SceneSprites(const Scene& scene) {
    std::vector<std::string> out;
    scene.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.Components()) {
            if (auto* image = dynamic_cast<Image*>(c.get())) {
                if (image->sprite && !image->sprite->name.empty())
                    out.push_back(image->sprite->name);
            } else if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (r->sprite && !r->sprite->name.empty())
                    out.push_back(r->sprite->name);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                for (const std::string& s : ps->sprites)
                    if (!s.empty())
                        out.push_back(s);
            }
        }
    });
    // std::unique only drops neighbours that are equal, so the sort has to come first: b, a, b
    // becomes a, b, b and then a, b.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

GameWindow::~GameWindow() {
    Close();
}

// Can be called at any stage and more than once: each handle is tested, released and reset, so a
// half-finished Open() is undone just as far as it got.
void GameWindow::Close() {
    target_.Detach();
    scene_.reset();  // textures before the renderer
    // Destroying a renderer also frees its textures, so the capture texture must go first;
    // afterwards this pointer would dangle.
    if (capture_)
        SDL_DestroyTexture(capture_);
    capture_ = nullptr;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL counts how often a subsystem was started, so each is quit only if this window started
    // it.
    if (padsUp_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsUp_ = false;
    if (videoUp_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
}

// Leaves through Close() once video is up; the two earlier returns have nothing to undo. Hidden
// mode skips controllers, settings and the fit to the display, so its size depends on the options
// alone.
int GameWindow::Open(Scene& scene, const WindowOptions& options, Mode mode) {
    Close();
    mode_ = mode;
    const bool interactive = mode == Mode::Interactive;

    // Everything the scene needs is checked before a window appears, so a broken install fails with
    // a list of what is missing rather than a half-drawn screen.
    std::vector<std::string> files = SceneSprites(scene);
    files.insert(files.end(), options.requiredSprites.begin(), options.requiredSprites.end());
    if (!options.iconFile.empty())
        files.push_back(options.iconFile);
    std::vector<std::string> errors;
    // The result is not needed: missing files and font problems gather in the same list, which
    // decides below.
    VerifyAssets(options.assetsDir, files, errors);
    FontFiles{options.fontDir}.Verify(errors);
    if (!errors.empty()) {
        for (const std::string& e : errors)
            Log::Error(e);
        return 1;
    }

    // With both conversions off, a finger arrives as touch only and the mouse as mouse only;
    // otherwise one tap would be reported twice. The hints are set before video, window and
    // textures exist because SDL reads them when those are created.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No display to open the game window on (") + SDL_GetError() +
                   "). Run with --headless to play a replay without a window, or set "
                   "SDL_VIDEODRIVER=offscreen to draw (and take screenshots) without a display.");
        return 1;
    }
    videoUp_ = true;
    // Missing controller support is only a warning, as the game can still be played with mouse,
    // touch or keys.
    if (interactive) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            padsUp_ = true;
        else
            Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    }

    int w = options.width, h = options.height;
    fullscreen_ = options.fullscreen;
    if (interactive) {
        const SettingsStore& settings = scene.services().settings;
        // Both numbers must be positive to count: 800 x 0 takes width and height from the
        // settings. A stored 500 x 900 then becomes 640 x 900, since each side is raised
        // separately.
        if (w <= 0 || h <= 0) {
            w = settings.GetInt(kWidthKey, 1280);
            h = settings.GetInt(kHeightKey, 720);
            // The window may be dragged down to the smallest size at which the game still draws, but
            // a launch does not open that small: a remembered 1 x 1 would reopen as a speck.
            if (w < kMinRememberedW || h < kMinRememberedH) {
                Log::Info("The remembered window size " + std::to_string(w) + " x " + std::to_string(h) +
                          " is too small to open at; using at least " + std::to_string(kMinRememberedW) +
                          " x " + std::to_string(kMinRememberedH));
                w = std::max(w, kMinRememberedW);
                h = std::max(h, kMinRememberedH);
            }
        }
        // Fullscreen in the options wins, then windowed, and the remembered state is consulted
        // only when neither is set.
        if (!options.fullscreen && !options.windowed)
            fullscreen_ = settings.GetInt(kFullscreenKey, 0) != 0;
    } else {
        fullscreen_ = false;
    }
    if (w <= 0 || h <= 0)
        w = 1280, h = 720;
    w = std::clamp(w, kMinW, kMaxW);
    h = std::clamp(h, kMinH, kMaxH);
    if (interactive) {
        // A remembered size from a bigger screen must still fit this one.
        SDL_Rect usable;
        // Bounds smaller than the minimum are not applied, as they would undo the clamp above.
        // Each side is cut separately: 2560 x 1440 on a usable 1920 x 1040 opens at 1920 x 1040.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= kMinW && usable.h >= kMinH) {
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
    }
    // Kept apart from the current size, so that a game started in fullscreen still has a windowed
    // size to remember.
    windowedW_ = w;
    windowedH_ = h;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!interactive)
        flags |= SDL_WINDOW_HIDDEN;
    if (fullscreen_)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
        Close();
        return 1;
    }
    SDL_SetWindowMinimumSize(window_, kMinW, kMinH);

    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy driver skips the accelerated attempt altogether. A software renderer chosen by
    // hint still goes through the first creation call, where SDL follows the hint.
    const bool softwareOnly = driver && std::strcmp(driver, "dummy") == 0;
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareWanted = softwareOnly || (wanted && SDL_strcasecmp(wanted, "software") == 0);
    // The software renderer shows its frames through the window's framebuffer, which SDL would put in
    // an OpenGL texture by default: that loads the whole GL driver (about 90 MB) to show pixels it
    // could hand the window system directly. The SDL_FRAMEBUFFER_ACCELERATION variable still decides.
    auto plainFramebuffer = [] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    };
    if (softwareWanted)
        plainFramebuffer();
    if (!softwareOnly) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (options.vsync && interactive)
            rflags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (!renderer_) {
        // An accelerated renderer was expected until now, so the framebuffer hint may not have
        // been set yet.
        plainFramebuffer();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("Cannot create a renderer for the game window: ") + SDL_GetError());
        Close();
        return 1;
    }
    // What SDL really created is read back, because a request for acceleration or vsync may end in
    // a renderer without it.
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    rendererName_ = info.name ? info.name : "?";

    RendererConfig config;
    config.assetsDir = options.assetsDir;
    config.fonts = FontFiles{options.fontDir};
    config.readyCopies = options.readyCopies;
    config.readyTurns = options.readyTurns;
    scene_ = std::make_unique<SceneRenderer>(renderer_, config);
    // The error list is empty here, or Open() would have returned earlier, so only the scene
    // renderer's messages are logged.
    if (!scene_->Open(errors)) {
        for (const std::string& e : errors)
            Log::Error(e);
        Close();
        return 1;
    }
    if (!options.iconFile.empty())
        SetWindowIcon(window_, options.assetsDir + "/" + options.iconFile);
    // Every sprite's file is read now: those of pool templates and animation frames (the scooters, the
    // hero's fall at the first scooter hit) would otherwise be read in the frame they first show.
    std::vector<std::string> preload = scene_->manifest().Files();
    preload.insert(preload.end(), files.begin(), files.end());
    scene.ForEachObject([&preload](GameObject& o) {
        if (auto* animator = o.GetComponent<Animator>())
            animator->CollectFrames(preload);
    });
    scene_->sprites().Preload(preload);

    // Has to precede the log line, which prints the output size it measures; for a hidden
    // accelerated window it also creates the capture texture.
    RefreshLetterbox(scene);
    // If attaching fails, the painter gets no target and draws through SDL instead.
    if (software_ && options.readyCopies && target_.Attach(window_, renderer_))
        scene_->painter().UseTarget(&target_);
    Log::Info(std::string("Window: ") + (driver ? driver : "?") + " video, " + rendererName_ + " renderer, " +
              std::to_string(box_.outputWidth) + "x" + std::to_string(box_.outputHeight) + " pixels" +
              (fullscreen_ ? ", fullscreen" : ""));
    return 0;
}

// On failure the capture texture stays null, which sends Draw() and Capture() to the window's back
// buffer, so callers need not check the result.
bool GameWindow::MakeCaptureTarget() {
    if (capture_)
        SDL_DestroyTexture(capture_);
    capture_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_))
        return false;
    capture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 box_.outputWidth, box_.outputHeight);
    return capture_ != nullptr;
}

void GameWindow::RefreshLetterbox(Scene& scene) {
    if (!window_ || !renderer_)
        return;
    // The renderer's output is in pixels and the window's size in points; on a high-DPI display
    // they differ.
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    const Letterbox box = Letterbox::Fit(ow, oh, ww, wh);
    // Compared before the new box replaces the old one, otherwise no change would ever be seen.
    const bool resized = box.outputWidth != box_.outputWidth || box.outputHeight != box_.outputHeight;
    box_ = box;
    scene_->SetLetterbox(box_);
    translator_.SetLetterbox(box_);
    // The finger's reach set below is in canvas units: with an output 2560 wide, a window 1280
    // wide and a scale of 2, it is 44 * 2560 / (1280 * 2) = 44. The test guards both divisors
    // against zero.
    scene.input().SetScreenScale(box_.scale);
    // A finger's reach: 44 points (CSS pixels in a page), the size of a comfortable touch target.
    if (ww > 0 && box_.scale > 0)
        scene.input().fingerReach =
            kFingerTargetPoints * static_cast<float>(ow) / (static_cast<float>(ww) * box_.scale);
    if (mode_ == Mode::Hidden && !software_ && (resized || !capture_))
        MakeCaptureTarget();
}

void GameWindow::Draw(Scene& scene) {
    if (!scene_)
        return;
    // A null capture texture selects the window itself.
    SDL_SetRenderTarget(renderer_, capture_);
    scene_->Draw(scene);
}

// A picture in the capture texture has nothing to show on screen, so presenting is skipped.
void GameWindow::Present() {
    if (renderer_ && !capture_)
        SDL_RenderPresent(renderer_);
}

// Call it after Draw() and before Present(), because SDL does not promise the back buffer's
// contents once it has been presented.
SDL_Surface* GameWindow::Capture() {
    if (!renderer_)
        return nullptr;
    SDL_SetRenderTarget(renderer_, capture_);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, box_.outputWidth, box_.outputHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::Error(std::string("Cannot read the picture back: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool GameWindow::SavePng(const std::string& path) {
    SDL_Surface* s = Capture();
    if (!s)
        return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok)
        Log::Error("Cannot write the screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool GameWindow::HandleWindowEvent(const SDL_Event& e, Scene& scene) {
    // Events of another window fall through and are reported as not handled.
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                // Fullscreen and maximized sizes are not recorded, so the remembered size remains
                // the one the user gave the plain window.
                if (!fullscreen_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED))
                    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
                RefreshLetterbox(scene);
                return true;
            default:
                return false;
        }
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        Log::Info("The render device was reset: sprites and labels are drawn again from their files");
        scene_->DropTextures();
        // Made again only where one was in use, so a visible window does not start drawing
        // offscreen.
        if (capture_)
            MakeCaptureTarget();
        return true;
    }
    return false;
}

void GameWindow::ToggleFullscreen(Scene& scene) {
    if (!window_)
        return;
    const bool want = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Changed only after SDL has agreed, and before the size events of the switch are handled:
    // HandleWindowEvent() would otherwise take the screen's size for the windowed one.
    fullscreen_ = want;
    RefreshLetterbox(scene);
    RememberPlacement(scene);
}

// A 1280 x 720 window switched to fullscreen is stored as 1280, 720 and 1, so leaving fullscreen
// in a later run has a sensible size to use. Hidden windows leave the player's settings alone.
void GameWindow::RememberPlacement(Scene& scene) {
    if (mode_ != Mode::Interactive)
        return;
    SettingsStore& settings = scene.services().settings;
    settings.SetInt(kWidthKey, windowedW_);
    settings.SetInt(kHeightKey, windowedH_);
    settings.SetInt(kFullscreenKey, fullscreen_ ? 1 : 0);
}

}  // namespace engine::sdl
