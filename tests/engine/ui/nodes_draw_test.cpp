// What the node kinds hand the renderer: nine slices, grey, stencils, shapes,
// recorded textures, progress sectors, text; and text measuring.
#include <gtest/gtest.h>

#include <fstream>

#include "UiTestSupport.hpp"
#include "engine/ui/clipping_node.hpp"
#include "engine/ui/draw_node.hpp"
#include "engine/ui/draw_util.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/particles.hpp"
#include "engine/ui/progress_timer.hpp"
#include "engine/ui/render_texture.hpp"
#include "engine/ui/scale9_sprite.hpp"
#include "engine/ui/widgets.hpp"

using namespace eng;
using namespace eng::ui;

// Each test builds a small node tree, visits it with a recording renderer and compares the
// recorded calls, so nothing here depends on pixels. UiEngineTest supplies the scene, the engine
// and the helpers that advance time; tests that need no engine use plain TEST.
class NodesDraw : public UiEngineTest {
protected:
    // The visit starts at the identity transform, so recorded coordinates hold the node's own
    // position and nothing from a scene. A fresh recorder is returned each time, which lets a test
    // draw the same node twice and compare the results without clearing a log.
    StencilRecorder draw(Node& n) {
        StencilRecorder r;
        n.visit(r, Affine::identity());
        return r;
    }
};

TEST(GreyTexel, WhiteStaysWhitePrimariesTurnGreyAlphaKept) {
    struct Case { ColorF in, out; } cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1, 0, 0, 1}, {0.4f, 0.4f, 0.4f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{0.5f, 0.5f, 0, 0.5f}, {0.4f, 0.4f, 0.4f, 0.5f}},
        {{1, 1, 0, 0}, {0.8f, 0.8f, 0.8f, 0}},
    };
    // The rows fit weights of 0.4 for red, 0.4 for green and 0.2 for blue: (0.5, 0.5, 0) gives 0.2
    // + 0.2 = 0.4. The weights add up to 1, which is why white stays white, and alpha passes
    // through even when it is 0.
    for (auto& c : cases) {
        ColorF g = greyTexel(c.in);
        EXPECT_NEAR(g.r, c.out.r, 1e-6);
        EXPECT_NEAR(g.g, c.out.g, 1e-6);
        EXPECT_NEAR(g.b, c.out.b, 1e-6);
        EXPECT_NEAR(g.a, c.out.a, 1e-6);
    }
}

TEST_F(NodesDraw, AGreyNodeDrawsGreyWithoutItsTintBelowIt) {
    auto img = ImageView::create("no/img.png");
    img->setColor({200, 10, 10});
    img->setOpacity(100);
    auto parent = Layout::create();
    parent->addChild(img);
    auto r1 = draw(*parent);
    ASSERT_EQ(r1.calls.size(), 1u);
    EXPECT_FALSE(r1.calls[0].grey);
    // The node's opacity arrives as the alpha of the call's colour.
    EXPECT_EQ(r1.calls[0].color, Color4B(200, 10, 10, 100));
    // Grey is set on the parent only, so the second drawing shows that the flag is handed down.
    // The image loses its tint and its opacity of 100 too: the colour becomes opaque white.
    parent->setGrey(true);
    auto r2 = draw(*parent);
    EXPECT_TRUE(r2.calls[0].grey);
    EXPECT_EQ(r2.calls[0].color, Color4B(255, 255, 255, 255));
}

