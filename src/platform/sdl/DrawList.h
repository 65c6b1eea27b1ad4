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
    // Issues every command again, in order, straight to SDL.
    void Replay(SDL_Renderer* renderer) const;
};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* renderer() const { return renderer_; }
    // While set, every primitive is also appended to the list.
    void Record(DrawList* list) { record_ = list; }
    // While set, plain blended copies are drawn from the cache's ready pixels where it has them.
    void UseCopies(CopyCache* copies) { copies_ = copies; }

    // A texture (or part of it) into a rectangle, optionally turned about the rectangle's centre.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
              double angle = 0, SDL_RendererFlip flip = SDL_FLIP_NONE,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // Triangles with vertex colours; texture may be null for flat colour.
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    void SetClip(const SDL_Rect* rect);

    int primitives() const { return primitives_; }
    void ResetCount() { primitives_ = 0; }

private:
    SDL_Renderer* renderer_;
    DrawList* record_ = nullptr;
    CopyCache* copies_ = nullptr;
    int primitives_ = 0;
};

}  // namespace engine::sdl
