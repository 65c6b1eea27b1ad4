#pragma once
// The software renderer's picture as memory.
//
// SDL's software renderer draws a window's frame into the window's framebuffer, a surface in plain
// memory. A few things the game draws every frame go through SDL's most general routines there and
// cost many times what their pixels need: a full-screen dim (SDL multiplies channel by channel with
// divisions), a translucent backdrop, and a big picture turned as a whole (SDL makes two scratch
// surfaces the size of its box, every frame). Between SDL's own draws, after a flush, the passes
// below write those straight into the framebuffer, with the same sums as SDL's, in one pass each.
//
// Attach checks first that the surface is the one the renderer draws into (a probe pixel drawn by
// SDL is read back from it) and that its pixels are 32-bit xRGB; otherwise nothing here is used and
// SDL draws everything as before.
#include <SDL.h>

namespace engine::sdl {

class SoftwareTarget {
public:
    bool Attach(SDL_Window* window, SDL_Renderer* renderer);
    void Detach() { window_ = nullptr; }
    bool attached() const { return window_ != nullptr; }

    // The framebuffer, with everything SDL has queued drawn into it; null when not attached, when the
    // renderer draws into a texture now, or when the surface has changed into a layout the passes do
    // not know.
    SDL_Surface* Pixels();

    // Each colour channel inside `area` times keep / 255, rounded down: SDL's multiplying fill of the
    // grey (keep, keep, keep).
    static void Multiply(SDL_Surface* surface, const SDL_Rect& area, Uint8 keep);
    // `colour` at its alpha over `area`: SDL's blended fill.
    static void Blend(SDL_Surface* surface, const SDL_Rect& area, SDL_Color colour);

    // A copy turned by `angle` degrees clockwise: `pixels` (w x h, ARGB8888, straight alpha, already
    // at the copy's whole-pixel size) turned about their middle with bilinear sampling, as SDL's
    // software renderer turns a copy, placed with the source's top left at (x, y), tinted by `mod`
    // and blended into `clip`, as SDL blends the turned pixels.
    static void Turn(SDL_Surface* surface, const SDL_Rect& clip, const Uint32* pixels, int w, int h, int x,
                     int y, double angle, SDL_Color mod);

    // The box around the pixel centres of a w x h picture turned about its middle (sine and cosine of
    // the angle clockwise on the screen), relative to the picture's top left: where SDL puts the
    // turned pixels.
    static SDL_Rect TurnedBox(int w, int h, double sn, double cs);

private:
    static bool Known(const SDL_Surface* surface);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::sdl