TEST_F(NodesDraw, NineSlicesKeepTheirCornersAndStretchTheMiddle) {
    // The inner rectangle leaves 10 units on each side of the 64 x 64 image: 64 - 10 - 44 = 10.
    auto s = Scale9Sprite::create("no/img.png", Rect(10, 10, 44, 44));  // 64 x 64 stand-in
    s->setAnchorPoint({0, 0});
    s->setContentSize({200, 100});
    auto r = draw(*s);
    ASSERT_EQ(r.calls.size(), 9u);
    // Top-left slice: source (0, 0, 10, 10), drawn at the top-left corner 10 x 10.
    EXPECT_EQ(r.sources[0], Rect(0, 0, 10, 10));
    // Source rectangles count y from the top and drawn quads from the bottom, so the slice at
    // source y 0 lands at y 90..100 of a sprite 100 high. Corner 0 is the lower left and corner 2
    // the upper right.
    EXPECT_EQ(r.calls[0].quad.corners[0], Vec2(0, 90));
    EXPECT_EQ(r.calls[0].quad.corners[2], Vec2(10, 100));
    // The centre slice stretches.
    EXPECT_EQ(r.sources[4], Rect(10, 10, 44, 44));
    // The borders keep their 10 units, so the centre covers 200 - 20 = 180 by 100 - 20 = 80,
    // stretched from a source of 44 x 44.
    EXPECT_EQ(r.calls[4].quad.corners[0], Vec2(10, 10));
    EXPECT_EQ(r.calls[4].quad.corners[2], Vec2(190, 90));
    // Smaller than its borders: the borders shrink, nothing is drawn inverted.
    s->setContentSize({10, 10});
    // Two borders of 10 need 20 units and only 10 are there. Unshrunk, the centre's right edge
    // would fall left of its left edge.
    auto small = draw(*s);
    for (auto& c : small.calls) EXPECT_LE(c.quad.corners[0].x, c.quad.corners[2].x);
}

TEST_F(NodesDraw, ClippingNodesDrawTheStencilThenTheContent) {
    auto stencil = DrawNode::create();
    stencil->drawPolygon({{0, 0}, {10, 0}, {10, 10}}, {255, 0, 0, 128}, 1, {0, 0, 255, 255});
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(1);
    auto content = LayerColor::create({0, 0, 0, 150}, 50, 50);
    clip->addChild(content);
    auto r = draw(*clip);
    // The order is the contract: what comes between "begin" and "mask" forms the stencil, what
    // comes between "mask" and "end" is the content it cuts. The colour layer is recorded as a
    // polygon of four corners.
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin inverted", "polygon 3", "mask", "polygon 4", "end"}));
    EXPECT_FLOAT_EQ(r.lastAlpha, 1);
    // The stencil joins the scene with the clipping node.
    scene->addChild(clip);
    frames(1);
    // The stencil was passed to create and not added with addChild, so its running state shows
    // that the clipping node passes entering and leaving the scene on to it.
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(NodesDraw, DrawNodesTransformTheirShapes) {
    auto d = DrawNode::create();
    d->setPosition(100, 50);
    d->drawPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {255, 0, 0, 128}, 1, {0, 0, 255, 255});
    d->drawDot({0, 0}, 5, {1, 2, 3, 4});
    auto r = draw(*d);
    ASSERT_EQ(r.polygons.size(), 2u);
    // The node's position is added to each point: (10, 10) + (100, 50) = (110, 60). The dot is
    // recorded as a polygon as well, which makes two.
    EXPECT_EQ(r.polygons[0][2], Vec2(110, 60));
    // The call's colour is the fill, not the blue of the border.
    EXPECT_EQ(r.calls[0].color, Color4B(255, 0, 0, 128));
    d->clear();
    EXPECT_TRUE(draw(*d).calls.empty());
}

TEST_F(NodesDraw, RenderTexturesShowWhatWasDrawnIntoThemWhereTheyStand) {
    auto rt = RenderTexture::create(100, 50);
    auto label = Label::createWithSystemFont("ab", "", 20);
    label->setPosition(50, 25);
    rt->begin();
    // The same node may be drawn twice in one recording; each drawing is a command of its own,
    // hence the count of 2 below.
    rt->drawNode(*label);
    rt->drawNode(*label);
    rt->end();
    rt->drawNode(*label);  // after end: nothing
    EXPECT_EQ(rt->commandCount(), 2u);
    // With the anchor at (0, 0) the position is the texture's lower left corner, so what was
    // recorded moves by exactly (300, 400).
    rt->setAnchorPoint({0, 0});
    rt->setPosition(300, 400);
    auto r = draw(*rt);
    std::vector<RecordingRenderer::Call> texts;
    // The recorder also holds the clip calls, so the texts are picked out before they are counted.
    for (auto& c : r.calls)
        if (c.kind == RecordingRenderer::Call::Text) texts.push_back(c);
    ASSERT_EQ(texts.size(), 2u);
    // The label's box (20 x 24 around (50, 25)) moved by the texture's place.
    EXPECT_FLOAT_EQ(texts[0].quad.corners[0].x, 300 + 40);
    EXPECT_FLOAT_EQ(texts[0].quad.corners[0].y, 400 + 13);
    // The recorded commands are replayed between a clip and an unclip, so what reaches past the
    // texture's edge is cut off.
    EXPECT_EQ(r.calls.front().kind, RecordingRenderer::Call::Clip);
    EXPECT_EQ(r.calls.back().kind, RecordingRenderer::Call::Unclip);
}

