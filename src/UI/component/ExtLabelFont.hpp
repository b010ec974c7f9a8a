#pragma once
// Wrappers of a layout's bitmap-font label and text label that reload their
// text from the languages table when the language changes.
#include <memory>
#include <optional>
#include <string>

#include "UI/component/AbstractBase.hpp"
#include "UI/component/EnterHook.hpp"
#include "engine/ui/widgets.hpp"

class ExtLabelFont : public AbstractNode, public EnterHook {
public:
    static std::shared_ptr<ExtLabelFont> create(const std::shared_ptr<eng::ui::TextBMFont>& label,
                                                const std::string& text, const std::string& fnt);
    void setText(const std::string& t) { LabelFont->setString(t); }
    void setAlignment(eng::TextHAlign a) { LabelFont->setTextHorizontalAlignment(a); }
    void setWidth(float w) { LabelFont->setTextAreaSize({w, LabelFont->getContentSize().height}); }
    void setLineBreakWithoutSpace(bool) {}
    void setScale(float s) { LabelFont->setScale(s); }
    void setScaleX(float s) { LabelFont->setScaleX(s); }
    void setScaleY(float s) { LabelFont->setScaleY(s); }
    void setPosition(float x, float y) { LabelFont->setPosition(x, y); }
    eng::Vec2 getPosition() const { return LabelFont->getPosition(); }
    void setContentID(int id) { contentID = id; }
    // The text and font of (languageID, contentID); a missing entry keeps them.
    bool resetlanguage();
    void onEnter() override;
    void onExit() {}

    std::shared_ptr<eng::ui::TextBMFont> LabelFont;
    std::string fnt;
    int contentID = 0;
    int languageID = 0;
};

class LabelText : public AbstractNode, public EnterHook {
public:
    static std::shared_ptr<LabelText> create(const std::shared_ptr<eng::ui::Text>& label, const std::string& text);
    void setContentID(int id) { contentID = id; }
    bool resetlanguage();
    // Reloads when the language changed; the first call always reloads.
    void onEnter() override;
    void onExit() {}
    void setString(const std::string& t) { labelTTF->setString(t); }

    std::shared_ptr<eng::ui::Text> labelTTF;
    int contentID = 0;
    std::optional<int> languageID;
};
