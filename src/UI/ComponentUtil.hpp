/*
 * Declares one factory for each kind of UI component, so that a screen needs this header alone to
 * build them. Results are shared pointers, and the factories that take a text id choose the text
 * by the language in use at the moment of the call.
 */
#pragma once
// Factories of the UI components. Only createGUIbutton has callers in the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/component/Button.hpp"
#include "UI/component/ExMenuItemImage.hpp"
#include "UI/component/ExtLabelFont.hpp"
#include "UI/component/ExtLabelTTF.hpp"
#include "UI/component/GUIbutton.hpp"
#include "UI/component/Scale9GUIbutton.hpp"
#include "UI/component/Scale9Sprite.hpp"
#include "UI/component/ScrollBar.hpp"
#include "UI/component/tabBtn.hpp"

namespace ComponentUtil {
// Nothing (and "guiObj is not null ..............") for a missing widget.
GUIbuttonPtr createGUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click,
                             eng::ActionPtr press = nullptr, eng::ActionPtr show = nullptr);
// Takes no arguments because its pictures are fixed in the source file.
std::shared_ptr<ExtSimpleButton> createFastRed1();
std::shared_ptr<ExtScale9Sprite> createScale9Sprite1();
// Without a colour the text is black, and without dimensions its area is 100 by 20.
std::shared_ptr<ExtLabelTTF> CreateLabelTTF(const std::string& text, const std::string& font, float size,
                                            std::optional<eng::Color3B> colour = std::nullopt,
                                            std::optional<eng::Size> dimensions = std::nullopt);
std::shared_ptr<ExtMenuItemImage> createMenuItemImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled);
std::shared_ptr<ExtMenuItemImage> createMenuItemImageWithFrame(eng::NodePtr normal, eng::NodePtr selected,
                                                               eng::NodePtr disabled);
std::shared_ptr<tabBtn> createTabBtn(const std::string& normal, const std::string& marker,
                                     const std::vector<std::string>& titles);
// Titled with the text and font of `textId` in the current language.
std::shared_ptr<Scale9GUIbutton> createScale9GUIbutton(const eng::ui::ButtonPtr& button, std::function<void()> click,
                                                       int textId, eng::ActionPtr press = nullptr,
                                                       eng::ActionPtr show = nullptr);
// When the language has no string or no font for the id, the label's own one stays. The id is
// stored on the component in either case.
std::shared_ptr<ExtLabelFont> CreateLabelBMFont(const std::shared_ptr<eng::ui::TextBMFont>& label, int textId);
// Follows the same fallback as CreateLabelBMFont for the string, but leaves the font alone.
std::shared_ptr<LabelText> CreateLabelText(const std::shared_ptr<eng::ui::Text>& label, int textId);
std::shared_ptr<ScrollBar> createScrollBar(const eng::ui::ScrollViewPtr& view);
}  // namespace ComponentUtil
