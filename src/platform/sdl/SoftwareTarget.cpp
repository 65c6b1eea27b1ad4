#include "platform/sdl/SoftwareTarget.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {

// x / 255 rounded down, for x up to 255 * 255.
inline Uint32 Div255(Uint32 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Narrows [from, to) to the columns i where lo <= start + step * i < hi.
void Within(int start, int step, int lo, int hi, int& from, int& to) {
    auto floorDiv = [](long long a, long long b) {  // b > 0
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    };
    const long long a = start;
    long long first = from, last = to;  // last exclusive
    if (step == 0) {
        if (a < lo || a >= hi)
            last = first;
    } else if (step > 0) {
        first = std::max(first, -floorDiv(-(lo - a), step));  // ceil((lo - a) / step)
        last = std::min(last, floorDiv(hi - 1 - a, step) + 1);
    } else {
        const long long b = -static_cast<long long>(step);
        last = std::min(last, floorDiv(a - lo, b) + 1);
        first = std::max(first, floorDiv(a - hi, b) + 1);
    }
    from = static_cast<int>(first);
    to = static_cast<int>(std::max(first, last));
}

bool Inside(SDL_Surface* s, const SDL_Rect& area, SDL_Rect& out) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    return SDL_IntersectRect(&area, &whole, &out) == SDL_TRUE;
}

}  // namespace

bool SoftwareTarget::Known(const SDL_Surface* s) {
    if (!s || !s->format || !s->pixels || SDL_MUSTLOCK(s))
        return false;
    const SDL_PixelFormat& f = *s->format;
    return f.BytesPerPixel == 4 && f.Rmask == 0x00ff0000u && f.Gmask == 0x0000ff00u &&
           f.Bmask == 0x000000ffu && (f.Amask == 0 || f.Amask == 0xff000000u);
}

bool SoftwareTarget::Attach(SDL_Window* window, SDL_Renderer* renderer) {
    window_ = nullptr;
    SDL_RendererInfo info;
    if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0 || SDL_GetRenderTarget(renderer) != nullptr)
        return false;
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!Known(s))
        return false;
    // Two probe colours drawn by SDL must show up in the surface's first pixel.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (const Uint32 probe : {0x123456u, 0xfedcbau}) {
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(probe >> 16), static_cast<Uint8>(probe >> 8),
                               static_cast<Uint8>(probe), 255);
        SDL_RenderDrawPoint(renderer, 0, 0);
        SDL_RenderFlush(renderer);
        if ((Row(s, 0)[0] & 0x00ffffffu) != probe)
            return false;
    }
    window_ = window;
    renderer_ = renderer;
    return true;
}

SDL_Surface* SoftwareTarget::Pixels() {
    if (!window_ || SDL_GetRenderTarget(renderer_) != nullptr)
        return nullptr;
    SDL_RenderFlush(renderer_);
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return Known(s) ? s : nullptr;
}

namespace {

// Each 8-bit channel of n pixels as (c * k[channel]) / 255 rounded down, then plus add[channel]
// (which must not carry): the multiply and the blended fill, channel by channel as SDL sums them.
// k and add are per byte of the pixel word, lowest first.
void MulAdd(Uint32* px, int n, const Uint8 k[4], Uint32 add) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i kk = _mm_setr_epi16(k[0], k[1], k[2], k[3], k[0], k[1], k[2], k[3]);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i plus = _mm_set1_epi32(static_cast<int>(add));
    auto lanes = [&](__m128i x) {
        const __m128i m = _mm_mullo_epi16(x, kk);  // at most 255 * 255: fits 16 bits
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        const __m128i lo = lanes(_mm_unpacklo_epi8(p, zero)), hi = lanes(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_add_epi32(_mm_packus_epi16(lo, hi), plus));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 p = px[i];
        Uint32 out = 0;
        for (int c = 0; c < 4; ++c)
            out |= Div255(((p >> (8 * c)) & 0xffu) * k[c]) << (8 * c);
        px[i] = out + add;
    }
}

