#pragma once
// Ready-made copies for SDL's software renderer.
//
// There a copy that is scaled, tinted, mirrored or made from a texture in another pixel layout than
// the screen's goes through SDL's general blitters: each frame it stretches the texture into a
// scratch surface, then blends it pixel by pixel with the tint. A copy drawn the same way frame after
// frame (a street layer, a panel, a label, a walking figure) is worth doing once: this cache keeps
// the finished pixels (stretched, mirrored and tinted, in the screen's layout) and cuts them into
// rectangles by what they hold, so each frame the clear parts are skipped, the opaque parts are
// plain row copies and only the soft edges are blended. Copies whose size or tint changes every
// frame (a tween, a fade) are drawn by SDL as before: a key is made ready only after two frames in a
// row have drawn it.
//
// Small turned copies (particles, spinning coins) are the other big cost there: for each one SDL
// makes two surfaces, stretches the sprite into one and turns it into the other with smooth
// interpolation, all in plain C. Here a sprite is turned once per angle step (kTurnStep) and size,
// untinted, with the same sums SDL turns it with, and drawn as a plain copy tinted on the way (SDL
// tints after turning too), so particles at every angle share a few hundred copies per sprite size.
// Half a step of angle moves a particle's rim by about a tenth of a pixel; the copy lands on whole
// pixels, up to half a pixel from where SDL's turn about a fractional centre puts it.
//
// The accelerated renderers blend on the GPU and never use it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace engine::sdl {

class CopyCache {
public:
    // Frames an unused copy is kept for, and the texture memory all copies may hold together.
    static constexpr uint64_t kKeepFrames = 90;
    static constexpr size_t kMaxBytes = size_t{48} << 20;
    // Side of the squares a copy is sorted into (clear, opaque or blended).
    static constexpr int kTile = 32;
    // Slots looked at for a key in the table of first sightings.
    static constexpr size_t kProbes = 8;
    // Turned copies: the angle step in degrees, the largest side turned here (bigger sprites would
    // need too many steps' worth of memory, and a step moves their rim further), and how many new
    // ones a frame may make (the rest are turned by SDL that frame), so a burst of new angles does
    // not stall one frame. Making one costs about what SDL's turn of it does.
    static constexpr double kTurnStep = 1.0;
    static constexpr int kTurnSteps = 360;
    static constexpr int kMaxTurnSide = 48;
    static constexpr int kTurnsPerFrame = 64;
    // Frames an unused turned copy is kept for: longer than other copies, since particles come back
    // to an angle and size only now and then, and there are only so many of those.
    static constexpr uint64_t kKeepTurnedFrames = 600;
    // Entries the table is sized for up front; turned copies stop being made beyond it.
    static constexpr size_t kMaxEntries = 16384;
    static constexpr size_t kArenaBytes = size_t{4} << 20;  // the entries' pool, enough for them all
    // Each frame looks at this many entries for unused ones and drops at most kDropsPerFrame. SDL
    // unlinks a texture from a list as long as all textures ever drawn, oldest last, so dropping a
    // few thousand old copies at once would stall a frame by milliseconds.
    static constexpr size_t kLooksPerFrame = 512;
    static constexpr int kDropsPerFrame = 4;

    struct Piece {
        SDL_Rect rect;  // in the copy's own pixels, which are the output's pixels from its top left
        bool opaque;
    };
    struct Prepared {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0;  // where the copy's top left lands on the output
        const Piece* pieces = nullptr;
        int pieceCount = 0;
        int w = 0, h = 0;  // the texture's size
        // Below 255: a copy made at full alpha, to be drawn blended at this alpha (one fading in or out).
        Uint8 alpha = 255;
    };

    explicit CopyCache(SDL_Renderer* renderer);
    ~CopyCache();
    CopyCache(const CopyCache&) = delete;
    CopyCache& operator=(const CopyCache&) = delete;

    // The ready copy of `texture`'s `src` into `dst` tinted by `mod` (blended, mirrored by `flip`),
    // or false when it should be drawn the ordinary way: turned, another blend mode, not yet seen
    // on the frame before, or over the memory budget. A copy whose alpha changes from frame to frame
    // (a fade, the hit flash) comes as its copy at full alpha with out.alpha to draw it at: SDL
    // blends it with the same sums as when it tints and stretches the texture itself.
    bool Find(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
              SDL_RendererFlip flip, Prepared& out);

