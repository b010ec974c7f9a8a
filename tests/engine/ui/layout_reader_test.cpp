// Layout files: the widget tree they build, lookups, clear errors naming the
// file and the widget, and named animations.
#include <gtest/gtest.h>

#include <fstream>

#include "UiTestSupport.hpp"
#include "engine/ui/layout_reader.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/scroll_view.hpp"

using namespace eng;
using namespace eng::ui;

namespace {
// Several tests read this one tree, so a changed name, tag or size shows up in more than one of
// them. Button_1 lies two levels below the root, which the lookup test needs to tell direct
// children from deeper ones. The animation finds its widgets by name, and both of its tracks last
// one second.
const char* kLayout = R"({
  "root": {"type": "Panel", "name": "root", "size": [400, 300], "children": [
    {"type": "Panel", "name": "Panel", "tag": 3, "position": [10, 20], "size": [300, 200],
     "backgroundColor": [10, 20, 30, 128], "children": [
      {"type": "Button", "name": "Button_1", "tag": 7, "position": [50, 50], "size": [80, 30],
       "normal": "no/btn.png", "title": "OK", "anchor": [0.5, 0.5]},
      {"type": "Text", "name": "Label", "text": "你好ab", "fontSize": 20},
      {"type": "ImageView", "name": "Image", "image": "no/img.png"},
      {"type": "CheckBox", "name": "Tab", "background": "no/a.png", "cross": "no/b.png", "selected": true},
      {"type": "ScrollView", "name": "List", "position": [200, 100], "size": [100, 100], "innerSize": [100, 500], "children": [
        {"type": "Panel", "name": "Row", "size": [100, 50]}
      ]},
      {"type": "RichText", "name": "Rich", "elements": [{"text": "ab", "size": 20}, {"text": "cd", "size": 20}]}
    ]},
    {"type": "TextBMFont", "name": "Panel2", "text": "12"}
  ]},
  "animations": {"blink": {"tracks": [
    {"widget": "Image", "property": "opacity", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 255}]},
    {"widget": "Label", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 50]}]}
  ]}}
})";
}  // namespace

class LayoutReaderTest : public UiEngineTest {};

TEST_F(LayoutReaderTest, BuildsTheTreeWithItsFields) {
    auto root = readLayoutFromString(kLayout, "test.json");
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(400, 300));
    auto* panel = seekAs<Layout>(root.get(), "Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    auto* b = seekAs<Button>(root.get(), "Button_1");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getContentSize(), Size(80, 30));
    EXPECT_EQ(b->getTitleText(), "OK");
    EXPECT_TRUE(b->isTouchEnabled());
    auto* t = seekAs<Text>(root.get(), "Label");
    ASSERT_TRUE(t);
    // Two full-width characters of 20 and two half-width ones of 10 make 60.
    EXPECT_EQ(t->getContentSize().width, 20 * 2 + 10 * 2);
    auto* img = seekAs<ImageView>(root.get(), "Image");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getContentSize(), Size(64, 64));  // the missing file's stand-in
    EXPECT_TRUE(seekAs<CheckBox>(root.get(), "Tab")->isSelected());
    auto* list = seekAs<ScrollView>(root.get(), "List");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 500));
    EXPECT_EQ(list->getChildrenCount(), 1u);
    EXPECT_TRUE(seekByName(root.get(), "Row"));
    auto* rich = seekAs<RichText>(root.get(), "Rich");
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->getVirtualRendererSize().width, 40);
    EXPECT_EQ(rich->getRuns().size(), 2u);
    EXPECT_FLOAT_EQ(rich->getRuns()[1].rect.origin.x, 20);
}

TEST_F(LayoutReaderTest, LooksUpByNameDirectAndDeepAndByTag) {
    auto root = readLayoutFromString(kLayout, "test.json");
    EXPECT_TRUE(root->getChildByName("Panel"));
    // Direct lookup stops at the root's own children, where Button_1 is not; seekByName goes down
    // the tree.
    EXPECT_FALSE(root->getChildByName("Button_1"));
    EXPECT_TRUE(seekByName(root.get(), "Button_1"));
    EXPECT_EQ(seekByTag(root.get(), 7)->getName(), "Button_1");
    // The search includes the widget it starts from; further down, a null start gives null.
    EXPECT_EQ(seekByName(root.get(), "root"), root.get());
    EXPECT_EQ(seekByName(root.get(), "nothing"), nullptr);
    EXPECT_EQ(seekByName(nullptr, "Panel"), nullptr);
}