// Turned pixels `src` (ARGB, straight alpha) tinted by `mod` and blended onto `dst`, with the sums of
// SDL's general blitter: the tint, then the colour times its alpha, then what lies under it kept by
// (255 - alpha) / 255, each rounded down.
void BlendRow(Uint32* dst, const Uint32* src, int n, SDL_Color mod, bool dstAlpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i m = _mm_setr_epi16(mod.b, mod.g, mod.r, mod.a, mod.b, mod.g, mod.r, mod.a);
    const __m128i full = _mm_set1_epi16(255);
    // The top byte of a pixel without alpha is written 0, of one with alpha blended like a channel.
    const __m128i keepTop = dstAlpha ? _mm_set1_epi16(-1) : _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    auto alphas = [](__m128i x) {  // each pixel's alpha in all four of its lanes
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
    };
    auto two = [&](__m128i s16, __m128i d16) {
        const __m128i tinted = div255(_mm_mullo_epi16(s16, m));
        const __m128i a = alphas(tinted);
        // Colour lanes times alpha; the alpha lane keeps its value (times 255, divided by 255).
        const __m128i premul = div255(_mm_mullo_epi16(
            tinted, _mm_or_si128(_mm_andnot_si128(_mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1), a),
                                 _mm_and_si128(_mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1), full))));
        const __m128i kept = div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        return _mm_and_si128(_mm_add_epi16(premul, kept), keepTop);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff)
            continue;  // four clear pixels
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 v = src[i];
        if ((v >> 24) == 0)
            continue;
        const Uint32 sA = Div255((v >> 24) * mod.a);
        const Uint32 sR = Div255(Div255(((v >> 16) & 0xff) * mod.r) * sA),
                     sG = Div255(Div255(((v >> 8) & 0xff) * mod.g) * sA),
                     sB = Div255(Div255((v & 0xff) * mod.b) * sA);
        const Uint32 d = dst[i], keep = 255 - sA;
        const Uint32 dR = sR + Div255(keep * ((d >> 16) & 0xff)), dG = sG + Div255(keep * ((d >> 8) & 0xff)),
                     dB = sB + Div255(keep * (d & 0xff));
        const Uint32 dA = dstAlpha ? sA + Div255(keep * (d >> 24)) : 0;
        dst[i] = (dA << 24) | (dR << 16) | (dG << 8) | dB;
    }
}

}  // namespace

void SoftwareTarget::Multiply(SDL_Surface* s, const SDL_Rect& area, Uint8 keep) {
    SDL_Rect r;
    if (!s || !Inside(s, area, r))
        return;
    // SDL writes a multiplied pixel of a surface without alpha with its top byte cleared, and keeps
    // the alpha of one with.
    const Uint8 k[4] = {keep, keep, keep, static_cast<Uint8>(s->format->Amask ? 255 : 0)};
    for (int y = r.y; y < r.y + r.h; ++y)
        MulAdd(Row(s, y) + r.x, r.w, k, 0);
}

void SoftwareTarget::Blend(SDL_Surface* s, const SDL_Rect& area, SDL_Color c) {
    SDL_Rect r;
    if (!s || !Inside(s, area, r) || c.a == 0)
        return;
    const bool alpha = s->format->Amask != 0;
    const Uint32 a = c.a;
    const Uint8 inva = static_cast<Uint8>(255 - a);
    // SDL premultiplies the colour, then keeps (255 - a) / 255 of what lies under it.
    const Uint32 add =
        (alpha ? a << 24 : 0) | (Div255(c.r * a) << 16) | (Div255(c.g * a) << 8) | Div255(c.b * a);
    const Uint8 k[4] = {inva, inva, inva, static_cast<Uint8>(alpha ? inva : 0)};
    for (int y = r.y; y < r.y + r.h; ++y)
        MulAdd(Row(s, y) + r.x, r.w, k, add);
}

SDL_Rect SoftwareTarget::TurnedBox(int w, int h, double sn, double cs) {
    const double cx = w * 0.5, cy = h * 0.5;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const double px : {0.5, w - 0.5})
        for (const double py : {0.5, h - 0.5}) {
            const double dx = px - cx, dy = py - cy;
            const double tx = cx + cs * dx - sn * dy, ty = cy + sn * dx + cs * dy;
            x0 = std::min(x0, tx);
            x1 = std::max(x1, tx);
            y0 = std::min(y0, ty);
            y1 = std::max(y1, ty);
        }
    SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    box.w = static_cast<int>(std::ceil(x1)) - box.x;
    box.h = static_cast<int>(std::ceil(y1)) - box.y;
    return box;
}

