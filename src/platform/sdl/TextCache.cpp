/*
 * Turns a text and its style into an SDL texture and keeps it for later frames. Get searches a
 * hash index whose values point into a list ordered by last use; on a miss, Layout wraps the text,
 * renders each line with a font from Font and joins the lines into one surface, which becomes the
 * texture. Textures are destroyed through Retire, and the index, the list and the byte count
 * change together. Open has to succeed before Get returns anything, and a pointer from Get holds
 * only until its label is dropped.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/sdl/CopyCache.h"

namespace engine::sdl {

// The copies are forgotten first, while the pointer still names a live texture.
void TextCache::Retire(SDL_Texture* texture) {
    if (copies_)
        copies_->Forget(texture);
    SDL_DestroyTexture(texture);
}

namespace {

bool ReadFile(const std::string& path, std::string& out) {
    // In one read: a stream copies in small pieces, which a page's in-memory files make slow.
    const ReadResult read = AtomicFile::ReadFile(path);
    if (!read)
        return false;
    // An empty file counts as a failed read, so no font is ever opened over zero bytes.
    out.assign(read.bytes->begin(), read.bytes->end());
    return !out.empty();
}

std::string MissingFontMessage(const std::string& path) {
    return std::string("Missing font: ") + path + " (install the package " + FontFiles::kPackage + ")";
}

// Splits at '\n' and, when a width is given, greedily at blanks so no line is wider than it. A word
// wider than the whole width keeps a line of its own rather than being cut.
void WrapLines(TTF_Font* font, std::string_view text, int wrapWidth,
               std::pmr::vector<std::pmr::string>& lines) {
    std::pmr::memory_resource* memory = lines.get_allocator().resource();
    size_t start = 0;
    // The test includes start == text.size(), so "a\n" gives two lines, "a" and an empty one, and
    // an empty text still gives one line. Layout relies on there being at least one.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.emplace_back(paragraph);
        } else {
            std::pmr::string line(memory), candidate(memory);
            size_t i = 0;
            while (i < paragraph.size()) {
                size_t j = paragraph.find(' ', i);
                if (j == std::string_view::npos)
                    j = paragraph.size();
                const std::string_view word = paragraph.substr(i, j - i);
                candidate = line;
                if (!line.empty())
                    candidate += ' ';
                candidate += word;
                int w = 0, h = 0;
                TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
                // If "aa bb" measures 90 and "aa bb cc" 130 at a width of 100, "aa bb" is pushed
                // and "cc" starts the next line.
                if (w > wrapWidth && !line.empty()) {
                    lines.push_back(std::move(line));
                    line = std::pmr::string(word, memory);
                } else {
                    line = std::move(candidate);
                }
                i = j + 1;
            }
            // Pushes the words left over, or an empty line for an empty paragraph, which keeps
            // blank lines in the label.
            lines.push_back(std::move(line));
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
}

}  // namespace

bool FontFiles::Verify(std::vector<std::string>& errors) const {
    bool ok = true;
    for (const std::string& path : {RegularPath(), BoldPath()}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            errors.push_back(MissingFontMessage(path));
            ok = false;
        }
    }
    return ok;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles files)
    : renderer_(renderer),
      files_(std::move(files)),
      arena_(new std::byte[kArenaBytes]),
      upstream_(arena_.get(), kArenaBytes),
      pool_(&upstream_),
      lru_(&pool_),
      index_(&pool_) {
    // Buckets for a full cache are made here, so inserting labels later does not rehash the index.
    index_.reserve(kMaxTextures + 1);
}

TextCache::~TextCache() {
    DropTextures();
    // Open fonts still read from regularBytes_ and boldBytes_, so they are closed while those
    // members exist, and before TTF_Quit.
    for (OpenFont& f : fonts_)
        TTF_CloseFont(f.font);
    fonts_.clear();
    if (ttfInit_)
        TTF_Quit();
}

bool TextCache::Open(std::vector<std::string>& errors) {
    bool ok = true;
    if (!ReadFile(files_.RegularPath(), regularBytes_)) {
        errors.push_back(MissingFontMessage(files_.RegularPath()));
        ok = false;
    }
    if (!ReadFile(files_.BoldPath(), boldBytes_)) {
        errors.push_back(MissingFontMessage(files_.BoldPath()));
        ok = false;
    }
    // Both files are tried before giving up, so one call reports both when both are missing.
    if (!ok)
        return false;
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            errors.push_back(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
            return false;
        }
        ttfInit_ = true;
    }
    opened_ = true;
    return true;
}

TTF_Font* TextCache::Font(bool bold, int size, int outline) {
    const FontKey key{bold, size, outline};
    // Counts calls rather than frames, so no two open fonts share a lastUse and the oldest is
    // unambiguous.
    ++fontClock_;
    for (OpenFont& f : fonts_) {
        if (f.key == key) {
            f.lastUse = fontClock_;
            return f.font;
        }
    }
    const std::string& bytes = bold ? boldBytes_ : regularBytes_;
    // SDL reads this memory in place without copying it: the string must stay unchanged for as
    // long as the font is open. The 1 passed below hands the stream to SDL_ttf, which closes it
    // with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
        Log::Error(std::string("Cannot open the font at size ") + std::to_string(size) + ": " +
                   TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the font object, which is why it belongs to the key: fill and
    // ring use separate fonts.
    if (outline > 0)
        TTF_SetFontOutline(font, outline);
    if (fonts_.size() >= kMaxFonts) {
        auto oldest =
            std::min_element(fonts_.begin(), fonts_.end(),
                             [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        *oldest = OpenFont{key, font, fontClock_};
    } else {
        fonts_.push_back(OpenFont{key, font, fontClock_});
    }
    return font;
}

uint64_t TextCache::Hash(std::string_view text, const TextStyle& s) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (unsigned char c : text)
        mix(c);
    // Ends the text with a byte that valid UTF-8 never contains, so its last characters do not run
    // into the style fields.
    mix(0xff);
    mix(static_cast<uint64_t>(s.bold));
    mix(static_cast<uint64_t>(s.pixelSize));
    // Packs the colour into one number, leaving alpha out: (1, 2, 3) becomes 0x010203.
    mix((uint64_t(s.color.r) << 16) | (uint64_t(s.color.g) << 8) | s.color.b);
    mix(static_cast<uint64_t>(s.outline));
    mix((uint64_t(s.outlineColor.r) << 16) | (uint64_t(s.outlineColor.g) << 8) | s.outlineColor.b);
    mix(static_cast<uint64_t>(s.wrapWidth));
    mix(static_cast<uint64_t>(s.align));
    return h;
}

// Different labels can share a hash, so Get confirms a hit here field by field. Comparing against
// the view needs no temporary string.
bool TextCache::Same(const Key& k, std::string_view text, const TextStyle& s) {
    const TextStyle& a = k.style;
    auto rgb = [](SDL_Color x, SDL_Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b;
    };
    return k.text == text && a.bold == s.bold && a.pixelSize == s.pixelSize && rgb(a.color, s.color) &&
           a.outline == s.outline && (a.outline == 0 || rgb(a.outlineColor, s.outlineColor)) &&
           a.wrapWidth == s.wrapWidth && a.align == s.align;
}

SDL_Surface* TextCache::Layout(std::string_view text, const TextStyle& style) {
    TTF_Font* fill = Font(style.bold, style.pixelSize, 0);
    // Opening this font may close the least recently used one, but never fill, which has just
    // received the newest clock value.
    TTF_Font* outlined = style.outline > 0 ? Font(style.bold, style.pixelSize, style.outline) : nullptr;
    if (!fill || (style.outline > 0 && !outlined))
        return nullptr;
    const int o = style.outline;
    const SDL_Color fillColor{style.color.r, style.color.g, style.color.b, 255};
    const SDL_Color lineColor{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, 255};

    std::pmr::vector<std::pmr::string> lines(&pool_);
    // The ring adds o pixels on each side, so the text wraps that much earlier: a width of 200
    // with an outline of 2 leaves 196 for the fill.
    WrapLines(fill, text, style.wrapWidth > 2 * o ? style.wrapWidth - 2 * o : 0, lines);
    std::pmr::vector<SDL_Surface*> rendered(&pool_);
    rendered.reserve(lines.size());
    int width = 1;
    for (const std::pmr::string& line : lines) {
        // SDL_ttf refuses to render a text of zero width; a blank stands in and gives the empty
        // line its height.
        const char* s = line.empty() ? " " : line.c_str();
        SDL_Surface* face = TTF_RenderUTF8_Blended(fill, s, fillColor);
        if (!face) {
            Log::Error(std::string("Cannot draw the text \"") + std::string(text) + "\": " + TTF_GetError());
            for (SDL_Surface* r : rendered)
                SDL_FreeSurface(r);
            return nullptr;
        }
        if (outlined) {
            SDL_Surface* ring = TTF_RenderUTF8_Blended(outlined, s, lineColor);
            if (ring) {
                // Blending lets the ring show through the transparent parts of the fill, and the
                // offset (o, o) centres the fill within the larger ring. If the ring cannot be
                // rendered, the line goes on without an outline.
                SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
                SDL_Rect at{o, o, face->w, face->h};
                SDL_BlitSurface(face, nullptr, ring, &at);
                SDL_FreeSurface(face);
                face = ring;
            }
        }
        width = std::max(width, face->w);
        rendered.push_back(face);
    }
    // A single line needs no block and passes straight to the caller, who frees the surface either
    // way. Alignment therefore matters only between lines.
    if (rendered.size() == 1)
        return rendered[0];

    const int skip = TTF_FontLineSkip(fill);
    // The last line counts with its full height: three lines with a skip of 28 and a last height
    // of 30 make 2 * 28 + 30 = 86.
    const int height = skip * static_cast<int>(rendered.size() - 1) + rendered.back()->h;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) {
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
        for (size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* line = rendered[i];
            int x = 0;
            if (style.align == TextAlign::Center)
                x = (width - line->w) / 2;
            else if (style.align == TextAlign::Right)
                x = width - line->w;
            SDL_Rect at{x, static_cast<int>(i) * skip, line->w, line->h};
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(line, nullptr, block, &at);
        }
    }
    for (SDL_Surface* r : rendered)
        SDL_FreeSurface(r);
    return block;
}

const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty() || !opened_ || style.pixelSize <= 0)
        return nullptr;
    const uint64_t h = Hash(text, style);
    auto [first, last] = index_.equal_range(h);
    for (auto it = first; it != last; ++it) {
        if (Same(it->second->key, text, style)) {
            // Splicing relinks the node without moving it, so the iterators in index_ and pointers
            // handed out earlier stay valid.
            lru_.splice(lru_.begin(), lru_, it->second);
            lru_.front().lastUse = frame_;
            return &lru_.front().entry;
        }
    }

    SDL_Surface* surface = Layout(text, style);
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, hgt = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error(std::string("Cannot make a texture for a text label: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(hgt) * 4;
    // At the count limit the oldest label goes even if it was drawn this frame. The byte budget
    // below is gentler: a label last used in frame 10 stays through frame 100 and may go from
    // frame 101.
    if (lru_.size() >= kMaxTextures)
        Erase(std::prev(lru_.end()));
    // Over the budget, the least recently drawn go while they have not been drawn lately: labels on
    // screen now stay, however big, so a big screen is over the budget for a while, never laying out
    // its labels again each frame.
    while (!lru_.empty() && bytes_ + bytes > kMaxBytes && lru_.back().lastUse + kKeepFrames < frame_)
        Erase(std::prev(lru_.end()));
    // Node is a plain aggregate, so the list does not pass its allocator on to the text; without
    // the explicit pool the string would use the default resource.
    lru_.push_front(Node{Key{h, std::pmr::string(text, &pool_), style}, Entry{texture, w, hgt}, frame_});
    index_.emplace(h, lru_.begin());
    bytes_ += bytes;
    return &lru_.front().entry;
}

// The index entry has to go before the list node, or it would hold a dangling iterator. Several
// labels may share the hash, so the entry is matched by its iterator, not by the hash alone.
void TextCache::Erase(std::pmr::list<Node>::iterator node) {
    auto [a, b] = index_.equal_range(node->key.hash);
    for (auto it = a; it != b; ++it) {
        if (it->second == node) {
            index_.erase(it);
            break;
        }
    }
    bytes_ -= static_cast<size_t>(node->entry.width) * static_cast<size_t>(node->entry.height) * 4;
    Retire(node->entry.texture);
    lru_.erase(node);
}

void TextCache::DropUndrawnSince(uint64_t frame) {
    // The least recently drawn are at the back.
    while (!lru_.empty() && lru_.back().lastUse < frame)
        Erase(std::prev(lru_.end()));
}

// Also invalidates every pointer Get has returned. Fonts stay open, so the next Get can lay out
// its label at once. Call it while the renderer still exists, since destroying a renderer frees
// its textures too.
void TextCache::DropTextures() {
    for (Node& n : lru_)
        if (n.entry.texture)
            Retire(n.entry.texture);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

size_t TextCache::TextureBytes() const {
    return bytes_;
}

}  // namespace engine::sdl
