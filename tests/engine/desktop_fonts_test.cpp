// The game's named fonts resolve to an installed face that has a glyph for
// every Chinese character the game's texts and layouts use.
#ifdef DORI_HAVE_DESKTOP
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "../../engine/platform/desktop/fonts.hpp"

namespace fs = std::filesystem;

namespace {

// Code points of the CJK blocks, their punctuation and the full-width forms.
bool isChinese(char32_t c) {
    // The ranges are wider than the common ideographs, so punctuation such as 。 and full-width
    // forms such as ！ need a glyph too.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Decodes UTF-8; malformed bytes are skipped.
void collect(const std::string& text, const std::string& where, std::map<char32_t, std::string>& out) {
    for (size_t i = 0; i < text.size();) {
        unsigned char b = text[i];
        // The high bits of the first byte give the length: 110 means 2 bytes, 1110 means 3, 11110
        // means 4. A stray continuation byte gives 0 and is stepped over, as is a sequence cut off
        // by the end of the text.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) {
            ++i;
            continue;
        }
        // The shift leaves only the payload bits of the first byte, 0x0F for three bytes. 中 is E4
        // B8 AD: 4, then 0x138, then 0x4E2D.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (text[i + k] & 0x3F);
        // emplace keeps the first place a character was seen, which is enough to find it when a
        // glyph is missing.
        if (isChinese(c)) out.emplace(c, where);
        i += n;
    }
}

// Scans text-like files under src and assets, including comments in the sources, so a character
// counts even if it is never drawn. A folder that does not exist is skipped.
std::map<char32_t, std::string> gameCharacters(const fs::path& root) {
    std::map<char32_t, std::string> chars;
    const std::set<std::string> exts = {".cpp", ".hpp", ".h", ".json", ".txt", ".plist", ".xml", ".tmx", ".fnt", ".csv"};
    for (const char* sub : {"src", "assets"}) {
        fs::path dir = root / sub;
        if (!fs::exists(dir)) continue;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || !exts.count(e.path().extension().string())) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            collect(ss.str(), fs::relative(e.path(), root).string(), chars);
        }
    }
    return chars;
}

// The reverse of collect for one code point, so that a failure can show the character itself.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) s += char(c);
    else if (c < 0x800) s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
    else if (c < 0x10000) s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
    else
        s += char(0xF0 | (c >> 18)), s += char(0x80 | ((c >> 12) & 0x3F)), s += char(0x80 | ((c >> 6) & 0x3F)),
            s += char(0x80 | (c & 0x3F));
    return s;
}

// TTF_Init must come before any font is opened. Fonts and caches local to a test are gone before
// TearDown shuts the library down.
class DesktopFonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }
};

}  // namespace

TEST_F(DesktopFonts, NamedSystemFontsResolveToAChineseFace) {
    // Covers Chinese names, an empty name, a Latin font and a file that cannot be found. Each must
    // still lead to a face with both Chinese and Latin glyphs.
    for (const char* name : {"宋体", "微软雅黑", "", "Arial", "fonts/missing.ttf"}) {
        SCOPED_TRACE(name);
        auto f = eng::desktop::resolveFont(name);
        ASSERT_TRUE(f.has_value());
        // One font file can hold several faces, so the index must be passed along with the path.
        TTF_Font* font = TTF_OpenFontIndex(f->path.c_str(), 20, f->index);
        ASSERT_NE(font, nullptr) << f->path;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'中'));
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'确'));
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'A'));
        TTF_CloseFont(font);
    }
}

TEST_F(DesktopFonts, AFontFileTheGameShipsIsUsedAsIs) {
    auto sys = eng::desktop::resolveFont("宋体");
    ASSERT_TRUE(sys);
    // The lookup knows just this one name, and the path it returns must come back unchanged.
    auto f = eng::desktop::resolveFont("fonts/own.ttf", [&](const std::string& n) -> std::optional<std::string> {
        if (n == "fonts/own.ttf") return std::string("/shipped/own.ttf");
        return std::nullopt;
    });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->path, "/shipped/own.ttf");
}

// One opened font a file serves every size: a size asked for after others
// renders as a font opened at that size alone does.
TEST_F(DesktopFonts, OneOpenFontServesEverySizeAsAFreshOne) {
    eng::desktop::FontCache shared;
    const char* text = "确定中文 Ag";
    // Returns the pixels for comparison, or an empty list if there is no font or rendering fails.
    auto rendered = [&](TTF_Font* f) {
        std::vector<uint32_t> px;
        SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255}) : nullptr;
        if (!s) return px;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        for (int y = 0; c && y < c->h; ++y) {
            // Steps by pitch, the real row length in bytes, which may be more than the visible
            // width.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
            px.insert(px.end(), row, row + c->w);
        }
        // Adds width and height as one value, so pictures of different shape cannot compare equal.
        px.push_back(uint32_t(s->w) << 16 | uint32_t(s->h));
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
        return px;
    };
    TTF_Font* first = shared.get("宋体", 20);
    ASSERT_NE(first, nullptr);
    // Goes up and down in size and returns to 20 twice, to show that nothing from an earlier size
    // is left behind.
    for (int size : {40, 12, 20, 33, 20}) {
        SCOPED_TRACE(size);
        TTF_Font* f = shared.get("宋体", size);
        EXPECT_EQ(f, first) << "one font for the file";
        const auto got = rendered(f);
        // A new cache each time, so the reference font has never had another size.
        eng::desktop::FontCache fresh;
        const auto want = rendered(fresh.get("宋体", size));
        // Without this, two failed renderings would both be empty and count as equal.
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got, want);
    }
}

TEST_F(DesktopFonts, EveryChineseCharacterOfTheGameHasAGlyph) {
    fs::path root = fs::path(DORI_ASSET_DIR).parent_path();
    auto chars = gameCharacters(root);
    for (const char* name : {"宋体", "微软雅黑", ""}) {
        SCOPED_TRACE(name);
        auto f = eng::desktop::resolveFont(name);
        ASSERT_TRUE(f);
        TTF_Font* font = TTF_OpenFontIndex(f->path.c_str(), 20, f->index);
        ASSERT_NE(font, nullptr);
        // Gathers all missing characters with their files, so one run shows the full list.
        std::string missing;
        for (auto& [c, where] : chars)
            if (!TTF_GlyphIsProvided32(font, Uint32(c))) missing += " " + utf8(c) + " (" + where + ")";
        EXPECT_TRUE(missing.empty()) << f->path << " lacks:" << missing;
        TTF_CloseFont(font);
    }
    // The scan itself works: the game's texts are Chinese.
    EXPECT_GT(chars.size(), 10u) << "no Chinese text found under " << root;
}
#endif
