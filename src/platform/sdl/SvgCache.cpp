/*
 * Turns SVG bytes into textures per file and quantised scale, and hands out pointers to the stored
 * rasters. Get is the main path: it reads the bytes once, looks for a matching raster, and
 * otherwise stretches a recent one or rasterises on the spot. Prepare and MakeLater run the same
 * Load step on other threads, but textures are made and filed in Keep on the calling thread. The
 * single later_ slot carries one background job, which Collect or Get files through FinishLater.
 * The running byte count and frame counter decide what is retired.
 */
#include "platform/sdl/SvgCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include <SDL_image.h>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/sdl/CopyCache.h"

namespace engine::sdl {

namespace {
// An empty slot counts as 0; a 256 x 128 raster counts as 131072 bytes. Widening before the
// multiplication keeps the product out of int range limits.
size_t BytesOf(const SvgCache::Raster& r) {
    return r.texture ? static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4 : 0;
}
}  // namespace

// The copy cache must forget the texture while its pointer is still valid. bytes_ is left alone
// here, so callers adjust it themselves.
void SvgCache::Retire(SDL_Texture* texture) {
    if (copies_)
        copies_->Forget(texture);
    SDL_DestroyTexture(texture);
}

SvgCache::SvgCache(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
    // The smaller of the two reported sides becomes the limit. A width of 0 means the renderer
    // states none, which keeps the default of 4096; a renderer offering 16384 is held to 8192.
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height
                                                                                   : info.max_texture_width);
    maxTexture_ = std::min(maxTexture_, 8192);
}

SvgCache::~SvgCache() {
    // The worker reads an entry's bytes and writes into later_, so it has to end before either is
    // destroyed. A surface it finished but nobody collected is freed next.
    if (later_.worker.joinable())
        later_.worker.join();
    SDL_FreeSurface(later_.surface);
    DropTextures();
}

// Rounds up in powers of 1.25: 1.3 gives k = 2 and 1.5625, 0.7 gives k = -1 and 0.8. The small
// tolerance keeps a scale that lands a hair above a step from jumping to the next. The negated
// test also catches NaN.
float SvgCache::QuantiseScale(float scale) {
    if (!(scale > 0))
        return 1.0f / 64;
    scale = std::clamp(scale, 1.0f / 64, 16.0f);
    // Exact steps from 1 up or down, so the native size (scale 1) is always one of them.
    const float k = std::ceil(std::log(scale) / std::log(kScaleStep) - 1e-3f);
    // Equal k gives the same float exactly, which is what lets the lookups compare scales with ==.
    return std::pow(kScaleStep, k);
}

bool SvgCache::LoadBytes(const std::string& file, Entry& e) {
    // Set before the read, so a file that fails is not read again; failed then makes later calls
    // give up early.
    e.loaded = true;
    e.rasters.reserve(kRastersPerFile);  // pointers handed out stay valid while a file gains rasters
    const std::string path = assetsDir_ + "/" + file;
    // In one read, as the page's in-memory files are slow to stream (every sprite is read at start).
    const ReadResult read = AtomicFile::ReadFile(path);
    if (!read) {
        Log::Error(read.notFound ? "Missing sprite file: " + path : read.error);
        e.failed = true;
        return false;
    }
    e.bytes.assign(read.bytes->begin(), read.bytes->end());
    if (e.bytes.empty()) {
        Log::Error("Empty sprite file: " + path);
        e.failed = true;
        return false;
    }
    return true;
}

void MakeGreyscale(SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4)
        return;
    // Rows are stepped by pitch because they may be padded. The weights add up to 1, so the result
    // stays within 0 to 255: pure red (255, 0, 0) becomes 76.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            const auto l = static_cast<Uint8>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            row[x] = SDL_MapRGBA(s->format, l, l, l, a);
        }
    }
    SDL_UnlockSurface(s);
}

// Rounds up so that no edge is cut, less a tolerance that keeps float noise from adding a texel.
// Too large a size shrinks both sides by one factor: 8192 x 2048 under a limit of 4096 becomes
// 4096 x 1024. Neither side drops below 1.
SDL_Point SvgCache::RasterSize(Vec2 nativeSize, float scale) const {
    int w = std::max(1, static_cast<int>(std::ceil(nativeSize.x * scale - 1e-3f)));
    int h = std::max(1, static_cast<int>(std::ceil(nativeSize.y * scale - 1e-3f)));
    if (w > maxTexture_ || h > maxTexture_) {
        const float fit = static_cast<float>(maxTexture_) / static_cast<float>(std::max(w, h));
        w = std::max(1, static_cast<int>(w * fit));
        h = std::max(1, static_cast<int>(h * fit));
    }
    return {w, h};
}

