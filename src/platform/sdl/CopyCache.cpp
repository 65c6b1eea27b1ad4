/*
 * Turns repeated scaled, tinted, flipped or turned texture copies and flat fills into ready-made
 * textures. Find, FindStretched and FindFill build a key and go through Lookup, which has Make
 * prepare a copy once the key is asked for on two frames running. FindTurned and StretchedPixels
 * work from stretched pixels kept in memory by TurnSource and don't wait for a second frame. All
 * of them share the entry map, the byte total, the scratch buffers and the frame counter, so
 * NextFrame has to run once a frame: ageing, first sightings and the turning budget depend on it.
 * A false or null result means that no copy is at hand.
 */
#include "platform/sdl/CopyCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/sdl/SoftwareTarget.h"

namespace engine::sdl {

namespace {

constexpr Uint32 kAlpha = 0xff000000u;

// Packs in ARGB8888 order, the layout of the pixel buffers here, so a fill's key can be written
// straight out as pixels: opaque red becomes 0xffff0000.
Uint32 Pack(SDL_Color c) {
    return (static_cast<Uint32>(c.a) << 24) | (static_cast<Uint32>(c.r) << 16) |
           (static_cast<Uint32>(c.g) << 8) | c.b;
}

// 0 clear, 1 opaque, 2 anything else, over the pixels [x0, x1) x [y0, y1).
int Classify(const Uint32* pixels, int w, int x0, int y0, int x1, int y1) {
    // An empty range leaves `any` false and so counts as clear.
    bool any = false, all = true;
    for (int y = y0; y < y1; ++y) {
        const Uint32* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
            const Uint32 a = row[x] & kAlpha;
            any |= a != 0;
            all &= a == kAlpha;
        }
    }
    return !any ? 0 : all ? 1 : 2;
}

// The smallest rectangle inside `r` holding every pixel that is not fully clear.
SDL_Rect Painted(const Uint32* pixels, int w, SDL_Rect r) {
    // The bounds start inside out, so the first painted pixel sets all four; if there is none, x1
    // stays below x0 and the result has no size.
    int x0 = r.x + r.w, x1 = r.x - 1, y0 = r.y + r.h, y1 = r.y - 1;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint32* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (row[x] & kAlpha) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < x0)
        return {r.x, r.y, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

// Folds in the key's fields one after the other. The casts to uint32_t keep a negative coordinate
// from spreading its sign over the upper half.
size_t CopyCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.texture);
    auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0x100000001b3ull + (h >> 29);
    };
    mix(static_cast<uint32_t>(k.src.x));
    mix(static_cast<uint32_t>(k.src.y));
    mix(static_cast<uint32_t>(k.src.w));
    mix(static_cast<uint32_t>(k.src.h));
    mix(static_cast<uint32_t>(k.w));
    mix(static_cast<uint32_t>(k.h));
    mix(k.mod);
    mix(static_cast<uint32_t>(k.flip));
    return static_cast<size_t>(h);
}

