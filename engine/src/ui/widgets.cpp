/*
 * Implements the concrete widgets: panel, button, image, text, text with a described font, check
 * box, slider and loading bar. The load methods keep the path next to the texture, and while
 * ignoreSize_ is on, widgets with a natural size take it from their image or text. Drawing chooses
 * textures from the current enabled, highlighted and selected state and fits them to the local
 * box, so a state change needs no rebuilding. Cloning shares the loaded textures instead of
 * loading them again.
 */
#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <set>

#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng::ui {

namespace {
TexturePtr loadTex(const std::string& path) {
    // An empty path means no image, so a caller can remove a state's picture by passing an empty
    // string.
    if (path.empty()) return nullptr;
    return director().getTextureCache().addImage(path);
}
Size texSize(const TexturePtr& t) { return t ? t->size() : Size(); }
Rect localBox(const Node& n) { return Rect(0, 0, n.getContentSize().width, n.getContentSize().height); }
// Multiplies the channels as fractions of 255: 255 leaves the other value as it is, and 128 with
// 128 gives 64. The products are formed as int, so they do not wrap before the division.
Color4B mulColor(Color4B a, Color4B b) {
    return {uint8_t(a.r * b.r / 255), uint8_t(a.g * b.g / 255), uint8_t(a.b * b.b / 255), uint8_t(a.a * b.a / 255)};
}
}  // namespace

// --- Layout ------------------------------------------------------------------------

std::shared_ptr<Layout> Layout::create() { return makeNode<Layout>(); }
// Replaces the centre anchor set by Widget, so a panel is placed by its lower left corner.
Layout::Layout() { setAnchorPoint({0, 0}); }

void Layout::setBackGroundImage(const std::string& path) {
    bgFile_ = path;
    bgTex_ = loadTex(path);
}

void Layout::draw(Renderer& r, const Affine& toWorld) {
    Rect box = localBox(*this);
    Color4B tint = drawTint(*this);
    if (bgColorOn_) {
        // The tint contributes only its alpha, and the fill keeps its own colour. An opacity of
        // 200 under a tint alpha of 128 gives 100.
        Color4B c{bgColor_.r, bgColor_.g, bgColor_.b, uint8_t(bgOpacity_ * tint.a / 255)};
        if (isGreyInTree()) c = {255, 255, 255, bgOpacity_};
        if (c.a > 0) {
            // The corners are transformed one by one, so a rotated panel is filled in its true
            // shape.
            std::vector<Vec2> pts{toWorld.apply({box.minX(), box.minY()}), toWorld.apply({box.maxX(), box.minY()}),
                                  toWorld.apply({box.maxX(), box.maxY()}), toWorld.apply({box.minX(), box.maxY()})};
            r.drawPolygon(pts, c, 0, c);
        }
    }
    // Drawn after the fill, so the colour shows through transparent parts of the image.
    if (bgTex_) {
        if (bgScale9_)
            drawNineSlice(r, bgTex_, textureRect(bgTex_), bgInsets_, toWorld, box, tint,
                          BlendFunc::alphaNonPremultiplied(), isGreyInTree());
        else
            drawImage(r, bgTex_, textureRect(bgTex_), toWorld, box, tint, BlendFunc::alphaNonPremultiplied(),
                      isGreyInTree());
    }
}

void Layout::visit(Renderer& r, const Affine& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(r, parentToWorld);
        return;
    }
    // The push and the pop must stay paired around the visit, or the clip would go on affecting
    // nodes drawn later. The panel's own background is drawn inside the clip too.
    r.pushClipRect(rectApplyAffine(localBox(*this), childToWorld(parentToWorld, *this)));
    Node::visit(r, parentToWorld);
    r.popClip();
}

WidgetPtr Layout::createCloneInstance() const { return Layout::create(); }
void Layout::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const Layout&>(w);
    bgColorOn_ = s.bgColorOn_;
    bgColor_ = s.bgColor_;
    bgOpacity_ = s.bgOpacity_;
    bgFile_ = s.bgFile_;
    bgTex_ = s.bgTex_;
    bgScale9_ = s.bgScale9_;
    bgInsets_ = s.bgInsets_;
    clipping_ = s.clipping_;
}

