#pragma once
// The game's window: SDL video, the window, the renderer, the scene renderer and the letterbox that
// ties window, drawing and pointer together. RunWindowed and RenderScreenshot (SdlApp.h) are built on
// it; tests and the frame benchmark use it directly to draw scenes offscreen.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SoftwareTarget.h"

namespace engine {
class Scene;
}

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Haggle Street";
    std::string assetsDir = "assets";                 // the folder holding the SVG sprites
    std::string fontDir = FontFiles::kDefaultDir;     // DejaVuSans.ttf and DejaVuSans-Bold.ttf
    std::string iconFile = "icon/haggle-street.svg";  // below assetsDir; empty for none
    int width = 0, height = 0;                        // --size; 0: the remembered size, else 1280 x 720
    bool fullscreen = false;                          // --fullscreen (desktop fullscreen)
    bool windowed = false;                            // --windowed: ignore a remembered fullscreen
    bool mute = false;                                // --mute
    bool runInBackground = false;                     // --run-in-background
    bool vsync = true;
    // Without vsync the loop waits out each 1/60 s; unpaced it does not (the soak plays an hour of
    // fixed-step game time as fast as the frames are drawn).
    bool paced = true;
    bool readyCopies = true;  // RendererConfig::readyCopies
    bool readyTurns = true;   // RendererConfig::readyTurns
    // Sprites the scene will need that are not yet on any object (pool templates, animation frames):
    // checked before the window opens, together with every sprite already in the scene.
    std::vector<std::string> requiredSprites;
};

class GameWindow {
public:
    enum class Mode { Interactive, Hidden };

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Checks assets and fonts, then opens video, the window and the renderer. 0 on success, otherwise
    // the exit status (1) after messages naming what is wrong; nothing is left open then.
    // Interactive windows take their size and fullscreen state from the options, then from the
    // settings store ("window_w", "window_h", "fullscreen"); hidden ones only from the options.
    int Open(Scene& scene, const WindowOptions& options, Mode mode = Mode::Interactive);

    // Draws the scene into the window's back buffer (or the capture target of a hidden window).
    void Draw(Scene& scene);
    void Present();
    // The current picture as an RGBA32 surface (the caller frees it); nullptr with a log line on failure.
    SDL_Surface* Capture();
    bool SavePng(const std::string& path);

    // Window events: size changes, device resets. Returns true when the event was the window's.
    bool HandleWindowEvent(const SDL_Event& event, Scene& scene);
    void ToggleFullscreen(Scene& scene);
    // Writes the window's size and fullscreen state to the settings store.
    void RememberPlacement(Scene& scene);
    // Re-reads the output size and updates the letterbox, the renderer and the input scale.
    void RefreshLetterbox(Scene& scene);

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SceneRenderer& sceneRenderer() { return *scene_; }
    InputTranslator& translator() { return translator_; }
    const Letterbox& letterbox() const { return box_; }
    bool hasVsync() const { return vsync_; }
    bool fullscreen() const { return fullscreen_; }
    const char* rendererName() const { return rendererName_.c_str(); }

    // Every sprite path that objects of the scene refer to (inactive objects included), sorted, unique.
    static std::vector<std::string> SceneSprites(const Scene& scene);

private:
    void Close();
    bool MakeCaptureTarget();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Hidden windows of the accelerated renderers draw here, so reading pixels never depends on a
    // visible surface. The software renderer's framebuffer is plain memory, hidden or not.
    SDL_Texture* capture_ = nullptr;
    bool software_ = false;
    SoftwareTarget target_;
    std::unique_ptr<SceneRenderer> scene_;
    InputTranslator translator_;
    Letterbox box_;
    Mode mode_ = Mode::Interactive;
    bool videoUp_ = false;
    bool padsUp_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    std::string rendererName_;
    int windowedW_ = 1280, windowedH_ = 720;
};

// Checks that every listed file exists below the assets folder; each missing one becomes an error
// line naming its full path. True when all are there.
bool VerifyAssets(const std::string& assetsDir, const std::vector<std::string>& files,
                  std::vector<std::string>& errors);

}  // namespace engine::sdl
