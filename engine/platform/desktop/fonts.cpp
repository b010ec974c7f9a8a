/*
 * Turns a font name into an open font in two remembered steps: resolveFont picks a file and face,
 * and FontCache::get opens it and sets its size. Names that lead to the same file and face share
 * one TTF_Font, so a get can resize the font an earlier call returned. The cache owns those
 * pointers, and clear ends them.
 */
#include "fonts.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "engine/log.hpp"

namespace eng::desktop {

namespace {

bool looksLikeFontFile(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The unsigned char matters: names may hold UTF-8 bytes, and tolower is undefined for negative
    // values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// Samples two common characters rather than the whole set. The charset belongs to the pattern and
// is not freed here.
bool coversChinese(FcPattern* font) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
    return FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x6587);  // 中文
}

// Fontconfig answers with the closest font, not necessarily the family asked for, so a result does
// not prove that the family is installed.
std::optional<FontFile> match(const std::string& family, bool requireChinese) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pat = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    // FcFontMatch expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* font = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!font) return std::nullopt;
    std::optional<FontFile> out;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && (!requireChinese || coversChinese(font))) {
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The path is copied here because the string dies with the font pattern below.
        out = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(font);
    return out;
}

}  // namespace

std::optional<FontFile> resolveFont(const std::string& name, const AssetResolver& assets) {
    std::string family = name;
    if (looksLikeFontFile(name)) {
        if (assets) {
            if (auto p = assets(name)) return FontFile{*p, 0};
        }
        // A font file the game names but does not ship: the same face by its
        // family name, as a system would look it up.
        auto slash = name.find_last_of('/');
        family = name.substr(slash == std::string::npos ? 0 : slash + 1);
        // "fonts/Hei.ttf" is now "Hei".
        family = family.substr(0, family.rfind('.'));
    }
    // Chinese coverage ranks above the family: first the closest match if it has it, then whatever
    // the language alone finds, and last the family's match without that demand.
    if (auto f = match(family, true)) return f;
    if (auto f = match("", true)) return f;
    return match(family, false);
}

FontCache::~FontCache() { clear(); }

// Resolved names are kept, failures included, so a later get reopens the file without another
// lookup.
void FontCache::clear() {
    for (auto& [file, o] : open_)
        if (o.font) TTF_CloseFont(o.font);
    open_.clear();
}

TTF_Font* FontCache::get(const std::string& name, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = names_.find(name);
    if (it == names_.end()) {
        auto f = resolveFont(name, assets_);
        if (!f) notice(strfmt("font \"%s\": no installed font matches", name.c_str()));
        // A failed lookup is stored as well, which keeps it from being repeated and logged on the
        // next call.
        it = names_.emplace(name, f).first;
    }
    if (!it->second) return nullptr;
    const FontFile file = *it->second;
    auto o = open_.find(file);
    if (o != open_.end()) {
        if (o->second.size != pixelSize) {
            if (TTF_SetFontSize(o->second.font, pixelSize) != 0) {
                notice(strfmt("font \"%s\" (%s): no size %d: %s", name.c_str(), file.path.c_str(), pixelSize,
                              TTF_GetError()));
                // No clamped size is 0, so the next get sets the size again, even if it asks for
                // the earlier one.
                o->second.size = 0;
                return nullptr;
            }
            o->second.size = pixelSize;
        }
        return o->second.font;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!font) {
        notice(strfmt("font \"%s\" (%s): cannot open: %s", name.c_str(), file.path.c_str(), TTF_GetError()));
        it->second.reset();  // do not retry every frame
        return nullptr;
    }
    open_.emplace(file, Open{font, pixelSize});
    return font;
}

}  // namespace eng::desktop