TEST_F(NodesDraw, ProgressTimersShowASectorOrABar) {
    auto p = ProgressTimer::create(Sprite::create("no/img.png"));  // 64 x 64
    // A quarter of a full turn, clockwise from twelve o'clock, ends at three o'clock. The corner
    // in between has to be a point of the polygon, or the sector would be cut off along a straight
    // line.
    p->setPercentage(25);
    auto poly = p->shownPolygon();
    // Centre, twelve o'clock, the top-right corner, three o'clock.
    ASSERT_EQ(poly.size(), 4u);
    EXPECT_EQ(poly[0], Vec2(32, 32));
    EXPECT_EQ(poly[1], Vec2(32, 64));
    EXPECT_EQ(poly[2], Vec2(64, 64));
    EXPECT_NEAR(poly[3].x, 64, 1e-4);
    EXPECT_NEAR(poly[3].y, 32, 1e-4);
    auto r = draw(*p);
    // The sector is only the stencil; the sprite's texture is drawn after it and masked by it.
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "polygon 4", "mask", "texture", "end"}));
    p->setPercentage(0);
    EXPECT_TRUE(p->shownPolygon().empty());
    // The midpoint's x of 0 makes the bar grow from the left edge, and the change rate (1, 0) lets
    // only its width follow the percentage: 50 % of 64 is 32, at the full height of 64.
    p->setType(ProgressTimer::Type::BAR);
    p->setMidpoint({0, 0.5f});
    p->setBarChangeRate({1, 0});
    p->setPercentage(50);
    poly = p->shownPolygon();
    EXPECT_EQ(poly[0], Vec2(0, 0));
    EXPECT_EQ(poly[2], Vec2(32, 64));
    auto rb = draw(*p);
    ASSERT_EQ(rb.sources.size(), 1u);
    // The bar crops the source rectangle along with the shape, so the image is cut and not
    // squeezed.
    EXPECT_EQ(rb.sources[0], Rect(0, 0, 32, 64));
}

TEST(TextMeasure, WideCharactersCountOneSizeNarrowHalf) {
    // At size 20 a narrow character takes 10 units and a wide one 20, so two wide and two narrow
    // ones make 20 + 20 + 10 + 10 = 60.
    EXPECT_FLOAT_EQ(text::lineWidth("ab", "", 20), 20);
    EXPECT_FLOAT_EQ(text::lineWidth("你好", "", 20), 40);
    EXPECT_FLOAT_EQ(text::lineWidth("你好12", "", 20), 60);
    // A word longer than the line is split: 50 units hold five narrow characters of 10.
    auto lines = text::wrap("abcdefghij", "", 20, 50);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcde", "fghij"}));
    // "one two" takes 70 of the 80 units and "three" no longer fits. The space at the break
    // belongs to neither line.
    EXPECT_EQ(text::wrap("one two three", "", 20, 80), (std::vector<std::string>{"one two", "three"}));
    // A width of 0 means no limit, so only the line feed breaks the text.
    EXPECT_EQ(text::wrap("a\nb", "", 20, 0), (std::vector<std::string>{"a", "b"}));
    // Narrower than one character: one character per line, and it ends.
    EXPECT_EQ(text::wrap("你好", "", 20, 5), (std::vector<std::string>{"你", "好"}));
    // Chinese breaks between any two characters, not only at a space, and a comma stays with the word before it.
    EXPECT_EQ(text::wrap("点击 并 滑动，移动准星", "", 20, 130),
              (std::vector<std::string>{"点击 并 滑", "动，移动准星"}));
    // The first 70 units would hold "he" as well (40 + 10 + 20), but a Latin word that fits on a
    // line of its own is moved there whole.
    EXPECT_EQ(text::wrap("你好 hello", "", 20, 70), (std::vector<std::string>{"你好", "hello"}));
    // These are the first two bytes of a three-byte UTF-8 sequence. Cut-off text must not be read
    // past its end; each stray byte yields one entry.
    auto broken = text::decode("\xe4\xbd");
    EXPECT_EQ(broken.size(), 2u);
}