// --- Button ---------------------------------------------------------------------------

std::shared_ptr<Button> Button::create() {
    auto b = makeNode<Button>();
    return b;
}
std::shared_ptr<Button> Button::create(const std::string& n, const std::string& p, const std::string& d) {
    auto b = makeNode<Button>();
    b->loadTextures(n, p, d);
    return b;
}

Button::Button() {
    // The button follows the size of its normal image, or of its title, until a fixed size is
    // asked for.
    ignoreSize_ = true;
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& n, const std::string& p, const std::string& d) {
    loadTextureNormal(n);
    loadTexturePressed(p);
    loadTextureDisabled(d);
}
void Button::loadTextureNormal(const std::string& f) {
    normalFile_ = f;
    normal_ = loadTex(f);
    // Only the normal image decides the size. The pressed and disabled images are fitted into the
    // same box, so the button does not change size with its state.
    adaptSize();
}
void Button::loadTexturePressed(const std::string& f) {
    pressedFile_ = f;
    pressed_ = loadTex(f);
}
void Button::loadTextureDisabled(const std::string& f) {
    disabledFile_ = f;
    disabled_ = loadTex(f);
}

void Button::adaptSize() {
    // A nine-slice button keeps the size it was given, since stretching to that size is its
    // purpose.
    if (ignoreSize_ && !scale9_) Node::setContentSize(getVirtualRendererSize());
}

void Button::setScale9Enabled(bool on) {
    scale9_ = on;
    // Turning nine-slice off does not bring automatic sizing back;
    // ignoreContentAdaptWithSize(true) does that.
    if (on) ignoreSize_ = false;
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

// Falls back from the normal image to the title, then to the present size, so a button with
// neither keeps the size it has.
Size Button::getVirtualRendererSize() const {
    if (normal_) return normal_->size();
    if (!title_.empty()) return text::measure(title_, titleFont_, titleSize_);
    return getContentSize();
}

// Disabled comes before pressed. A state without its own image falls through to the next test and
// in the end to the normal image, which may be null; draw then shows just the title.
TexturePtr Button::getCurrentTexture() const {
    if (!enabled_ && disabled_) return disabled_;
    if (highlighted_ && pressed_) return pressed_;
    return normal_;
}

float Button::getRendererScale() const { return (highlighted_ && zoomOnPress_) ? 1 + zoomScale_ : 1; }

void Button::draw(Renderer& r, const Affine& toWorld) {
    Rect box = localBox(*this);
    float k = getRendererScale();
    Affine t = toWorld;
    if (k != 1) {
        float cx = box.midX(), cy = box.midY();
        // Read from the right: the centre moves to the origin, the box is scaled, and the centre
        // moves back. With a width of 100 and a factor of 1.1, the edges go from 0 and 100 to -5
        // and 105. The content size stays as it was, so the zoom does not widen the touch area.
        t = toWorld * Affine::translate(cx, cy) * Affine::scale(k, k) * Affine::translate(-cx, -cy);
    }
    Color4B tint = drawTint(*this);
    if (auto tex = getCurrentTexture()) {
        if (scale9_)
            drawNineSlice(r, tex, textureRect(tex), insets_, t, box, tint, BlendFunc::alphaNonPremultiplied(),
                          isGreyInTree());
        else
            drawImage(r, tex, textureRect(tex), t, box, tint, BlendFunc::alphaNonPremultiplied(), isGreyInTree());
    }
    if (!title_.empty()) {
        // The title goes through the same tint as the image, so it fades with the button. It is
        // also drawn with the zoomed transform and grows together with the image.
        Color4B tc = mulColor({titleColor_.r, titleColor_.g, titleColor_.b, 255}, tint);
        drawTextLines(r, t, text::wrap(title_, titleFont_, titleSize_, 0), titleFont_, titleSize_, box,
                      TextHAlign::Center, TextVAlign::Center, tc);
    }
}

WidgetPtr Button::createCloneInstance() const { return makeNode<Button>(); }
void Button::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const Button&>(w);
    normalFile_ = s.normalFile_;
    pressedFile_ = s.pressedFile_;
    disabledFile_ = s.disabledFile_;
    normal_ = s.normal_;
    pressed_ = s.pressed_;
    disabled_ = s.disabled_;
    scale9_ = s.scale9_;
    insets_ = s.insets_;
    zoomOnPress_ = s.zoomOnPress_;
    zoomScale_ = s.zoomScale_;
    title_ = s.title_;
    titleFont_ = s.titleFont_;
    titleSize_ = s.titleSize_;
    titleColor_ = s.titleColor_;
}

