/*
 * Turns a JSON layout into a live widget tree and plays the keyframe animations stored beside it.
 * Text is parsed, its top-level keys are checked, and the tree is then built parent first, each
 * widget created by type, given its shared fields and filled with its children. Every step carries
 * a context holding the source name and widget path, so a bad field throws a LayoutError that says
 * where it is. Animations are read after the tree, because their tracks are checked against its
 * widget names. Playing one wraps the stored data in an action that finds its target nodes at
 * start and interpolates keys on each update.
 */
#include "engine/ui/layout_reader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widgets.hpp"

namespace eng::ui {

namespace {

// The place in the document that an error message refers to. It keeps a reference to the source
// name, so that string must outlive the context and those made from it.
struct Ctx {
    const std::string& source;
    std::string path;  // names from the root, "Panel/Button_1"
    // Throws instead of returning, which lets callers go on as if the checked value were good. For
    // source "a.json" and path "Panel/#2" the message starts with: a.json: widget "Panel/#2":.
    // With an empty path the widget part is left out.
    [[noreturn]] void fail(const std::string& what) const {
        std::string where = path.empty() ? std::string() : " widget \"" + path + "\":";
        throw LayoutError(source + ":" + where + " " + what);
    }
};

// Null means the key is absent. A key present with a JSON null still gives a pointer, so the type
// check that follows rejects it instead of taking it for a missing field. The pointer refers into
// j and is good only as long as j is.
const Json* field(const Json& j, const char* k) {
    auto it = j.find(k);
    return it == j.end() ? nullptr : &*it;
}

// A number a float holds (a JSON number may be far larger).
float asFloat(const Json& v, const Ctx& c, const char* k) {
    double d = v.get<double>();
    // The test is negated so that NaN, which fails each comparison, is refused along with values
    // such as 1e39. Narrowing first and testing later would already have lost the value.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max())))
        c.fail(std::string("field \"") + k + "\" holds a number out of range");
    return float(d);
}

float number(const Json& v, const Ctx& c, const char* k) {
    if (!v.is_number()) c.fail(std::string("field \"") + k + "\" must be a number");
    return asFloat(v, c, k);
}

// Reads a list of minN to maxN numbers for the fixed-shape readers below. They index the result
// without further checks, so the length test here is what keeps those reads in bounds. The shape
// text goes into the error message only.
std::vector<float> numbers(const Json& v, const Ctx& c, const char* k, size_t minN, size_t maxN, const char* shape) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN)
        c.fail(std::string("field \"") + k + "\" must be " + shape);
    std::vector<float> out;
    for (auto& e : v) {
        if (!e.is_number()) c.fail(std::string("field \"") + k + "\" must be " + shape);
        out.push_back(asFloat(e, c, k));
    }
    return out;
}

Vec2 vec2(const Json& v, const Ctx& c, const char* k) {
    auto n = numbers(v, c, k, 2, 2, "[x, y]");
    return {n[0], n[1]};
}

// Zero is accepted in either direction; a negative width or height is an error.
Size size2(const Json& v, const Ctx& c, const char* k) {
    auto n = numbers(v, c, k, 2, 2, "[width, height]");
    if (n[0] < 0 || n[1] < 0) c.fail(std::string("field \"") + k + "\" must not be negative");
    return {n[0], n[1]};
}

// Checks the range before the cast, since converting a float outside 0..255 to uint8_t is
// undefined. A fraction is cut off, not rounded: 254.9 becomes 254.
uint8_t byte(float f, const Ctx& c, const char* k) {
    if (f < 0 || f > 255) c.fail(std::string("field \"") + k + "\" holds a value outside 0..255");
    return uint8_t(f);
}

// Three numbers give an opaque colour, because a missing fourth one becomes alpha 255. Callers
// that pass on just r, g and b accept an alpha but drop it.
Color4B color(const Json& v, const Ctx& c, const char* k) {
    auto n = numbers(v, c, k, 3, 4, "[r, g, b] or [r, g, b, a]");
    return {byte(n[0], c, k), byte(n[1], c, k), byte(n[2], c, k), n.size() > 3 ? byte(n[3], c, k) : uint8_t(255)};
}

