#pragma once
// The table of texts by language number and content id. Nothing defines any
// language, so every lookup misses and the wrappers keep their text.
#include <map>
#include <string>

struct LanguageText {
    std::string string;  // the text
    std::string fnt;     // its bitmap font file
};

namespace languages {
// The entry, or null.
const LanguageText* find(int language, int contentId);
// The language number: the integer preference "language", 0 when absent.
int current();
}  // namespace languages
