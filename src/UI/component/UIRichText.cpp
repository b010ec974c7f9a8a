/*
 * Keeps an element count of its own beside the engine's rich-text widget; appending and bounds
 * checks rely on it. Text goes through insertRichElement and removals through removeElement, so
 * the count matches the widget only while elements pass through these methods and not straight
 * through _richText.
 */
#include "UI/component/UIRichText.hpp"

#include <algorithm>

std::shared_ptr<UIRichText> UIRichText::create(eng::Size size, eng::Vec2 position) {
    auto w = std::make_shared<UIRichText>();
    w->_richText = eng::ui::RichText::create();
    w->_richText->ignoreContentAdaptWithSize(false);
    w->_richText->setContentSize(size);
    w->_richText->setPosition(position);
    return w;
}

void UIRichText::setMode(bool adapt) { _richText->ignoreContentAdaptWithSize(adapt); }

void UIRichText::addString(const std::string& text, float size, eng::Color3B colour, const std::string& font) {
    // Size is the index just past the last element, so this appends.
    insertString(text, size, colour, font, Size);
}

void UIRichText::insertString(const std::string& text, float size, eng::Color3B colour, const std::string& font,
                              int index) {
    // Removal does not wind Tag back, so a later run does not reuse an earlier tag.
    ++Tag;
    insertRichElement(eng::ui::RichElementText::create(Tag, colour, 255, text, font, size), index);
}

void UIRichText::addRichElement(const eng::ui::RichElementPtr& e) {
    if (!e) return;
    ++Size;
    _richText->pushBackElement(e);
}

void UIRichText::insertRichElement(const eng::ui::RichElementPtr& e, int index) {
    if (!e) return;
    ++Size;
    _richText->insertElement(e, index);
}

void UIRichText::removeElement(int index) {
    // removeLastElement passes -1 when the text is empty; it is refused here.
    if (Size == 0 || index < 0 || index >= Size) return;
    --Size;
    _richText->removeElement(index);
}

void UIRichText::removeAllElement() {
    while (Size > 0) removeElement(0);
}

void UIRichText::setString(const std::string& text, float size, eng::Color3B colour, const std::string& font) {
    removeAllElement();
    addString(text, size, colour, font);
}

eng::Size UIRichText::getStingSize(const std::string& text, float size) {
    float w = 0;
    for (size_t i = 0; i < text.size();) {
        // At size 20, two ASCII letters and one three-byte character give 10 + 10 + 20 = 40.
        if (static_cast<unsigned char>(text[i]) > 128) {
            w += size;
            i += 3;
        } else {
            w += size / 2;
            ++i;
        }
    }
    return {w, size};
}

void UIRichText::updateRenderTexture(float extraWidth, float h) {
    // Widths add up while the height keeps its largest value: from zero, (100, 20) then (50, 30)
    // gives 150 by 30.
    maxWidth += extraWidth;
    maxHeight = std::max(maxHeight, h);
    _richText->setContentSize({maxWidth, maxHeight});
}