// --- ImageView ---------------------------------------------------------------------------

std::shared_ptr<ImageView> ImageView::create() { return makeNode<ImageView>(); }
std::shared_ptr<ImageView> ImageView::create(const std::string& path) {
    auto v = makeNode<ImageView>();
    v->loadTexture(path);
    return v;
}
ImageView::ImageView() { ignoreSize_ = true; }

void ImageView::loadTexture(const std::string& path) {
    file_ = path;
    tex_ = loadTex(path);
    // Without a texture this gives an empty size, so clearing the image also collapses an
    // automatically sized view.
    if (ignoreSize_) Node::setContentSize(texSize(tex_));
}

void ImageView::setScale9Enabled(bool on) {
    scale9_ = on;
    if (on) ignoreSize_ = false;
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // Here a missing texture leaves the size alone, unlike in loadTexture.
    if (ignore && tex_) Node::setContentSize(texSize(tex_));
}

Size ImageView::getVirtualRendererSize() const { return tex_ ? tex_->size() : getContentSize(); }

void ImageView::draw(Renderer& r, const Affine& toWorld) {
    if (!tex_) return;
    Rect box = localBox(*this);
    Affine t = toWorld;
    // A scale of -1 alone would throw the image to the negative side of the origin, so it is also
    // shifted by the box size. In a box 100 wide, x 0 lands at 100 and x 100 at 0.
    if (flipX_ || flipY_)
        t = toWorld * Affine::translate(flipX_ ? box.size.width : 0, flipY_ ? box.size.height : 0) *
            Affine::scale(flipX_ ? -1 : 1, flipY_ ? -1 : 1);
    if (scale9_)
        drawNineSlice(r, tex_, textureRect(tex_), insets_, t, box, drawTint(*this), blend_, isGreyInTree());
    else
        drawImage(r, tex_, textureRect(tex_), t, box, drawTint(*this), blend_, isGreyInTree());
}

WidgetPtr ImageView::createCloneInstance() const { return makeNode<ImageView>(); }
void ImageView::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const ImageView&>(w);
    file_ = s.file_;
    tex_ = s.tex_;
    scale9_ = s.scale9_;
    insets_ = s.insets_;
    flipX_ = s.flipX_;
    flipY_ = s.flipY_;
    blend_ = s.blend_;
}

// --- Text ------------------------------------------------------------------------------------

std::shared_ptr<Text> Text::create() { return makeNode<Text>(); }
std::shared_ptr<Text> Text::create(const std::string& t, const std::string& font, float size) {
    auto w = makeNode<Text>();
    // Font and size are written directly, so that the layout runs once, in setString, rather than
    // once for each value.
    w->font_ = font;
    w->fontSize_ = size;
    w->setString(t);
    return w;
}
Text::Text() { ignoreSize_ = true; }

