/*
 * Builds the concrete widgets on top of Widget, which supplies touch dispatch, sizing and cloning.
 * Each class keeps its look as fields that setters fill and drawing reads; many setters merely
 * store a value, while those that load a texture or affect measurement are defined elsewhere.
 * Widgets with a natural size report it through getVirtualRendererSize(), which matters when the
 * widget takes the size of its content. Every class here also overrides the two cloning hooks,
 * createCloneInstance() and copySpecialProperties(), so a new field has to be added to the copying
 * as well or clones will lose it.
 */
#pragma once
// The layout widget kinds: panels, buttons, images, texts, check boxes,
// sliders and loading bars.
#include <functional>
#include <string>

#include "engine/sprite.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widget.hpp"

namespace eng::ui {

// A panel: an optional solid background and background image, optional clipping.
class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create();
    Layout();
    const char* typeName() const override { return "Layout"; }

    // The fill has its own switch, off at first: setting a colour or an opacity stores the value
    // but does not turn the fill on. Switching it off keeps both for later.
    void setBackGroundColorEnabled(bool on) { bgColorOn_ = on; }
    bool isBackGroundColorEnabled() const { return bgColorOn_; }
    void setBackGroundColor(Color3B c) { bgColor_ = c; }
    Color3B getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& path);
    const std::string& getBackGroundImageFile() const { return bgFile_; }
    void setBackGroundImageScale9Enabled(bool on) { bgScale9_ = on; }
    void setBackGroundImageCapInsets(Rect r) { bgInsets_ = r; }
    // Clipping matters for touches as well as for drawing, since Widget's hit tests respect
    // clipping ancestors: a child scrolled out of a clipping panel should not react there.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void draw(Renderer& r, const Affine& toWorld) override;
    // A visit spans the node and its children, while draw() is for the panel itself. Whatever must
    // enclose the children, such as a clip rectangle that is pushed before them and popped after,
    // belongs here.
    void visit(Renderer& r, const Affine& parentToWorld) override;

protected:
    // Cloning starts from an object made by this virtual call, so a subclass needs its own
    // override; without one its clone would be a plain Layout.
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    bool bgColorOn_ = false;
    Color3B bgColor_{0, 0, 0};
    uint8_t bgOpacity_ = 255;
    std::string bgFile_;
    TexturePtr bgTex_;
    bool bgScale9_ = false;
    Rect bgInsets_;
    bool clipping_ = false;
};
using LayoutPtr = std::shared_ptr<Layout>;

class Button : public Widget {
public:
    static std::shared_ptr<Button> create();
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "");
    Button();
    const char* typeName() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& f);
    void loadTexturePressed(const std::string& f);
    void loadTextureDisabled(const std::string& f);
    const std::string& getNormalFile() const { return normalFile_; }
    // The texture the button shows in its normal state.
    const TexturePtr& getNormalTexture() const { return normal_; }
    // The texture it shows now (pressed, disabled or normal).
    TexturePtr getCurrentTexture() const;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // Only stores the insets and leaves scale9_ alone, so the two can be set in either order.
    void setCapInsets(Rect r) { insets_ = r; }
    Rect getCapInsets() const { return insets_; }
    // The zoom while pressed (off by default; zoomScale 0.1 makes it 1.1).
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float s) { zoomScale_ = s; }
    float getZoomScale() const { return zoomScale_; }
    // The scale the button's picture is drawn with right now.
    float getRendererScale() const;

    // None of the inline title setters calls adaptSize(); changing the text, font or size of the
    // title does not by itself resize the button.
    void setTitleText(const std::string& t) { title_ = t; }
    const std::string& getTitleText() const { return title_; }
    void setTitleFontName(const std::string& f) { titleFont_ = f; }
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float s) { titleSize_ = s; }
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(Color3B c) { titleColor_ = c; }
    Color3B getTitleColor() const { return titleColor_; }

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    void adaptSize();
    // Paths and textures run in parallel: normal, pressed, disabled. Code that replaces a texture
    // has to update its path too, or getNormalFile() and getNormalTexture() would describe
    // different images.
    std::string normalFile_, pressedFile_, disabledFile_;
    TexturePtr normal_, pressed_, disabled_;
    bool scale9_ = false;
    Rect insets_;
    bool zoomOnPress_ = false;
    // An amount added to 1, not a factor: 0.1 gives 1.1 and 0 gives no zoom. It is kept even while
    // zoomOnPress_ is off.
    float zoomScale_ = 0.1f;
    std::string title_, titleFont_;
    float titleSize_ = 14;
    Color3B titleColor_{255, 255, 255};
};
using ButtonPtr = std::shared_ptr<Button>;

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create();
    static std::shared_ptr<ImageView> create(const std::string& path);
    ImageView();
    const char* typeName() const override { return "ImageView"; }

    // Shows the image (through the texture cache). With the size not
    // ignored the image is stretched to the widget's size.
    void loadTexture(const std::string& path);
    const std::string& getFile() const { return file_; }
    const TexturePtr& getTexture() const { return tex_; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Rect r) { insets_ = r; }
    // Flipping stores a flag and touches neither the texture nor the widget's size.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    std::string file_;
    TexturePtr tex_;
    bool scale9_ = false;
    Rect insets_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};
