#pragma once
// The renderer's output, one primitive at a time. The scene renderer never calls SDL's drawing
// functions itself: it goes through a Painter, which draws at once and, while a list is attached,
// also records what it drew. A recorded list replayed by Replay() is the bare cost of a frame's
// pixels, the floor the frame benchmark compares the whole frame against.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine::sdl {

class CopyCache;
class SoftwareTarget;

struct DrawCommand {
    enum class Kind : uint8_t { Copy, Geometry, Fill, Clip };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};  // colour and alpha modulation (Copy), fill colour (Fill)
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
    bool clipOn = false;
    SDL_Rect clip{};
    // Drawn by our own pass into the software renderer's pixels (SoftwareTarget): a Fill multiplies
    // (blend MOD, by color.r) or blends its colour; a Copy with `pixels` turns those (`size`, the
    // texture's `src` already stretched to the copy's whole-pixel size, with the source's top left at
    // `at`) instead of the texture.
    bool direct = false;
    const Uint32* pixels = nullptr;
    SDL_Point size{0, 0};
    SDL_Point at{0, 0};
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    // Issues every command again, in order, straight to SDL; the direct ones into `target`'s pixels
    // when it is given and attached, else as SDL would draw them.
    void Replay(SDL_Renderer* renderer, SoftwareTarget* target = nullptr) const;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* renderer() const { return renderer_; }
    // While set, every primitive is also appended to the list.
    void Record(DrawList* list) { record_ = list; }
    // While set, plain blended copies are drawn from the cache's ready pixels where it has them.
    void UseCopies(CopyCache* copies) { copies_ = copies; }
    // While set (with the copies), dims, translucent fills and big turned copies are drawn straight
    // into the software renderer's pixels.
    void UseTarget(SoftwareTarget* target) { target_ = target; }
    SoftwareTarget* target() const { return target_; }

    // A texture (or part of it) into a rectangle, optionally turned about the rectangle's centre.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
              double angle = 0, SDL_RendererFlip flip = SDL_FLIP_NONE,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // Triangles with vertex colours; texture may be null for flat colour.
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void SetClip(const SDL_Rect* rect);
    // Draws what is still held back (an opaque fill waiting to see whether it gets covered). Call it
    // at the end of a frame.
    void Flush();

    int primitives() const { return primitives_; }
    void ResetCount() { primitives_ = 0; }

private:
    SDL_Renderer* renderer_;
    // Draws, counts and records one copy or fill.
    void Issue(const DrawCommand& c);
    // A turned copy too big for the ready ones, turned by our own pass; false when it was not drawn.
    bool TurnDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                    double angle);
    // A dim or translucent fill drawn by our own pass; false when there are no pixels to draw into.
    bool FillDirect(DrawCommand& c);
    // Records a primitive our own pass drew.
    void Note(const DrawCommand& c);
    // The output pixels for a direct pass, with everything before it drawn; null when there are none.
    SDL_Surface* DirectPixels();
    // Sets (and records) a clip without making it the current one.
    void ApplyClip(bool on, const SDL_Rect& rect);
    // The area a primitive drawn now would touch: `r` inside the current clip.
    SDL_Rect Clipped(const SDL_Rect& r) const;

    DrawList* record_ = nullptr;
    CopyCache* copies_ = nullptr;
    SoftwareTarget* target_ = nullptr;
    int primitives_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{};
    // With ready copies (the software renderer), an opaque fill waits for the next primitive: one
    // that is opaque and covers it (a sky over the background colour) means it is never drawn.
    bool held_ = false;
    DrawCommand heldFill_;
    bool heldClipOn_ = false;
    SDL_Rect heldClip_{}, heldArea_{};
};

}  // namespace engine::sdl
