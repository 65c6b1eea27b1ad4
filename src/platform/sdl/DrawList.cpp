#include "platform/sdl/DrawList.h"

#include <algorithm>

#include "platform/sdl/CopyCache.h"

namespace engine::sdl {

namespace {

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

}  // namespace

void DrawList::Replay(SDL_Renderer* renderer) const {
    for (const DrawCommand& c : commands) {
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

void Painter::Issue(const DrawCommand& c) {
    if (c.kind == DrawCommand::Kind::Fill)
        DoFill(renderer_, c);
    else
        DoCopy(renderer_, c);
    ++primitives_;
    if (record_)
        record_->commands.push_back(c);
}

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
        for (int i = 0; held_ && i < ready.pieceCount; ++i) {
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
            c.blend = piece.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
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
        c.color = mod;
        Issue(c);
        return;
    }
    Flush();
    DrawCommand c;
    c.kind = DrawCommand::Kind::Copy;
    c.texture = texture;
    c.src = src;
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
        Flush();
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.dst = rect;
        c.color = {keep, keep, keep, 255};
        c.blend = SDL_BLENDMODE_MOD;
        Issue(c);
        return;
    }
    CopyCache::Prepared ready;
    if (copies_ && blend == SDL_BLENDMODE_BLEND && color.a < 255 && copies_->FindFill(rect, color, ready)) {
        Flush();
        DrawCommand c;
        c.kind = DrawCommand::Kind::Copy;
        c.texture = ready.texture;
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
    const bool opaque = blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && color.a == 255);
    if (!copies_ || !opaque) {
        Flush();
        Issue(c);
        return;
    }
    // An opaque colour blended gives that colour, but SDL's software renderer would still blend it
    // pixel by pixel; unblended it is a plain fill.
    c.blend = SDL_BLENDMODE_NONE;
    // SDL's software renderer fills whole pixels, dropping the fractions.
    const SDL_Rect area =
        Clipped({static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(1, static_cast<int>(rect.w)),
                 std::max(1, static_cast<int>(rect.h))});
    SDL_Rect both;
    if (held_ && SDL_IntersectRect(&area, &heldArea_, &both) && SDL_RectEquals(&both, &heldArea_))
        held_ = false;
    Flush();
    held_ = true;
    heldFill_ = c;
    heldClipOn_ = clipOn_;
    heldClip_ = clip_;
    heldArea_ = area;
}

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
    clipOn_ = c.clipOn;
    clip_ = c.clip;
    DoClip(renderer_, c);
    if (record_)
        record_->commands.push_back(c);
}

}  // namespace engine::sdl