// The entry map and the pieces inside its entries take their memory from a pool over one arena, so
// the arena has to exist before the pool and the pool before the map.
CopyCache::CopyCache(SDL_Renderer* renderer)
    : renderer_(renderer),
      arena_(new std::byte[kArenaBytes]),
      upstream_(arena_.get(), kArenaBytes),
      pool_(&upstream_),
      entries_(&pool_),
      seen_(16384) {
    // Room for kMaxEntries up front, so the table need not rehash below that number; a rehash
    // would invalidate the sweep's cursor.
    entries_.reserve(kMaxEntries);
    scratch_.reserve(size_t{2048} * 2048);  // address space only until a copy that big is made
    // A turned box is taken to be at most w + h + 2 on a side, so the largest turn allowed fits
    // without growing.
    turnScratch_.reserve(static_cast<size_t>(2 * kMaxTurnSide + 2) * (2 * kMaxTurnSide + 2));
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
CopyCache::~CopyCache() {
    Clear();
}

// Splits an image into rectangles that are either fully opaque or need blending, and leaves clear
// areas out. Each row of tiles is cut into runs of one kind; a run with the same columns and kind
// as a rectangle ending just above extends it, otherwise it starts a new one. Width 100 with tiles
// of 32 gives (100 + 31) / 32 = 4 columns, the last only 4 pixels wide.
std::pmr::vector<CopyCache::Piece> CopyCache::Cut(const Uint32* pixels, int w, int h, int tile,
                                                  std::pmr::memory_resource* memory) {
    std::pmr::vector<Piece> pieces(memory);
    if (!pixels || w <= 0 || h <= 0 || tile <= 0)
        return pieces;
    const int tilesX = (w + tile - 1) / tile, tilesY = (h + tile - 1) / tile;
    // Rectangles still growing downwards: their tile columns, kind and first tile row.
    struct Open {
        // Both upper ends are exclusive; ty1 equal to the current row means the rectangle touches
        // it from above.
        int tx0, tx1, kind, ty0, ty1;
    };
    std::pmr::vector<Open> open(memory), next(memory), done(memory);
    std::pmr::vector<int> kinds(static_cast<size_t>(tilesX), memory);
    for (int ty = 0; ty < tilesY; ++ty) {
        const int y0 = ty * tile, y1 = std::min(h, y0 + tile);
        for (int tx = 0; tx < tilesX; ++tx)
            kinds[static_cast<size_t>(tx)] =
                Classify(pixels, w, tx * tile, y0, std::min(w, tx * tile + tile), y1);
        next.clear();
        for (int tx = 0; tx < tilesX;) {
            const int kind = kinds[static_cast<size_t>(tx)];
            int end = tx + 1;
            while (end < tilesX && kinds[static_cast<size_t>(end)] == kind)
                ++end;
            if (kind != 0) {
                Open span{tx, end, kind, ty, ty + 1};
                for (Open& o : open) {
                    if (o.tx0 == tx && o.tx1 == end && o.kind == kind && o.ty1 == ty) {
                        span.ty0 = o.ty0;
                        o.kind = -1;  // carried on by this span
                        break;
                    }
                }
                next.push_back(span);
            }
            tx = end;
        }
        // Rectangles that were not carried on end here. Those marked -1 live on in their successor
        // and would be listed twice if kept.
        for (const Open& o : open)
            if (o.kind >= 0)
                done.push_back(o);
        open.swap(next);
    }
    // These were all started or extended by the last row, so none of them is marked -1.
    done.insert(done.end(), open.begin(), open.end());
    for (const Open& o : done) {
        const int x0 = o.tx0 * tile, y0 = o.ty0 * tile;
        SDL_Rect r{x0, y0, std::min(w, o.tx1 * tile) - x0, std::min(h, o.ty1 * tile) - y0};
        // Only a mixed rectangle can have clear edges to trim; an opaque one is painted right up
        // to its sides.
        if (o.kind == 2)
            r = Painted(pixels, w, r);
        if (r.w > 0 && r.h > 0)
            pieces.push_back({r, o.kind == 1});
    }
    // The rectangles don't overlap, so their order can't change the picture; sorting puts them top
    // to bottom, then left to right, instead of in the order they were closed.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
    });
    return pieces;
}

// Leaves the stretched pixels in scratch_ as w * h ARGB values, untinted and unflipped. Whatever
// scratch_ held before is lost, so callers must use up or copy the result before the next call.
bool CopyCache::Stretch(const Key& key) {
    const int w = key.w, h = key.h;
    // Let SDL stretch the texture the way it does for an ordinary copy, into a scratch target, and
    // read the pixels back. Drawing state belongs to the frame under way, so it is put back after.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    // Viewport and clip are read before the target is switched, since switching changes the ones
    // in effect.
    SDL_RenderGetViewport(renderer_, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Texture* scratch =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    bool ok = scratch != nullptr && SDL_SetRenderTarget(renderer_, scratch) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Neutral modulation and no blending bring the texture's own colour and alpha through
        // unmixed; tint and transparency are applied later.
        SDL_SetTextureColorMod(key.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(key.texture, 255);
        SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, w, h};
        scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        // The read-back takes from the current target, so it has to happen while the scratch
        // texture is still set.
        ok = SDL_RenderCopy(renderer_, key.texture, &key.src, &whole) == 0 &&
             SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, scratch_.data(), w * 4) == 0;
    }
    // Runs after a failure too. The target goes back first, because the viewport and clip calls
    // act on whichever target is current.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (scratch)
        SDL_DestroyTexture(scratch);
    if (!ok)
        Log::Warning(std::string("A sprite is drawn the slow way; preparing its copy failed: ") +
                     SDL_GetError());
    return ok;
}