Rect rect4(const Json& v, const Ctx& c, const char* k) {
    auto n = numbers(v, c, k, 4, 4, "[x, y, width, height]");
    return Rect(n[0], n[1], n[2], n[3]);
}

std::string str(const Json& v, const Ctx& c, const char* k) {
    if (!v.is_string()) c.fail(std::string("field \"") + k + "\" must be a text");
    return v.get<std::string>();
}

bool boolean(const Json& v, const Ctx& c, const char* k) {
    if (!v.is_boolean()) c.fail(std::string("field \"") + k + "\" must be true or false");
    return v.get<bool>();
}

// Keys accepted on a widget of whatever type. A field that build starts to read must be added here
// too, or the key check there rejects it. "comment" is accepted but not read.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> k{"type",    "name",    "tag",     "position",     "size",    "anchor",
                                         "scale",   "rotation", "visible", "z",            "opacity", "color",
                                         "touchEnabled", "enabled", "children", "comment"};
    return k;
}

// Keys that belong to one widget type, on top of the common ones. This table and the branches of
// makeKind must change together: a key read there but not listed here is refused before makeKind
// runs.
const std::set<std::string>& kindKeys(const std::string& type) {
    static const std::map<std::string, std::set<std::string>> k{
        {"Widget", {}},
        {"Panel", {"backgroundColor", "backgroundImage", "backgroundScale9", "capInsets", "clipping"}},
        {"Button",
         {"normal", "pressed", "disabled", "scale9", "capInsets", "title", "titleFont", "titleSize", "titleColor",
          "pressedZoom"}},
        {"ImageView", {"image", "scale9", "capInsets", "flipX", "flipY"}},
        {"Text", {"text", "font", "fontSize", "textColor", "hAlign", "vAlign"}},
        {"TextBMFont", {"text", "fnt"}},
        {"RichText", {"elements"}},
        {"CheckBox", {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected"}},
        {"Slider", {"bar", "progressBar", "ball", "ballPressed", "ballDisabled", "percent"}},
        {"LoadingBar", {"image", "percent", "direction"}},
        {"ScrollView",
         {"backgroundColor", "backgroundImage", "backgroundScale9", "capInsets", "clipping", "direction", "innerSize",
          "bounce", "inertia"}},
    };
    static const std::set<std::string> none;
    auto it = k.find(type);
    // An unknown type gets the empty set instead of an error. A widget of such a type that has
    // common keys alone therefore gets as far as makeKind, which reports the type; one with other
    // keys is reported for its first unknown key.
    return it == k.end() ? none : it->second;
}

TextHAlign hAlign(const std::string& s, const Ctx& c) {
    if (s == "left") return TextHAlign::Left;
    if (s == "center") return TextHAlign::Center;
    if (s == "right") return TextHAlign::Right;
    // No return is needed after this, as fail is marked noreturn.
    c.fail("field \"hAlign\" must be \"left\", \"center\" or \"right\"");
}
TextVAlign vAlign(const std::string& s, const Ctx& c) {
    if (s == "top") return TextVAlign::Top;
    if (s == "center") return TextVAlign::Center;
    if (s == "bottom") return TextVAlign::Bottom;
    c.fail("field \"vAlign\" must be \"top\", \"center\" or \"bottom\"");
}

// Shared by Panel and ScrollView, as both are handled as a Layout. A field left out keeps the
// default the widget was created with.
void readPanelFields(Layout& l, const Json& w, const Ctx& c) {
    if (auto* v = field(w, "backgroundColor")) {
        Color4B col = color(*v, c, "backgroundColor");
        // Giving a colour is what turns the background fill on; there is no separate key for it.
        // The alpha goes through its own setter because the colour setter takes three channels.
        l.setBackGroundColorEnabled(true);
        l.setBackGroundColor({col.r, col.g, col.b});
        l.setBackGroundColorOpacity(col.a);
    }
    if (auto* v = field(w, "backgroundImage")) l.setBackGroundImage(str(*v, c, "backgroundImage"));
    if (auto* v = field(w, "backgroundScale9")) l.setBackGroundImageScale9Enabled(boolean(*v, c, "backgroundScale9"));
    if (auto* v = field(w, "capInsets")) l.setBackGroundImageCapInsets(rect4(*v, c, "capInsets"));
    if (auto* v = field(w, "clipping")) l.setClippingEnabled(boolean(*v, c, "clipping"));
}

// Creates the widget and applies the fields special to its type, while build adds the shared ones
// afterwards. It either returns a widget or throws. A half-filled widget is released by its smart
// pointer when a later field fails.
WidgetPtr makeKind(const std::string& type, const Json& w, const Ctx& c) {
    if (type == "Widget") return Widget::create();
    if (type == "Panel") {
        auto l = Layout::create();
        readPanelFields(*l, w, c);
        return l;
    }
    if (type == "ScrollView") {
        auto s = ScrollView::create();
        readPanelFields(*s, w, c);
        if (auto* v = field(w, "direction")) {
            std::string d = str(*v, c, "direction");
            if (d == "vertical") s->setDirection(ScrollView::Direction::VERTICAL);
            else if (d == "horizontal") s->setDirection(ScrollView::Direction::HORIZONTAL);
            else if (d == "both") s->setDirection(ScrollView::Direction::BOTH);
            else if (d == "none") s->setDirection(ScrollView::Direction::NONE);
            else c.fail("field \"direction\" must be \"vertical\", \"horizontal\", \"both\" or \"none\"");
        }
        if (auto* v = field(w, "bounce")) s->setBounceEnabled(boolean(*v, c, "bounce"));
        if (auto* v = field(w, "inertia")) s->setInertiaScrollEnabled(boolean(*v, c, "inertia"));
        return s;
    }
    if (type == "Button") {
        auto b = Button::create();
        // The three textures are loaded in one call, so a missing key is passed on as an empty
        // name instead of skipping the call.
        auto get = [&](const char* k) { auto* v = field(w, k); return v ? str(*v, c, k) : std::string(); };
        if (auto* v = field(w, "scale9")) b->setScale9Enabled(boolean(*v, c, "scale9"));
        b->loadTextures(get("normal"), get("pressed"), get("disabled"));
        if (auto* v = field(w, "capInsets")) b->setCapInsets(rect4(*v, c, "capInsets"));
        if (auto* v = field(w, "title")) b->setTitleText(str(*v, c, "title"));
        if (auto* v = field(w, "titleFont")) b->setTitleFontName(str(*v, c, "titleFont"));
        if (auto* v = field(w, "titleSize")) b->setTitleFontSize(number(*v, c, "titleSize"));
        if (auto* v = field(w, "titleColor")) {
            Color4B col = color(*v, c, "titleColor");
            b->setTitleColor({col.r, col.g, col.b});
        }
        if (auto* v = field(w, "pressedZoom")) b->setPressedActionEnabled(boolean(*v, c, "pressedZoom"));
        return b;
    }
    if (type == "ImageView") {
        auto i = ImageView::create();
        if (auto* v = field(w, "scale9")) i->setScale9Enabled(boolean(*v, c, "scale9"));
        if (auto* v = field(w, "image")) i->loadTexture(str(*v, c, "image"));
        if (auto* v = field(w, "capInsets")) i->setCapInsets(rect4(*v, c, "capInsets"));
        if (auto* v = field(w, "flipX")) i->setFlippedX(boolean(*v, c, "flipX"));
        if (auto* v = field(w, "flipY")) i->setFlippedY(boolean(*v, c, "flipY"));
        return i;
    }
    if (type == "Text") {
        auto t = Text::create();
        if (auto* v = field(w, "font")) t->setFontName(str(*v, c, "font"));
        if (auto* v = field(w, "fontSize")) {
            float s = number(*v, c, "fontSize");
            // Catches zero as well as negative sizes before they reach the widget.
            if (s <= 0) c.fail("field \"fontSize\" must be above 0");
            t->setFontSize(s);
        }
        if (auto* v = field(w, "textColor")) t->setTextColor(color(*v, c, "textColor"));
        if (auto* v = field(w, "hAlign")) t->setTextHorizontalAlignment(hAlign(str(*v, c, "hAlign"), c));
        if (auto* v = field(w, "vAlign")) t->setTextVerticalAlignment(vAlign(str(*v, c, "vAlign"), c));
        if (auto* v = field(w, "text")) t->setString(str(*v, c, "text"));
        return t;
    }
    if (type == "TextBMFont") {
        auto t = TextBMFont::create();
        if (auto* v = field(w, "fnt")) t->setFntFile(str(*v, c, "fnt"));
        if (auto* v = field(w, "text")) t->setString(str(*v, c, "text"));
        return t;
    }
    if (type == "RichText") {
        auto r = RichText::create();
        if (auto* v = field(w, "elements")) {
            if (!v->is_array()) c.fail("field \"elements\" must be a list");
            // Elements are tagged from 1 in list order, so the first has tag 1. The count also
            // goes up for images and line breaks.
            int tag = 0;
            for (auto& e : *v) {
                ++tag;
                if (!e.is_object()) c.fail("field \"elements\" must hold objects");
                Color4B col{255, 255, 255, 255};
                if (auto* cv = field(e, "color")) col = color(*cv, c, "color");
                // When an element has several of these keys, text wins over image and image over
                // newline. For a newline just the presence of the key counts: its value is not
                // looked at, so even false gives a line break.
                if (auto* tv = field(e, "text")) {
                    // The key is looked up before it is indexed because e is const and indexing
                    // cannot add a missing entry. The size below is handled the same way and falls
                    // back to 20.
                    std::string font = field(e, "font") ? str(e["font"], c, "font") : std::string();
                    float size = field(e, "size") ? number(e["size"], c, "size") : 20.0f;
                    r->pushBackElement(
                        RichElementText::create(tag, {col.r, col.g, col.b}, col.a, str(*tv, c, "text"), font, size));
                } else if (auto* iv = field(e, "image")) {
                    r->pushBackElement(RichElementImage::create(tag, {col.r, col.g, col.b}, col.a, str(*iv, c, "image")));
                } else if (field(e, "newline")) {
                    r->pushBackElement(RichElementNewLine::create(tag, {col.r, col.g, col.b}, col.a));
                } else {
                    c.fail("a rich text element needs \"text\", \"image\" or \"newline\"");
                }
            }
        }
        return r;
    }
    if (type == "CheckBox") {
        auto b = CheckBox::create();
        auto get = [&](const char* k) { auto* v = field(w, k); return v ? str(*v, c, k) : std::string(); };
        b->loadTextures(get("background"), get("backgroundSelected"), get("cross"), get("backgroundDisabled"),
                        get("crossDisabled"));
        if (auto* v = field(w, "selected")) b->setSelected(boolean(*v, c, "selected"));
        return b;
    }
    if (type == "Slider") {
        auto s = Slider::create();
        auto get = [&](const char* k) { auto* v = field(w, k); return v ? str(*v, c, k) : std::string(); };
        s->loadBarTexture(get("bar"));
        s->loadProgressBarTexture(get("progressBar"));
        s->loadSlidBallTextures(get("ball"), get("ballPressed"), get("ballDisabled"));
        // Clamped first, then cut to a whole number: 150 gives 100, -5 gives 0 and 33.7 gives 33.
        if (auto* v = field(w, "percent")) s->setPercent(int(std::clamp(number(*v, c, "percent"), 0.0f, 100.0f)));
        return s;
    }
    if (type == "LoadingBar") {
        auto b = LoadingBar::create();
        if (auto* v = field(w, "image")) b->loadTexture(str(*v, c, "image"));
        if (auto* v = field(w, "percent")) b->setPercent(number(*v, c, "percent"));
        if (auto* v = field(w, "direction")) {
            std::string d = str(*v, c, "direction");
            if (d == "left") b->setDirection(LoadingBar::Direction::LEFT);
            else if (d == "right") b->setDirection(LoadingBar::Direction::RIGHT);
            else c.fail("field \"direction\" must be \"left\" or \"right\"");
        }
        return b;
    }
    c.fail("unknown widget type \"" + type + "\"");
}

std::string joinPath(const std::string& a, const std::string& b) { return a.empty() ? b : a + "/" + b; }

// Builds one widget and, by calling itself, everything under it. The index is the zero-based place
// among its siblings and serves only to label errors. The depth is 1 for the top widget and grows
// by one per level.
WidgetPtr build(const Json& w, const Ctx& parent, size_t index, int depth) {
    std::string label = "#" + std::to_string(index + 1);
    // Until the name is known the widget goes by its position, so the third child of "Panel" is
    // "Panel/#3". A bad "name" field is reported under that label, and an unnamed widget keeps it.
    Ctx c{parent.source, joinPath(parent.path, label)};
    // Stops the recursion before deep nesting can use up the call stack. A widget exactly at the
    // limit still passes. The error names the parent.
    if (depth > kMaxLayoutDepth)
        parent.fail("widgets nested " + std::to_string(depth) + " levels deep, more than the " +
                    std::to_string(kMaxLayoutDepth) + " allowed");
    if (!w.is_object()) c.fail("a widget must be an object");
    std::string name;
    if (auto* v = field(w, "name")) name = str(*v, c, "name");
    if (!name.empty()) c.path = joinPath(parent.path, name);
    auto* tv = field(w, "type");
    if (!tv) c.fail("field \"type\" is missing");
    std::string type = str(*tv, c, "type");
    // Runs before the widget is created, so a misspelt key is an error and not a setting silently
    // ignored. The type must be known by now, as it selects the second key set.
    for (auto it = w.begin(); it != w.end(); ++it) {
        if (!commonKeys().count(it.key()) && !kindKeys(type).count(it.key()))
            c.fail("unknown field \"" + it.key() + "\" for a " + type);
    }
    WidgetPtr widget = makeKind(type, w, c);
    widget->setName(name);
    if (auto* v = field(w, "tag")) {
        if (!v->is_number_integer()) c.fail("field \"tag\" must be a whole number");
        widget->setTag(v->get<int>());
    }
    if (auto* v = field(w, "anchor")) widget->setAnchorPoint(vec2(*v, c, "anchor"));
    if (auto* v = field(w, "size")) {
        Size s = size2(*v, c, "size");
        // A size means different things by type. For a Text it is the area the text is laid out
        // in, so it goes to its own setter and not to the content size.
        if (auto* t = dynamic_cast<Text*>(widget.get())) {
            t->setTextAreaSize(s);
        } else if (auto* sv = dynamic_cast<ScrollView*>(widget.get())) {
            sv->setContentSize(s);
        } else {
            // Adapting to the content is switched off first, so that the size from the layout is
            // the one that counts.
            widget->ignoreContentAdaptWithSize(false);
            widget->setContentSize(s);
        }
    }
    if (auto* v = field(w, "position")) widget->setPosition(vec2(*v, c, "position"));
    if (auto* v = field(w, "scale")) {
        // One number scales both axes alike; a list must hold exactly two, for x and y.
        if (v->is_number()) widget->setScale(number(*v, c, "scale"));
        else {
            Vec2 s = vec2(*v, c, "scale");
            widget->setScale(s.x, s.y);
        }
    }
    if (auto* v = field(w, "rotation")) widget->setRotation(number(*v, c, "rotation"));
    if (auto* v = field(w, "visible")) widget->setVisible(boolean(*v, c, "visible"));
    // Opacity runs from 0 to 255 here, not from 0 to 1, and a value outside that range is an error
    // instead of being clamped.
    if (auto* v = field(w, "opacity")) widget->setOpacity(byte(number(*v, c, "opacity"), c, "opacity"));
    if (auto* v = field(w, "color")) {
        Color4B col = color(*v, c, "color");
        widget->setColor({col.r, col.g, col.b});
    }
    if (auto* v = field(w, "touchEnabled")) widget->setTouchEnabled(boolean(*v, c, "touchEnabled"));
    if (auto* v = field(w, "enabled")) widget->setEnabled(boolean(*v, c, "enabled"));
    if (auto* v = field(w, "z")) {
        if (!v->is_number_integer()) c.fail("field \"z\" must be a whole number");
        widget->setLocalZOrder(v->get<int>());
    }
    widget->setCascadeOpacityEnabled(true);
    if (auto* v = field(w, "children")) {
        if (!v->is_array()) c.fail("field \"children\" must be a list");
        auto* sv = dynamic_cast<ScrollView*>(widget.get());
        for (size_t i = 0; i < v->size(); ++i) {
            // The child comes back complete, with its own subtree and z order set. That z order is
            // then handed to addChild, which takes it as an argument.
            WidgetPtr child = build((*v)[i], c, i, depth + 1);
            if (sv) sv->addChild(child, child->getLocalZOrder());
            else widget->addChild(child, child->getLocalZOrder());
        }
    }
    // The inner container's size comes after the children, which it holds.
    if (auto* sv = dynamic_cast<ScrollView*>(widget.get()))
        if (auto* v = field(w, "innerSize")) sv->setInnerContainerSize(size2(*v, c, "innerSize"));
    return widget;
}

// Maps the name in a track to the property it animates. An empty result leaves the error to the
// caller, which knows the animation's name.
std::optional<LayoutTrack::Property> propertyOf(const std::string& s) {
    using P = LayoutTrack::Property;
    if (s == "position") return P::Position;
    if (s == "scale") return P::Scale;
    if (s == "rotation") return P::Rotation;
    if (s == "opacity") return P::Opacity;
    if (s == "visible") return P::Visible;
    if (s == "color") return P::Color;
    return std::nullopt;
}

// Reads the animations by name and checks them fully, so that playback can rely on each track
// having at least one key and its keys being in time order. The root must be the finished tree,
// since each track's widget is looked up in it.
std::shared_ptr<LayoutAnimations> readAnimations(const Json& a, const std::string& source, const Node* root) {
    Ctx c{source, ""};
    if (!a.is_object()) c.fail("field \"animations\" must be an object of name -> animation");
    auto out = std::make_shared<LayoutAnimations>();
    for (auto it = a.begin(); it != a.end(); ++it) {
        auto& an = it.value();
        auto anim = std::make_shared<LayoutAnimation>();
        anim->name = it.key();
        // Errors here name the animation instead of a widget path. Like Ctx::fail it throws, and
        // the checks below depend on that to stop before a bad value is used.
        auto fail = [&](const std::string& what) { throw LayoutError(source + ": animation \"" + it.key() + "\": " + what); };
        auto num = [&](const Json& x) {
            double d = x.get<double>();
            if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) fail("holds a number out of range");
            return float(d);
        };
        if (!an.is_object()) fail("must be an object");
        if (auto* d = field(an, "duration")) {
            if (!d->is_number() || num(*d) < 0) fail("field \"duration\" must be a number not below 0");
            anim->duration = num(*d);
        }
        if (auto* tr = field(an, "tracks")) {
            if (!tr->is_array()) fail("field \"tracks\" must be a list");
            for (auto& t : *tr) {
                LayoutTrack track;
                // The order of these tests matters: the key is indexed only after it is known that
                // t is an object and holds it. The checks on "property", "keys" and each key's "t"
                // work the same way.
                if (!t.is_object() || !field(t, "widget") || !t["widget"].is_string())
                    fail("each track needs a \"widget\" name");
                track.widget = t["widget"].get<std::string>();
                // The lookup takes a non-const node, hence the cast. Its result is used just as a
                // yes or no and not stored, because the action searches again below the node it is
                // run on.
                if (!seekByName(const_cast<Node*>(root), track.widget))
                    fail("track widget \"" + track.widget + "\" is not in the layout");
                if (!field(t, "property") || !t["property"].is_string()) fail("each track needs a \"property\"");
                auto prop = propertyOf(t["property"].get<std::string>());
                if (!prop) fail("unknown animated property \"" + t["property"].get<std::string>() + "\"");
                track.property = *prop;
                if (!field(t, "keys") || !t["keys"].is_array() || t["keys"].empty()) fail("each track needs \"keys\"");
                // Starts below zero so that a first key at time 0 passes. Equal times are allowed
                // as well, which gives a sudden jump from one value to the next.
                float last = -1;
                for (auto& k : t["keys"]) {
                    LayoutTrack::Key key;
                    if (!k.is_object() || !field(k, "t") || !k["t"].is_number() || !field(k, "v"))
                        fail("each key needs \"t\" and \"v\"");
                    key.t = num(k["t"]);
                    if (key.t < last) fail("keys must be in time order");
                    last = key.t;
                    auto& v = k["v"];
                    if (v.is_number()) {
                        // A single number fills all three slots, so a scale key of 2 means 2 on
                        // both axes and a colour key of 128 means grey.
                        key.v[0] = key.v[1] = key.v[2] = num(v);
                    } else if (v.is_boolean()) {
                        // Just the first slot is set, the one that visibility is read from.
                        key.v[0] = v.get<bool>() ? 1.0f : 0.0f;
                    } else if (v.is_array() && !v.empty() && v.size() <= 3) {
                        for (size_t i = 0; i < v.size(); ++i) {
                            if (!v[i].is_number()) fail("key values must be numbers");
                            key.v[i] = num(v[i]);
                        }
                        // A list of one acts like a plain number. With two entries the third slot
                        // keeps its default.
                        if (v.size() == 1) key.v[1] = key.v[2] = key.v[0];
                    } else {
                        fail("key values must be a number, true/false or a list of up to three numbers");
                    }
                    track.keys.push_back(key);
                }
                // The duration is stretched to reach the last key of the longest track: a declared
                // duration of 1 with a last key at 2.5 becomes 2.5. Without this the later keys
                // would not be played.
                anim->duration = std::max(anim->duration, track.keys.back().t);
                anim->tracks.push_back(std::move(track));
            }
        }
        out->byName[it.key()] = anim;
    }
    return out;
}

}  // namespace