void Text::setString(const std::string& s) {
    text_ = s;
    relayout();
}
void Text::setFontName(const std::string& f) {
    font_ = f;
    relayout();
}
void Text::setFontSize(float s) {
    fontSize_ = s;
    relayout();
}
void Text::setTextAreaSize(Size s) {
    // A fixed area ends automatic sizing. Its width becomes the wrapping limit, and the box is
    // what draw aligns the lines in. The Node setter skips onSizeChanged, so the text is laid out
    // once, by the call below.
    ignoreSize_ = false;
    Node::setContentSize(s);
    relayout();
}
void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    relayout();
}
void Text::onSizeChanged() {
    // A new size from outside changes the wrapping width, so the lines must be broken again. With
    // ignoreSize_ on, the size follows the text instead, and relayingOut_ marks the resize that
    // relayout makes itself.
    if (!relayingOut_ && !ignoreSize_) relayout();
}

// Rebuilds the lines and the measured size, and must run after a change of text, font, font size
// or width, because draw uses the stored lines as they are.
void Text::relayout() {
    // A width of 0 stands for no wrapping limit, while a fixed area wraps at its own width.
    float maxW = ignoreSize_ ? 0 : getContentSize().width;
    // Empty text has no lines and an empty size, and draw then returns early.
    lines_ = text_.empty() ? std::vector<std::string>{} : text::wrap(text_, font_, fontSize_, maxW);
    natural_ = text_.empty() ? Size() : text::measure(text_, font_, fontSize_, maxW);
    if (ignoreSize_) {
        relayingOut_ = true;
        Widget::setContentSize(natural_);
        relayingOut_ = false;
    }
}

Size Text::getVirtualRendererSize() const { return natural_; }

void Text::draw(Renderer& r, const Affine& toWorld) {
    if (lines_.empty()) return;
    drawTextLines(r, toWorld, lines_, font_, fontSize_, localBox(*this), h_, v_, mulColor(textColor_, drawTint(*this)));
}

WidgetPtr Text::createCloneInstance() const { return makeNode<Text>(); }
void Text::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const Text&>(w);
    text_ = s.text_;
    font_ = s.font_;
    fontSize_ = s.fontSize_;
    textColor_ = s.textColor_;
    h_ = s.h_;
    v_ = s.v_;
    // The broken lines and their measure can be taken over as they are, because the text, font and
    // size they depend on are copied as well.
    lines_ = s.lines_;
    natural_ = s.natural_;
}

// --- TextBMFont --------------------------------------------------------------------------------

std::shared_ptr<TextBMFont> TextBMFont::create() { return makeNode<TextBMFont>(); }
std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& t, const std::string& fnt) {
    auto w = makeNode<TextBMFont>();
    // The font comes first, so that setString lays the text out with the face and size already
    // known.
    w->setFntFile(fnt);
    w->setString(t);
    return w;
}
TextBMFont::TextBMFont() = default;

// Reads a JSON description with an optional face, size and colour, then leaves the drawing to Text
// with those values. A key that is absent keeps the value already in force.
void TextBMFont::setFntFile(const std::string& f) {
    fnt_ = f;
    // An empty path clears only the stored name; the font, size, colour and layout stay as they
    // were.
    if (f.empty()) return;
    // Shared by all labels, so a bad path is reported once, however many labels use it.
    static std::set<std::string> reported;
    auto text = engine().files().readText(f);
    bool ok = false;
    if (text) {
        try {
            Json j = parseJson(*text, f);
            if (j.contains("face")) font_ = j["face"].get<std::string>();
            if (j.contains("size")) fontSize_ = j["size"].get<float>();
            if (j.contains("color")) {
                auto& c = j["color"];
                // Three entries give an opaque colour, and a fourth sets the alpha.
                textColor_ = {c.at(0).get<uint8_t>(), c.at(1).get<uint8_t>(), c.at(2).get<uint8_t>(),
                              c.size() > 3 ? c.at(3).get<uint8_t>() : uint8_t(255)};
            }
            ok = true;
        } catch (const std::exception& e) {
            // Fields read before the failure stay in force: a bad colour entry still leaves the
            // new face and size, and the layout below uses them.
            if (reported.insert(f).second) notice("bitmap font " + f + ": not a valid font description: " + e.what());
        }
    } else if (reported.insert(f).second) {
        notice("bitmap font " + f + ": file not found, using the default font");
    }
    (void)ok;
    relayout();
}

