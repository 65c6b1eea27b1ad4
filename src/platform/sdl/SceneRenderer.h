#pragma once
// Draws a scene the way the engine's UI model describes it, with SDL_Renderer.
//
// A frame: the whole output in the bar colour; inside the letterboxed 1280 x 720 picture the world
// camera's view (sprite renderers by sortingOrder then scene order, with the material looks the game
// animates, world particles and trails), then the root canvases in CollectRootCanvases order, each
// depth first in sibling order (images, text labels, canvas particles and trails). Nothing is drawn
// outside the picture.
//
// Material parameters read (any shader name): the ones engine::MaterialParam names, with what each
// one does to the sprite.
//
// What a window holds past its frame buffers, each bounded on its own: sprite rasters at most
// SvgCache::kMaxBytes (32 MB), labels at most TextCache::kMaxTextures (256) and kMaxBytes (8 MB),
// and on the software renderer ready copies at most CopyCache::kMaxBytes (48 MB). The first two
// bounds give way only to what was drawn in the last 90 frames, which stays, so a screen bigger than
// a budget is drawn whole. A settled resize (below) leaves only what the new size drew.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Math.h"
#include "platform/sdl/CopyCache.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SpriteManifest.h"
#include "platform/sdl/SvgCache.h"
#include "platform/sdl/TextCache.h"

namespace engine {
class Scene;
class GameObject;
class Image;
class Text;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class Camera;
class Canvas;
struct Sprite;
}  // namespace engine

namespace engine::sdl {

struct RendererConfig {
    std::string assetsDir = "assets";
    FontFiles fonts;
    SDL_Color barColor{16, 13, 22, 255};
    // On SDL's software renderer, copies drawn alike frame after frame come ready-made from a cache
    // (CopyCache.h). Off, every primitive is drawn by SDL as it comes: the plain picture that the
    // cached one is checked against.
    bool readyCopies = true;
    // With ready copies, small turned copies come from copies turned once per angle step: the
    // picture moves by a fraction of a pixel. Off, SDL turns each one (the exact picture).
    bool readyTurns = true;
};

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, RendererConfig config);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Loads the fonts and the art manifests. False with messages naming what is missing.
    bool Open(std::vector<std::string>& errors);

    // A window dragged through sizes or switched to fullscreen leaves sprites and labels made for
    // sizes it no longer has, and heap pages their layout used. Once a new size has held for
    // kSettleFrames, those not drawn since it changed are dropped and the pages handed back, so
    // the memory of a settled window is what its size needs, whatever it went through before.
    static constexpr uint64_t kSettleFrames = 60;
    void SetLetterbox(const Letterbox& box);
    const Letterbox& letterbox() const { return box_; }

    // Draws the whole frame into the current render target (it does not present).
    void Draw(Scene& scene);

    // The device lost its textures: forget them all; the next Draw makes them again from the files.
    void DropTextures();

    Painter& painter() { return painter_; }
    SvgCache& sprites() { return svg_; }
    CopyCache& copies() { return copies_; }
    TextCache& texts() { return text_; }
    const SpriteManifest& manifest() const { return manifest_; }

    struct Stats {
        int primitives = 0;
        int sprites = 0;
        int images = 0;
        int labels = 0;
        int particles = 0;
    };
    const Stats& stats() const { return stats_; }

    // A parallelogram on the output: point(u, v) = origin + ax * u + ay * v, u and v in 0..1 from the
    // top left of the drawn thing. Public for tests of the placement maths.
    struct Quad {
        SDL_FPoint origin{0, 0}, ax{0, 0}, ay{0, 0};
        SDL_FPoint At(float u, float v) const {
            return {origin.x + ax.x * u + ay.x * v, origin.y + ax.y * u + ay.y * v};
        }
    };

