/*
 * Draws one frame of a scene through SDL: the bars, then the world as its camera sees it, then the
 * canvases over it, clipped to the letterbox picture. World components are gathered into a sorted
 * list, while canvases are walked in hierarchy order. Both turn a component into shapes in output
 * pixels, fetch a raster from the sprite or text cache where one is needed, and hand copies or
 * triangles to the painter. Draw advances the frame counter that the first-frame work and the
 * clean-up after a resize depend on. SetLetterbox supplies the size and starts the wait for that
 * clean-up.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/TrailRenderer.h"
#include "platform/Ui.h"

namespace engine::sdl {

namespace {

// Stored beside the component pointer in world_, so that DrawWorld can cast straight to the right
// type. An item queued with the wrong kind would be cast to a type it is not.
enum WorldKind : uint8_t { kSprite = 0, kParticles = 1, kTrail = 2 };

// In output pixels: an edge that drifts sideways by less than a hundredth of a pixel over its
// whole length counts as straight.
constexpr float kEps = 0.01f;

// Clamps before scaling, so an out-of-range colour saturates instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

float Length(SDL_FPoint p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// 255 is neutral and 0 wipes the channel out. The division drops the remainder: 128 times 128 is
// 16384, and over 255 that gives 64.
SDL_Color Multiply(SDL_Color a, SDL_Color b) {
    return {static_cast<Uint8>(a.r * b.r / 255), static_cast<Uint8>(a.g * b.g / 255),
            static_cast<Uint8>(a.b * b.b / 255), static_cast<Uint8>(a.a * b.a / 255)};
}

// A material colour as a tint: clamped, and "no tint" when its alpha is 0.
bool TintFrom(const Color& c, SDL_Color& out) {
    // On false `out` is left untouched, so a caller's preset colour stands.
    if (c.a <= 0)
        return false;
    out = ToSdl(c);
    return true;
}

// Holds no state: the same input gives the same output, so a glitch pattern depends only on the
// frame and the seed.
uint32_t Hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// -1..1 from a hash.
float Jitter(uint32_t seed) {
    // The low 16 bits cover 0 to 65535; 0 gives -1 and 65535 gives 2 - 1 = 1.
    return static_cast<float>(Hash32(seed) & 0xffff) / 32767.5f - 1.0f;
}

// SDL's software triangle filler reads one texel past the edge for a coordinate of exactly 1, so
// coordinates are kept half a texel inside the texture (which is also where the edge texel's centre is).
void KeepInside(SDL_Texture* texture, SDL_Vertex* v, int n) {
    // If the size can't be read, the coordinates stay as they were.
    int w = 1, h = 1;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0)
        return;
    // A texture 64 texels wide keeps u within 0.0078 to 0.9922. At one texel both limits meet at
    // 0.5; a size of 0 would put the lower limit above the upper one, which std::clamp does not
    // allow, hence the max.
    const float du = 0.5f / static_cast<float>(std::max(1, w)),
                dv = 0.5f / static_cast<float>(std::max(1, h));
    for (int i = 0; i < n; ++i) {
        v[i].tex_coord.x = std::clamp(v[i].tex_coord.x, du, 1.0f - du);
        v[i].tex_coord.y = std::clamp(v[i].tex_coord.y, dv, 1.0f - dv);
    }
}

// Works on its own copy, so the caller's rectangle stays put; only the origin moves, and size and
// turn are kept.
SceneRenderer::Quad Offset(SceneRenderer::Quad q, float dx, float dy) {
    q.origin.x += dx;
    q.origin.y += dy;
    return q;
}

}  // namespace

// The scale is applied before the clamp, so an alpha of 2 scaled by 0.5 is still fully opaque.
SDL_Color ToSdl(Color c, float alphaScale) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alphaScale)};
}

// The sprite and text caches are built from config_ and not from the parameter, which has been
// moved from by then. Members are initialised in the order they are declared, so config_ has to be
// declared before both.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, RendererConfig config)
    : renderer_(renderer),
      config_(std::move(config)),
      painter_(renderer),
      copies_(renderer),
      svg_(renderer, config_.assetsDir),
      text_(renderer, config_.fonts) {
    SDL_RendererInfo info;
    // Stays false for a null renderer or when the query fails, which selects the triangle path for
    // gradients and leaves the ready copies off.
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_ && config_.readyCopies) {
        // The painter and both caches share the one copy cache. Without these calls it is still
        // counted and cleared along with the others, but none of them is told to use it.
        painter_.UseCopies(&copies_);
        copies_.SetTurning(config_.readyTurns);
        svg_.SetCopyCache(&copies_);
        text_.SetCopyCache(&copies_);
    }
    // The scratch lists are cleared and refilled, which keeps their memory, so drawing allocates
    // only when a frame needs more than before.
    world_.reserve(512);
    canvases_.reserve(16);
    vertices_.reserve(512);
    indices_.reserve(1024);
}

// Only the fonts decide the result; how the manifest load went is not reported.
bool SceneRenderer::Open(std::vector<std::string>& errors) {
    manifest_.Load(config_.assetsDir);  // optional: without it nothing is sliced
    return text_.Open(errors);
}

void SceneRenderer::SetLetterbox(const Letterbox& box) {
    // Only the drawable size matters here: a change in window points alone affects where the
    // pointer lands, not the size anything is rasterised at.
    const bool resized = box.outputWidth != box_.outputWidth || box.outputHeight != box_.outputHeight;
    box_ = box;
    if (!resized || frame_ == 0)
        return;  // the first size is the one everything is made for
    // A further resize moves this mark on, so while a window edge is being dragged the clean-up
    // keeps waiting and runs once the size has held for kSettleFrames frames.
    resizedAt_ = frame_;
    // The caches count the frame being drawn: the next one is the first at the new size.
    spritesAtResize_ = svg_.frame() + 1;
    labelsAtResize_ = text_.frame() + 1;
}

// Runs once for a run of resizes. 0 can stand for "nothing pending" because SetLetterbox never
// stores frame 0.
void SceneRenderer::Settle() {
    resizedAt_ = 0;
    svg_.DropUndrawnSince(spritesAtResize_);
    text_.DropUndrawnSince(labelsAtResize_);
#if defined(__GLIBC__)
    // The freed rasters were mapped on their own and went back at once; what laying them out left
    // in the heap (the font engine's and the renderer's small blocks) only goes back when asked.
    malloc_trim(0);
#endif
}

// The list of hidden sprites has to go with the textures: an entry still marked as prepared would
// be skipped by PrepareOneHidden although its raster is gone.
void SceneRenderer::DropTextures() {
    hidden_.clear();  // noted again, and made again, as they are drawn see-through
    copies_.Clear();
    svg_.DropTextures();
    text_.DropTextures();
}

// The result can be null, and then the caller draws nothing for that sprite.
const SvgCache::Raster* SceneRenderer::Raster(const Sprite& sprite, float drawScale, bool grey) {
    return svg_.Get(sprite.name, sprite.size, drawScale, grey);
}

// Tests the box around the four corners against the canvas picture, not the whole window. A turned
// rectangle whose box overlaps the picture while its shape does not is still drawn, so the test
// errs only towards extra work. Touching the edge counts as on screen.
bool SceneRenderer::OffScreen(const Quad& q) const {
    const SDL_FPoint p[4] = {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const SDL_FPoint& c : p) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return x1 < box_.viewX || y1 < box_.viewY || x0 > box_.viewX + box_.viewWidth ||
           y0 > box_.viewY + box_.viewHeight;
}

// --- primitives ---

void SceneRenderer::DrawTextured(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH,
                                 const Quad& q, float u0, float v0, float u1, float v1, SDL_Color color,
                                 bool snap) {
    // Maps a source area in texels onto the part u0..u1, v0..v1 of the rectangle; u1 below u0, or
    // v1 below v0, mirrors it. There are three routes: a plain copy when upright, a turned copy
    // when the sides are square to each other, and triangles when skewed.
    if (!texture || color.a == 0 || srcW <= 0 || srcH <= 0)
        return;
    // Both edges are rounded and the size is their difference, so neighbouring areas share an edge
    // with no gap or overlap. From 10.4 with width 5.2 the edges are 10 and 16, six texels, and
    // the next area starts at 16; rounding the width by itself would give five and lose one. A
    // sliver still gets one texel.
    const SDL_Rect src{
        static_cast<int>(std::lround(srcX)), static_cast<int>(std::lround(srcY)),
        std::max(1, static_cast<int>(std::lround(srcX + srcW)) - static_cast<int>(std::lround(srcX))),
        std::max(1, static_cast<int>(std::lround(srcY + srcH)) - static_cast<int>(std::lround(srcY)))};
    // True for mirrored rectangles too, but not for a quarter turn, where the u axis runs down the
    // screen; that takes the turned copy.
    const bool axisAligned = std::fabs(q.ax.y) < kEps && std::fabs(q.ay.x) < kEps;
    if (axisAligned) {
        SDL_FPoint a = q.At(u0, v0), b = q.At(u1, v1);
        // Rounds the corners and not the size, so that patches or bands which share an edge land
        // on the same pixel and leave no seam.
        if (snap) {
            a = {std::round(a.x), std::round(a.y)};
            b = {std::round(b.x), std::round(b.y)};
        }
        // The target needs a positive size, so a reversed direction becomes a flip. Because the
        // mapped corners are compared, a mirrored rectangle and swapped u values cancel out: with
        // an x axis of -50 and u from 1 to 0, b lies right of a and nothing is flipped.
        int flip = SDL_FLIP_NONE;
        if (b.x < a.x)
            flip |= SDL_FLIP_HORIZONTAL;
        if (b.y < a.y)
            flip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                            std::fabs(b.y - a.y)};
        painter_.Copy(texture, src, dst, color, 0, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // A turned rectangle is a rotated copy; only a skewed one needs triangles.
    const float dot = q.ax.x * q.ay.x + q.ax.y * q.ay.y;
    const float lenU = Length(q.ax), lenV = Length(q.ay);
    // The dot product is the two lengths times the cosine of the angle between them, so this
    // accepts axes within about 0.6 degrees of square. For sides of 100 and 40 the limit is 40.01.
    // The fixed part lets a side of zero length pass.
    if (std::fabs(dot) < 0.01f * lenU * lenV + kEps) {
        // Positive for an unmirrored rectangle because screen y grows downwards: axes (w, 0) and
        // (0, h) give w times h.
        const float cross = q.ax.x * q.ay.y - q.ax.y * q.ay.x;
        int flip = SDL_FLIP_NONE;
        SDL_FPoint dirU = q.ax;
        // A rectangle mirrored top to bottom shows why this works: its u axis (w, 0) becomes (-w,
        // 0), half a turn, and half a turn plus a horizontal flip is a vertical flip.
        if (cross < 0) {  // mirrored: draw it flipped and turned by the unmirrored axis
            flip |= SDL_FLIP_HORIZONTAL;
            dirU = {-q.ax.x, -q.ax.y};
        }
        // Toggled and not set, so that swapped u values on a mirrored rectangle undo the first
        // flip.
        if (u1 < u0)
            flip ^= SDL_FLIP_HORIZONTAL;
        if (v1 < v0)
            flip ^= SDL_FLIP_VERTICAL;
        // With y growing downwards the angle grows clockwise, which is the direction SDL turns a
        // copy in, so no sign change is needed.
        const double angle = std::atan2(dirU.y, dirU.x) * 180.0 / kPi;
        const float w = lenU * std::fabs(u1 - u0), h = lenV * std::fabs(v1 - v0);
        // The middle of the drawn part is the one point that turning about the centre leaves in
        // place, so the upright target is built round it.
        const SDL_FPoint c = q.At((u0 + u1) * 0.5f, (v0 + v1) * 0.5f);
        const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        painter_.Copy(texture, src, dst, color, angle, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Triangles take texture places as fractions, so the source area is divided by the texture
    // size and is not rounded to whole texels as it is for a copy.
    const float s0 = srcX / tw, s1 = (srcX + srcW) / tw, t0 = srcY / th, t1 = (srcY + srcH) / th;
    SDL_Vertex v[4] = {
        {q.At(u0, v0), color, {s0, t0}},
        {q.At(u1, v0), color, {s1, t0}},
        {q.At(u1, v1), color, {s1, t1}},
        {q.At(u0, v1), color, {s0, t1}},
    };
    KeepInside(texture, v, 4);
    // The corners run round the rectangle, so the two triangles share the diagonal from corner 0
    // to corner 2.
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    painter_.Geometry(texture, v, 4, kIdx, 6);
}

// The colours belong to the rectangle and the flips to the picture: a sprite turned upside down
// still has `top` at the rectangle's upper edge.
void SceneRenderer::DrawGradient(SDL_Texture* texture, int texW, int texH, const Quad& q, bool flipU,
                                 bool flipV, SDL_Color top, SDL_Color bottom) {
    if (software_) {
        // SDL's software triangle filler can read past a texture's last row, so there the gradient is
        // a stack of thin bands, each a plain copy tinted with the colour at its middle. The tints are
        // gentle grades of near-white, so the steps do not show.
        constexpr int kBands = 24;
        for (int b = 0; b < kBands; ++b) {
            const float v0 = static_cast<float>(b) / kBands, v1 = static_cast<float>(b + 1) / kBands;
            const float mid = (v0 + v1) * 0.5f;
            // The difference is taken as int, so a falling channel works: from 255 to 15 the first
            // band, with its middle at 1/48, gets 255 - 5 = 250.
            auto mix = [mid](Uint8 a, Uint8 c) {
                return static_cast<Uint8>(std::lround(a + (c - a) * mid));
            };
            const SDL_Color tint{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                                 mix(top.a, bottom.a)};
            // When flipped, the first band takes the last strip of the texture, 23/24 to 1. The
            // swapped v values below turn that strip over as well; without them the strips would
            // be in the right order but each the wrong way up.
            const float t0 = flipV ? 1 - v1 : v0;
            const float su0 = flipU ? 1.0f : 0.0f, su1 = 1.0f - su0;
            DrawTextured(texture, 0, t0 * static_cast<float>(texH), static_cast<float>(texW),
                         (v1 - v0) * static_cast<float>(texH), q, su0, flipV ? v1 : v0, su1, flipV ? v0 : v1,
                         tint, true);
        }
        return;
    }
    // Here the flips are made by swapping texture coordinates, which leaves each colour on its own
    // corner for the renderer to blend between.
    const float s0 = flipU ? 1.0f : 0.0f, s1 = 1.0f - s0;
    const float t0 = flipV ? 1.0f : 0.0f, t1 = 1.0f - t0;
    SDL_Vertex v[4] = {
        {q.At(0, 0), top, {s0, t0}},
        {q.At(1, 0), top, {s1, t0}},
        {q.At(1, 1), bottom, {s1, t1}},
        {q.At(0, 1), bottom, {s0, t1}},
    };
    KeepInside(texture, v, 4);
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    painter_.Geometry(texture, v, 4, kIdx, 6);
}

// An upright rectangle is a plain fill; anything turned, a quarter turn included, becomes two
// triangles. With no texture the coordinates in the vertices have no effect.
void SceneRenderer::FillQuad(const Quad& q, SDL_Color color) {
    if (color.a == 0)
        return;
    if (std::fabs(q.ax.y) < kEps && std::fabs(q.ay.x) < kEps) {
        const SDL_FPoint a = q.At(0, 0), b = q.At(1, 1);
        painter_.Fill({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
                      color);
        return;
    }
    const SDL_Vertex v[4] = {
        {q.At(0, 0), color, {0, 0}},
        {q.At(1, 0), color, {0, 0}},
        {q.At(1, 1), color, {0, 0}},
        {q.At(0, 1), color, {0, 0}},
    };
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    painter_.Geometry(nullptr, v, 4, kIdx, 6);
}

// A clock sweep: a fan from the centre to the rectangle's edge. Corners that fall inside the swept
// angle are fan points too, so the straight edges between fan points follow the rectangle exactly.
void SceneRenderer::DrawRadial(SDL_Texture* texture, const Quad& q, float amount, int origin, bool clockwise,
                               SDL_Color color) {
    if (amount <= 0 || color.a == 0)
        return;
    // Angles in turns, 0 pointing up, growing clockwise on screen.
    static constexpr float kOriginTurn[4] = {0.5f, 0.25f, 0.0f, 0.75f};  // bottom, right, top, left
    // The origin is used as an index, so a number outside the table falls back to the nearest end.
    const float start = kOriginTurn[std::clamp(origin, 0, 3)];
    const float sweep = Clamp01(amount);
    const float dir = clockwise ? 1.0f : -1.0f;
    // Stretches a direction until its larger part is 0.5, which puts the point on the edge of the
    // unit square. An eighth of a turn gives (0.707, -0.707), k is 0.707 and the point is (1, 0),
    // the top right corner. Sine and cosine are never both zero, so the division holds.
    auto edgePoint = [](float turn) {
        const float a = turn * 2 * kPi;
        const float dx = std::sin(a), dy = -std::cos(a);
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return SDL_FPoint{0.5f + dx * k, 0.5f + dy * k};
    };
    // Room to spare: the start, at most four corners and the end make six.
    float turns[8];
    int n = 0;
    turns[n++] = 0;
    for (int c = 0; c < 4; ++c) {
        // Corner c at 1/8 + c/4 turns in absolute terms; where does it fall along this sweep?
        const float corner = 0.125f + 0.25f * static_cast<float>(c);
        // Distance from the start in the direction of the sweep, wrapped into 0..1 by the floor.
        // From the bottom (0.5) clockwise, the top right corner (0.125) gives -0.375, which wraps
        // to 0.625; counter-clockwise it gives 0.375.
        float along = (corner - start) * dir;
        along -= std::floor(along);
        // Corners exactly at the start or the end are left out, since those points are in the list
        // already and a double would add an empty triangle.
        if (along > 0 && along < sweep) {
            // Insertion keeps the (at most four) corners in sweep order.
            int j = n++;
            // Corners are met in absolute order and not in sweep order: clockwise from the bottom
            // they come as 0.625, 0.875, 0.125, 0.375. Stopping at 1 keeps the start point first.
            while (j > 1 && turns[j - 1] > along) {
                turns[j] = turns[j - 1];
                --j;
            }
            turns[j] = along;
        }
    }
    turns[n++] = sweep;

    // The lists are shared with DrawTrail, so what an earlier shape left in them has to go first.
    vertices_.clear();
    indices_.clear();
    const SDL_FPoint centre = q.At(0.5f, 0.5f);
    vertices_.push_back({centre, color, {0.5f, 0.5f}});
    for (int i = 0; i < n; ++i) {
        // The place in the rectangle is also the texture coordinate, so the picture stays fixed
        // and the sweep only uncovers it.
        const SDL_FPoint uv = edgePoint(start + dir * turns[i]);
        vertices_.push_back({q.At(uv.x, uv.y), color, uv});
    }
    KeepInside(texture, vertices_.data(), static_cast<int>(vertices_.size()));
    // Each triangle joins the centre to two neighbouring edge points. A quarter swept clockwise
    // from the top has points at 0, 0.125 and 0.25, which makes two triangles.
    for (int i = 1; i < static_cast<int>(vertices_.size()) - 1; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    painter_.Geometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                      static_cast<int>(indices_.size()));
}

// --- the frame ---

void SceneRenderer::Draw(Scene& scene) {
    // Counted up before anything else, so the first picture is frame 1, and 0 means that nothing
    // has been drawn yet.
    ++frame_;
    if (resizedAt_ != 0 && frame_ >= resizedAt_ + kSettleFrames)
        Settle();
    svg_.NextFrame();
    text_.NextFrame();
    copies_.NextFrame();
    painter_.ResetCount();
    stats_ = Stats{};
    // Output pixels per canvas unit, 1.5 for a picture 1920 wide. DrawText compares a label's own
    // scale with it to tell whether the label is being scaled.
    canvasScale_ = box_.viewWidth / Letterbox::kCanvasWidth;

    // The clip is lifted so that the fill reaches the bars, then set to the picture so that
    // nothing drawn afterwards spills onto them.
    painter_.SetClip(nullptr);
    painter_.Fill({0, 0, static_cast<float>(box_.outputWidth), static_cast<float>(box_.outputHeight)},
                  config_.barColor, SDL_BLENDMODE_NONE);
    const SDL_Rect view{box_.viewX, box_.viewY, box_.viewWidth, box_.viewHeight};
    painter_.SetClip(&view);
    // Gathered once and used by both walks, which have to meet the same canvases in the same order
    // for the draw indices to agree.
    CollectRootCanvases(scene, canvases_);
    coverIndex_ = -1;
    // A walk that draws nothing: Shown hands out indices and NoteCover keeps that of the last
    // image that hides the whole picture. With five items and a cover at index 2, the world and
    // items 0 and 1 are skipped and 2 to 4 are drawn.
    if (software_ && config_.readyCopies) {
        searching_ = true;
        drawIndex_ = 0;
        VisitCanvases();
        searching_ = false;
    }
    // No cover was found or looked for. Index 0 lets every canvas item through, and only in this
    // case is the world drawn at all.
    if (coverIndex_ < 0) {
        coverIndex_ = 0;
        DrawWorld(scene);
    }
    drawIndex_ = 0;
    VisitCanvases();
    // Flushed while the clip is still the picture, and before the primitive count is read.
    painter_.Flush();
    painter_.SetClip(nullptr);
    stats_.primitives = painter_.primitives();
    // Work on hidden sprites is spread out: at most one a frame, none in the first frame, and only
    // when Collect returns true.
    if (frame_ > 1 && svg_.Collect())
        PrepareOneHidden();
}

// Walks depth first, so the sequence numbers follow the hierarchy: a parent comes before its
// children. An inactive object takes its whole subtree out.
void SceneRenderer::CollectWorld(GameObject& object) {
    if (!object.ActiveInHierarchy())
        return;
    if (object.GetComponent<Canvas>())
        return;  // a canvas tree is drawn in canvas space, after the world
    // The sprite is looked for in a pass of its own because the object's particles and trails
    // borrow its sorting order, and they may stand before it in the component list.
    SpriteRenderer* ownRenderer = nullptr;
    for (const auto& c : object.Components()) {
        if (!c->enabled())
            continue;
        if (auto* r = dynamic_cast<SpriteRenderer*>(c.get())) {
            ownRenderer = r;
            world_.push_back({r->sortingOrder, sequence_++, r, kSprite});
        }
    }
    for (const auto& c : object.Components()) {
        if (!c->enabled())
            continue;
        // Without a sprite the order is 0. With one, the effect shares its order but has a later
        // sequence number, so it is drawn over the sprite; in a canvas a trail goes underneath
        // instead.
        const int order = ownRenderer ? ownRenderer->sortingOrder : 0;
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
            world_.push_back({order, sequence_++, p, kParticles});
        else if (auto* t = dynamic_cast<TrailRenderer*>(c.get()))
            world_.push_back({order, sequence_++, t, kTrail});
    }
    for (Transform* child : object.transform().Children())
        CollectWorld(child->gameObject());
}

void SceneRenderer::DrawWorld(Scene& scene) {
    const SDL_FRect view{static_cast<float>(box_.viewX), static_cast<float>(box_.viewY),
                         static_cast<float>(box_.viewWidth), static_cast<float>(box_.viewHeight)};
    // The first enabled camera found on an active object wins; the walk goes on, but later cameras
    // are ignored.
    Camera* camera = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        if (!camera && o.ActiveInHierarchy())
            if (auto* c = o.GetComponent<Camera>(); c && c->enabled())
                camera = c;
    });
    if (!camera) {
        painter_.Fill(view, {0, 0, 0, 255}, SDL_BLENDMODE_NONE);
        return;
    }
    SDL_Color bg = ToSdl(camera->backgroundColor);
    // The fill is written without blending, so a see-through background colour would otherwise put
    // its alpha into the target.
    bg.a = 255;
    painter_.Fill(view, bg, SDL_BLENDMODE_NONE);

    world_.clear();
    sequence_ = 0;
    for (GameObject* root : scene.Roots())
        CollectWorld(*root);
    // std::sort may reorder equals, so the unique sequence number settles ties. Without it,
    // sprites of the same order could swap places from frame to frame.
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    const Vec2 size = camera->ViewSize();
    const Vec3 eye = camera->transform().Position();
    Projection proj;
    // Scales world units to pixels and puts the camera's position in the middle of the picture.
    // With a picture 1280 wide at x 0, a view 16 units wide and the eye at x = 2, sx is 80 and ox
    // is 640 - 160 = 480, so x = 2 lands on 640. The eye's y is added because world y points up
    // and screen y down.
    proj.sx = box_.viewWidth / size.x;
    proj.sy = box_.viewHeight / size.y;
    proj.ox = box_.viewX + box_.viewWidth * 0.5f - eye.x * proj.sx;
    proj.oy = box_.viewY + box_.viewHeight * 0.5f + eye.y * proj.sy;

    if (frame_ == 1) {
        // The first picture shows every sprite of the street for the first time: they are rasterised
        // together, each on its own thread, before it is drawn.
        gathering_ = true;
        // Runs the real drawing method with gathering_ set, so the same visibility tests and scale
        // choose the rasters that the loop below will ask for.
        for (const WorldItem& item : world_)
            if (item.kind == kSprite)
                DrawSpriteRenderer(*static_cast<SpriteRenderer*>(item.component), proj, item.sequence);
        gathering_ = false;
        svg_.Prepare(gathered_);
        gathered_.clear();
    }
    for (const WorldItem& item : world_) {
        switch (item.kind) {
            case kSprite:
                DrawSpriteRenderer(*static_cast<SpriteRenderer*>(item.component), proj, item.sequence);
                break;
            case kParticles:
                DrawParticles(*static_cast<ParticleSystem*>(item.component), proj);
                break;
            case kTrail:
                DrawTrail(*static_cast<TrailRenderer*>(item.component), proj);
                break;
        }
    }
}

SceneRenderer::Quad SceneRenderer::WorldQuad(const SpriteRenderer& r, const Projection& proj) const {
    // Needs a sprite; both callers have checked for one.
    const Sprite& sprite = *r.sprite;
    const Transform& t = r.transform();
    const Vec2 ws = sprite.WorldSize();
    // The pivot is a fraction of the size, measured from the bottom left. A sprite of 2 x 4 units
    // with pivot (0.5, 0) runs from -1 to 1 across and from 0 to 4 up.
    const float left = -sprite.pivot.x * ws.x, right = (1 - sprite.pivot.x) * ws.x;
    const float bottom = -sprite.pivot.y * ws.y, top = (1 - sprite.pivot.y) * ws.y;
    const Vec3 tl = t.TransformPoint({left, top, 0});
    const Vec3 tr = t.TransformPoint({right, top, 0});
    const Vec3 bl = t.TransformPoint({left, bottom, 0});
    Quad q;
    // The origin is the top left corner, as in a texture. Three corners are enough: the two axes
    // carry any turn, mirror or skew, and the fourth corner is their sum.
    q.origin = proj(tl.x, tl.y);
    const SDL_FPoint ptr = proj(tr.x, tr.y), pbl = proj(bl.x, bl.y);
    q.ax = {ptr.x - q.origin.x, ptr.y - q.origin.y};
    q.ay = {pbl.x - q.origin.x, pbl.y - q.origin.y};
    return q;
}

// Output pixels per unit of the sprite's size, taken from the more stretched axis so that neither
// is rasterised too small. A 100 x 50 sprite drawn at 200 x 75 gives 2, not 1.5. The max keeps a
// zero size from dividing.
float SceneRenderer::DrawScale(const Sprite& sprite, const Quad& q) {
    return std::max(Length(q.ax) / std::max(1.0f, sprite.size.x),
                    Length(q.ay) / std::max(1.0f, sprite.size.y));
}

// Remembers a sprite that is fully see-through now, so that its raster can be made before it fades
// in. It is noted even when it lies outside the picture. The entry refers to the sprite by pointer
// and is used in later frames, so the sprite has to outlive it.
void SceneRenderer::NoteHidden(const SpriteRenderer& r, const Projection& proj) {
    if (r.sprite->name.empty())
        return;
    const float scale = SvgCache::QuantiseScale(DrawScale(*r.sprite, WorldQuad(r, proj)));
    // Exact comparison works because the scale has been quantised to steps. Without this check a
    // sprite that stays hidden would add an entry every frame.
    for (const Hidden& h : hidden_)
        if (h.sprite == r.sprite && h.scale == scale)
            return;
    hidden_.push_back({r.sprite, scale, false});
}

void SceneRenderer::PrepareOneHidden() {
    for (Hidden& h : hidden_) {
        if (h.prepared)
            continue;
        // One attempt per call, whatever the outcome. If it returns false the entry stays
        // unprepared and is tried again on a later call, ahead of those behind it.
        h.prepared = svg_.MakeLater(h.sprite->name, h.sprite->size, h.scale);
        return;
    }
}

void SceneRenderer::DrawSpriteRenderer(SpriteRenderer& r, const Projection& proj, uint32_t seed) {
    const Sprite* sprite = r.sprite;
    if (!sprite)
        return;
    Look look;
    look.color = ToSdl(r.color);
    // Kept aside until the material has been read in full, so the order of its parameters makes no
    // difference.
    bool hasAlpha = false;
    float alphaParam = 1;
    if (const Material* m = r.sharedMaterial) {
        for (const auto& [name, value] : m->Floats()) {
            if (name == MaterialParam::kAlpha) {
                hasAlpha = true;
                alphaParam = value;
            } else if (name == MaterialParam::kGreyscaleBlend) {
                look.grey = Clamp01(value);
            } else if (name == MaterialParam::kGlitchAmount) {
                look.glitch = std::max(0.0f, value);
            }
        }
        // White is neutral in Multiply, so when only one end of the gradient is given, the other
        // shows the sprite's plain colour.
        SDL_Color top{255, 255, 255, 255}, bottom{255, 255, 255, 255};
        bool hasTop = false, hasBottom = false;
        for (const auto& [name, value] : m->Colors()) {
            SDL_Color tint;
            if (name == MaterialParam::kColor) {
                if (TintFrom(value, tint))
                    look.color = Multiply(look.color, tint);
            } else if (name == MaterialParam::kGradTopLeftCol) {
                hasTop = TintFrom(value, top);
            } else if (name == MaterialParam::kGradBotLeftCol) {
                hasBottom = TintFrom(value, bottom);
            }
        }
        // Combined after the loop, so that a plain tint listed after the gradient colours still
        // tints both ends.
        if (hasTop || hasBottom) {
            look.gradient = true;
            look.top = Multiply(look.color, SDL_Color{top.r, top.g, top.b, 255});
            look.bottom = Multiply(look.color, SDL_Color{bottom.r, bottom.g, bottom.b, 255});
        }
    }
    // Scales the alpha already there instead of replacing it: 128 with a parameter of 0.5 becomes
    // 64.
    if (hasAlpha)
        look.color.a = Byte(look.color.a / 255.0f * alphaParam);
    if (look.color.a == 0) {
        NoteHidden(r, proj);
        return;
    }

    const Quad q = WorldQuad(r, proj);
    if (OffScreen(q))
        return;
    // Placed after the hidden and off-screen tests, so only rasters this frame will show are
    // gathered, and before the counter, so no sprite is counted twice.
    if (gathering_) {
        if (!sprite->name.empty())
            gathered_.push_back({sprite->name, sprite->size, DrawScale(*sprite, q)});
        return;
    }
    ++stats_.sprites;

    // A sprite without a name has no picture to load and stands for a plain coloured rectangle.
    if (sprite->name.empty()) {
        FillQuad(q, look.color);
        return;
    }
    const float drawScale = DrawScale(*sprite, q);
    const SvgCache::Raster* raster = Raster(*sprite, drawScale);
    if (!raster)
        return;
    const float u0 = r.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = r.flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const float tw = static_cast<float>(raster->width), th = static_cast<float>(raster->height);

    // A gradient takes precedence: glitch and grey are not applied to such a sprite.
    if (look.gradient) {
        DrawGradient(raster->texture, raster->width, raster->height, q, r.flipX, r.flipY, look.top,
                     look.bottom);
        return;
    }

    if (look.glitch > 0.01f) {
        // Chromatic copies under the sprite, then the sprite itself cut into bands that slip sideways.
        const float amp = std::min(look.glitch, 20.0f) * 0.12f * proj.sx;
        // The frame number makes the pattern change with every picture, and the seed keeps world
        // sprites from moving in step. Sprites inside a canvas all pass 0 and so share one
        // pattern.
        const uint32_t s = static_cast<uint32_t>(frame_ * 7919u) ^ (seed * 104729u);
        const SDL_Color red{255, 50, 70, static_cast<Uint8>(look.color.a * 0.6f)};
        const SDL_Color cyan{40, 230, 255, static_cast<Uint8>(look.color.a * 0.6f)};
        // The factor stays between 0.4 and 1, so the red copy is always to the left and the cyan
        // one always to the right, never hidden exactly behind the sprite.
        DrawTextured(raster->texture, 0, 0, tw, th, Offset(q, -amp * (0.7f + 0.3f * Jitter(s + 1)), 0), u0,
                     v0, u1, v1, red);
        DrawTextured(raster->texture, 0, 0, tw, th, Offset(q, amp * (0.7f + 0.3f * Jitter(s + 2)), 0), u0, v0,
                     u1, v1, cyan);
        constexpr int kBands = 5;
        for (int b = 0; b < kBands; ++b) {
            const float a = static_cast<float>(b) / kBands, c = static_cast<float>(b + 1) / kBands;
            // About one band in three slips, by at most 0.8 of the amplitude either way; the
            // others stay in place, which keeps the sprite recognisable.
            const float slip = (Hash32(s + 10 + b) % 3 == 0) ? amp * 0.8f * Jitter(s + 20 + b) : 0.0f;
            const float va = r.flipY ? 1 - a : a, vc = r.flipY ? 1 - c : c;
            DrawTextured(raster->texture, 0, th * std::min(va, vc), tw, th * std::fabs(vc - va),
                         Offset(q, slip, 0), u0, a, u1, c, look.color);
        }
    } else if (look.grey < 0.999f) {
        // Left out at full grey, where the colour picture would only show through a see-through
        // grey one.
        DrawTextured(raster->texture, 0, 0, tw, th, q, u0, v0, u1, v1, look.color);
    }
    // The grey raster is laid over the colour one with its share as alpha. For an opaque sprite at
    // 0.25 it gets alpha 63, so about three quarters of the colour remains.
    if (look.grey > 0.001f) {
        const SvgCache::Raster* grey = Raster(*sprite, drawScale, true);
        if (grey) {
            SDL_Color c = look.color;
            c.a = static_cast<Uint8>(c.a * look.grey);
            DrawTextured(grey->texture, 0, 0, static_cast<float>(grey->width),
                         static_cast<float>(grey->height), q, u0, v0, u1, v1, c);
        }
    }
}

void SceneRenderer::DrawParticles(const ParticleSystem& ps, const Projection& proj) {
    for (const Particle& p : ps.Particles()) {
        if (p.alpha <= 0 || p.size <= 0)
            continue;
        // Counts particles outside the picture as well, because it comes before the off-screen
        // test.
        ++stats_.particles;
        const SDL_FPoint c = proj(p.position.x, p.position.y);
        const float edge = p.size * proj.sx;
        const std::string* name = ps.SpriteOf(p);
        const SpriteInfo* info = name ? manifest_.Find(*name) : nullptr;
        // The particle's size is the length of its longer side and the native size only gives the
        // shape: 32 x 16 with an edge of 40 is drawn 40 x 20. A particle with no manifest entry is
        // square.
        Vec2 native = info ? info->size : Vec2{16, 16};
        const float longest = std::max(native.x, native.y);
        const float w = edge * native.x / longest, h = edge * native.y / longest;
        const float a = -p.rotation * kDeg2Rad;  // engine turns counter-clockwise, the screen is y down
        const float ca = std::cos(a), sa = std::sin(a);
        Quad q;
        q.ax = {ca * w, sa * w};
        q.ay = {-sa * h, ca * h};
        // Steps back from the centre by half of each axis, so the particle turns about its middle.
        q.origin = {c.x - (q.ax.x + q.ay.x) * 0.5f, c.y - (q.ax.y + q.ay.y) * 0.5f};
        if (OffScreen(q))
            continue;  // rain spawning above the picture, confetti fallen below it
        SDL_Color color = ToSdl(p.color);
        // The particle's own alpha replaces the one in its colour; the two are not multiplied.
        color.a = Byte(p.alpha);
        if (!name || name->empty()) {
            FillQuad(q, color);
            continue;
        }
        const SvgCache::Raster* raster = svg_.Get(*name, native, w / native.x);
        if (raster)
            DrawTextured(raster->texture, 0, 0, static_cast<float>(raster->width),
                         static_cast<float>(raster->height), q, 0, 0, 1, 1, color);
    }
}

// A ribbon through the recorded points, full width and alpha at the head, nothing at the tail.
void SceneRenderer::DrawTrail(const TrailRenderer& trail, const Projection& proj) {
    const int n = trail.PointCount();
    // Also guards the divisions below, by n - 1 and by the trail's time.
    if (n < 2 || trail.time <= 0)
        return;
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) {
        const TrailPoint& p = trail.Point(i);
        // The direction at a point comes from its neighbours on both sides, which smooths the
        // bends; at either end the point stands in for the missing neighbour.
        const TrailPoint& a = trail.Point(std::max(0, i - 1));
        const TrailPoint& b = trail.Point(std::min(n - 1, i + 1));
        const SDL_FPoint pp = proj(p.position.x, p.position.y);
        const SDL_FPoint pa = proj(a.position.x, a.position.y), pb = proj(b.position.x, b.position.y);
        SDL_FPoint d{pb.x - pa.x, pb.y - pa.y};
        // When the neighbours coincide the direction is zero. The lower limit then gives a zero
        // normal and the ribbon narrows to nothing there, where a division by zero would spoil the
        // vertices.
        const float len = std::max(1e-4f, Length(d));
        const SDL_FPoint nrm{-d.y / len, d.x / len};
        const float life = Clamp01(1.0f - p.age / trail.time);
        const float along = static_cast<float>(i) / static_cast<float>(n - 1);
        // Point 0 is the tail and the last point the head. The width follows the smaller of the
        // two factors and the alpha their product: the middle of five points with 0.8 of its life
        // left has half the width and 0.4 of the alpha.
        const float half = 0.5f * trail.width * proj.sx * std::min(life, along);
        const SDL_Color c = ToSdl(trail.color, life * along);
        vertices_.push_back({{pp.x + nrm.x * half, pp.y + nrm.y * half}, c, {0, 0}});
        vertices_.push_back({{pp.x - nrm.x * half, pp.y - nrm.y * half}, c, {0, 0}});
        // Each point adds two vertices, one on each side, and two triangles joining them to the
        // pair before: for i = 1 these are 0, 1, 2 and 1, 3, 2.
        if (i > 0) {
            const int k = 2 * i;
            indices_.insert(indices_.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    painter_.Geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                      static_cast<int>(indices_.size()));
}

// --- canvases ---

void SceneRenderer::VisitCanvases() {
    // Canvas positions here have their origin in the middle of the picture with y up, unlike the
    // pointer's canvas units, which start at the top left. In a picture 1920 wide at x 0, x = 100
    // lands on 960 + 150 = 1110.
    Projection proj;
    proj.sx = box_.viewWidth / Letterbox::kCanvasWidth;
    proj.sy = box_.viewHeight / Letterbox::kCanvasHeight;
    proj.ox = box_.viewX + box_.viewWidth * 0.5f;
    proj.oy = box_.viewY + box_.viewHeight * 0.5f;
    for (Canvas* canvas : canvases_) {
        GameObject& root = canvas->gameObject();
        const Transform* parent = root.transform().Parent();
        // Groups above the canvas are outside the walk that starts at it, so their alpha has to be
        // fetched here or they would not fade it.
        const float above = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
        VisitCanvasObject(root, above, proj);
    }
}

bool SceneRenderer::Shown() {
    // Takes an index on both walks, even when the answer is no. Each drawable has to call this
    // exactly once per walk; a call made in only one of them would shift the later indices, and
    // the wrong items would be skipped.
    const int index = drawIndex_++;
    return !searching_ && index >= coverIndex_;
}

void SceneRenderer::NoteCover(const Image& image, float groupAlpha, const Projection& proj) {
    // Only a plain rectangle at alpha 255 qualifies. A named sprite may have see-through texels
    // that the world should show through.
    if ((image.sprite && !image.sprite->name.empty()) || ToSdl(image.color, groupAlpha).a != 255)
        return;
    RectTransform* rt = image.rectTransform();
    if (!rt || rt->rect().width <= 0 || rt->rect().height <= 0)
        return;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);  // bottom-left, top-left, top-right, bottom-right
    const SDL_FPoint a = proj(corners[1].x, corners[1].y), b = proj(corners[3].x, corners[3].y);
    const SDL_FPoint c = proj(corners[0].x, corners[0].y), d = proj(corners[2].x, corners[2].y);
    // A large turned rectangle can reach past all four sides with its corners and still leave
    // parts of the picture open, so only upright ones count.
    const bool axisAligned = std::fabs(a.x - c.x) < kEps && std::fabs(a.y - d.y) < kEps;
    // Keeps the index that the image's own Shown call is about to take. A later cover overwrites
    // an earlier one, so the topmost wins and the most is skipped.
    if (axisAligned && std::min(a.x, b.x) <= box_.viewX && std::min(a.y, b.y) <= box_.viewY &&
        std::max(a.x, b.x) >= box_.viewX + box_.viewWidth &&
        std::max(a.y, b.y) >= box_.viewY + box_.viewHeight)
        coverIndex_ = drawIndex_;
}

void SceneRenderer::VisitCanvasObject(GameObject& object, float groupAlpha, const Projection& proj) {
    if (!object.ActiveInHierarchy())
        return;
    // The first enabled group on the object decides. Under a parent alpha of 0.5, a group of 0.5
    // gives 0.25, or 0.5 if it ignores its parents. The result reaches images and labels only;
    // trails, particles and sprite renderers are not given it.
    float alpha = groupAlpha;
    for (const auto& c : object.Components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            alpha = (g->ignoreParentGroups ? 1.0f : groupAlpha) * g->alpha;
            break;
        }
    }
    // A trail lies under its object's own picture (the hand's pointer leaves it behind).
    for (const auto& c : object.Components())
        if (auto* trail = dynamic_cast<TrailRenderer*>(c.get()); trail && trail->enabled() && Shown())
            DrawTrail(*trail, proj);
    for (const auto& c : object.Components()) {
        Component* comp = c.get();
        if (!comp->enabled())
            continue;
        if (auto* image = dynamic_cast<Image*>(comp)) {
            // Has to come before Shown, which moves drawIndex_ on to the next item.
            if (searching_)
                NoteCover(*image, alpha, proj);
            if (Shown())
                DrawImage(*image, alpha, proj);
        } else if (auto* text = dynamic_cast<Text*>(comp)) {
            if (Shown())
                DrawText(*text, alpha, proj);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
            if (Shown())
                DrawParticles(*ps, proj);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
            if (Shown())
                DrawSpriteRenderer(*sr, proj, 0);
        }
    }
    // Children come after the object's own components and so lie on top of them, with later
    // siblings over earlier ones.
    for (Transform* child : object.transform().Children())
        VisitCanvasObject(child->gameObject(), alpha, proj);
}

void SceneRenderer::DrawImage(const Image& image, float groupAlpha, const Projection& proj) {
    RectTransform* rt = image.rectTransform();
    if (!rt)
        return;
    SDL_Color color = ToSdl(image.color, groupAlpha);
    if (color.a == 0)
        return;
    const Rect local = rt->rect();
    if (local.width <= 0 || local.height <= 0)
        return;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);  // bottom-left, top-left, top-right, bottom-right
    Quad q;
    q.origin = proj(corners[1].x, corners[1].y);
    const SDL_FPoint ptr = proj(corners[2].x, corners[2].y), pbl = proj(corners[0].x, corners[0].y);
    q.ax = {ptr.x - q.origin.x, ptr.y - q.origin.y};
    q.ay = {pbl.x - q.origin.x, pbl.y - q.origin.y};
    if (OffScreen(q))
        return;
    ++stats_.images;

    const Sprite* sprite = image.sprite;
    if (!sprite || sprite->name.empty()) {
        FillQuad(q, color);
        return;
    }
    // At least 1 each way, because both are divided by below.
    const Vec2 native{std::max(1.0f, sprite->size.x), std::max(1.0f, sprite->size.y)};
    if (image.preserveAspect) {
        const float rectAspect = local.width / local.height, spriteAspect = native.x / native.y;
        if (spriteAspect > rectAspect) {
            const float k = rectAspect / spriteAspect;
            // The origin moves while the axis still has its full length, since At uses it;
            // shrinking first would put the picture off centre. In the other branch, a square
            // sprite in a 200 x 100 rectangle has k = 0.5, starts a quarter of the way in and is
            // drawn 100 x 100.
            q.origin = q.At(0, (1 - k) * 0.5f);
            q.ay = {q.ay.x * k, q.ay.y * k};
        } else {
            const float k = spriteAspect / rectAspect;
            q.origin = q.At((1 - k) * 0.5f, 0);
            q.ax = {q.ax.x * k, q.ax.y * k};
        }
    }
    const float lenU = Length(q.ax), lenV = Length(q.ay);

    const SpriteInfo* info = manifest_.Find(sprite->name);
    if (image.type == Image::Type::Simple && info && WantsNineSlice(info->border, native, local.size())) {
        // Corners at their native size on this screen: raster at the rect's own pixels per unit.
        const float perUnit = std::max(lenU / local.width, lenV / local.height);
        const SvgCache::Raster* raster = Raster(*sprite, perUnit);
        if (!raster)
            return;
        Patch patches[9];
        const int n =
            SliceNine(info->border, native, local.size(),
                      {static_cast<float>(raster->width), static_cast<float>(raster->height)}, patches);
        // Snapped to whole pixels, so that neighbouring patches meet without a seam.
        for (int i = 0; i < n; ++i) {
            const Patch& p = patches[i];
            DrawTextured(raster->texture, p.srcX, p.srcY, p.srcW, p.srcH, q, p.u0, p.v0, p.u1, p.v1, color,
                         true);
        }
        return;
    }

    // Here the whole picture stretches with the rectangle, so the raster is sized for the more
    // stretched axis.
    const float drawScale = std::max(lenU / native.x, lenV / native.y);
    const SvgCache::Raster* raster = Raster(*sprite, drawScale);
    if (!raster)
        return;
    const float tw = static_cast<float>(raster->width), th = static_cast<float>(raster->height);
    if (image.type == Image::Type::Filled) {
        const float f = image.FillAmount();
        if (f <= 0)
            return;
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                // The texture and the rectangle are cut by the same fraction, so the picture is
                // uncovered and not squeezed. At 0.3 from the right, a texture 200 wide gives
                // texels 140 to 200, drawn at 0.7 to 1.
                if (image.fillOrigin == Image::Right)
                    DrawTextured(raster->texture, tw * (1 - f), 0, tw * f, th, q, 1 - f, 0, 1, 1, color);
                else
                    DrawTextured(raster->texture, 0, 0, tw * f, th, q, 0, 0, f, 1, color);
                return;
            case Image::FillMethod::Vertical:
                if (image.fillOrigin == Image::Top)
                    DrawTextured(raster->texture, 0, 0, tw, th * f, q, 0, 0, 1, f, color);
                else
                    DrawTextured(raster->texture, 0, th * (1 - f), tw, th * f, q, 0, 1 - f, 1, 1, color);
                return;
            case Image::FillMethod::Radial360:
                // A full circle leaves the switch for the plain draw at the end, which needs no
                // fan.
                if (f >= 1)
                    break;
                DrawRadial(raster->texture, q, f, image.fillOrigin, image.fillClockwise, color);
                return;
        }
    }
    DrawTextured(raster->texture, 0, 0, tw, th, q, 0, 0, 1, 1, color);
}

void SceneRenderer::DrawText(const Text& label, float groupAlpha, const Projection& proj) {
    if (label.text.empty())
        return;
    RectTransform* rt = label.rectTransform();
    if (!rt)
        return;
    const float alpha = label.color.a * groupAlpha;
    if (alpha <= 0.002f)
        return;
    const Rect local = rt->rect();
    if (local.width <= 0 || local.height <= 0)
        return;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    Quad q;
    q.origin = proj(corners[1].x, corners[1].y);
    const SDL_FPoint ptr = proj(corners[2].x, corners[2].y), pbl = proj(corners[0].x, corners[0].y);
    q.ax = {ptr.x - q.origin.x, ptr.y - q.origin.y};
    q.ay = {pbl.x - q.origin.x, pbl.y - q.origin.y};
    const float lenU = Length(q.ax), lenV = Length(q.ay);
    // Too small to see, and both lengths are divided by further down.
    if (lenU < 0.5f || lenV < 0.5f)
        return;
    const float perUnit = lenV / local.height;  // output pixels per canvas unit of this label
    // The height the text should have on screen, in pixels; what is rasterised may differ and is
    // stretched to this at the end.
    const float exact = label.fontSize * perUnit;
    if (exact < 1)
        return;
    // A label being scaled by a tween is rasterised at stepped sizes and stretched between them.
    const float transformScale = perUnit / std::max(1e-4f, canvasScale_);
    // At rest the text is rasterised at its exact size and stays sharp. Once its own scale is more
    // than 1% away from 1, the stepped size is used, so a tween asks for a few rasters and not a
    // new one for each frame.
    float rasterPx = exact;
    if (std::fabs(transformScale - 1) > 0.01f)
        rasterPx = label.fontSize * canvasScale_ * SvgCache::QuantiseScale(transformScale);
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(rasterPx)));
    style.bold = label.bold || label.font.find("Bold") != std::string::npos;
    style.color = ToSdl(label.color);
    // About 8% of the text height and at least one pixel: text 30 pixels high gets an outline of
    // 2.
    style.outline = label.outline ? std::max(1, static_cast<int>(std::lround(style.pixelSize * 0.08f))) : 0;
    style.outlineColor = ToSdl(label.outlineColor);
    // Uses the rounded raster size, so the wrap width grows along with the letters and lines break
    // in much the same places. Size 20 rasterised at 30 gives 1.5, and a label 200 wide wraps at
    // 300.
    const float rasterPerUnit = style.pixelSize / std::max(1e-3f, label.fontSize);
    style.wrapWidth = static_cast<int>(local.width * rasterPerUnit);
    switch (label.alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            style.align = TextAlign::Left;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            style.align = TextAlign::Right;
            break;
        default:
            style.align = TextAlign::Center;
    }
    const TextCache::Entry* entry = text_.Get(label.text, style);
    if (!entry)
        return;
    ++stats_.labels;
    // From raster pixels to screen pixels. With 33 wanted and 30 rasterised, k is 1.1; an entry
    // 100 wide covers 110 pixels, which is half of a rectangle 220 wide, and centred it runs from
    // 0.25 to 0.75.
    const float k = exact / style.pixelSize;
    const float tu = entry->width * k / lenU, tv = entry->height * k / lenV;
    float u0 = 0, v0 = 0;
    if (style.align == TextAlign::Center)
        u0 = (1 - tu) * 0.5f;
    else if (style.align == TextAlign::Right)
        u0 = 1 - tu;
    // Text taller than its rectangle is not cut: tv is then above 1, so v0 turns negative when
    // centred and the text spills equally at top and bottom, or upwards when aligned to the lower
    // edge.
    switch (label.alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            v0 = (1 - tv) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            v0 = 1 - tv;
            break;
        default:
            break;
    }
    // The letters have their colour in the raster, so the tint is white. The group's alpha enters
    // only here and not in the style, so fading a group does not ask for new rasters.
    DrawTextured(entry->texture, 0, 0, static_cast<float>(entry->width), static_cast<float>(entry->height), q,
                 u0, v0, u0 + tu, v0 + tv, SDL_Color{255, 255, 255, Byte(alpha)});
}

}  // namespace engine::sdl