// Fills an entry for one of three kinds of key: a flat fill, a bare stretch, or a full copy that
// is flipped, tinted, cut and trimmed. False means SDL failed and no texture is held; the caller
// then marks the entry as failed.
bool CopyCache::Make(const Key& key, SDL_Color mod, Entry& e) {
    const int w = key.w, h = key.h;
    if (key.flip == kFill) {
        // For a fill key.mod is the packed colour itself, and no source texture is involved.
        scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), key.mod);
        return Upload(e, w, h);
    }
    if (!Stretch(key))
        return false;

    Uint32* px = scratch_.data();
    // Has to come before the flip tests, which would otherwise read kStretchOnly as flip bits.
    if (key.flip == kStretchOnly)
        return Upload(e, w, h);
    if (key.flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y)
            std::reverse(px + static_cast<size_t>(y) * static_cast<size_t>(w),
                         px + static_cast<size_t>(y + 1) * static_cast<size_t>(w));
    // Swapping stops at the middle: with h = 5 rows 0 and 4, then 1 and 3 change places, and row 2
    // stays.
    if (key.flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px + static_cast<size_t>(y) * static_cast<size_t>(w),
                             px + static_cast<size_t>(y + 1) * static_cast<size_t>(w),
                             px + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w));
    // The tint, as SDL's modulating blitters apply it (channel * mod / 255).
    if (Pack(mod) != 0xffffffffu) {
        // Integer division drops the remainder: a channel of 200 with a mod of 128 becomes 25600 /
        // 255 = 100.
        for (size_t i = 0, n = scratch_.size(); i < n; ++i) {
            const Uint32 p = px[i];
            const Uint32 a = (p >> 24) * mod.a / 255, r = ((p >> 16) & 0xff) * mod.r / 255,
                         g = ((p >> 8) & 0xff) * mod.g / 255, b = (p & 0xff) * mod.b / 255;
            px[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }

    // Cutting comes after the flips, so the pieces lie where the pixels end up, and after the
    // tint, because an alpha below 255 turns opaque areas into blended ones.
    e.pieces = Cut(px, w, h, kTile, &pool_);
    if (e.pieces.empty())
        return true;  // nothing shows: drawing it is skipping it
    // The texture covers only the box around all pieces, and the offset keeps its place in the
    // full copy. Pieces at (10, 4) sized 20x8 and at (40, 6) sized 10x10 give a 40x12 box at (10,
    // 4); the second piece then sits at (30, 2) inside it.
    SDL_Rect box = e.pieces.front().rect;
    for (const Piece& p : e.pieces)
        SDL_UnionRect(&box, &p.rect, &box);
    for (Piece& p : e.pieces) {
        p.rect.x -= box.x;
        p.rect.y -= box.y;
    }
    e.offsetX = box.x;
    e.offsetY = box.y;
    e.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    // The upload starts at the box's top-left pixel but keeps the full row pitch of w * 4, so SDL
    // steps over the trimmed columns.
    if (!e.texture ||
        SDL_UpdateTexture(e.texture, nullptr,
                          px + static_cast<size_t>(box.y) * static_cast<size_t>(w) + box.x, w * 4) != 0) {
        Log::Warning(std::string("A sprite is drawn the slow way; no texture for its copy: ") +
                     SDL_GetError());
        Destroy(e);
        return false;
    }
    e.w = box.w;
    e.h = box.h;
    // Destroy later takes e.bytes off the total, so exactly the same amount has to be added here.
    e.bytes = static_cast<size_t>(box.w) * static_cast<size_t>(box.h) * 4;
    bytes_ += e.bytes;
    return true;
}

// Uploads the whole of scratch_, which must hold w * h pixels, without cutting or trimming.
bool CopyCache::Upload(Entry& e, int w, int h) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture || SDL_UpdateTexture(e.texture, nullptr, scratch_.data(), w * 4) != 0) {
        Log::Warning(std::string("A sprite is drawn the slow way; no texture for its copy: ") +
                     SDL_GetError());
        Destroy(e);
        return false;
    }
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.w = w;
    e.h = h;
    e.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    bytes_ += e.bytes;
    return true;
}

