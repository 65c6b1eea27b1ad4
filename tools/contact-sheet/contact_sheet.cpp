// Contact sheet for the SVG art: rasterises every .svg under a folder through SDL2_image (the same
// nanosvg path the game uses), packs them in rows with an index under each, and saves one PNG.
// The index -> file legend goes to stdout and to <out>.txt, so a glance at the sheet can be traced
// back to a file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path folder;
    float scale = 1.0f;
    fs::path out;
    int sheetWidth = 0;  // 0: chosen from the scale
    int pad = 12;        // gap between cells; 0 butts neighbours together (seam checks)
};

struct Sprite {
    std::string name;
    SDL_Surface* surface = nullptr;
    int x = 0;
    int y = 0;
};

// 3x5 digit glyphs, one bit per pixel, rows top to bottom.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

constexpr int kLabelPx = 3;  // size of one glyph pixel
constexpr int kLabelH = 5 * kLabelPx + 6;

void drawNumber(SDL_Surface* dst, int number, int x, int y) {
    const std::string text = std::to_string(number);
    const Uint32 ink = SDL_MapRGB(dst->format, 255, 255, 255);
    for (char c : text) {
        const int d = c - '0';
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if ((kDigits[d][row] >> (2 - col)) & 1) {
                    SDL_Rect r{x + col * kLabelPx, y + row * kLabelPx, kLabelPx, kLabelPx};
                    SDL_FillRect(dst, &r, ink);
                }
            }
        }
        x += 4 * kLabelPx;
    }
}

// Checkerboard behind each sprite so white art and transparent edges both show.
void drawChecker(SDL_Surface* dst, const SDL_Rect& area) {
    const Uint32 a = SDL_MapRGB(dst->format, 196, 200, 210);
    const Uint32 b = SDL_MapRGB(dst->format, 160, 166, 180);
    constexpr int cell = 8;
    for (int y = 0; y < area.h; y += cell) {
        for (int x = 0; x < area.w; x += cell) {
            SDL_Rect r{area.x + x, area.y + y, std::min(cell, area.w - x), std::min(cell, area.h - y)};
            SDL_FillRect(dst, &r, ((x / cell + y / cell) % 2) ? a : b);
        }
    }
}

bool parseArgs(int argc, char** argv, Options& opt) {
    if (argc < 4) {
        return false;
    }
    opt.folder = argv[1];
    opt.scale = std::strtof(argv[2], nullptr);
    opt.out = argv[3];
    if (argc >= 5) {
        opt.sheetWidth = std::atoi(argv[4]);
    }
    if (argc >= 6) {
        opt.pad = std::max(0, std::atoi(argv[5]));
    }
    return opt.scale > 0.0f;
}

std::vector<fs::path> findSvgs(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".svg") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Native size comes from the file's own width/height: load once unsized to read it.
SDL_Surface* loadScaled(const fs::path& file, float scale) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* native = IMG_LoadSVG_RW(rw);
    if (native == nullptr) {
        SDL_RWclose(rw);
        return nullptr;
    }
    const int w = std::max(1, static_cast<int>(native->w * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(native->h * scale + 0.5f));
    SDL_FreeSurface(native);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return sized;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: contact-sheet <folder> <scale> <out.png> [sheet-width-px] [padding-px]\n");
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }

    std::vector<Sprite> sprites;
    int failures = 0;
    for (const fs::path& file : findSvgs(opt.folder)) {
        Sprite s;
        s.name = fs::relative(file, opt.folder).generic_string();
        s.surface = loadScaled(file, opt.scale);
        if (s.surface == nullptr) {
            std::fprintf(stderr, "failed to load %s: %s\n", s.name.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        sprites.push_back(s);
    }
    if (sprites.empty()) {
        std::fprintf(stderr, "no SVG files loaded from %s\n", opt.folder.string().c_str());
        SDL_Quit();
        return 1;
    }

    // Shelf packing: left to right, wrap when the row is full; row height is its tallest cell.
    const int pad = opt.pad;
    int sheetW = opt.sheetWidth > 0 ? opt.sheetWidth : static_cast<int>(1400 * opt.scale);
    for (const Sprite& s : sprites) {
        sheetW = std::max(sheetW, s.surface->w + 2 * pad);
    }
    int x = pad;
    int y = pad;
    int rowH = 0;
    for (Sprite& s : sprites) {
        if (x + s.surface->w + pad > sheetW && x > pad) {
            x = pad;
            y += rowH + kLabelH + pad;
            rowH = 0;
        }
        s.x = x;
        s.y = y;
        x += (pad > 0 ? std::max(s.surface->w, 40) : s.surface->w) + pad;
        rowH = std::max(rowH, s.surface->h);
    }
    const int sheetH = y + rowH + kLabelH + std::max(pad, 4);

    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
    if (sheet == nullptr) {
        std::fprintf(stderr, "cannot make a %dx%d sheet: %s\n", sheetW, sheetH, SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 52, 46, 64));

    std::ofstream legend(opt.out.string() + ".txt");
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Sprite& s = sprites[i];
        SDL_Rect dst{s.x, s.y, s.surface->w, s.surface->h};
        drawChecker(sheet, dst);
        SDL_SetSurfaceBlendMode(s.surface, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s.surface, nullptr, sheet, &dst);
        drawNumber(sheet, static_cast<int>(i), s.x, s.y + s.surface->h + 4);
        std::printf("%3zu  %s  (%dx%d)\n", i, s.name.c_str(), s.surface->w, s.surface->h);
        legend << i << ' ' << s.name << ' ' << s.surface->w << 'x' << s.surface->h << '\n';
        SDL_FreeSurface(s.surface);
    }

    const int saved = IMG_SavePNG(sheet, opt.out.string().c_str());
    if (saved != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", opt.out.string().c_str(), IMG_GetError());
    }
    SDL_FreeSurface(sheet);
    SDL_Quit();
    return (saved != 0 || failures > 0) ? 1 : 0;
}
