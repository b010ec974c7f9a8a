#pragma once
// Rich text: a row of text runs and images laid out left to right, wrapped to
// the widget's width unless it takes the size of its content.
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.hpp"
#include "engine/ui/widget.hpp"

namespace eng::ui {

class RichElement {
public:
    enum class Type { TEXT, IMAGE, CUSTOM, NEWLINE };
    virtual ~RichElement() = default;
    Type type = Type::TEXT;
    int tag = 0;
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
};
using RichElementPtr = std::shared_ptr<RichElement>;

class RichElementText : public RichElement {
public:
    static std::shared_ptr<RichElementText> create(int tag, Color3B color, uint8_t opacity, const std::string& text,
                                                   const std::string& font, float size);
    std::string text, font;
    float size = 20;
};
class RichElementImage : public RichElement {
public:
    static std::shared_ptr<RichElementImage> create(int tag, Color3B color, uint8_t opacity, const std::string& path);
    std::string path;
    float width = -1, height = -1;  // -1: the image's own size
};
class RichElementCustomNode : public RichElement {
public:
    static std::shared_ptr<RichElementCustomNode> create(int tag, Color3B color, uint8_t opacity, NodePtr node);
    NodePtr node;
};
class RichElementNewLine : public RichElement {
public:
    static std::shared_ptr<RichElementNewLine> create(int tag, Color3B color, uint8_t opacity);
};

class RichText : public Widget {
public:
    static std::shared_ptr<RichText> create();
    RichText();
    const char* typeName() const override { return "RichText"; }

    void pushBackElement(const RichElementPtr& e);
    void insertElement(const RichElementPtr& e, int index);
    void removeElement(int index);
    void removeElement(const RichElementPtr& e);
    const std::vector<RichElementPtr>& getElements() const { return elements_; }
    void setVerticalSpace(float s) { vspace_ = s; dirty_ = true; }
    // Lays the elements out now (drawing and size queries do it when needed).
    void formatText();

    // One laid-out piece: a run of text or an image, in local coordinates.
    struct Run {
        RichElementPtr element;
        std::string text;
        TexturePtr texture;
        Rect rect;
    };
    const std::vector<Run>& getRuns();
    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& toWorld) override;
    void visit(Renderer& r, const Affine& parentToWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    void onSizeChanged() override;
    std::vector<RichElementPtr> elements_;
    std::vector<Run> runs_;
    float vspace_ = 0;
    bool dirty_ = true;
    bool formatting_ = false;
    Size natural_;
};
using RichTextPtr = std::shared_ptr<RichText>;

}  // namespace eng::ui