void SoftwareTarget::Turn(SDL_Surface* s, const SDL_Rect& clip, const Uint32* pixels, int w, int h, int x,
                          int y, double angle, SDL_Color mod) {
    if (!s || !pixels || w < 2 || h < 2 || mod.a == 0 || !std::isfinite(angle))
        return;
    // The turned box and the fixed-point tracing are CopyCache::Turn's, which are SDL's.
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double sn = std::sin(rad), cs = std::cos(rad);
    const double cx = w * 0.5, cy = h * 0.5;
    const SDL_Rect box = TurnedBox(w, h, sn, cs);
    const SDL_Rect placed{x + box.x, y + box.y, box.w, box.h};
    SDL_Rect wanted, r;
    if (SDL_IntersectRect(&placed, &clip, &wanted) != SDL_TRUE || !Inside(s, wanted, r))
        return;

    const int fcos = static_cast<int>(cs * 65536.0), fsin = static_cast<int>(sn * 65536.0);
    const int fcx = static_cast<int>(cx * 65536.0), fcy = static_cast<int>(cy * 65536.0);
    constexpr int kHalf = 1 << 15;
    auto mix = [](int a, int b, int t) {
        return ((((b - a) * t) >> 16) + a) & 0xff;
    };
    const bool dstAlpha = s->format->Amask != 0;
    const int firstColumn = r.x - placed.x;
    // A row is turned into `line` first, then blended in one pass.
    constexpr int kChunk = 2048;
    Uint32 line[kChunk];
    for (int oy = r.y; oy < r.y + r.h; ++oy) {
        const double qx = box.x + 0.5 - cx, qy = box.y + (oy - placed.y) + 0.5 - cy;
        const int sx0 = static_cast<int>(fcos * qx + fsin * qy + fcx - kHalf) + firstColumn * fcos;
        const int sy0 = static_cast<int>(-fsin * qx + fcos * qy + fcy - kHalf) - firstColumn * fsin;
        // The columns whose four texels all lie inside the source.
        int from = 0, to = r.w;
        Within(sx0, fcos, 0, (w - 1) << 16, from, to);
        Within(sy0, -fsin, 0, (h - 1) << 16, from, to);
        Uint32* row = Row(s, oy) + r.x;
        for (int start = from; start < to; start += kChunk) {
            const int n = std::min(kChunk, to - start);
            int sx = sx0 + start * fcos, sy = sy0 - start * fsin;
            int i = 0;
#if defined(__SSE2__)
            // Four pixels at a time. Every column here has its four texels inside the source, and
            // w, h are below 32768 (the copies' limit is 8192), so a texel's index is one 16-bit
            // multiply-add of (x, y) with (1, w).
            if (w < 32768 && h < 32768) {
                const __m128i zero = _mm_setzero_si128();
                const __m128i low = _mm_set1_epi32(0xffff);
                const __m128i stride =
                    _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(w) << 16) | 1u));
                __m128i vx = _mm_setr_epi32(sx, sx + fcos, sx + 2 * fcos, sx + 3 * fcos);
                __m128i vy = _mm_setr_epi32(sy, sy - fsin, sy - 2 * fsin, sy - 3 * fsin);
                const __m128i stepX = _mm_set1_epi32(4 * fcos), stepY = _mm_set1_epi32(-4 * fsin);
                // SDL's mix of a and b by t / 65536 (t below 65536), lane by lane: mulhi takes t as
                // signed, which is 65536 short for t of 32768 and over, so b - a is added back then.
                auto mix16 = [](__m128i a, __m128i b, __m128i t) {
                    const __m128i d = _mm_sub_epi16(b, a);
                    const __m128i m =
                        _mm_add_epi16(_mm_mulhi_epi16(d, t), _mm_and_si128(d, _mm_srai_epi16(t, 15)));
                    return _mm_add_epi16(a, m);
                };
                // The fractions of pixels 2k and 2k + 1, each in its pixel's four lanes.
                auto pairFractions = [](__m128i f, int k) {
                    const __m128i two = k == 0 ? _mm_shuffle_epi32(f, _MM_SHUFFLE(1, 1, 0, 0))
                                               : _mm_shuffle_epi32(f, _MM_SHUFFLE(3, 3, 2, 2));
                    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, 0), 0);
                };
                alignas(16) int at[4];
                for (; i + 4 <= n; i += 4) {
                    const __m128i xy =
                        _mm_or_si128(_mm_slli_epi32(_mm_srai_epi32(vy, 16), 16), _mm_srai_epi32(vx, 16));
                    _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(xy, stride));
                    const Uint32* p0 = pixels + at[0];
                    const Uint32* p1 = pixels + at[1];
                    const Uint32* p2 = pixels + at[2];
                    const Uint32* p3 = pixels + at[3];
                    auto two = [](const Uint32* p) {  // a texel and its right neighbour
                        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
                    };
                    const __m128i top01 = _mm_unpacklo_epi32(two(p0), two(p1));
                    const __m128i top23 = _mm_unpacklo_epi32(two(p2), two(p3));
                    const __m128i bottom01 = _mm_unpacklo_epi32(two(p0 + w), two(p1 + w));
                    const __m128i bottom23 = _mm_unpacklo_epi32(two(p2 + w), two(p3 + w));
                    const __m128i c00 = _mm_unpacklo_epi64(top01, top23),
                                  c01 = _mm_unpackhi_epi64(top01, top23);
                    const __m128i c10 = _mm_unpacklo_epi64(bottom01, bottom23),
                                  c11 = _mm_unpackhi_epi64(bottom01, bottom23);
                    const __m128i same =
                        _mm_and_si128(_mm_cmpeq_epi32(c00, c01),
                                      _mm_and_si128(_mm_cmpeq_epi32(c00, c10), _mm_cmpeq_epi32(c00, c11)));
                    if (_mm_movemask_epi8(same) == 0xffff) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), c00);  // four flat pixels
                    } else {
                        const __m128i fx = _mm_and_si128(vx, low), fy = _mm_and_si128(vy, low);
                        __m128i halves[2];
                        for (int k = 0; k < 2; ++k) {
                            auto lanes = [&](__m128i c) {
                                return k == 0 ? _mm_unpacklo_epi8(c, zero) : _mm_unpackhi_epi8(c, zero);
                            };
                            const __m128i tx = pairFractions(fx, k), ty = pairFractions(fy, k);
                            halves[k] = mix16(mix16(lanes(c00), lanes(c01), tx),
                                              mix16(lanes(c10), lanes(c11), tx), ty);
                        }
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i),
                                         _mm_packus_epi16(halves[0], halves[1]));
                    }
                    vx = _mm_add_epi32(vx, stepX);
                    vy = _mm_add_epi32(vy, stepY);
                }
                sx += i * fcos;
                sy -= i * fsin;
            }