WidgetPtr TextBMFont::createCloneInstance() const { return makeNode<TextBMFont>(); }
void TextBMFont::copySpecialProperties(const Widget& w) {
    // The Text part already carries the font, size, colour and lines, so the description is not
    // read again for a clone.
    Text::copySpecialProperties(w);
    fnt_ = static_cast<const TextBMFont&>(w).fnt_;
}

// --- CheckBox ---------------------------------------------------------------------------------------

std::shared_ptr<CheckBox> CheckBox::create() { return makeNode<CheckBox>(); }
std::shared_ptr<CheckBox> CheckBox::create(const std::string& bg, const std::string& cross) {
    auto c = makeNode<CheckBox>();
    // With no selected background given, draw uses the plain one in both states, and only the
    // cross tells them apart.
    c->loadTextures(bg, "", cross);
    return c;
}
CheckBox::CheckBox() {
    ignoreSize_ = true;
    setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& bg, const std::string& bgSel, const std::string& cross,
                            const std::string& bgDis, const std::string& crossDis) {
    files_[0] = bg;
    files_[1] = bgSel;
    files_[2] = cross;
    files_[3] = bgDis;
    files_[4] = crossDis;
    bg_ = loadTex(bg);
    bgSel_ = loadTex(bgSel);
    cross_ = loadTex(cross);
    bgDis_ = loadTex(bgDis);
    crossDis_ = loadTex(crossDis);
    if (ignoreSize_) Node::setContentSize(getVirtualRendererSize());
}

// The background decides the size, and the cross does so only when there is no background. With
// neither, the present size is kept.
Size CheckBox::getVirtualRendererSize() const {
    if (bg_) return bg_->size();
    if (cross_) return cross_->size();
    return getContentSize();
}

void CheckBox::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore) Node::setContentSize(getVirtualRendererSize());
}

void CheckBox::onTouchEnded(Touch& t) {
    // Taken before the base call, which clears touching_ and the highlight.
    bool released = touching_ && highlighted_ && !stolen_;
    auto keep = weak_from_this().lock();
    Widget::onTouchEnded(t);
    if (!released) return;
    // The flip comes after the base call, so the general touch and click callbacks still see the
    // old value, while the listener below sees the new one.
    selected_ = !selected_;
    auto l = listener_cb_;
    if (l) l(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Renderer& r, const Affine& toWorld) {
    Rect box = localBox(*this);
    Color4B tint = drawTint(*this);
    bool grey = isGreyInTree();
    // Disabled comes before selected or pressed, and a missing image falls back to the plain
    // background. The selected background already shows while the finger is down, before selected_
    // changes.
    TexturePtr back = (!enabled_ && bgDis_) ? bgDis_ : ((selected_ || highlighted_) && bgSel_) ? bgSel_ : bg_;
    if (back) drawImage(r, back, textureRect(back), toWorld, box, tint, BlendFunc::alphaNonPremultiplied(), grey);
    if (selected_) {
        TexturePtr front = (!enabled_ && crossDis_) ? crossDis_ : cross_;
        if (front)
            drawImage(r, front, textureRect(front), toWorld, box, tint, BlendFunc::alphaNonPremultiplied(), grey);
    }
}

WidgetPtr CheckBox::createCloneInstance() const { return makeNode<CheckBox>(); }
void CheckBox::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const CheckBox&>(w);
    for (int i = 0; i < 5; ++i) files_[i] = s.files_[i];
    bg_ = s.bg_;
    bgSel_ = s.bgSel_;
    cross_ = s.cross_;
    bgDis_ = s.bgDis_;
    crossDis_ = s.crossDis_;
    // Written directly, so that the clone starts in the same state without an event to the
    // listener.
    selected_ = s.selected_;
    listener_cb_ = s.listener_cb_;
}

// --- Slider --------------------------------------------------------------------------------------------

std::shared_ptr<Slider> Slider::create() { return makeNode<Slider>(); }
Slider::Slider() { setTouchEnabled(true); }