// Turns the image about its middle, clockwise on screen for a positive angle in degrees. `box`
// receives the result's place relative to the unturned image's top-left corner, and `out` holds
// box.w pixels to a row. Pixels that trace back to nowhere stay 0, and a side below 2 leaves the
// whole result clear, as there are no four texels to mix.
void CopyCache::Turn(const Uint32* pixels, int w, int h, double angle, std::vector<Uint32>& out,
                     SDL_Rect& box) {
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double sn = std::sin(rad), cs = std::cos(rad);
    const double cx = w * 0.5, cy = h * 0.5;
    box = SoftwareTarget::TurnedBox(w, h, sn, cs);
    out.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
    if (!pixels || w < 2 || h < 2)
        return;

    // Each output pixel's centre is traced back into the source in 16.16 fixed point and the four
    // texels around it are mixed, channel by channel and alpha unpremultiplied: the sums SDL's
    // software renderer does, so a copy turned here matches one SDL turns by the same angle. Like
    // SDL it mixes only where all four texels are inside (the source's last row and column only
    // ever take part as the far neighbours).
    const int fcos = static_cast<int>(cs * 65536.0), fsin = static_cast<int>(sn * 65536.0);
    const int fcx = static_cast<int>(cx * 65536.0), fcy = static_cast<int>(cy * 65536.0);
    // Half a texel in 16.16. Taking it off turns pixel centres into texel indices: at angle 0 the
    // pixel at x = 0 gives (0.5 - cx + cx) * 65536 - 32768 = 0, texel 0 with no fraction.
    constexpr int kHalf = 1 << 15;
    // Moves from a towards b by t / 65536: 100 to 200 with t = 32768 gives 100 + 50 = 150.
    auto mix = [](int a, int b, int t) {
        return ((((b - a) * t) >> 16) + a) & 0xff;
    };
    for (int y = 0; y < box.h; ++y) {
        const double qx = box.x + 0.5 - cx, qy = box.y + y + 0.5 - cy;
        int sx = static_cast<int>(fcos * qx + fsin * qy + fcx - kHalf);
        int sy = static_cast<int>(-fsin * qx + fcos * qy + fcy - kHalf);
        Uint32* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(box.w);
        // Only a row's first pixel is worked out in full; one pixel to the right moves the source
        // position by (cos, -sin).
        for (int x = 0; x < box.w; ++x, sx += fcos, sy -= fsin) {
            // The shift rounds down, so a position just left of the image becomes -1 and is
            // rejected instead of passing for texel 0.
            const int ix = sx >> 16, iy = sy >> 16;
            if (ix < 0 || iy < 0 || ix >= w - 1 || iy >= h - 1)
                continue;
            const Uint32* p = pixels + static_cast<size_t>(iy) * static_cast<size_t>(w) + ix;
            const Uint32 c00 = p[0], c01 = p[1], c10 = p[w], c11 = p[w + 1];
            const int ex = sx & 0xffff, ey = sy & 0xffff;
            Uint32 v = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int top =
                    mix(static_cast<int>((c00 >> shift) & 0xff), static_cast<int>((c01 >> shift) & 0xff), ex);
                const int bottom =
                    mix(static_cast<int>((c10 >> shift) & 0xff), static_cast<int>((c11 >> shift) & 0xff), ex);
                v |= static_cast<Uint32>(mix(top, bottom, ey)) << shift;
            }
            row[x] = v;
        }
    }
}