// Builds a single widget description outside a whole layout document. It counts as first child of
// parentPath in error messages, and the nesting limit is counted from this widget, not from the
// place it will be added to.
WidgetPtr buildWidget(const Json& w, const std::string& source, const std::string& parentPath) {
    return build(w, Ctx{source, parentPath}, 0, 1);
}

// Expects the whole document, with "root" required and "animations" optional. "version" and
// "comment" are let through unread; another top-level key is an error.
WidgetPtr readLayoutFromJson(const Json& doc, const std::string& source) {
    Ctx c{source, ""};
    if (!doc.is_object()) c.fail("a layout must be a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "root" && it.key() != "animations" && it.key() != "version" && it.key() != "comment")
            c.fail("unknown top-level field \"" + it.key() + "\"");
    auto* root = field(doc, "root");
    if (!root) c.fail("field \"root\" is missing");
    WidgetPtr w = build(*root, c, 0, 1);
    if (auto* a = field(doc, "animations")) w->setLayoutAnimations(readAnimations(*a, source, w.get()));
    return w;
}

// A JsonError is rethrown as a LayoutError, so callers need to catch one type for both broken JSON
// and a wrong layout.
WidgetPtr readLayoutFromString(const std::string& text, const std::string& source) {
    Json doc;
    try {
        doc = parseJson(text, source);
    } catch (const JsonError& e) {
        throw LayoutError(e.what());
    }
    return readLayoutFromJson(doc, source);
}

WidgetPtr readLayout(const std::string& assetPath) {
    auto text = engine().files().readText(assetPath);
    if (!text) throw LayoutError(assetPath + ": layout file not found");
    return readLayoutFromString(*text, assetPath);
}

// The forgiving way in: a LayoutError is logged and an empty Layout named after the asset is
// returned, so the caller still gets a widget to add. Other exceptions pass through. Use
// readLayout where the failure itself matters.
WidgetPtr loadLayout(const std::string& assetPath) {
    try {
        return readLayout(assetPath);
    } catch (const LayoutError& e) {
        notice(std::string("layout error: ") + e.what());
        auto l = Layout::create();
        l->setName(assetPath);
        return l;
    }
}

// Returns null when root is null, is not a Widget or has no animations. The widget keeps
// ownership, so the pointer must not be used after the widget is gone.
const LayoutAnimations* layoutAnimationsOf(const Node* root) {
    auto* w = dynamic_cast<const Widget*>(root);
    return w ? w->getLayoutAnimations().get() : nullptr;
}

// Runs on the node that carries the animations, normally the root of a layout. An unknown name is
// logged and gives false, as does a null root, because no animations are found for it.
bool playLayoutAnimation(Node* root, const std::string& name, bool loop) {
    const LayoutAnimations* a = layoutAnimationsOf(root);
    // With no animations the iterator is a default one that must not be compared. The test on the
    // next line checks a first and so skips the comparison.
    auto it = a ? a->byName.find(name) : decltype(a->byName.end()){};
    if (!a || it == a->byName.end()) {
        notice("layout animation not found: " + name);
        return false;
    }
    auto act = LayoutAnimationAction::create(it->second);
    if (loop) root->runAction(RepeatForever::create(act));
    else root->runAction(act);
    return true;
}

std::shared_ptr<LayoutAnimationAction> LayoutAnimationAction::create(LayoutAnimationPtr anim) {
    auto a = std::make_shared<LayoutAnimationAction>();
    // The duration must be copied before the next line moves the pointer away. The animation must
    // not be null.
    a->duration_ = anim->duration;
    a->anim_ = std::move(anim);
    return a;
}

// The copy shares the animation data but not the found nodes; it finds its own when it is started.
ActionPtr LayoutAnimationAction::clone() const { return create(anim_); }

// Finds the node of each track once, so that update need not search by name on every frame. The
// entries line up with the tracks by index, and a name not found is kept as null to preserve that.
// The nodes are plain pointers, so they must stay alive while the action runs.
void LayoutAnimationAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    nodes_.clear();
    for (auto& tr : anim_->tracks) nodes_.push_back(seekByName(t, tr.widget));
}