void Slider::loadBarTexture(const std::string& f) {
    barFile_ = f;
    bar_ = loadTex(f);
    // The bar image sets the size only while there is none, so a size chosen earlier is kept.
    if (bar_ && getContentSize() == Size()) Node::setContentSize(bar_->size());
}
void Slider::loadProgressBarTexture(const std::string& f) {
    progressFile_ = f;
    progress_ = loadTex(f);
}
void Slider::loadSlidBallTextures(const std::string& n, const std::string& p, const std::string& d) {
    ballFiles_[0] = n;
    ballFiles_[1] = p;
    ballFiles_[2] = d;
    // Index 0 is normal, 1 pressed and 2 disabled; draw relies on this order.
    ball_[0] = loadTex(n);
    ball_[1] = loadTex(p);
    ball_[2] = loadTex(d);
}
// A value set from code is clamped and raises no event; ON_PERCENTAGE_CHANGED comes only from
// touches.
void Slider::setPercent(int p) { percent_ = std::clamp(p, 0, maxPercent_); }

Size Slider::getVirtualRendererSize() const { return bar_ ? bar_->size() : getContentSize(); }

bool Slider::hitTest(Vec2 world) const {
    if (Widget::hitTest(world)) return true;
    // The ball may stand out of the bar.
    if (!ball_[0]) return false;
    Vec2 p = convertToNodeSpace(world);
    Size s = getContentSize(), b = ball_[0]->size();
    // The ball's centre, at the same place where draw puts it: a width of 200 at 25 of 100 gives
    // 50. The normal ball's size is used in each state.
    float x = s.width * float(percent_) / float(maxPercent_);
    return Rect(x - b.width / 2, s.height / 2 - b.height / 2, b.width, b.height).containsPoint(p);
}

void Slider::percentFromTouch(Vec2 world) {
    Vec2 p = convertToNodeSpace(world);
    float w = getContentSize().width;
    // The finger's share of the width is clamped and then rounded to a whole step. With a width of
    // 200 and a maximum of 10, an x of 75 gives 3.75 and so 4. A finger beyond an end gives 0 or
    // the maximum, and a bar without width gives 0.
    int v = w > 0 ? int(std::lround(std::clamp(p.x / w, 0.0f, 1.0f) * float(maxPercent_))) : 0;
    // Movement within one step leaves the value as it is and sends no event.
    if (v != percent_) {
        percent_ = v;
        emit(EventType::ON_PERCENTAGE_CHANGED);
    }
}

void Slider::emit(EventType e) {
    auto l = listener_cb_;
    if (l) l(this, e);
}

