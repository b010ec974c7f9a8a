/*
 * Gives dialogs their shared life cycle: load a layout into a full-screen coloured layer, add that
 * layer to the UI layer on show, and take it off on hide. buildView has to run first, since the
 * widget lookups, the buttons and the closing animation work on what it loads. The dialog owns its
 * view between shows, and isShowing records whether it is attached. Callbacks that may outlive the
 * dialog hold it weakly.
 */
#include "UI/Dlg/Dlgbase.hpp"

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/GameUIManager.hpp"
#include "config/effectAction_config.hpp"
#include "core/LayerManager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/layout_reader.hpp"

Dlgbase::Dlgbase() = default;

Dlgbase::~Dlgbase() {
    // A dialog that dies while shown takes its view along.
    if (view && eng::Engine::hasCurrent() && view->getParent()) view->removeFromParentAndCleanup(true);
}

void Dlgbase::show() {
    if (view && !isShowing) {
        eng::Layer* ui = LayerManager::exists() ? LayerManager::instance().get_layer_ui() : nullptr;
        if (!ui) {
            // isShowing stays false here, so a later show tries again once a UI layer exists.
            eng::log("Dlgbase:show " + windowName + ": there is no UI layer to show on");
        } else {
            ui->addChild(view, 10);
            eng::Size w = eng::director().getWinSize();
            setPosition(w.width / 2, w.height / 2);
            isShowing = true;
        }
    }
    // A hook may drop another: walk a copy.
    auto hooks = hooks_;
    // Hooks run on every show, even when the view was already up. They are held weakly, so one
    // whose owner has gone is skipped.
    for (auto& h : hooks)
        if (auto p = h.lock()) p->onEnter();
}

void Dlgbase::setshow(std::any d) {
    // Stored before show, so that an override of show can already read it.
    data = std::move(d);
    show();
}

void Dlgbase::onhide(Callback callback, bool cleanup) {
    if (!view) return;
    // The extra reference keeps the view alive until the end, even if the callback lets go of the
    // dialog. The callback comes last and finds isShowing already false, so it may show the dialog
    // again.
    auto keep = view;
    view->removeFromParentAndCleanup(cleanup);
    isShowing = false;
    if (callback) callback();
}

void Dlgbase::distroy() {
    if (!view) return;
    // Always cleans up, unlike onhide, but the view pointer is kept.
    view->removeFromParentAndCleanup(true);
    isShowing = false;
    data.reset();
}

void Dlgbase::setPosition(float x, float y) {
    if (view) view->setPosition(x, y);
}

std::optional<eng::Vec2> Dlgbase::getPosition() const {
    if (!view) return std::nullopt;
    return view->getPosition();
}

void Dlgbase::setAnchorPoint(eng::Vec2 p) {
    if (view) view->setAnchorPoint(p);
}

void Dlgbase::onshow(eng::Node* parent) {
    if (view && parent) parent->addChild(view);
}

eng::NodePtr Dlgbase::Mouse(std::function<bool(eng::Touch&)> began, TouchFn moved, TouchFn ended) {
    return GAMEENGINEHELPER::Mouse(std::move(began), std::move(moved), std::move(ended));
}

eng::TouchListenerPtr Dlgbase::setNodeTouch(eng::Node* node, const std::map<std::string, TouchFn>* handlers) {
    if (!node) {
        eng::log("TouchEvent sender is nil");
        return nullptr;
    }
    if (auto* w = dynamic_cast<eng::ui::Widget*>(node)) w->setTouchEnabled(true);
    if (!handlers || handlers->empty()) {
        eng::log("onToucfunc must Table or Table not {}");
        return nullptr;
    }
    auto l = eng::EventListenerTouchOneByOne::create();
    for (auto& [key, fn] : *handlers) {
        TouchFn f = fn;
        if (key == "Began") l->onTouchBegan = [f](eng::Touch& t) {
            if (f) f(t);
            return false;
        };
        else if (key == "Moved") l->onTouchMoved = [f](eng::Touch& t) { if (f) f(t); };
        else if (key == "Ended") l->onTouchEnded = [f](eng::Touch& t) { if (f) f(t); };
        else {
            eng::log("error keyname negation");
            return nullptr;
        }
    }
    // Registered only after all keys have been checked: one unknown key returns null and leaves
    // the node without a listener.
    eng::director().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

bool Dlgbase::PointCollision(const eng::Node* node, eng::Vec2 p) {
    if (!node) return false;
    // The bounding box is in the parent's coordinates, so the point must be too. Edges count as
    // inside: origin 10 and width 20 accept x from 10 to 30.
    eng::Rect b = node->getBoundingBox();
    return b.origin.x <= p.x && p.x <= b.origin.x + b.size.width && b.origin.y <= p.y &&
           p.y <= b.origin.y + b.size.height;
}

void Dlgbase::buildView(const std::string& layoutFile, eng::Color4B colour, const std::string& panelName) {
    layoutFile_ = layoutFile;
    eng::Size w = eng::director().getWinSize();
    auto layer = eng::LayerColor::create(colour, w.width, w.height);
    // A layer ignores its anchor for positioning by default. With this off, the 0.5 anchor makes
    // the window centre set in show the middle of the view.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    _widget = eng::ui::loadLayout(layoutFile);
    finder_.setRoot(_widget.get(), layoutFile);
    _widget->setAnchorPoint({0.5f, 0.5f});
    _widget->setPosition(w.width / 2, w.height / 2);
    layer->addChild(_widget);
    view = layer;
    Panel = std::dynamic_pointer_cast<eng::ui::Widget>(_widget->getChildByName(panelName));
    // Used when the panel is not a direct child of the layout root; the finder set up above looks
    // it up instead.
    if (!Panel) Panel = widget<eng::ui::Layout>(panelName);
}

void Dlgbase::buildView(const WindowSpec& row, const std::string& panelName) {
    buildView(row.layout, row.colour, panelName);
}

GUIbuttonPtr Dlgbase::wrapButton(const std::string& name, std::function<void()> click, eng::Node* under) {
    // A name with a slash is looked up as a path, a plain one by name alone.
    auto b = name.find('/') == std::string::npos ? widget<eng::ui::Button>(name, under)
                                                  : widgetAt<eng::ui::Button>(name, under);
    auto g = ComponentUtil::createGUIbutton(b, std::move(click));
    if (g) addEnterHook(g);
    return g;
}

Dlgbase::Callback Dlgbase::bound(std::function<void(Dlgbase&)> fn) {
    // The weak pointer avoids a cycle when a dialog stores the callback in its own member; after
    // the dialog is gone, the call does nothing.
    std::weak_ptr<Dlgbase> self = weak_from_this();
    return [self, fn] {
        if (auto s = self.lock()) fn(*s);
    };
}

void Dlgbase::hideAfter(double seconds, Callback callback, eng::Node* scaled) {
    std::weak_ptr<Dlgbase> self = weak_from_this();
    auto done = [self, callback] {
        // Names the base version on purpose: a virtual call would re-enter an override of onhide
        // that itself uses hideAfter.
        if (auto s = self.lock()) s->Dlgbase::onhide(callback);
    };
    eng::Node* target = scaled ? scaled : Panel.get();
    auto act = effectAction_config::Scale1to1(target, 1, 1, seconds, done);
    // The action is built for the target but runs on the layout root. Without an action or a root
    // the hide happens at once, so the callback is not left waiting.
    if (act && _widget) _widget->runAction(act);
    else done();
}