TEST_F(LayoutReaderTest, ErrorsNameTheFileTheWidgetAndTheField) {
    // Errors give the widget as a path of names joined by slashes, and a widget without a name as
    // # and its place counted from 1: the nameless button inside P is P/#1, a nameless root is #1.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{", "bad.json: not valid JSON"},
        {R"({"rooot": {}})", "bad.json: unknown top-level field \"rooot\""},
        {R"({})", "bad.json: field \"root\" is missing"},
        {R"({"root": {"type": "Panel", "name": "P", "children": [{"type": "Buton", "name": "B"}]}})",
         "bad.json: widget \"P/B\": unknown widget type \"Buton\""},
        {R"({"root": {"type": "Panel", "name": "P", "children": [{"type": "Button", "position": [1]}]}})",
         "bad.json: widget \"P/#1\": field \"position\" must be [x, y]"},
        {R"({"root": {"type": "Text", "name": "T", "colour": [1, 2, 3]}})",
         "bad.json: widget \"T\": unknown field \"colour\" for a Text"},
        {R"({"root": {"type": "Panel", "name": "P", "color": [300, 0, 0]}})",
         "bad.json: widget \"P\": field \"color\" holds a value outside 0..255"},
        {R"({"root": {"type": "Panel", "children": {}}})", "bad.json: widget \"#1\": field \"children\" must be a list"},
        {R"({"root": {"type": "Panel", "name": "P"}, "animations": {"a": {"tracks": [
            {"widget": "Q", "property": "opacity", "keys": [{"t": 0, "v": 1}]}]}}})",
         "bad.json: animation \"a\": track widget \"Q\" is not in the layout"},
    };
    for (auto& c : cases) {
        try {
            readLayoutFromString(c.text, "bad.json");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// However deep or large a file, the reader answers a LayoutError naming the
// file and the depth; nothing overflows the stack.
TEST_F(LayoutReaderTest, DeepNestingAndHugeNumbersAreRefusedWithTheFile) {
    // Wraps the given number of Panels around one more, so there is one widget more than levels:
    // 63 gives the 64 allowed, 64 gives 65. Each wrap adds an object and a list, so nested(64) is
    // 130 JSON levels deep, within 256, and the widget limit is what refuses it; nested(12000)
    // passes the JSON limit first.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"type": "Panel", "children": [)";
            close += "]}";
        }
        return R"({"root": )" + open + R"({"type": "Panel"})" + close + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* expect;  // "" when it reads
    };
    // The long file is 16777216 x's plus 42 characters around them, hence 16777258. The numbers
    // meet different limits: 1e400 does not fit a double, so the text counts as bad JSON; 1e39
    // fits a double but not a float, so the field is named; a percent of 1e30 is accepted although
    // no int holds it.
    const Case cases[] = {
        {"12,000 levels of children", nested(12000), "deep.json: nested 257 levels deep, more than the 256 allowed"},
        {"65 levels of widgets", nested(64), "widgets nested 65 levels deep, more than the 64 allowed"},
        {"64 levels of widgets", nested(63), ""},
        {"lists in lists", R"({"root": {"type": "Panel"}, "comment": )" + std::string(5000, '[') +
                               std::string(5000, ']') + "}",
         "nested 257 levels deep"},
        {"a file longer than the readers take",
         R"({"root": {"type": "Panel"}, "comment": ")" + std::string(kMaxJsonBytes, 'x') + "\"}",
         "deep.json: 16777258 bytes long, more than the 16777216 allowed"},
        {"a number beyond a double", R"({"root": {"type": "Panel", "rotation": 1e400}})", "deep.json: not valid JSON"},
        {"a number beyond a float", R"({"root": {"type": "Panel", "scale": 1e39}})",
         "field \"scale\" holds a number out of range"},
        {"a percent beyond an int", R"({"root": {"type": "Slider", "percent": 1e30}})", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readLayoutFromString(c.text, "deep.json");
            EXPECT_STREQ(c.expect, "") << "read";
        } catch (const LayoutError& e) {
            // Needed because finding an empty text always succeeds: without it, an error in a case
            // meant to read would pass.
            EXPECT_NE(std::string(c.expect), "");
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// Names in a layout are asset names: they stay inside the asset folders.
TEST_F(LayoutReaderTest, AnImageNameThatClimbsOutOfTheAssetsIsNotRead) {
    // The last name starts inside a folder, but one step up cancels CUI and the next two leave the
    // assets. Reading does not throw for such a name; the refusal is seen in the log, cleared for
    // each name.
    for (const char* name : {"../../../../../../etc/passwd", "/etc/passwd", "CUI/../../../etc/passwd"}) {
        logs->clear();
        readLayoutFromString(std::string(R"({"root": {"type": "ImageView", "image": ")") + name + "\"}}", "a.json");
        EXPECT_TRUE(logs->contains(std::string("asset name '") + name + "' leaves the asset folders")) << name;
    }
}

TEST_F(LayoutReaderTest, AMissingFileIsNamed) {
    // The inner catch checks the text and throws again, since EXPECT_THROW sees only the type.
    EXPECT_THROW(
        {
            try {
                readLayout("CUI/no/such.json");
            } catch (const LayoutError& e) {
                EXPECT_STREQ(e.what(), "CUI/no/such.json: layout file not found");
                throw;
            }
        },
        LayoutError);
    // Unlike readLayout, loadLayout does not throw: it logs the same message and still returns
    // something non-null.
    auto stand = loadLayout("CUI/no/such.json");
    ASSERT_TRUE(stand);
    EXPECT_TRUE(logs->contains("CUI/no/such.json: layout file not found"));
}

TEST_F(LayoutReaderTest, PlaysNamedAnimations) {
    auto root = readLayoutFromString(kLayout, "test.json");
    scene->addChild(root);
    auto* img = seekByName(root.get(), "Image");
    auto* label = seekByName(root.get(), "Label");
    EXPECT_TRUE(playLayoutAnimation(root.get(), "blink"));
    frames(1);
    seconds(0.5);
    // Half way through the one-second tracks, opacity is about 0.5 x 255 = 127.5 and x about 50;
    // the tolerances leave room for the extra frame and rounding.
    EXPECT_NEAR(img->getOpacity(), 127, 3);
    EXPECT_NEAR(label->getPositionX(), 50, 2);
    seconds(0.6);
    EXPECT_EQ(img->getOpacity(), 255);
    EXPECT_EQ(label->getPosition(), Vec2(100, 50));
    EXPECT_FALSE(playLayoutAnimation(root.get(), "nope"));
    EXPECT_TRUE(logs->contains("layout animation not found: nope"));
}

TEST_F(LayoutReaderTest, CloneCopiesTheTreeAndItsCallbacks) {
    auto root = readLayoutFromString(kLayout, "test.json");
    auto* b = seekAs<Button>(root.get(), "Button_1");
    int clicks = 0;
    // Added before cloning, so the copy has to bring the listener along for the tap to count.
    b->addClickEventListener([&](Widget*) { ++clicks; });
    auto copy = root->clone();
    auto* b2 = seekAs<Button>(copy.get(), "Button_1");
    ASSERT_TRUE(b2);
    EXPECT_NE(b2, b);
    EXPECT_EQ(b2->getContentSize(), Size(80, 30));
    EXPECT_EQ(b2->getTag(), 7);
    // Only the copy joins the scene, so the click cannot come from the original button.
    scene->addChild(copy);
    // (40, 15) is the middle of the 80 x 30 button in its own coordinates, turned into the world
    // position that tap takes.
    Vec2 c = b2->convertToWorldSpace({40, 15});
    tap(c.x, c.y);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(seekByName(copy.get(), "Row"));
}

// A bitmap font's description is a data file like a layout: one nested beyond
// the readers' limit is refused with its name, not parsed until the stack ends.
TEST_F(LayoutReaderTest, ABitmapFontNestedTooDeeplyIsRefusedWithItsName) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Its 100,000 open brackets are far past the limit, and the message stops at level
    // 257, the first one refused.
    std::ofstream(dir.path() / "deep.fnt") << std::string(100000, '[') << std::string(100000, ']');
    engine->files().addSearchPath(dir.path(), true);
    logs->clear();
    // A bad font does not fail the layout: the call returns, and the error is looked for in the
    // log.
    auto root = readLayoutFromString(R"({"root": {"type": "TextBMFont", "name": "T", "text": "1", "fnt": "deep.fnt"}})",
                                     "font.json");
    EXPECT_TRUE(logs->contains("bitmap font deep.fnt: not a valid font description: deep.fnt: nested 257 levels deep"))
        << logs->joined();
}