// Takes the progress as a fraction of the duration: with a duration of 4, t = 0.25 is time 1. Each
// track is worked out on its own and its result written straight to its node.
void LayoutAnimationAction::update(float t) {
    float time = t * anim_->duration;
    for (size_t i = 0; i < anim_->tracks.size(); ++i) {
        Node* n = nodes_[i];
        if (!n) continue;
        auto& tr = anim_->tracks[i];
        auto& keys = tr.keys;
        float v[3];
        // Before the first key and after the last the value is held, not extrapolated. A track
        // with one key is covered by these two cases, so the search below has at least two keys to
        // work with.
        if (time <= keys.front().t) {
            std::copy(keys.front().v, keys.front().v + 3, v);
        } else if (time >= keys.back().t) {
            std::copy(keys.back().v, keys.back().v + 3, v);
        } else {
            // Finds the first key not earlier than the time, so a.t < time <= b.t. The last key is
            // later than the time here, so k stays in range. With keys at 0, 1, 1 and 2, time 1
            // still gives the first of the equal pair, and the second takes over just after.
            size_t k = 1;
            while (k < keys.size() && keys[k].t < time) ++k;
            auto& a = keys[k - 1];
            auto& b = keys[k];
            float span = b.t - a.t;
            // For keys of 10 at time 0 and 30 at time 2, time 0.5 gives f = 0.25 and a value of
            // 15.
            float f = span > 0 ? (time - a.t) / span : 1;
            for (int j = 0; j < 3; ++j) {
                v[j] = a.v[j] + (b.v[j] - a.v[j]) * f;
                if (!std::isfinite(v[j])) v[j] = b.v[j];  // keys at the float's ends overflow between them
            }
            // Visibility is not blended but held from the earlier key. Going from 1 at time 0 to 0
            // at a last key at time 2, the node stays visible until 2; blending would give
            // fractions that all count as visible.
            if (tr.property == LayoutTrack::Property::Visible) v[0] = a.v[0];
        }
        using P = LayoutTrack::Property;
        switch (tr.property) {
            case P::Position: n->setPosition(v[0], v[1]); break;
            case P::Scale: n->setScale(v[0], v[1]); break;
            case P::Rotation: n->setRotation(v[0]); break;
            // Key values are not limited to 0..255 when they are read, so they are clamped here
            // before the cast: 300 becomes 255. The colour channels need the same.
            case P::Opacity: n->setOpacity(uint8_t(std::clamp(v[0], 0.0f, 255.0f))); break;
            case P::Visible: n->setVisible(v[0] != 0); break;
            case P::Color:
                n->setColor({uint8_t(std::clamp(v[0], 0.0f, 255.0f)), uint8_t(std::clamp(v[1], 0.0f, 255.0f)),
                             uint8_t(std::clamp(v[2], 0.0f, 255.0f))});
                break;
        }
    }
}

}  // namespace eng::ui
