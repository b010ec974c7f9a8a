#pragma once
// Layout files: a widget tree in JSON, our own format.
//
//   {
//     "root": { widget },
//     "animations": { "name": { "duration": s, "tracks": [ track, ... ] }, ... }
//   }
//
// A widget: "type" (Panel, Button, ImageView, Text, TextBMFont, RichText,
// CheckBox, Slider, LoadingBar, ScrollView, Widget), and optionally "name",
// "tag", "position" [x, y], "size" [w, h], "anchor" [x, y], "scale" (a number
// or [x, y]), "rotation", "visible", "z", "opacity", "color" [r, g, b],
// "touchEnabled", "enabled", "children" [...], plus the kind's own fields:
//   Panel:      "backgroundColor" [r, g, b] or [r, g, b, a], "backgroundImage",
//               "backgroundScale9", "capInsets" [x, y, w, h], "clipping"
//   Button:     "normal", "pressed", "disabled", "scale9", "capInsets",
//               "title", "titleFont", "titleSize", "titleColor", "pressedZoom"
//   ImageView:  "image", "scale9", "capInsets", "flipX", "flipY"
//   Text:       "text", "font", "fontSize", "textColor" [r, g, b(, a)],
//               "hAlign" ("left", "center", "right"), "vAlign" ("top", "center", "bottom")
//   TextBMFont: "text", "fnt"
//   RichText:   "elements": [{"text", "font", "size", "color"} or {"image"} or {"newline": true}]
//   CheckBox:   "background", "backgroundSelected", "cross", "backgroundDisabled",
//               "crossDisabled", "selected"
//   Slider:     "bar", "progressBar", "ball", "ballPressed", "ballDisabled", "percent"
//   LoadingBar: "image", "percent", "direction" ("left", "right")
//   ScrollView: everything of a Panel, and "direction" ("vertical", "horizontal",
//               "both", "none"), "innerSize" [w, h], "bounce", "inertia"
// A widget without "size" takes the size of its image or text.
//
// A track animates one named widget of the tree: "widget", "property"
// ("position", "scale", "rotation", "opacity", "visible", "color") and "keys":
// [{"t": seconds, "v": value or [values]}, ...] in time order; values between
// keys are interpolated (visible steps).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/action.hpp"
#include "engine/json.hpp"
#include "engine/ui/widget.hpp"

namespace eng::ui {

// How deeply widgets may nest (a path from the root of at most this many).
inline constexpr int kMaxLayoutDepth = 64;

// A layout file that is missing or malformed. The message names the file and
// the widget (its path of names from the root) and the field.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LayoutTrack {
    std::string widget;
    enum class Property { Position, Scale, Rotation, Opacity, Visible, Color } property = Property::Position;
    struct Key {
        float t = 0;
        float v[3] = {0, 0, 0};
    };
    std::vector<Key> keys;
};
struct LayoutAnimation {
    std::string name;
    float duration = 0;
    std::vector<LayoutTrack> tracks;
};
using LayoutAnimationPtr = std::shared_ptr<const LayoutAnimation>;

// The animations read with a layout, kept by the root widget's tree.
class LayoutAnimations {
public:
    std::map<std::string, LayoutAnimationPtr> byName;
};

// Reads a layout file by asset path and builds its widget tree.
// Throws LayoutError.
WidgetPtr readLayout(const std::string& assetPath);
// The same from JSON text; `source` names it in messages.
WidgetPtr readLayoutFromString(const std::string& text, const std::string& source);
WidgetPtr readLayoutFromJson(const Json& doc, const std::string& source);
// Builds one widget (and its children) from its JSON description.
WidgetPtr buildWidget(const Json& w, const std::string& source, const std::string& parentPath = "");

// Reads and logs: on error writes one debug line with the message and
// returns an empty panel named after the file, so a screen still opens.
WidgetPtr loadLayout(const std::string& assetPath);

// The animations of a tree built by readLayout (null when it has none).
const LayoutAnimations* layoutAnimationsOf(const Node* root);
// Plays a named animation of the layout on its root; answers false (with a
// debug line) for a name the layout lacks.
bool playLayoutAnimation(Node* root, const std::string& name, bool loop = false);

// The action that plays an animation on the tree below its target.
class LayoutAnimationAction : public ActionInterval {
public:
    static std::shared_ptr<LayoutAnimationAction> create(LayoutAnimationPtr anim);
    ActionPtr clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    LayoutAnimationPtr anim_;
    std::vector<Node*> nodes_;
};

}  // namespace eng::ui
