#pragma once
// SVG sprites as textures, rasterised at the size they are drawn at on this screen.
//
// A sprite's file is read once and kept in memory; textures are made from it on demand for a raster
// scale (texels per native pixel). Scales are rounded up to steps of 1.25x, so a tween that grows a
// pop-up or a window that is being resized re-rasterises a handful of times rather than every frame,
// and a texture is never drawn larger than 1.25x its raster (crisp on a 4K screen, cheap on a small
// one). A sprite whose size changes from one frame to the next (a tween, a resize) gets the raster
// of its new step made on a worker thread, and is drawn from the raster of the frame before,
// stretched, until that is ready: for a frame or two, up to a step softer or sharper than when it
// settles, and no frame waits for a raster on the way. Each file keeps its few most recently used rasters; a
// greyscale twin is made on request for the hero's grey look. Losing the render device (DropTextures) keeps
// the file bytes, so everything is re-rasterised from them on the next draw.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/Math.h"

namespace engine::sdl {

class CopyCache;

class SvgCache {
public:
    static constexpr float kScaleStep = 1.25f;
    static constexpr int kRastersPerFile = 6;
    // Texels held across all files. Past it, a new raster retires the least recently used ones that
    // have not been drawn for kKeepFrames: without a bound every size a sprite was ever drawn at on
    // the way (tweens, resizes, fullscreen) stayed, and the heap grew for as long as the game ran.
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    static constexpr uint64_t kKeepFrames = 90;

    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texels
        float scale = 0;            // the quantised raster scale it was made for
        bool grey = false;
        uint64_t lastUse = 0;
        // Last drawn stretched to another step's size while that was being made: not a use of its
        // own size, so a resize still retires it once settled.
        uint64_t stretchedUse = 0;
    };

    SvgCache(SDL_Renderer* renderer, std::string assetsDir);
    ~SvgCache();
    SvgCache(const SvgCache&) = delete;
    SvgCache& operator=(const SvgCache&) = delete;

    // The smallest step of kScaleStep at or above `scale` (clamped to a sane range).
    static float QuantiseScale(float scale);

    // The texture of `file` (a path below assets/) for a draw `drawScale` times its native size.
    // nullptr when the file is missing or cannot be rasterised (logged once per file).
    const Raster* Get(const std::string& file, Vec2 nativeSize, float drawScale, bool grey = false);

    // Makes the rasters of many draws at once, on a few threads (the textures on this one), so a
    // frame that shows many new sprites (the first) waits for the longest of them instead of the sum.
    // What is already held, or cannot be read, is left to Get() as before.
    struct Request {
        std::string file;
        Vec2 nativeSize;
        float drawScale = 1;
    };
    static constexpr int kRasterThreads = 4;
    void Prepare(const std::vector<Request>& requests);

    // Starts making the raster of a draw still to come (a flash waiting for its moment) on a worker
    // thread, so that making it holds up no frame: a full-screen sprite takes longer than a frame.
    // One at a time: false while another is being made (ask again after Collect). Done at once where
    // there are no threads. A Get() for it before it is ready waits for the worker rather than making
    // it again, as the wait is shorter than a fresh raster.
    bool MakeLater(const std::string& file, Vec2 nativeSize, float drawScale);
    // Files what the worker has made, once it is done: true when nothing is being made any more.
    bool Collect();

    // Reads the files' bytes now, so that a sprite first drawn while the game runs costs no file
    // reading (and no allocation) then. Missing files are logged when first drawn, as before.
    void Preload(const std::vector<std::string>& files);
    // Destroys every texture (the device lost them); file bytes stay.
    void DropTextures();
    // Advances the use counter that picks which raster to evict; the renderer calls it once a frame.
    void NextFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    // Retires every raster not drawn since `frame` (a count of NextFrame): once a window has settled
    // at a new size, those were made for the sizes it passed through and would only be drawn again if
    // it went back to one of them. Their file bytes stay.
    void DropUndrawnSince(uint64_t frame);

    const std::string& assetsDir() const { return assetsDir_; }
    size_t TextureCount() const;
    // The textures made of one file so far.
    size_t TextureCount(const std::string& file) const;
    // Texture bytes held (texels x 4).
    size_t TextureBytes() const;

    // Told about every texture before it is destroyed, so no copy of it outlives it.
    void SetCopyCache(CopyCache* copies) { copies_ = copies; }

private:
    void Retire(SDL_Texture* texture);
    struct Entry {
        std::string bytes;
        bool loaded = false;
        bool failed = false;
        std::vector<Raster> rasters;
    };
    bool LoadBytes(const std::string& file, Entry& e);
    Raster* Rasterise(const std::string& file, Entry& e, Vec2 nativeSize, float scale, bool grey);
    SDL_Point RasterSize(Vec2 nativeSize, float scale) const;
    // Parses and rasterises the file's bytes; touches nothing else, so any thread may call it.
    static SDL_Surface* Load(const Entry& e, SDL_Point size);
    // Makes the texture of a rasterised surface (freed here) and files it; nullptr, logged, for none.
    Raster* Keep(const std::string& file, Entry& e, SDL_Surface* surface, const std::string& error,
                 float scale, bool grey);
    // Retires old rasters until the texels held fit kMaxBytes (or none is old enough). The slots stay,
    // empty, so pointers handed out keep pointing at their file's rasters.
    void TrimToBudget();
    // Waits for the worker and files its raster.
    void FinishLater();
    // A raster of `e` drawn on the last frame, the nearest to `scale`, or nullptr.
    Raster* Moving(Entry& e, float scale);
    bool inLater_ = false;  // in MakeLater, which may fall back on Get
    struct Later {
        std::thread worker;
        const std::string* file = nullptr;
        Entry* entry = nullptr;  // nullptr: nothing being made
        float scale = 0;
        SDL_Point size{};
        SDL_Surface* surface = nullptr;
        std::string error;
        std::atomic<bool> done{false};
        bool moving = false;  // for a sprite changing size: drawn from another raster until ready
    };

    SDL_Renderer* renderer_;
    CopyCache* copies_ = nullptr;
    std::string assetsDir_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 1;
    int maxTexture_ = 4096;
    size_t bytes_ = 0;
    Later later_;
};

// Turns an RGBA32 surface into its luminance, keeping alpha.
void MakeGreyscale(SDL_Surface* surface);

}  // namespace engine::sdl
