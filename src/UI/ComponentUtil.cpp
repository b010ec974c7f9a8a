/*
 * Wraps engine widgets in the game's UI component classes, each factory passing its arguments on
 * to the matching create function. The three factories that take a text id first look the id up in
 * the current language through textOf, then store the id on the finished component. The two label
 * factories fall back to what the label already shows when the language has no text.
 */
#include "UI/ComponentUtil.hpp"

#include "UI/component/Languages.hpp"
#include "engine/log.hpp"

namespace ComponentUtil {

GUIbuttonPtr createGUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click, eng::ActionPtr press,
                             eng::ActionPtr show) {
    // A missing widget gives a null result, so a caller whose widget may be absent has to test the
    // pointer before using it.
    if (!button) {
        eng::log("guiObj is not null ..............");
        return nullptr;
    }
    return GUIbutton::create(button, std::move(click), std::move(press), std::move(show));
}

std::shared_ptr<ExtSimpleButton> createFastRed1() { return ExtSimpleButton::create("common", "10", "11", "12"); }

std::shared_ptr<ExtScale9Sprite> createScale9Sprite1() {
    return ExtScale9Sprite::create("common", "13", eng::Rect(10, 10, 41, 41));
}

std::shared_ptr<ExtLabelTTF> CreateLabelTTF(const std::string& text, const std::string& font, float size,
                                            std::optional<eng::Color3B> colour, std::optional<eng::Size> dimensions) {
    // A colour left out becomes black and a size left out becomes 100 by 20.
    return ExtLabelTTF::create(text, font, size, colour.value_or(eng::Color3B(0, 0, 0)),
                               dimensions.value_or(eng::Size(100, 20)));
}

std::shared_ptr<ExtMenuItemImage> createMenuItemImage(const std::string& n, const std::string& s, const std::string& d) {
    return ExtMenuItemImage::create(n, s, d);
}

std::shared_ptr<ExtMenuItemImage> createMenuItemImageWithFrame(eng::NodePtr n, eng::NodePtr s, eng::NodePtr d) {
    return ExtMenuItemImage::createWithFrame(std::move(n), std::move(s), std::move(d));
}

std::shared_ptr<tabBtn> createTabBtn(const std::string& normal, const std::string& marker,
                                     const std::vector<std::string>& titles) {
    return tabBtn::create(normal, marker, titles);
}

namespace {
// The text of an id in the current language; with no entry the fallback is empty.
LanguageText textOf(int id) {
    const LanguageText* t = languages::find(languages::current(), id);
    // An id without an entry is noted in the log and gives an empty string and an empty font,
    // which the label factories take as a sign to keep their own.
    if (!t) {
        eng::notice("languages: no text " + std::to_string(id) + " in language " + std::to_string(languages::current()));
        return {};
    }
    return *t;
}
}  // namespace

std::shared_ptr<Scale9GUIbutton> createScale9GUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                       int textId, eng::ActionPtr press, eng::ActionPtr show) {
    // A missing button ends here before the text lookup, without a log line.
    if (!button) return nullptr;
    LanguageText t = textOf(textId);
    auto b = Scale9GUIbutton::create(button, std::move(click), t.fnt, t.string, std::nullopt, std::move(press),
                                     std::move(show));
    b->setTitileID(textId);
    return b;
}

std::shared_ptr<ExtLabelFont> CreateLabelBMFont(const std::shared_ptr<eng::ui::TextBMFont>& label, int textId) {
    LanguageText t = textOf(textId);
    // Text and font fall back separately: an entry with a string but no font changes the string
    // and keeps the label's font file. A null label is not asked for either, so empty values are
    // passed on.
    auto w = ExtLabelFont::create(label, t.string.empty() && label ? label->getString() : t.string,
                                  t.fnt.empty() && label ? label->getFntFile() : t.fnt);
    w->setContentID(textId);
    return w;
}

std::shared_ptr<LabelText> CreateLabelText(const std::shared_ptr<eng::ui::Text>& label, int textId) {
    LanguageText t = textOf(textId);
    // The font of the language entry is not used for this kind of label.
    auto w = LabelText::create(label, t.string.empty() && label ? label->getString() : t.string);
    w->setContentID(textId);
    return w;
}

std::shared_ptr<ScrollBar> createScrollBar(const eng::ui::ScrollViewPtr& view) { return ScrollBar::create(view); }

}  // namespace ComponentUtil