SDL_Surface* SvgCache::Load(const Entry& e, SDL_Point size) {
    // The stream reads e.bytes in place without copying, so the string must stay unchanged until
    // Load returns. The SVG loader does not close the stream, hence the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, size.x, size.y) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    return surface;
}

SvgCache::Raster* SvgCache::Rasterise(const std::string& file, Entry& e, Vec2 nativeSize, float scale,
                                      bool grey) {
    SDL_Surface* surface = Load(e, RasterSize(nativeSize, scale));
    return Keep(file, e, surface, surface ? std::string() : IMG_GetError(), scale, grey);
}

// Takes ownership of the surface and frees it on every path. Must run on the thread that owns the
// renderer, as it creates a texture.
SvgCache::Raster* SvgCache::Keep(const std::string& file, Entry& e, SDL_Surface* surface,
                                 const std::string& error, float scale, bool grey) {
    if (!surface) {
        Log::Error("Cannot rasterise sprite " + assetsDir_ + "/" + file + ": " + error);
        e.failed = true;
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            Log::Error("Cannot convert sprite " + file + ": " + SDL_GetError());
            e.failed = true;
            return nullptr;
        }
    }
    if (grey)
        MakeGreyscale(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Raster r;
    r.width = surface->w;
    r.height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("Cannot make a texture for sprite " + file + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    r.texture = texture;
    r.scale = scale;
    r.grey = grey;
    r.lastUse = frame_;
    bytes_ += BytesOf(r);
    // The new raster is already counted but not yet in e.rasters, so trimming makes room for it
    // and cannot pick it. Trimming may also empty a slot of this same file, which the search below
    // then reuses.
    TrimToBudget();

    // An empty slot first, else the file's least recently used raster.
    const auto slot =
        std::find_if(e.rasters.begin(), e.rasters.end(), [](const Raster& x) { return !x.texture; });
    if (slot != e.rasters.end()) {
        *slot = r;
        return &*slot;
    }
    // Replacing in place at the cap keeps the vector within its reserved capacity, so push_back
    // never moves the rasters others point to.
    if (static_cast<int>(e.rasters.size()) >= kRastersPerFile) {
        auto oldest =
            std::min_element(e.rasters.begin(), e.rasters.end(),
                             [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        bytes_ -= BytesOf(*oldest);
        Retire(oldest->texture);
        *oldest = r;
        return &*oldest;
    }
    e.rasters.push_back(r);
    return &e.rasters.back();
}

// Retires one raster per pass, the least recently used across all files. With kKeepFrames at 90, a
// raster last drawn on frame 10 can go from frame 101 on. Being drawn stretched does not count as
// a use here.
void SvgCache::TrimToBudget() {
    while (bytes_ > kMaxBytes) {
        Raster* oldest = nullptr;
        for (auto& [name, e] : entries_)
            for (Raster& r : e.rasters)
                if (r.texture && r.lastUse + kKeepFrames < frame_ && (!oldest || r.lastUse < oldest->lastUse))
                    oldest = &r;
        if (!oldest)
            return;  // everything held was drawn lately: over the budget for now, not for good
        bytes_ -= BytesOf(*oldest);
        Retire(oldest->texture);
        *oldest = Raster{};
        oldest->scale = -1;  // matches no draw
    }
}

void SvgCache::DropUndrawnSince(uint64_t frame) {
    for (auto& [name, e] : entries_) {
        for (Raster& r : e.rasters) {
            // A raster drawn on `frame` itself stays; only earlier ones go.
            if (r.texture && r.lastUse < frame) {
                bytes_ -= BytesOf(r);
                Retire(r.texture);
                r = Raster{};
                r.scale = -1;  // matches no draw
            }
        }
    }
}

void SvgCache::Preload(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        // A file that already has an entry is skipped, even one that failed. Names without a
        // lower-case .svg ending get no entry at all.
        if (file.empty() || entries_.count(file))
            continue;
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0)
            LoadBytes(file, entries_.emplace(file, Entry{}).first->second);
    }
}

void SvgCache::Prepare(const std::vector<Request>& requests) {
    // The pointers lead into entries_, whose elements stay put when later requests add more files.
    struct Job {
        const std::string* file;
        Entry* entry;
        float scale;
        SDL_Point size;
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        auto it = entries_.find(r.file);
        if (it == entries_.end())
            it = entries_.emplace(r.file, Entry{}).first;
        Entry& e = it->second;
        if (e.failed || (!e.loaded && !LoadBytes(r.file, e)))
            continue;
        const float scale = QuantiseScale(r.drawScale);
        const auto has = [scale](const Raster& x) {
            return x.texture && !x.grey && x.scale == scale;
        };
        // Two requests may share a step: draw scales 0.9 and 1 both quantise to 1 and need one
        // job.
        const auto twin = [&](const Job& j) {
            return j.entry == &e && j.scale == scale;
        };
        if (later_.entry == &e && later_.scale == scale)
            continue;  // on its way
        if (std::none_of(e.rasters.begin(), e.rasters.end(), has) &&
            std::none_of(jobs.begin(), jobs.end(), twin))
            jobs.push_back({&it->first, &e, scale, RasterSize(r.nativeSize, scale)});
    }
    if (jobs.size() < 2)
        return;  // nothing to share out: drawn as it comes
    // The biggest first, so that the last to finish is a small one.
    std::sort(jobs.begin(), jobs.end(),
              [](const Job& a, const Job& b) { return a.size.x * a.size.y > b.size.x * b.size.y; });
    // Each fetch_add hands out an index once, so no two threads touch the same job, and the vector
    // no longer grows while they run.
    std::atomic<size_t> next{0};
    const auto work = [&jobs, &next] {
        size_t i = next.fetch_add(1);
        for (; i < jobs.size(); i = next.fetch_add(1)) {
            jobs[i].surface = Load(*jobs[i].entry, jobs[i].size);
            // SDL keeps its error text per thread, so it must be copied on the thread that failed.
            if (!jobs[i].surface)
                jobs[i].error = IMG_GetError();
        }
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    work();  // a page without threads: one after the other, as when drawn
#else
    // Parsing and rasterising touch nothing shared; the textures are made here after.
    std::vector<std::thread> helpers;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // One less, because this thread works too: 10 jobs on 8 cores give 3 helpers. An unknown core
    // count of 0 is taken as 1, giving none.
    const size_t count = std::min({jobs.size(), cores, size_t{kRasterThreads}}) - 1;
    try {
        for (size_t i = 0; i < count; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // fewer helpers: this thread does the rest
    }
    work();
    // Every helper must be done before the surfaces are read, and before jobs and next go out of
    // scope.
    for (std::thread& t : helpers)
        t.join();
#endif
    for (Job& j : jobs)
        Keep(*j.file, *j.entry, j.surface, j.error, j.scale, false);
}

bool SvgCache::MakeLater(const std::string& file, Vec2 nativeSize, float drawScale) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    Get(file, nativeSize, drawScale);
    return true;
#else
    // Busy is the only case that returns false. A failed file or a raster already held returns
    // true, since there is nothing to wait for.
    if (later_.entry)
        return false;
    auto it = entries_.find(file);
    if (it == entries_.end())
        it = entries_.emplace(file, Entry{}).first;
    Entry& e = it->second;
    if (e.failed || (!e.loaded && !LoadBytes(file, e)))
        return true;
    const float scale = QuantiseScale(drawScale);
    if (std::any_of(e.rasters.begin(), e.rasters.end(),
                    [scale](const Raster& r) { return r.texture && !r.grey && r.scale == scale; }))
        return true;
    later_.file = &it->first;
    later_.entry = &e;
    later_.scale = scale;
    later_.size = RasterSize(nativeSize, scale);
    later_.done.store(false);
    later_.moving = false;
    try {
        // The entry's bytes are not changed while it has them (they are only ever read once).
        later_.worker = std::thread([this] {
            later_.surface = Load(*later_.entry, later_.size);
            if (!later_.surface)
                later_.error = IMG_GetError();
            // Written last: whoever sees done with an acquire load also sees the surface and error
            // stored before it.
            later_.done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // Cleared first, or Get would take the job as running and try to join a thread that never
        // started.
        later_.entry = nullptr;
        Get(file, nativeSize, drawScale);  // no thread to be had: made now, as before
    }
    return true;
#endif
}

bool SvgCache::Collect() {
    // Never blocks on rasterising: an unfinished job is left alone and the answer is false.
    if (later_.entry && later_.done.load(std::memory_order_acquire))
        FinishLater();
    return later_.entry == nullptr;
}

void SvgCache::FinishLater() {
    later_.worker.join();
    Entry& e = *later_.entry;
    // The slot is freed and the surface taken out before Keep, which frees that surface; the
    // destructor then has nothing left to free twice.
    later_.entry = nullptr;
    SDL_Surface* surface = later_.surface;
    later_.surface = nullptr;
    Keep(*later_.file, e, surface, later_.error, later_.scale, false);
    later_.error.clear();
}

const SvgCache::Raster* SvgCache::Get(const std::string& file, Vec2 nativeSize, float drawScale, bool grey) {
    auto it = entries_.find(file);
    if (it == entries_.end())
        it = entries_.emplace(file, Entry{}).first;
    Entry& e = it->second;
    if (e.failed)
        return nullptr;
    if (!e.loaded && !LoadBytes(file, e))
        return nullptr;
    const float scale = QuantiseScale(drawScale);
    // The wanted raster is being made: wait for it, unless the job is for a size change, is
    // unfinished, and a recent raster can stand in. After the wait, the loop below finds it.
    if (later_.entry == &e && later_.scale == scale &&
        !(later_.moving && !later_.done.load() && Moving(e, scale))) {
        FinishLater();  // wanted before it was ready
        if (e.failed)
            return nullptr;
    }
    // Emptied slots need no check, as their scale of -1 never equals a quantised scale.
    for (Raster& r : e.rasters) {
        if (r.grey == grey && r.scale == scale) {
            r.lastUse = frame_;
            return &r;
        }
    }
    if (Raster* moving = grey || inLater_ ? nullptr : Moving(e, scale)) {
        // Drawn at another size on the frame before: a tween or a resize passing through. The size
        // it is on its way to is made on the worker, and until it is ready the raster held is
        // stretched to it, so no frame of the way waits for a raster.
        if (later_.entry == &e && later_.scale == scale) {
            // Recording a stretched use keeps this raster eligible on the next frame. The caller
            // receives a raster whose scale is not the one it asked for.
            moving->stretchedUse = frame_;
            return moving;
        }
        if (!later_.entry) {
            // Stops the Get that MakeLater may fall back on from entering this branch and calling
            // MakeLater again.
            inLater_ = true;
            MakeLater(file, nativeSize, drawScale);
            inLater_ = false;
            if (later_.entry == &e) {
                later_.moving = true;
                moving->stretchedUse = frame_;
                return moving;
            }
        }
    }
    // Reached on a first draw, for grey, or while the worker is busy with another job; the caller
    // waits for this raster.
    return Rasterise(file, e, nativeSize, scale, grey);
}

SvgCache::Raster* SvgCache::Moving(Entry& e, float scale) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)e;
    (void)scale;
    return nullptr;  // no worker to make it on
#else
    // Of the rasters drawn on the last frame, the one nearest the scale wanted.
    Raster* best = nullptr;
    // Closeness is measured in logarithms, so it counts steps rather than differences: for a
    // wanted 1, 1.5625 (two steps) beats 0.512 (three steps), though 0.512 is nearer by
    // subtraction.
    for (Raster& r : e.rasters)
        if (r.texture && !r.grey && std::max(r.lastUse, r.stretchedUse) + 1 >= frame_ &&
            (!best || std::fabs(std::log(r.scale / scale)) < std::fabs(std::log(best->scale / scale))))
            best = &r;
    return best;
#endif
}

// Unlike trimming, this removes the slots, so raster pointers handed out earlier are no longer
// valid. A running background job is unaffected, as it reads only file bytes.
void SvgCache::DropTextures() {
    for (auto& [name, e] : entries_) {
        for (Raster& r : e.rasters)
            if (r.texture)
                Retire(r.texture);
        e.rasters.clear();
    }
    bytes_ = 0;
}

size_t SvgCache::TextureCount() const {
    size_t n = 0;
    for (const auto& [name, e] : entries_)
        n += TextureCount(name);
    return n;
}

// Counts grey and coloured rasters alike, but not emptied slots; an unknown file gives 0.
size_t SvgCache::TextureCount(const std::string& file) const {
    const auto it = entries_.find(file);
    if (it == entries_.end())
        return 0;
    return static_cast<size_t>(std::count_if(it->second.rasters.begin(), it->second.rasters.end(),
                                             [](const Raster& r) { return r.texture != nullptr; }));
}

size_t SvgCache::TextureBytes() const {
    return bytes_;
}

}  // namespace engine::sdl