// Returns the stretched pixels that turned copies are sampled from, making them at the first
// request. The angle is not in the key, so all steps of a sprite at one size share one source.
const CopyCache::Entry* CopyCache::TurnSource(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    const Key key{texture, src, w, h, 0, kTurnSource};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // Being over a limit stores nothing, so a later request can succeed once old entries have
        // been dropped.
        if (entries_.size() + 1 > kMaxEntries ||
            bytes_ + static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kMaxBytes)
            return nullptr;
        it = entries_.try_emplace(key, &pool_).first;
        Entry& e = it->second;
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        // Set until the pixels are in place, so that a failed stretch or allocation is remembered
        // and not tried again at each request.
        e.failed = true;
        if (Stretch(key)) {
            e.pixels = static_cast<Uint32*>(SDL_malloc(bytes));
            if (e.pixels) {
                std::memcpy(e.pixels, scratch_.data(), bytes);
                e.w = w;
                e.h = h;
                e.bytes = bytes;
                bytes_ += bytes;
                e.failed = false;
            }
        }
    }
    it->second.lastUse = frame_;
    return it->second.failed ? nullptr : &it->second;
}

// Turns the source by a whole number of steps and uploads only the painted part. A result with
// nothing painted is a success without a texture.
bool CopyCache::MakeTurned(const Entry& source, int step, Entry& e) {
    SDL_Rect box;
    Turn(source.pixels, source.w, source.h, step * kTurnStep, turnScratch_, box);
    const SDL_Rect painted = Painted(turnScratch_.data(), box.w, {0, 0, box.w, box.h});
    if (painted.w <= 0 || painted.h <= 0)
        return true;  // nothing shows
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, painted.w,
                                  painted.h);
    const Uint32* first =
        turnScratch_.data() + static_cast<size_t>(painted.y) * static_cast<size_t>(box.w) + painted.x;
    if (!e.texture || SDL_UpdateTexture(e.texture, nullptr, first, box.w * 4) != 0) {
        Log::Warning(std::string("A particle is drawn the slow way; no texture for its turned copy: ") +
                     SDL_GetError());
        Destroy(e);
        return false;
    }
    // `box` places the turned image against the unturned one and `painted` the visible part within
    // the box: (-5, -5) and (2, 3) add up to (-3, -2).
    e.offsetX = box.x + painted.x;
    e.offsetY = box.y + painted.y;
    e.w = painted.w;
    e.h = painted.h;
    e.bytes = static_cast<size_t>(painted.w) * static_cast<size_t>(painted.h) * 4;
    bytes_ += e.bytes;
    return true;
}