using ImageViewPtr = std::shared_ptr<ImageView>;

// A line or block of text in a system font (or a font file).
class Text : public Widget {
public:
    static std::shared_ptr<Text> create();
    static std::shared_ptr<Text> create(const std::string& text, const std::string& font, float size);
    Text();
    const char* typeName() const override { return "Text"; }

    // Line breaks and the natural size depend on the string, the font, the font size and the
    // width, so lines_ and natural_ have to be brought up to date after a change to any of them.
    virtual void setString(const std::string& s);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& f);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float s);
    float getFontSize() const { return fontSize_; }
    // Colour and alignment do not alter where lines break, so these setters just store the value
    // and leave lines_ and natural_ untouched.
    void setTextColor(Color4B c) { textColor_ = c; }
    Color4B getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextHAlign a) { h_ = a; }
    void setTextVerticalAlignment(TextVAlign a) { v_ = a; }
    TextHAlign getTextHorizontalAlignment() const { return h_; }
    // A fixed area: the text wraps to its width.
    void setTextAreaSize(Size s);
    // Refers to the live member: a later relayout changes what the caller sees, so copy the lines
    // to keep them.
    const std::vector<std::string>& getLines() const { return lines_; }

    // Being const, this cannot call the non-const relayout(); the measured size has to be ready
    // before anyone asks.
    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    // Widget's hook for a changed size. A new width can move the line breaks of wrapped text.
    void onSizeChanged() override;
    void relayout();
    std::string text_, font_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    TextHAlign h_ = TextHAlign::Left;
    TextVAlign v_ = TextVAlign::Top;
    std::vector<std::string> lines_;
    Size natural_;
    // Marks a relayout in progress. Setting the content size inside relayout() would come back
    // through onSizeChanged(), which without this flag could start another relayout.
    bool relayingOut_ = false;
};
using TextPtr = std::shared_ptr<Text>;

// Text in a bitmap font. Our font files are small JSON descriptions:
// {"face": system font name, "size": points, "color": [r, g, b]}.
class TextBMFont : public Text {
public:
    static std::shared_ptr<TextBMFont> create();
    static std::shared_ptr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    TextBMFont();
    const char* typeName() const override { return "TextBMFont"; }
    // The class has no draw() of its own, so text appears through Text::draw(). The face, size and
    // colour from the file therefore have to end up in the inherited font_, fontSize_ and
    // textColor_.
    void setFntFile(const std::string& f);
    const std::string& getFntFile() const { return fnt_; }

protected:
    WidgetPtr createCloneInstance() const override;
    // Takes the place of Text's version in the virtual call, so that one has to be called from
    // here for the string, font and colour to reach the clone.
    void copySpecialProperties(const Widget& src) override;
    std::string fnt_;
};
using TextBMFontPtr = std::shared_ptr<TextBMFont>;

