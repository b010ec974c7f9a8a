#pragma once
// Named fonts ("宋体", "微软雅黑", a font file) to installed font files, and
// opened TTF fonts by file and pixel size.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <SDL_ttf.h>

namespace eng::desktop {

struct FontFile {
    std::string path;
    int index = 0;  // face within a collection (.ttc)
    bool operator<(const FontFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
    bool operator==(const FontFile& o) const = default;
};

// Finds an asset by its relative path; empty when there is none.
using AssetResolver = std::function<std::optional<std::string>(const std::string&)>;

// A font name is a file when it ends in .ttf/.ttc/.otf: looked up as an asset
// first. Any other name, or a file that is missing, goes to fontconfig with a
// Chinese language preference, so the game's Chinese texts always get a face
// that has their glyphs. Empty when fontconfig finds nothing at all.
std::optional<FontFile> resolveFont(const std::string& name, const AssetResolver& assets = {});

// Opened fonts, closed with the cache. Needs TTF_Init. One font a file, set
// to the size asked for: a face of a large Chinese font holds its tables,
// and the game asks for tens of sizes.
class FontCache {
public:
    explicit FontCache(AssetResolver assets = {}) : assets_(std::move(assets)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    // Null (logged once per name) when the font cannot be opened. At that
    // size until the next call.
    TTF_Font* get(const std::string& name, int pixelSize);
    void clear();

private:
    AssetResolver assets_;
    std::map<std::string, std::optional<FontFile>> names_;
    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    std::map<FontFile, Open> open_;
};

}  // namespace eng::desktop