// Serves a copy turned by the nearest whole step, so a spinning sprite reuses a limited set of
// entries. Missing copies are made at once, but no more than kTurnsPerFrame in a frame; past that
// it returns false and a later frame can try again.
bool CopyCache::FindTurned(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                           Prepared& out) {
    // SDL turns a copy at the whole-pixel size it drops the fractions to.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (!turning_ || !texture || w < 2 || h < 2 || w > kMaxTurnSide || h > kMaxTurnSide ||
        !std::isfinite(angle))
        return false;
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by the addition.
    double turn = std::fmod(angle, 360.0);
    if (turn < 0)
        turn += 360.0;
    // An angle just short of a full turn can round up to kTurnSteps; the remainder brings it back
    // to step 0.
    const int step = static_cast<int>(std::lround(turn / kTurnStep)) % kTurnSteps;
    const Key key{texture, src, w, h, static_cast<Uint32>(step), kTurned};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &mode);
        const size_t side = static_cast<size_t>(w + h) + 2;  // the turned box is never wider
        // Room is checked for two entries, the turned copy and its source, before either is made.
        // A 40x30 sprite has side 72 and asks for 20736 + 4800 bytes, an upper bound since the
        // copy is trimmed afterwards.
        if (mode == SDL_ScaleModeNearest || madeThisFrame_ >= kTurnsPerFrame ||
            entries_.size() + 2 > kMaxEntries ||
            bytes_ + side * side * 4 + static_cast<size_t>(w) * static_cast<size_t>(h) * 4 > kMaxBytes)
            return false;
        // Counted before the outcome is known, so failed attempts use up the frame's budget too.
        ++madeThisFrame_;
        const Entry* source = TurnSource(texture, src, w, h);
        if (!source)
            return false;
        // Inserting may rehash the table, but pointers to its elements stay valid, so `source` can
        // still be used below.
        it = entries_.try_emplace(key, &pool_).first;
        ++turned_;
        if (!MakeTurned(*source, step, it->second))
            it->second.failed = true;
    }
    Entry& e = it->second;
    e.lastUse = frame_;
    if (e.failed)
        return false;
    const SDL_Point at = TurnedPlace(dst, angle);
    out.texture = e.texture;
    out.x = at.x + e.offsetX;
    out.y = at.y + e.offsetY;
    out.w = e.w;
    out.h = e.h;
    out.pieces = nullptr;
    out.pieceCount = 0;
    return true;
}

SDL_Point CopyCache::TurnedPlace(const SDL_FRect& dst, double angle) {
    // SDL turns about the middle of the fractional rectangle, which is (dx, dy) from the middle of
    // the whole pixels ours turns about: where the two put the same source point differs by that
    // offset less its turned self, rounded to whole pixels here.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const double dx = dst.w * 0.5 - w * 0.5, dy = dst.h * 0.5 - h * 0.5;
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double sn = std::sin(rad), cs = std::cos(rad);
    // A rectangle 10.8 wide has dx = 0.4. Turned by 180 degrees it gives 0.4 + 0.4 = 0.8, which
    // rounds to a shift of one pixel to the right.
    const double shiftX = dx - (cs * dx - sn * dy), shiftY = dy - (sn * dx + cs * dy);
    return {static_cast<int>(dst.x) + static_cast<int>(std::lround(shiftX)),
            static_cast<int>(dst.y) + static_cast<int>(std::lround(shiftY))};
}

// The pixels belong to the cache and last only until NextFrame, Forget or Clear drops their entry.
// `w` and `h` can come back a pixel off what was asked, so the caller has to use the returned
// values as the row length and height. With `make` false only pixels already held are handed out.
const Uint32* CopyCache::StretchedPixels(SDL_Texture* texture, const SDL_Rect& src, int& w, int& h,
                                         bool make) {
    if (!texture || w < 2 || h < 2 || w > 8192 || h > 8192)
        return nullptr;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &mode);
    if (mode == SDL_ScaleModeNearest)
        return nullptr;  // SDL turns those without mixing
    // A pure test: it neither makes anything nor refreshes lastUse.
    const auto held = [&](int x, int y) {
        const auto it = entries_.find({texture, src, x, y, 0, kTurnSource});
        return it != entries_.end() && !it->second.failed;
    };
    if (!held(w, h) && w > kMaxTurnSide && h > kMaxTurnSide) {
        // A big turning sprite's size, worked out afresh each frame, wavers across a whole pixel
        // (899.99 one frame, 900.01 the next): a copy a pixel off serves, or it would be held
        // up to four times over.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && held(w + dx, h + dy)) {
                    w += dx;
                    h += dy;
                    // held() has just found this entry unfailed, so TurnSource can't return null
                    // here.
                    return TurnSource(texture, src, w, h)->pixels;
                }
    }
    if (!make && !held(w, h))
        return nullptr;
    const Entry* e = TurnSource(texture, src, w, h);
    return e ? e->pixels : nullptr;
}