private:
    struct Projection {
        float ox = 0, oy = 0, sx = 1, sy = 1;  // output = (ox + x * sx, oy - y * sy)
        SDL_FPoint operator()(float x, float y) const { return {ox + x * sx, oy - y * sy}; }
    };
    struct WorldItem {
        int order;
        uint32_t sequence;
        void* component;
        uint8_t kind;
    };
    struct Look {
        SDL_Color color{255, 255, 255, 255};
        bool gradient = false;
        SDL_Color top{255, 255, 255, 255}, bottom{255, 255, 255, 255};
        float grey = 0;
        float glitch = 0;
    };

    void CollectWorld(GameObject& object);
    void DrawWorld(Scene& scene);
    // Every root canvas in order; while searching_, nothing is drawn and the cover is looked for.
    void VisitCanvases();
    void VisitCanvasObject(GameObject& object, float groupAlpha, const Projection& proj);
    // Called once per canvas picture in drawing order: whether to draw it (not while searching, and
    // not under the cover).
    bool Shown();
    // While searching: the image is the cover if it paints the whole picture in an opaque colour.
    void NoteCover(const Image& image, float groupAlpha, const Projection& proj);

    void DrawSpriteRenderer(SpriteRenderer& r, const Projection& proj, uint32_t seed);
    void DrawParticles(const ParticleSystem& ps, const Projection& proj);
    void DrawTrail(const TrailRenderer& trail, const Projection& proj);
    void DrawImage(const Image& image, float groupAlpha, const Projection& proj);
    void DrawText(const Text& text, float groupAlpha, const Projection& proj);

    // Part of a texture (texels src*) onto the part u0..u1 x v0..v1 of a quad. A u1 < u0 mirrors.
    // `snap` puts an unturned patch on whole pixels, so neighbouring 9-slice patches share their edges
    // exactly (no seam of background or of doubly blended pixels between them).
    void DrawTextured(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH, const Quad& quad,
                      float u0, float v0, float u1, float v1, SDL_Color color, bool snap = false);
    void DrawGradient(SDL_Texture* texture, int texW, int texH, const Quad& quad, bool flipU, bool flipV,
                      SDL_Color top, SDL_Color bottom);
    void FillQuad(const Quad& quad, SDL_Color color);
    void DrawRadial(SDL_Texture* texture, const Quad& quad, float amount, int origin, bool clockwise,
                    SDL_Color color);
    bool OffScreen(const Quad& quad) const;
    const SvgCache::Raster* Raster(const Sprite& sprite, float drawScale, bool grey = false);
    // Where a sprite renderer's sprite lies on the output, and the scale its texture is made for.
    Quad WorldQuad(const SpriteRenderer& r, const Projection& proj) const;
    static float DrawScale(const Sprite& sprite, const Quad& q);
    // A sprite drawn see-through (a flash waiting for its moment) is drawn nothing for, but noted:
    // its texture is made off the frame (SvgCache::MakeLater), one at a time, after the first frame
    // has gone out, so that neither making it nor its first showing holds up a frame.
    void NoteHidden(const SpriteRenderer& r, const Projection& proj);
    void PrepareOneHidden();
    void Settle();

    SDL_Renderer* renderer_;
    RendererConfig config_;
    struct Hidden {
        const Sprite* sprite;
        float scale;  // quantised
        bool prepared;
    };
    std::vector<Hidden> hidden_;
    // While set, a world sprite is only noted for SvgCache::Prepare, not drawn.
    bool gathering_ = false;
    std::vector<SvgCache::Request> gathered_;
    Painter painter_;
    CopyCache copies_;
    SvgCache svg_;
    TextCache text_;
    SpriteManifest manifest_;
    Letterbox box_;
    Stats stats_;
    bool software_ = false;
    uint64_t frame_ = 0;
    uint64_t resizedAt_ = 0;  // frame_ at the last change of the output's size; 0 once settled
    uint64_t spritesAtResize_ = 0, labelsAtResize_ = 0;  // the caches' first frames at the new size
    float canvasScale_ = 1;
    // With the software renderer's shortcuts, what lies under an opaque full-picture canvas image (a
    // break's backdrop) is not drawn: the world and every canvas picture before it in drawing order.
    bool searching_ = false;
    int drawIndex_ = 0;   // canvas pictures met so far this pass
    int coverIndex_ = 0;  // the cover's place among them; pictures before it are hidden

    std::vector<WorldItem> world_;
    uint32_t sequence_ = 0;
    std::vector<Canvas*> canvases_;  // kept to stay allocation-free
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Engine colour (0..1, clamped) to SDL bytes, with an extra alpha factor.
SDL_Color ToSdl(Color c, float alphaScale = 1);

}  // namespace engine::sdl
