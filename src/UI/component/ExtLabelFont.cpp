/*
 * Wraps two kinds of label so that their text follows the current language. Each onEnter compares
 * the language number it holds with the current one and, if they differ, stores the new number and
 * looks the text up. A miss is logged and leaves the label as it was.
 */
#include "UI/component/ExtLabelFont.hpp"

#include "UI/component/Languages.hpp"
#include "engine/log.hpp"

std::shared_ptr<ExtLabelFont> ExtLabelFont::create(const std::shared_ptr<eng::ui::TextBMFont>& label,
                                                   const std::string& text, const std::string& f) {
    auto w = std::make_shared<ExtLabelFont>();
    w->LabelFont = label ? label : eng::ui::TextBMFont::create();
    w->fnt = f;
    w->LabelFont->setFntFile(f);
    w->LabelFont->setString(text);
    // Noting the language now means the first onEnter reloads only if it has changed since;
    // LabelText leaves its number unset instead.
    w->languageID = languages::current();
    return w;
}

bool ExtLabelFont::resetlanguage() {
    const LanguageText* t = languages::find(languageID, contentID);
    if (!t) {
        eng::notice("languages: no text " + std::to_string(contentID) + " in language " + std::to_string(languageID));
        return false;
    }
    fnt = t->fnt;
    LabelFont->setFntFile(t->fnt);
    LabelFont->setString(t->string);
    return true;
}

void ExtLabelFont::onEnter() {
    int lang = languages::current();
    if (lang == languageID) return;
    // Stored first because resetlanguage reads it. After a miss, onEnter does not try again until
    // the language changes once more.
    languageID = lang;
    resetlanguage();
}

std::shared_ptr<LabelText> LabelText::create(const std::shared_ptr<eng::ui::Text>& label, const std::string& text) {
    auto w = std::make_shared<LabelText>();
    w->labelTTF = label ? label : eng::ui::Text::create();
    w->labelTTF->setString(text);
    return w;
}

bool LabelText::resetlanguage() {
    // Before the first onEnter there is no number, and language 0 is used.
    const LanguageText* t = languages::find(languageID.value_or(0), contentID);
    if (!t) {
        eng::notice("languages: no text " + std::to_string(contentID) + " in language " +
                 std::to_string(languageID.value_or(0)));
        return false;
    }
    labelTTF->setString(t->string);
    return true;
}

void LabelText::onEnter() {
    int lang = languages::current();
    if (languageID && *languageID == lang) return;
    languageID = lang;
    resetlanguage();
}