// Returns the entry for a key, and makes it only if the key was also asked for in the previous
// frame. A key seen in frames 10 and 11 is made in 11; one seen in 10 and 12 starts over in 12.
CopyCache::Entry* CopyCache::Lookup(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // First sightings are noted in a fixed table, so keys that change every frame cost no memory.
        const size_t hash = KeyHash{}(key);
        Seen* slot = nullptr;
        bool lastFrameToo = false;
        for (size_t probe = 0; probe < kProbes; ++probe) {
            Seen& s = seen_[(hash + probe) % seen_.size()];
            // Only hashes are compared. A clash could at worst get a copy made a frame early, as
            // the map itself compares whole keys.
            if (s.hash == hash) {
                slot = &s;
                lastFrameToo = s.frame + 1 == frame_;
                break;
            }
            // The first free slot is remembered, but the search goes on, because this hash may be
            // noted further along.
            if (!slot && s.frame + 1 < frame_)
                slot = &s;  // free: nothing was noted here this frame or the last
        }
        if (!lastFrameToo) {
            // With every probed slot in use the key goes unnoted and gets another chance next
            // time.
            if (slot)
                *slot = {hash, frame_};
            return nullptr;
        }
        // The size before trimming is an upper bound. A refused key's sighting is not renewed, so
        // it has to be noted afresh before the next attempt.
        if (bytes_ + static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4 > kMaxBytes)
            return nullptr;
        it = entries_.try_emplace(key, &pool_).first;
        const SDL_Color mod{static_cast<Uint8>(key.mod >> 16), static_cast<Uint8>(key.mod >> 8),
                            static_cast<Uint8>(key.mod), static_cast<Uint8>(key.mod >> 24)};
        // The failed entry stays in the map, which keeps the work and its warning from recurring
        // every frame.
        if (!Make(key, mod, it->second))
            it->second.failed = true;
    }
    Entry& e = it->second;
    e.lastUse = frame_;
    return e.failed ? nullptr : &e;
}

// Finds the flipped and tinted copy for a rectangle and says where to draw it. The pieces handed
// out point into the entry, so they must not be kept after it is dropped.
bool CopyCache::Find(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                     SDL_RendererFlip flip, Prepared& out) {
    // SDL's software renderer places a copy on whole pixels by dropping the fractions. A size a hair
    // under a whole number (a moving object's corners, subtracted) counts as that number, so one copy
    // serves it wherever it moves.
    const int w = static_cast<int>(dst.w + 1e-3f), h = static_cast<int>(dst.h + 1e-3f);
    if (!texture || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    const Key key{texture, src, w, h, Pack(mod), static_cast<int>(flip)};
    const Entry* e = nullptr;
    out.alpha = 255;
    if (mod.a == 255) {
        e = Lookup(key);
    } else {
        // While a sprite fades, its alpha differs each frame, so its own key never recurs but the
        // solid one does: from the second frame a single solid copy serves the whole fade, with
        // out.alpha doing the fading. A steady alpha finds its own key again in the second frame
        // and gets a copy with the alpha worked in.
        Key solid = key;
        solid.mod |= 0xff000000u;
        if (entries_.find(solid) != entries_.end()) {
            e = Lookup(solid);  // fading, or faded from a copy shown whole
            out.alpha = mod.a;
        } else if (!(e = Lookup(key))) {
            e = Lookup(solid);
            out.alpha = mod.a;
        }
    }
    if (!e)
        return false;
    out.texture = e->texture;
    out.x = static_cast<int>(dst.x) + e->offsetX;
    out.y = static_cast<int>(dst.y) + e->offsetY;
    out.pieces = e->pieces.data();
    // An entry without a texture is entirely clear: the answer is still true, with no pieces to
    // draw.
    out.pieceCount = e->texture ? static_cast<int>(e->pieces.size()) : 0;
    return true;
}

bool CopyCache::FindStretched(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                              Prepared& out) {
    // Exactly the size SDL turns at, or it would stretch again.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (!texture || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    // The copy is untinted and unflipped, so the key has a fixed white tint and one entry serves
    // every tint.
    const Entry* e = Lookup({texture, src, w, h, 0xffffffffu, kStretchOnly});
    if (!e || !e->texture)
        return false;
    out.texture = e->texture;
    out.x = static_cast<int>(dst.x);
    out.y = static_cast<int>(dst.y);
    out.pieces = nullptr;
    out.pieceCount = 0;
    return true;
}

bool CopyCache::FindFill(const SDL_FRect& rect, SDL_Color color, Prepared& out) {
    const int w = static_cast<int>(rect.w), h = static_cast<int>(rect.h);
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    // The colour, alpha included, is in the pixels, so each colour has its own entry. The null
    // texture keeps fills out of Forget's reach when a real texture is forgotten.
    const Entry* e = Lookup({nullptr, {0, 0, 0, 0}, w, h, Pack(color), kFill});
    if (!e || !e->texture)
        return false;
    out.texture = e->texture;
    out.x = static_cast<int>(rect.x);
    out.y = static_cast<int>(rect.y);
    out.pieces = nullptr;
    out.pieceCount = 0;
    return true;
}

// A failed entry can come through here twice, at the failure and again when it is erased, so the
// pointers and the byte count are reset to make the second call change nothing.
void CopyCache::Destroy(Entry& e) {
    if (e.texture)
        SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    SDL_free(e.pixels);
    e.pixels = nullptr;
    bytes_ -= e.bytes;
    e.bytes = 0;
}

// Keys hold the bare texture pointer, so this has to run when a texture goes away; a new texture
// at the same address would otherwise be given the old one's copies.
void CopyCache::Forget(SDL_Texture* texture) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.texture == texture)
            it = Erase(it);
        else
            ++it;
    }
}