TEST_F(NodesDraw, LabelsTakeTheSizeOfTheirTextUnlessGivenOne) {
    auto l = Label::createWithSystemFont("你好ab", "宋体", 20);
    // The width is 2 x 20 + 2 x 10 = 60, and one line is 1.2 times the font size high: 24.
    EXPECT_EQ(l->getContentSize(), Size(60, 24));
    l->setDimensions(30, 0);
    // Two wide characters need 40 units and cannot share a line of 30, so 60 units of text take
    // three lines and not two.
    EXPECT_EQ(l->getLines().size(), 3u);
    EXPECT_EQ(l->getContentSize().width, 30);
    l->setString("");
    EXPECT_TRUE(draw(*l).calls.empty());
}

// Records the point size each text is handed to the renderer at.
class TextSizes : public RecordingRenderer {
public:
    // The base class still records the call, so the usual checks keep working beside the list of
    // sizes.
    void drawText(const std::string& text, const std::string& font, float size, const Quad& box, Color4B c,
                  int align) override {
        RecordingRenderer::drawText(text, font, size, box, c, align);
        sizes.push_back(size);
    }
    std::vector<float> sizes;
};

TEST_F(NodesDraw, TextIsDrawnAtTheSizeItsNodesScaleGivesIt) {
    struct Case {
        float parentScale, ownScale, drawn;
    } cases[] = {{1, 1, 20}, {0.7f, 1, 14}, {1, 0.6f, 12}, {2, 0.5f, 20}};
    // The drawn size is 20 times both scales: 0.7 x 1 gives 14, and 2 x 0.5 gives 20 again. Text,
    // a button's title and a plain label must agree, since each hands over its text by its own
    // node kind.
    for (const Case& c : cases) {
        auto parent = Node::create();
        parent->setScale(c.parentScale);
        auto text = Text::create("佣兵ab", "宋体", 20);
        text->setScale(c.ownScale);
        auto button = Button::create();
        button->setTitleText("参战");
        button->setTitleFontSize(20);
        button->setScale(c.ownScale);
        auto label = Label::createWithSystemFont("你好", "宋体", 20);
        label->setScale(c.ownScale);
        parent->addChild(text);
        parent->addChild(button);
        parent->addChild(label);
        TextSizes r;
        parent->visit(r, Affine::identity());
        // The count makes sure that each of the three nodes drew its text; the loop below would
        // pass on an empty list.
        ASSERT_EQ(r.sizes.size(), 3u) << c.parentScale << " x " << c.ownScale;
        for (float s : r.sizes) EXPECT_NEAR(s, c.drawn, 1e-4) << c.parentScale << " x " << c.ownScale;
    }
}

