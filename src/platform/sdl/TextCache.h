#pragma once
// Text labels as textures, through SDL2_ttf with the DejaVu fonts (which cover the Cyrillic texts).
//
// A label is laid out once per distinct look: the text, bold or not, the pixel size, the fill and
// outline colours, the outline width, the wrapping width and the horizontal alignment. The finished
// texture is cached under that key; the cache holds a bounded number of textures and drops the
// least recently used, so a money counter that changes every frame cannot fill memory; past kMaxBytes
// of texels it also drops those not drawn for kKeepFrames (labels laid out at every size a window was
// dragged through, or big ones of a fullscreen window left since). Looking up a
// label that is already cached allocates nothing. The alpha of a label is not part of the key: fades
// modulate the cached texture.
#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine::sdl {

class CopyCache;

struct FontFiles {
    static constexpr const char* kDefaultDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* kRegular = "DejaVuSans.ttf";
    static constexpr const char* kBold = "DejaVuSans-Bold.ttf";
    static constexpr const char* kPackage = "fonts-dejavu-core";

    std::string dir = kDefaultDir;
    std::string RegularPath() const { return dir + "/" + kRegular; }
    std::string BoldPath() const { return dir + "/" + kBold; }
    // Appends a message naming each missing font file and the package that provides it.
    bool Verify(std::vector<std::string>& errors) const;
};

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextStyle {
    bool bold = false;
    int pixelSize = 24;
    SDL_Color color{255, 255, 255, 255};  // alpha ignored
    int outline = 0;                      // pixels; 0 for none
    SDL_Color outlineColor{0, 0, 0, 255};
    int wrapWidth = 0;  // pixels; 0 never wraps
    TextAlign align = TextAlign::Center;
};

class TextCache {
public:
    static constexpr size_t kMaxTextures = 256;
    static constexpr size_t kMaxFonts = 24;
    static constexpr size_t kMaxBytes = size_t{8} << 20;
    static constexpr uint64_t kKeepFrames = 90;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextCache(SDL_Renderer* renderer, FontFiles files);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Reads both font files into memory; false (with messages naming the files) when one is missing.
    bool Open(std::vector<std::string>& errors);

    // nullptr for empty text, or when the text cannot be drawn (logged).
    const Entry* Get(std::string_view text, const TextStyle& style);

    void DropTextures();
    // Once a frame, for the budget's "not drawn lately".
    void NextFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    // Drops every label not drawn since `frame` (a count of NextFrame), as the sprite cache does
    // once a window has settled at a new size.
    void DropUndrawnSince(uint64_t frame);
    size_t size() const { return lru_.size(); }
    size_t TextureBytes() const;

    // Told about every texture before it is destroyed, so no copy of it outlives it.
    void SetCopyCache(CopyCache* copies) { copies_ = copies; }

private:
    void Retire(SDL_Texture* texture);
    struct Key {
        uint64_t hash = 0;
        std::pmr::string text;
        TextStyle style;
    };
    struct Node {
        Key key;
        Entry entry;
        uint64_t lastUse = 0;
    };
    struct FontKey {
        bool bold;
        int size;
        int outline;
        bool operator==(const FontKey&) const = default;
    };
    struct OpenFont {
        FontKey key;
        TTF_Font* font;
        uint64_t lastUse;
    };

    // Drops one label, keeping the index and the bytes held.
    void Erase(std::pmr::list<Node>::iterator node);
    static uint64_t Hash(std::string_view text, const TextStyle& s);
    static bool Same(const Key& k, std::string_view text, const TextStyle& s);
    TTF_Font* Font(bool bold, int size, int outline);
    SDL_Surface* Layout(std::string_view text, const TextStyle& style);

    SDL_Renderer* renderer_;
    CopyCache* copies_ = nullptr;
    FontFiles files_;
    std::string regularBytes_, boldBytes_;
    bool opened_ = false;
    bool ttfInit_ = false;
    // Entries, their keys and the lines of a label being laid out come from a pool over memory taken
    // up front, so a label whose text changes while the game runs (a countdown, the money) does not
    // reach the global allocator.
    static constexpr size_t kArenaBytes = size_t{256} << 10;
    std::unique_ptr<std::byte[]> arena_;
    std::pmr::monotonic_buffer_resource upstream_;
    std::pmr::unsynchronized_pool_resource pool_;
    std::pmr::list<Node> lru_;  // front is the most recent
    std::pmr::unordered_multimap<uint64_t, std::pmr::list<Node>::iterator> index_;
    std::vector<OpenFont> fonts_;
    uint64_t fontClock_ = 0;
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
};

}  // namespace engine::sdl