// Removes one entry and keeps turned_ and the sweep's cursor right. Erasing the entry under the
// cursor would leave it dangling, so it moves on to the next one.
std::pmr::unordered_map<CopyCache::Key, CopyCache::Entry, CopyCache::KeyHash>::iterator CopyCache::Erase(
    std::pmr::unordered_map<Key, Entry, KeyHash>::iterator it) {
    Destroy(it->second);
    if (it->first.flip == kTurned)
        --turned_;
    // cursorBuckets_ is 0 before the first sweep and after Clear, when cursor_ must not be
    // compared, so it is tested first.
    const bool atCursor = cursorBuckets_ != 0 && it == cursor_;
    auto next = entries_.erase(it);
    if (atCursor)
        cursor_ = next;
    return next;
}

void CopyCache::Clear() {
    for (auto& [key, e] : entries_)
        Destroy(e);
    entries_.clear();
    bytes_ = 0;
    turned_ = 0;
    // Clearing the map invalidated the cursor; 0 makes the next NextFrame set it again.
    cursorBuckets_ = 0;
}

// Starts a new frame and drops copies that have gone unused for long. The limits on looks and
// drops spread the work over many frames, with cursor_ marking where to go on.
void CopyCache::NextFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    if (cursorBuckets_ != entries_.bucket_count()) {  // never set, or the table grew
        cursor_ = entries_.begin();
        cursorBuckets_ = entries_.bucket_count();
    }
    int dropped = 0;
    // Each look drops at most one entry and there are fewer looks so far than entries at the
    // start, so the map can't be empty when the cursor wraps round.
    for (size_t looked = 0, n = entries_.size();
         looked < std::min(n, kLooksPerFrame) && dropped < kDropsPerFrame; ++looked) {
        if (cursor_ == entries_.end())
            cursor_ = entries_.begin();
        const bool turned = cursor_->first.flip == kTurned || cursor_->first.flip == kTurnSource;
        // With a keep time of 60, say, an entry last used in frame 100 is dropped from frame 161
        // on. Turned copies and their sources have a keep time of their own.
        if (cursor_->second.lastUse + (turned ? kKeepTurnedFrames : kKeepFrames) < frame_) {
            cursor_ = Erase(cursor_);
            ++dropped;
        } else {
            ++cursor_;
        }
    }
}

}  // namespace engine::sdl