TEST_F(NodesDraw, ParticleDefinitionsAreReadWithClearErrors) {
    auto def = parseParticleDef(Json::parse(R"({"texture": "p.png", "duration": 0.5, "life": [0.4, 0.1],
        "startColor": [255, 0, 0], "blend": "additive", "maxParticles": 20})"), "a.plist");
    EXPECT_EQ(def.texture, "p.png");
    // The second number of a pair is the variance, the first the value itself.
    EXPECT_FLOAT_EQ(def.lifeVar, 0.1f);
    // The colour was given with three components; a missing alpha is read as 255, fully opaque.
    EXPECT_FLOAT_EQ(def.startColor[3], 255);
    EXPECT_TRUE(def.additive);
    struct Case { const char* json; const char* expect; } cases[] = {
        {R"({"life": "x"})", "a.plist: field \"life\" must be [value, variance]"},
        {R"({"lief": 1})", "a.plist: unknown field \"lief\""},
        {R"({"mode": "orbit"})", "a.plist: field \"mode\" must be"},
        {R"([1])", "a.plist: a particle definition must be a JSON object"},
    };
    for (auto& c : cases) {
        try {
            parseParticleDef(Json::parse(c.json), "a.plist");
            // Reached only when nothing was thrown, so wrongly accepted input fails the test by
            // name.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            // Only a part of the message is looked for, so a row may stop before the list of
            // allowed values.
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST_F(NodesDraw, AParticleFileOutOfBoundsIsRefusedNamingTheFile) {
    TempDir dir;
    // The particle file is named without its folder, so the temporary folder has to be on the
    // search path first.
    engine->files().addSearchPath(dir.path(), true);
    struct Case {
        const char* name;
        std::string text;
        const char* expect;
    };
    // The rows go past different limits. The nested text is reported at level 5, so reading stops
    // at the first level too many and does not follow all 100000. 1e39 fits a double but not a
    // float, whose largest value is about 3.4e38, and 1e30 is far beyond an int.
    const Case cases[] = {
        {"nested deeply", R"({"life": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "p.plist: nested 5 levels deep, more than the 4 allowed"},
        {"a number beyond a double", R"({"life": 1e400})", "p.plist: not valid JSON"},
        {"a number beyond a float", R"({"speed": [1e39, 0]})", "field \"speed\" holds a number out of range"},
        {"a count beyond an int", R"({"maxParticles": 1e30})", "field \"maxParticles\" must be from 0 to 100000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before it is read. Each case overwrites the same file, which means the definition
        // has to be read anew every time.
        std::ofstream(dir.path() / "p.plist") << c.text;
        try {
            readParticleDef("p.plist");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

TEST_F(NodesDraw, ParticleSystemsEmitAndRemoveThemselvesWhenDone) {
    ParticleDef d;
    d.duration = 0.5f;
    d.emissionRate = 100;
    d.maxParticles = 30;
    d.life = 0.4f;
    auto ps = ParticleSystem::createWithDef(d);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    seconds(0.25);
    // A quarter of a second at 100 per second gives about 25 particles, and none has reached its
    // life of 0.4 yet. The bounds are loose, but the upper one is the limit of maxParticles.
    EXPECT_GT(ps->getParticleCount(), 10u);
    EXPECT_LE(ps->getParticleCount(), 30u);
    EXPECT_EQ(draw(*ps).calls.size(), ps->getParticleCount());
    seconds(0.4);
    // At 0.65 s emission has ended (0.5 s), but particles born last live until about 0.9 s. The
    // system must stay in the scene for them, and leaves only in the check at 1.15 s.
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene.get());
    seconds(0.5);
    EXPECT_EQ(ps->getParent(), nullptr);
    // A missing file: an empty system that finishes at once.
    auto missing = ParticleSystem::create("Particles/none.plist");
    EXPECT_TRUE(logs->contains("Particles/none.plist: particle file not found"));
    missing->setAutoRemoveOnFinish(true);
    scene->addChild(missing);
    frames(2);
    EXPECT_EQ(missing->getParent(), nullptr);
}

TEST_F(NodesDraw, TheGalaxyPresetTakesNewSettings) {
    auto g = ParticleSystem::createGalaxy();
    g->setEmissionRate(500);
    g->setDuration(0.5f);
    g->setStartColor({10, 20, 30, 255});
    g->setEndColor({10, 20, 30, 255});
    // The setters change the system's own definition and leave the rest of the preset alone, as
    // the additive blending shows. Colours are kept on the scale of 0 to 255, with blue at index
    // 2.
    EXPECT_FLOAT_EQ(g->def().emissionRate, 500);
    EXPECT_FLOAT_EQ(g->def().endColor[2], 30);
    EXPECT_TRUE(g->def().additive);
}