bool Slider::onTouchBegan(Touch& t) {
    if (!Widget::onTouchBegan(t)) return false;
    // Sent before the value jumps to the finger, so a listener can still read the old percentage
    // here.
    emit(EventType::ON_SLIDEBALL_DOWN);
    percentFromTouch(t.getLocation());
    return true;
}
void Slider::onTouchMoved(Touch& t) {
    if (!touching_) return;
    Widget::onTouchMoved(t);
    percentFromTouch(t.getLocation());
}
void Slider::onTouchEnded(Touch& t) {
    // Checked before the base call clears the flag, so that no UP event follows a touch the slider
    // did not take.
    if (!touching_) return;
    Widget::onTouchEnded(t);
    // Sent wherever the finger is lifted. The value is not read again, so the last move or the
    // press has decided it.
    emit(EventType::ON_SLIDEBALL_UP);
}
void Slider::onTouchCancelled(Touch& t) {
    if (!touching_) return;
    Widget::onTouchCancelled(t);
    emit(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& r, const Affine& toWorld) {
    Rect box = localBox(*this);
    Color4B tint = drawTint(*this);
    bool grey = isGreyInTree();
    auto blend = BlendFunc::alphaNonPremultiplied();
    if (bar_) drawImage(r, bar_, textureRect(bar_), toWorld, box, tint, blend, grey);
    float f = maxPercent_ > 0 ? float(percent_) / float(maxPercent_) : 0;
    if (progress_ && f > 0) {
        Rect src = textureRect(progress_);
        // Source and target are cut by the same share, so the image is uncovered rather than
        // squeezed. At 25 of 100, an image 200 wide shows its left 50 in the first quarter of the
        // box.
        src.size.width *= f;
        drawImage(r, progress_, src, toWorld, Rect(0, 0, box.size.width * f, box.size.height), tint, blend, grey);
    }
    // Disabled comes before pressed, and a state without its own ball uses the normal one.
    int state = !enabled_ ? 2 : highlighted_ ? 1 : 0;
    TexturePtr ball = ball_[state] ? ball_[state] : ball_[0];
    if (ball) {
        // The ball keeps its own size and is centred on the end of the filled part, so at 0 and at
        // the maximum half of it stands out of the box.
        Size b = ball->size();
        drawImage(r, ball, textureRect(ball), toWorld,
                  Rect(box.size.width * f - b.width / 2, box.size.height / 2 - b.height / 2, b.width, b.height), tint,
                  blend, grey);
    }
}

WidgetPtr Slider::createCloneInstance() const { return makeNode<Slider>(); }
void Slider::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const Slider&>(w);
    barFile_ = s.barFile_;
    progressFile_ = s.progressFile_;
    for (int i = 0; i < 3; ++i) {
        ballFiles_[i] = s.ballFiles_[i];
        ball_[i] = s.ball_[i];
    }
    bar_ = s.bar_;
    progress_ = s.progress_;
    // Written directly, because setPercent would clamp against a maximum that is copied only after
    // this.
    percent_ = s.percent_;
    maxPercent_ = s.maxPercent_;
    listener_cb_ = s.listener_cb_;
}

// --- LoadingBar ------------------------------------------------------------------------------------------

std::shared_ptr<LoadingBar> LoadingBar::create() { return makeNode<LoadingBar>(); }
std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& f, float percent) {
    auto b = makeNode<LoadingBar>();
    b->loadTexture(f);
    b->setPercent(percent);
    return b;
}
LoadingBar::LoadingBar() { ignoreSize_ = true; }

void LoadingBar::loadTexture(const std::string& f) {
    file_ = f;
    tex_ = loadTex(f);
    if (ignoreSize_) Node::setContentSize(texSize(tex_));
}
// Clamped here so that draw can use the value as a fraction from 0 to 1 without checking it again.
void LoadingBar::setPercent(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }
Size LoadingBar::getVirtualRendererSize() const { return tex_ ? tex_->size() : getContentSize(); }
void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && tex_) Node::setContentSize(texSize(tex_));
}

void LoadingBar::draw(Renderer& r, const Affine& toWorld) {
    if (!tex_ || percent_ <= 0) return;
    Rect box = localBox(*this);
    float f = percent_ / 100.0f;
    Rect src = textureRect(tex_);
    Rect dst = box;
    // The width that is cut off, taken before the source is narrowed.
    float sw = src.size.width * (1 - f);
    src.size.width *= f;
    dst.size.width *= f;
    // This direction keeps the bar against the right edge and shows the right part of the image.
    // At 25 percent, with image and box both 200 wide and starting at 0, source and target each
    // start at 150 and are 50 wide. Otherwise both start at the left.
    if (dir_ == Direction::RIGHT) {
        src.origin.x += sw;
        dst.origin.x = box.maxX() - dst.size.width;
    }
    drawImage(r, tex_, src, toWorld, dst, drawTint(*this), BlendFunc::alphaNonPremultiplied(), isGreyInTree());
}

WidgetPtr LoadingBar::createCloneInstance() const { return makeNode<LoadingBar>(); }
void LoadingBar::copySpecialProperties(const Widget& w) {
    auto& s = static_cast<const LoadingBar&>(w);
    file_ = s.file_;
    tex_ = s.tex_;
    percent_ = s.percent_;
    dir_ = s.dir_;
}

}  // namespace eng::ui
