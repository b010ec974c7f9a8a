/*
 * Looks texts up by language number, then content id, and reads the current language from the
 * preferences. The table is an empty constant map, so find answers null and callers must handle
 * that.
 */
#include "UI/component/Languages.hpp"

#include "engine/engine.hpp"

namespace languages {

namespace {
const std::map<int, std::map<int, LanguageText>>& table() {
    static const std::map<int, std::map<int, LanguageText>> t;
    return t;
}
}  // namespace

const LanguageText* find(int language, int contentId) {
    auto l = table().find(language);
    if (l == table().end()) return nullptr;
    auto e = l->second.find(contentId);
    return e == l->second.end() ? nullptr : &e->second;
}

int current() { return int(eng::engine().prefs().getInteger("language", 0)); }

}  // namespace languages