// A two-state widget whose own listener reports changes made by a tap, apart from the touch and
// click callbacks inherited from Widget.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using Listener = std::function<void(CheckBox*, EventType)>;
    static std::shared_ptr<CheckBox> create();
    static std::shared_ptr<CheckBox> create(const std::string& background, const std::string& cross);
    CheckBox();
    const char* typeName() const override { return "CheckBox"; }

    // The cross comes third, before the disabled background, the same order as the texture members
    // below. All five arguments are strings, so the compiler will not notice a swap.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled = "",
                      const std::string& crossDisabled = "");
    // Changing the state from code never calls the listener.
    void setSelected(bool s) { selected_ = s; }
    bool isSelected() const { return selected_; }
    // Called when a tap changes the state.
    void addEventListener(Listener l) { listener_cb_ = std::move(l); }

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    // The state can change at the release only: the press handler is not overridden, so touching
    // the box leaves selected_ as it is.
    void onTouchEnded(Touch& t) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    std::string files_[5];
    TexturePtr bg_, bgSel_, cross_, bgDis_, crossDis_;
    bool selected_ = false;
    Listener listener_cb_;
};
using CheckBoxPtr = std::shared_ptr<CheckBox>;

// A draggable value held as a whole number out of maxPercent_. Touch points arrive in design space
// and are turned into a percent by percentFromTouch(), while emit() passes events to the single
// listener.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using Listener = std::function<void(Slider*, EventType)>;
    static std::shared_ptr<Slider> create();
    Slider();
    const char* typeName() const override { return "Slider"; }

    void loadBarTexture(const std::string& f);
    void loadProgressBarTexture(const std::string& f);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void setPercent(int p);
    int getPercent() const { return percent_; }
    // Zero or a negative maximum becomes 100, so dividing by maxPercent_ is always possible: -5
    // stores 100, 250 stores 250. percent_ is not adjusted here, so set the maximum before the
    // percent.
    void setMaxPercent(int m) { maxPercent_ = m > 0 ? m : 100; }
    int getMaxPercent() const { return maxPercent_; }
    // There is one slot: a second call replaces the first listener, and an empty one removes it.
    void addEventListener(Listener l) { listener_cb_ = std::move(l); }

    bool hitTest(Vec2 world) const override;
    // The handlers for all four touch phases are overridden because a drag needs the press, each
    // move and both ways of finishing.
    bool onTouchBegan(Touch& t) override;
    void onTouchMoved(Touch& t) override;
    void onTouchEnded(Touch& t) override;
    void onTouchCancelled(Touch& t) override;
    void draw(Renderer& r, const Affine& toWorld) override;
    Size getVirtualRendererSize() const override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    void percentFromTouch(Vec2 world);
    // listener_cb_ starts empty, and calling an empty std::function throws, so it has to be tested
    // before the call.
    void emit(EventType e);
    std::string barFile_, progressFile_, ballFiles_[3];
    TexturePtr bar_, progress_, ball_[3];
    // Counted in steps of maxPercent_, not always in hundredths: 50 with a maximum of 200 is a
    // quarter of the range. A larger maximum gives finer steps, since the value is an integer.
    int percent_ = 0;
    int maxPercent_ = 100;
    Listener listener_cb_;
};
using SliderPtr = std::shared_ptr<Slider>;

// A display-only bar: it overrides no touch handlers, and its percent is a float without the
// adjustable maximum that Slider has.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };
    static std::shared_ptr<LoadingBar> create();
    // The default percent here is 0, although the member itself starts at 100; pass 100 to get a
    // full bar from this overload.
    static std::shared_ptr<LoadingBar> create(const std::string& f, float percent = 0);
    LoadingBar();
    const char* typeName() const override { return "LoadingBar"; }
    void loadTexture(const std::string& f);
    const std::string& getFile() const { return file_; }
    void setPercent(float p);
    float getPercent() const { return percent_; }
    // Stores the direction only; percent_ keeps its value.
    void setDirection(Direction d) { dir_ = d; }
    Direction getDirection() const { return dir_; }

    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    WidgetPtr createCloneInstance() const override;
    void copySpecialProperties(const Widget& src) override;
    std::string file_;
    TexturePtr tex_;
    float percent_ = 100;
    Direction dir_ = Direction::LEFT;
};
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

}  // namespace eng::ui
