#pragma once
// A wrapper of a rich-text widget that counts its elements and tags the text
// runs it adds (1, 2, 3, ...).
#include <memory>
#include <string>

#include "engine/ui/rich_text.hpp"

class UIRichText {
public:
    static std::shared_ptr<UIRichText> create(eng::Size size, eng::Vec2 position);
    // True: the widget takes the size of its content.
    void setMode(bool adapt);
    int getSize() const { return Size; }
    void addString(const std::string& text, float size, eng::Color3B colour, const std::string& font);
    void insertString(const std::string& text, float size, eng::Color3B colour, const std::string& font, int index);
    void addRichElement(const eng::ui::RichElementPtr& e);
    void addImage(const eng::ui::RichElementPtr& e) { addRichElement(e); }
    void insertRichElement(const eng::ui::RichElementPtr& e, int index);
    void insertImage(const eng::ui::RichElementPtr& e, int index) { insertRichElement(e, index); }
    void removeElement(int index);
    void removeFistElement() { removeElement(0); }
    void removeLastElement() { removeElement(Size - 1); }
    void removeAllElement();
    void setString(const std::string& text, float size, eng::Color3B colour, const std::string& font);
    // Width by bytes (a byte above 128 starts a three-byte character counting
    // `size`, any other byte `size` / 2); height `size`.
    static eng::Size getStingSize(const std::string& text, float size);
    void updateRenderTexture(float extraWidth, float h);

    eng::ui::RichTextPtr _richText;
    int Size = 0;
    int Tag = 0;
    float maxWidth = 0, maxHeight = 0;
};
