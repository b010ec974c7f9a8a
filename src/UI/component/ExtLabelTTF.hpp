#pragma once
// A TTF label with a one-pixel black outline drawn into a texture behind it.
#include <memory>
#include <string>

#include "UI/component/AbstractBase.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/render_texture.hpp"

class ExtLabelTTF : public AbstractNode {
public:
    static std::shared_ptr<ExtLabelTTF> create(const std::string& text, const std::string& font, float size,
                                               eng::Color3B colour, eng::Size unused = {});
    // The outline: the label drawn 25 times round a circle of radius `width`.
    static eng::RenderTexturePtr createStroke(eng::Label& label, float width, eng::Color3B colour);
    void setString(const std::string& t);

    eng::LabelPtr labelTTF;
    eng::RenderTexturePtr stroke;
};