    // For a turned copy: `texture`'s `src` stretched to the copy's whole-pixel size, untinted, so SDL
    // only has to turn it (it would stretch it into a scratch surface first, every time). The
    // texture's pixels are the whole of `out.texture`.
    bool FindStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Prepared& out);

    // For a blended turned copy of `texture`'s `src` into `dst` (turned by `angle` degrees clockwise
    // about its centre, not mirrored): the turned pixels, untinted, to be copied unscaled at
    // (out.x, out.y) with the copy's tint. A null out.texture means nothing shows. False when SDL
    // should turn it: too big, turning off, or this frame's new copies already made.
    bool FindTurned(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                    Prepared& out);
    void SetTurning(bool on) { turning_ = on; }
    // Where the top left of a copy turned about the middle of its whole-pixel size lands, so that
    // it sits within half a pixel of where SDL's turn about the fractional middle puts it.
    static SDL_Point TurnedPlace(const SDL_FRect& dst, double angle);
    // `texture`'s `src` stretched to w x h, untinted (ARGB8888, straight alpha, w a row), for a copy
    // turned by our own code: made on first use and kept while used, as a turned copy's source. Null
    // when it cannot be made or would pass the memory budget.
    // With `make` false, only one made already. For a copy bigger than kMaxTurnSide each way, one
    // already made a pixel bigger or smaller serves, and w and h are set to its size.
    const Uint32* StretchedPixels(SDL_Texture* texture, const SDL_Rect& src, int& w, int& h,
                                  bool make = true);
    size_t TurnedCount() const { return turned_; }

    // Turns `pixels` (w x h, ARGB8888) by `angle` degrees clockwise about their centre with bilinear
    // interpolation, as SDL's software renderer turns a copy: `out` gets the bounding box of the
    // turned pixel centres (`box`, relative to the source's top left) and is cleared first. Public
    // for tests.
    static void Turn(const Uint32* pixels, int w, int h, double angle, std::vector<Uint32>& out,
                     SDL_Rect& box);

    // For a blended fill: a texture of the fill's colour and whole-pixel size, which SDL copies
    // faster than it blends a colour into a rectangle.
    bool FindFill(const SDL_FRect& rect, SDL_Color color, Prepared& out);

    // A texture is about to be destroyed: its copies go with it (its address may be reused).
    void Forget(SDL_Texture* texture);
    void Clear();
    // Once a frame: drops (a few) copies nobody drew for a while.
    void NextFrame();

    size_t TextureBytes() const { return bytes_; }
    size_t Count() const { return entries_.size(); }

    // Sorts RGBA pixels (alpha in the top byte of each ARGB8888 word) into rectangles: clear squares
    // are left out, opaque ones are marked opaque, and the rest are cropped to their painted pixels.
    // Neighbouring squares of the same kind are joined. Public for tests.
    static std::pmr::vector<Piece> Cut(const Uint32* pixels, int w, int h, int tile = kTile,
                                       std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

private:
    struct Key {
        SDL_Texture* texture;
        SDL_Rect src;
        int w, h;
        Uint32 mod;
        int flip;
        bool operator==(const Key& o) const {
            return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
                   src.h == o.src.h && w == o.w && h == o.h && mod == o.mod && flip == o.flip;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        explicit Entry(std::pmr::memory_resource* memory) : pieces(memory) {}
        SDL_Texture* texture = nullptr;  // null until made, and for a copy with nothing to show
        std::pmr::vector<Piece> pieces;  // relative to the texture, which holds their bounding box
        int offsetX = 0, offsetY = 0;    // the texture's top left within the copy
        uint64_t lastUse = 0;
        size_t bytes = 0;
        bool failed = false;
        Uint32* pixels = nullptr;  // a turned copy's source, stretched to its size (SDL_malloc)
        int w = 0, h = 0;          // the texture's size (the source's for a turned copy's source)
    };

    Entry* Lookup(const Key& key);
    bool Make(const Key& key, SDL_Color mod, Entry& e);
    // Lets SDL stretch `key.texture`'s `key.src` to key.w x key.h into scratch_ (blending off).
    bool Stretch(const Key& key);
    // The stretched source of a turned copy, made on first use.
    const Entry* TurnSource(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    bool MakeTurned(const Entry& source, int step, Entry& e);
    // Drops an entry, keeping the count of turned copies.
    std::pmr::unordered_map<Key, Entry, KeyHash>::iterator Erase(
        std::pmr::unordered_map<Key, Entry, KeyHash>::iterator it);
    // The whole scratch buffer (w x h) as the entry's texture.
    bool Upload(Entry& e, int w, int h);
    void Destroy(Entry& e);

    SDL_Renderer* renderer_;
    // Entries come from a pool over memory taken up front, so a copy made (or dropped) while the
    // game runs does not reach the global allocator.
    // Left uninitialised, so its pages cost memory only once entries use them (never on the
    // accelerated renderers).
    std::unique_ptr<std::byte[]> arena_;
    std::pmr::monotonic_buffer_resource upstream_;
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::unordered_map<Key, Entry, KeyHash> entries_;
    // Where NextFrame goes on looking, valid while the table keeps its buckets.
    std::pmr::unordered_map<Key, Entry, KeyHash>::iterator cursor_;
    size_t cursorBuckets_ = 0;
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
    static constexpr int kStretchOnly = -1;  // Key::flip of a FindStretched copy
    static constexpr int kFill = -2;         // and of a FindFill one
    static constexpr int kTurned = -3;       // a FindTurned copy (Key::mod is its angle step)
    static constexpr int kTurnSource = -4;   // and its stretched source
    bool turning_ = true;
    int madeThisFrame_ = 0;
    size_t turned_ = 0;
    std::vector<Uint32> turnScratch_;
    struct Seen {
        size_t hash = 0;
        uint64_t frame = 0;
    };
    std::vector<Seen> seen_;
    std::vector<Uint32> scratch_;
};

}  // namespace engine::sdl