#endif
            for (; i < n; ++i, sx += fcos, sy -= fsin) {
                const int ix = sx >> 16, iy = sy >> 16;
                line[i] = 0;
                if (ix < 0 || iy < 0 || ix >= w - 1 || iy >= h - 1)
                    continue;
                const Uint32* p = pixels + static_cast<size_t>(iy) * static_cast<size_t>(w) + ix;
                const Uint32 c00 = p[0], c01 = p[1], c10 = p[w], c11 = p[w + 1];
                if (c01 == c00 && c10 == c00 && c11 == c00) {
                    line[i] = c00;  // what the mix of four equal texels gives
                    continue;
                }
                const int ex = sx & 0xffff, ey = sy & 0xffff;
                Uint32 v = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const int top = mix(static_cast<int>((c00 >> shift) & 0xff),
                                        static_cast<int>((c01 >> shift) & 0xff), ex);
                    const int bottom = mix(static_cast<int>((c10 >> shift) & 0xff),
                                           static_cast<int>((c11 >> shift) & 0xff), ex);
                    v |= static_cast<Uint32>(mix(top, bottom, ey)) << shift;
                }
                line[i] = v;
            }
            BlendRow(row + start, line, n, mod, dstAlpha);
        }
    }
}

}  // namespace engine::sdl
