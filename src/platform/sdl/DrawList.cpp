/*
 * Draws copies, fills, triangles and clip changes through an SDL renderer, or straight into the
 * target's pixels where it can, and keeps them as commands that can be drawn again. Painter draws
 * while it is called and, when record_ is set, appends the same commands in the same order; Replay
 * walks such a list with the same helpers. One opaque fill at a time may be held back, so that it
 * can be dropped if something opaque soon covers it. A held fill reaches the output only through
 * Flush, so drawing has to end with one.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>

#include "platform/sdl/CopyCache.h"
#include "platform/sdl/SoftwareTarget.h"

namespace engine::sdl {

namespace {

// Tint, alpha and blend mode are state of the texture and outlast the draw, so each copy sets all
// of them; otherwise it would take on those of the last copy made from the same texture.
void DoCopy(SDL_Renderer* r, const DrawCommand& c) {
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
    else
        SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
}

void DoFill(SDL_Renderer* r, const DrawCommand& c) {
    SDL_SetRenderDrawBlendMode(r, c.blend);
    SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectF(r, &c.dst);
}

// SDL takes the blend mode of textured triangles from the texture and that of plain ones from the
// renderer's draw state. With a null `idx` the vertices are used in order.
void DoGeometry(SDL_Renderer* r, const DrawCommand& c, const SDL_Vertex* v, const int* idx) {
    if (c.texture)
        SDL_SetTextureBlendMode(c.texture, c.blend);
    else
        SDL_SetRenderDrawBlendMode(r, c.blend);
    SDL_RenderGeometry(r, c.texture, v, c.vertexCount, idx, c.indexCount);
}

void DoClip(SDL_Renderer* r, const DrawCommand& c) {
    SDL_RenderSetClipRect(r, c.clipOn ? &c.clip : nullptr);
}

// The whole-pixel rectangle SDL's software renderer fills for a fractional one: fractions dropped.
SDL_Rect FillArea(const SDL_FRect& r) {
    // The casts cut toward zero and a side never falls below one pixel: (10.7, 4.2, 30.9, 0.4)
    // becomes (10, 4, 30, 1).
    return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.w)),
            std::max(1, static_cast<int>(r.h))};
}

// A direct command drawn into `s`, inside the clip (`clip` null: none).
void DoDirect(SDL_Surface* s, const DrawCommand& c, const SDL_Rect* clip) {
    const SDL_Rect whole{0, 0, s->w, s->h};
    const SDL_Rect& limit = clip ? *clip : whole;
    if (c.kind == DrawCommand::Kind::Fill) {
        const SDL_Rect area = FillArea(c.dst);
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &limit, &inside) != SDL_TRUE)
            return;
        // The multiply takes red alone, so its colour has to be a grey, like the one Painter::Fill
        // builds for black.
        if (c.blend == SDL_BLENDMODE_MOD)
            SoftwareTarget::Multiply(s, inside, c.color.r);
        else
            SoftwareTarget::Blend(s, inside, c.color);
        return;
    }
    SoftwareTarget::Turn(s, limit, c.pixels, c.size.x, c.size.y, c.at.x, c.at.y, c.angle, c.color);
}

}  // namespace

void DrawList::Replay(SDL_Renderer* renderer, SoftwareTarget* target) const {
    // Direct commands bypass the renderer and so its clip too; the clip in force is tracked here
    // to be handed to them.
    bool clipOn = false;
    SDL_Rect clip{};
    for (const DrawCommand& c : commands) {
        if (c.direct && target) {
            // Without a target, or when it gives no pixels, a direct command falls through to SDL
            // by its kind. With one, a turned copy reads c.pixels, which the list only points to,
            // so the cache must still hold them.
            if (SDL_Surface* s = target->Pixels()) {
                DoDirect(s, c, clipOn ? &clip : nullptr);
                continue;
            }
        }
        if (c.kind == DrawCommand::Kind::Clip) {
            clipOn = c.clipOn;
            clip = c.clip;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Copy:
                DoCopy(renderer, c);
                break;
            case DrawCommand::Kind::Fill:
                DoFill(renderer, c);
                break;
            case DrawCommand::Kind::Geometry:
                DoGeometry(renderer, c, vertices.data() + c.firstVertex,
                           c.indexCount ? indices.data() + c.firstIndex : nullptr);
                break;
            case DrawCommand::Kind::Clip:
                DoClip(renderer, c);
                break;
        }
    }
}

// For fills and copies only: any kind but Fill is drawn as a copy. Clips and geometry record
// themselves.
void Painter::Issue(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Fill)
        DoFill(renderer_, c);
    else
        DoCopy(renderer_, c);
    ++primitives_;
    if (record_)
        record_->commands.push_back(c);
}

// `c` is marked direct only once there are pixels to draw into, so after a false return the caller
// can still issue it as an ordinary command.
bool Painter::FillDirect(DrawCommand& c) {
    SDL_Surface* s = DirectPixels();
    if (!s)
        return false;
    c.direct = true;
    DoDirect(s, c, clipOn_ ? &clip_ : nullptr);
    Note(c);
    return true;
}

// The counting and recording half of Issue, for a command whose pixels are already written.
void Painter::Note(const DrawCommand& c) {
    ++primitives_;
    if (record_)
        record_->commands.push_back(c);
}

SDL_Surface* Painter::DirectPixels() {
    if (!copies_ || !target_)
        return nullptr;
    // The held fill was asked for earlier, so it has to be drawn before anybody writes over the
    // pixels.
    Flush();
    return target_->Pixels();
}

// A rectangle wholly outside the clip comes back as all zeros, which intersects nothing and so
// never counts as covering or covered. With no clip it comes back whole, even where it reaches
// past the output.
SDL_Rect Painter::Clipped(const SDL_Rect& r) const {
    SDL_Rect out = r;
    if (clipOn_ && !SDL_IntersectRect(&r, &clip_, &out))
        return {0, 0, 0, 0};
    return out;
}

void Painter::Flush() {
    if (!held_)
        return;
    held_ = false;
    // SetClip does not flush, so the clip may have changed since the fill was held. The fill is
    // drawn under its own clip and the current one is put back for the command that caused the
    // flush; both changes are recorded, so a replay clips alike.
    const bool sameClip = heldClipOn_ == clipOn_ && (!clipOn_ || SDL_RectEquals(&heldClip_, &clip_));
    if (!sameClip)
        ApplyClip(heldClipOn_, heldClip_);
    Issue(heldFill_);
    if (!sameClip)
        ApplyClip(clipOn_, clip_);
}

void Painter::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                   double angle, SDL_RendererFlip flip, SDL_BlendMode blend) {
    if (!texture || mod.a == 0)
        return;
    CopyCache::Prepared ready;
    if (copies_ && angle == 0 && blend == SDL_BLENDMODE_BLEND &&
        copies_->Find(texture, src, dst, mod, flip, ready)) {
        const bool whole = ready.alpha == 255;
        // One opaque piece must cover the held fill alone: over a held 100 x 100 area, two pieces
        // of 100 x 50 leave it in place. A copy drawn below full alpha lets the fill show through
        // and cannot replace it. This has to run before Flush, which would draw the fill.
        for (int i = 0; held_ && whole && i < ready.pieceCount; ++i) {
            const CopyCache::Piece& piece = ready.pieces[i];
            if (!piece.opaque)
                continue;
            const SDL_Rect covered =
                Clipped({ready.x + piece.rect.x, ready.y + piece.rect.y, piece.rect.w, piece.rect.h});
            SDL_Rect both;
            if (SDL_IntersectRect(&covered, &heldArea_, &both) && SDL_RectEquals(&both, &heldArea_))
                held_ = false;  // the fill would never show
        }
        Flush();
        for (int i = 0; i < ready.pieceCount; ++i) {
            const CopyCache::Piece& piece = ready.pieces[i];
            DrawCommand c;
            c.kind = DrawCommand::Kind::Copy;
            c.texture = ready.texture;
            c.src = piece.rect;
            c.dst = {static_cast<float>(ready.x + piece.rect.x), static_cast<float>(ready.y + piece.rect.y),
                     static_cast<float>(piece.rect.w), static_cast<float>(piece.rect.h)};
            // An opaque piece can skip blending only at full alpha; at alpha 128, say, it must mix
            // with what lies beneath.
            c.blend = piece.opaque && whole ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            c.color.a = ready.alpha;
            Issue(c);
        }
        return;
    }
    if (copies_ && angle != 0 && blend == SDL_BLENDMODE_BLEND && flip == SDL_FLIP_NONE &&
        copies_->FindTurned(texture, src, dst, angle, ready)) {
        Flush();
        if (!ready.texture)
            return;  // turned, nothing of it shows
        DrawCommand c;
        c.kind = DrawCommand::Kind::Copy;
        c.texture = ready.texture;
        c.src = {0, 0, ready.w, ready.h};
        c.dst = {static_cast<float>(ready.x), static_cast<float>(ready.y), static_cast<float>(ready.w),
                 static_cast<float>(ready.h)};
        // The turned pixels are kept untinted, so the tint goes on here.
        c.color = mod;
        Issue(c);
        return;
    }
    if (copies_ && target_ && angle != 0 && blend == SDL_BLENDMODE_BLEND && flip == SDL_FLIP_NONE &&
        TurnDirect(texture, src, dst, mod, angle))
        return;
    Flush();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.src = src;
    // Reached for mirrored copies and those the two ways above refused. The source becomes the
    // whole-pixel size, 30 x 20 for a dst of 30.6 x 20.2, while dst keeps its fractions and the
    // tint still applies.
    if (copies_ && angle != 0 && copies_->FindStretched(texture, src, dst, ready)) {
        c.texture = ready.texture;
        c.src = {0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
    }
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    c.color = mod;
    c.blend = blend;
    Issue(c);
}

bool Painter::TurnDirect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                         double angle) {
    // The copy's whole-pixel size, where SDL turns it, and the place of its top left as the ready
    // turned copies place theirs (CopyCache::FindTurned).
    // A small one (a particle whose angle has no ready copy yet) only when its stretched source is
    // already made: making one takes a stretch by SDL, which the ready copies ration per frame.
    // A big one may be turned from a copy a pixel bigger or smaller that is held already.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const bool small = w <= CopyCache::kMaxTurnSide && h <= CopyCache::kMaxTurnSide;
    if (w < 2 || h < 2)
        return false;
    // May change w and h to the size of the copy it found, so `small` is worked out before and
    // c.size is filled after: the size must match the pixels' rows.
    const Uint32* pixels = copies_->StretchedPixels(texture, src, w, h, !small);
    if (!pixels)
        return false;
    SDL_Surface* s = DirectPixels();
    if (!s)
        return false;
    const SDL_Point at = CopyCache::TurnedPlace(dst, angle);
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.direct = true;
    c.texture = texture;
    c.src = src;  // replayed by SDL without a target
    c.dst = dst;
    c.angle = angle;
    c.color = mod;
    c.pixels = pixels;
    c.size = {w, h};
    c.at = at;
    DoDirect(s, c, clipOn_ ? &clip_ : nullptr);
    Note(c);
    return true;
}

void Painter::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, SDL_BlendMode blend) {
    if (vertexCount <= 0)
        return;
    Flush();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.texture = texture;
    c.blend = blend;
    c.vertexCount = vertexCount;
    c.indexCount = indexCount;
    DoGeometry(renderer_, c, vertices, indices);
    ++primitives_;
    if (record_) {
        // Offsets, not pointers, since the vectors move as they grow. Index values are stored
        // unchanged because Replay passes a pointer to this command's first vertex: with 4
        // vertices recorded before, index 0 means vertices[4].
        c.firstVertex = static_cast<int>(record_->vertices.size());
        c.firstIndex = static_cast<int>(record_->indices.size());
        record_->vertices.insert(record_->vertices.end(), vertices, vertices + vertexCount);
        if (indices)
            record_->indices.insert(record_->indices.end(), indices, indices + indexCount);
        record_->commands.push_back(c);
    }
}

void Painter::Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend) {
    if (color.a == 0 && blend == SDL_BLENDMODE_BLEND)
        return;
    if (copies_ && blend == SDL_BLENDMODE_BLEND && color.a < 255 && color.r == 0 && color.g == 0 &&
        color.b == 0) {
        // Black at alpha a leaves each channel times (255 - a) / 255: the same sum as a multiply by
        // that grey, which SDL's software renderer does faster than a blend.
        const Uint8 keep = static_cast<Uint8>(255 - color.a);
        // Black at alpha 102 keeps 153, so a channel of 200 becomes 200 * 153 / 255 = 120.
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.dst = rect;
        c.color = {keep, keep, keep, 255};
        c.blend = SDL_BLENDMODE_MOD;
        if (FillDirect(c))
            return;
        Flush();
        Issue(c);
        return;
    }
    if (copies_ && blend == SDL_BLENDMODE_BLEND && color.a < 255) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.dst = rect;
        c.color = color;
        c.blend = SDL_BLENDMODE_BLEND;
        if (FillDirect(c))
            return;
    }
    CopyCache::Prepared ready;
    if (copies_ && blend == SDL_BLENDMODE_BLEND && color.a < 255 && copies_->FindFill(rect, color, ready)) {
        Flush();
        DrawCommand c;
        c.kind = DrawCommand::Kind::Copy;
        c.texture = ready.texture;
        // Source and destination both take the texture's own size, so SDL copies it unscaled.
        SDL_QueryTexture(ready.texture, nullptr, nullptr, &c.src.w, &c.src.h);
        c.dst = {static_cast<float>(ready.x), static_cast<float>(ready.y), static_cast<float>(c.src.w),
                 static_cast<float>(c.src.h)};
        Issue(c);
        return;
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.dst = rect;
    c.color = color;
    c.blend = blend;
    // Without blending the colour replaces what is there whatever its alpha.
    const bool opaque = blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && color.a == 255);
    if (!copies_ || !opaque) {
        Flush();
        Issue(c);
        return;
    }
    // An opaque colour blended gives that colour, but SDL's software renderer would still blend it
    // pixel by pixel; unblended it is a plain fill.
    c.blend = SDL_BLENDMODE_NONE;
    const SDL_Rect area = Clipped(FillArea(rect));
    SDL_Rect both;
    // A held fill dropped here was never issued, so it is neither counted nor recorded. If the new
    // one covers it only in part, Flush draws it first and the new one takes its place.
    if (held_ && SDL_IntersectRect(&area, &heldArea_, &both) && SDL_RectEquals(&both, &heldArea_))
        held_ = false;
    Flush();
    held_ = true;
    heldFill_ = c;
    // The clip is copied because clip_ may change before the flush; heldArea_ is already cut to
    // it, while heldFill_ keeps the full rectangle.
    heldClipOn_ = clipOn_;
    heldClip_ = clip_;
    heldArea_ = area;
}

// Leaves clipOn_ and clip_ alone, so Flush can switch to the held fill's clip and back.
void Painter::ApplyClip(bool on, const SDL_Rect& rect) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clip;
    c.clipOn = on;
    c.clip = rect;
    DoClip(renderer_, c);
    if (record_)
        record_->commands.push_back(c);
}

void Painter::SetClip(const SDL_Rect* rect) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clip;
    c.clipOn = rect != nullptr;
    if (rect)
        c.clip = *rect;
    // Only later commands are clipped by this; a held fill stays held and keeps the clip it was
    // given.
    clipOn_ = c.clipOn;
    clip_ = c.clip;
    DoClip(renderer_, c);
    if (record_)
        record_->commands.push_back(c);
}

}  // namespace engine::sdl
