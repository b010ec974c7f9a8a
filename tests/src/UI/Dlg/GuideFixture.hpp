#pragma once
// The whole game from a fresh store to the hub with every screen this build
// has, the tutorial overlay live; the battle's HUD and result screen stand in
// where this build has none. Taps go at the centre of the overlay's hole.
#include <algorithm>
#include <set>
#include <cmath>
#include <string>
#include <vector>

#include "../HubFixture.hpp"
#include "BattleAutoplay.hpp"
#include "GuideHole.hpp"
#include "GameFireSence.hpp"
#include "StandInHud.hpp"
#include "UI/Dlg/DlgGuide.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/LogServerManager.hpp"
#include "../UiGameFixture.hpp"
#include "data/data_newHandConfig.hpp"
#include "manager/GameSenceManager.hpp"
#include "manager/UserManager.hpp"

class GuideFixture : public HubFixture {
protected:
    GuideFixture() {
        realScreens = true;
        tutorialDone = false;
    }

    void SetUp() override {
        HubFixture::SetUp();
        if (HasFatalFailure()) return;
        standInBattleScreens();
        events.clear();
        UiSeams::instance().addLog = [this](const std::string& id, long long v) {
            events.push_back(id + " " + std::to_string(v));
        };
    }
    // The HUD and the result screen of this build, or stand-ins while it has none.
    void standInBattleScreens() {
        realHud = builtScreen("CGame");
        if (!realHud) ui().registerClass("CGame", StandInHud::factory(&journal));
        if (!builtScreen("CSettlement")) ui().registerClass("CSettlement", JournalDlg::factory(journal));
    }
    // Whether the game registers a dialog class of its own for the window.
    static bool builtScreen(const std::string& name) {
        GameUIManager probe;
        probe.load();
        probe.__init();
        return probe.has_window_class(name);
    }

    std::shared_ptr<DlgGuide> guide() { return guideHole::overlay(); }
    bool guideOpen() { return guideHole::open(); }
    std::optional<eng::Rect> hole() { return guideHole::hole(); }
    static eng::Vec2 centre(const eng::Rect& r) { return guideHole::centre(r); }
    // A tap at the centre of the hole now drawn, then the screens settle.
    void tapHole(double settle = 0.6) {
        auto at = guideHole::target();
        ASSERT_TRUE(at) << "no hole to tap; step " << step() << " windows " << shownText();
        tap(at->x, at->y);
        seconds(settle);
    }
    int64_t step() { return UserManager::instance().getGuideId(); }
    int64_t subStep() { return UserManager::instance().getGuideIdIndex(); }
    std::string shownText() {
        std::string s;
        for (auto& n : ui().shown_window_names()) s += n + " ";
        return s;
    }
    bool isShown(const std::string& w) {
        auto s = ui().shown_window_names();
        return std::find(s.begin(), s.end(), w) != s.end();
    }
    // The screens above one another on the UI layer, bottom first.
    int layerIndex(const std::string& window) {
        auto d = ui().find_window(window);
        if (!d || !d->view || !d->view->getParent()) return -1;
        auto& kids = d->view->getParent()->getChildren();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == d->view.get()) return int(i);
        return -1;
    }

    // The control each sub-step's hole names: its window and how to find it.
    struct Control {
        int step, subStep;
        const char* window;
        const char* what;
        std::function<eng::Node*(GuideFixture&)> find;
        bool underHole = false;  // a surface: the hole lies on it rather than holding its centre
    };
    static eng::Node* at(GuideFixture& f, const char* window, const char* path) {
        return f.ui().find_widget(window, path);
    }
    static const std::vector<Control>& controls();
    const Control* controlOf(int s, int sub) {
        for (const Control& c : controls())
            if (c.step == s && c.subStep == sub) return &c;
        return nullptr;
    }
    // A box in screen coordinates.
    struct Box {
        float x0, y0, x1, y1;
        bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        bool within(const Box& o) const { return o.x0 <= x0 && x1 <= o.x1 && o.y0 <= y0 && y1 <= o.y1; }
        std::string text() const {
            return "(" + std::to_string(int(x0)) + ".." + std::to_string(int(x1)) + ", " + std::to_string(int(y0)) +
                   ".." + std::to_string(int(y1)) + ")";
        }
    };
    static Box boxOf(const eng::Node& n) {
        const eng::Size s = n.getContentSize();
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (eng::Vec2 c : {eng::Vec2(0, 0), eng::Vec2(s.width, 0), eng::Vec2(0, s.height), eng::Vec2(s.width, s.height)}) {
            const eng::Vec2 w = n.convertToWorldSpace(c);
            b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
        }
        return b;
    }
    static Box boxOf(const eng::Rect& r) {
        return {r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height};
    }
    // The box the hand sweeps over its whole bob.
    Box handSweep() {
        auto g = guide();
        const eng::Vec2 was = g->Hand->getPosition();
        const DlgGuide::HandPlace& p = g->handPlaced;
        g->Hand->setPosition(p.at + p.nudge);
        Box a = boxOf(*g->Hand);
        g->Hand->setPosition(p.at - p.nudge);
        const Box b = boxOf(*g->Hand);
        g->Hand->setPosition(was);
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    // What is wrong with the sub-step now drawn: its control not framed by the
    // hole (the control's centre within a quarter of the hole's width and
    // height of the hole's centre, and wholly inside when it is no larger), the
    // hand or the bubble off the screen or over the control, or a window
    // standing above the overlay; empty when right.
    std::string faultsOfOpenHole() {
        auto h = hole();
        if (!h) return "no hole open at step " + std::to_string(step());
        const int sub = int(subStep()) + 1;
        const Control* c = controlOf(int(step()), sub);
        const std::string where = "step " + std::to_string(step()) + "." + std::to_string(sub);
        if (!c) return where + ": no control listed";
        checked.insert(where);
        if (!isShown(c->window)) return where + ": " + c->window + " is not shown";
        if (std::string(c->window) == "CGame" && !realHud && !c->underHole) {
            untested.push_back(where);  // the stand-in HUD has no controls
            return "";
        }
        eng::Node* n = c->find(*this);
        if (!n || !n->isVisibleInTree()) return where + ": " + c->what + " is not on the screen";
        std::string faults;
        auto fault = [&](const std::string& f) { faults += (faults.empty() ? where + ": " : "; ") + f; };
        const Box hb = boxOf(*h);
        const eng::Vec2 hc = centre(*h);
        Box cb = boxOf(*n);
        if (c->underHole) {
            // A surface to drag on: the hole lies on it, and the hole is the part to keep clear.
            if (!(cb.x0 <= hc.x && hc.x <= cb.x1 && cb.y0 <= hc.y && hc.y <= cb.y1))
                fault(std::string(c->what) + " " + cb.text() + " does not lie under the hole " + hb.text());
            cb = hb;
        } else {
            const eng::Vec2 m{(cb.x0 + cb.x1) / 2, (cb.y0 + cb.y1) / 2};
            const float dx = m.x - hc.x, dy = m.y - hc.y;
            if (std::abs(dx) > h->size.width / 4 || std::abs(dy) > h->size.height / 4)
                fault(std::string(c->what) + " centre (" + std::to_string(int(m.x)) + ", " + std::to_string(int(m.y)) +
                      ") off the hole's centre by (" + std::to_string(int(dx)) + ", " + std::to_string(int(dy)) +
                      "), more than a quarter of the hole " + hb.text());
            // A control no larger than its hole lies wholly in it: the hole's edge cuts nothing.
            const bool fits = cb.x1 - cb.x0 <= hb.x1 - hb.x0 && cb.y1 - cb.y0 <= hb.y1 - hb.y0;
            if (fits && !cb.within(hb)) fault(std::string(c->what) + " " + cb.text() + " is cut by the hole " + hb.text());
        }
        const eng::Size win = eng::director().getWinSize();
        const Box screen{0, 0, win.width, win.height};
        auto g = guide();
        const Box hand = handSweep();
        if (!hand.within(screen)) fault("the hand " + hand.text() + " leaves the screen");
        if (hand.overlaps(cb)) fault("the hand " + hand.text() + " covers " + c->what + " " + cb.text());
        if (g->ImageBack->isVisible()) {
            const Box bubble = boxOf(*g->ImageBack);
            if (!bubble.within(screen)) fault("the bubble " + bubble.text() + " leaves the screen");
            if (bubble.overlaps(cb)) fault("the bubble " + bubble.text() + " covers " + c->what + " " + cb.text());
        }
        for (const std::string& w : ui().shown_window_names())
            if (w != "guide" && layerIndex(w) > layerIndex("guide")) fault(w + " stands above the overlay");
        return faults;
    }
    // Taps the open hole after noting where its control lies.
    void pressHole(double settle = 0.6) {
        if (std::string f = faultsOfOpenHole(); !f.empty()) misses.push_back(f);
        tapHole(settle);
    }

    std::vector<std::string> events;
    std::vector<std::string> misses;
    std::vector<std::string> untested;
    std::set<std::string> checked;  // "step s.k" of every sub-step looked at
    bool realHud = false;
};

inline const std::vector<GuideFixture::Control>& GuideFixture::controls() {
    using F = GuideFixture;
    auto widget = [](const char* window, const char* path) {
        return [window, path](F& f) { return at(f, window, path); };
    };
    auto gunCell = [](int gun) {
        return [gun](F& f) -> eng::Node* {
            auto wq = f.ui().find_window_as<DlgWq>("CWq");
            if (!wq || size_t(gun) > wq->cells.size() || !wq->cells[size_t(gun - 1)].tap) return nullptr;
            return wq->cells[size_t(gun - 1)].tap->button.get();
        };
    };
    auto level = [](int id) {
        return [id](F& f) -> eng::Node* { return f.levelButton(id); };
    };
    const auto weapons = widget("Menu", "Panel/Panel_Lift/Button_07");
    const auto wqUpgrade = widget("CWq", "Panel/Image_02/Button_01");
    const auto wqEquip = widget("CWq", "Panel/Image_02/Button_02");
    const auto wqUnlock = widget("CWq", "Panel/Image_02/Button_04");
    static const std::vector<Control> all{
        {1, 1, "Menu", "the weapons button", weapons},
        {2, 1, "CWq", "the first gun", gunCell(1)},
        {2, 2, "CWq", "the unlock button", wqUnlock},
        {2, 3, "CWq", "the upgrade button", wqUpgrade},
        {2, 4, "CWq", "the equip button", wqEquip},
        {2, 5, "CWq", "the first weapon slot", widget("CWq", "Panel/Panel_33/Image_37/Button_42")},
        {2, 6, "CWq", "the close button", widget("CWq", "Panel/Button_Clear")},
        {3, 1, "Menu", "level 1 on the chapter map", level(1)},
        {4, 1, "CTask", "the accept button", widget("CTask", "Panel/ImageView_bg/Button_02")},
        {5, 1, "CGetready", "the start button", widget("CGetready", "Panel/ImageView_bg/Button_01")},
        {6, 1, "CGame", "the battlefield", [](F&) -> eng::Node* {
             return GameFireSence::exists() ? GameFireSence::instance().sence.get() : nullptr;
         }, true},
        {6, 2, "CGame", "the fire button", widget("CGame", "Panel/Button_fire")},
        {7, 1, "CGame", "the bullet purchase", widget("CGame", "Panel/Button_9")},
        {7, 2, "CGame", "the reload button", widget("CGame", "Panel/Button_change")},
        {8, 1, "CGame", "the grenade button", widget("CGame", "Panel/Button_grenade")},
        {9, 1, "CGame", "the medkit button", widget("CGame", "Panel/Button_Medical")},
        {10, 1, "Menu", "the weapons button", weapons},
        {11, 1, "CWq", "the upgrade button", wqUpgrade},
        {12, 1, "Menu", "the weapons button", weapons},
        {13, 1, "CWq", "the second gun", gunCell(2)},
        {13, 2, "CWq", "the unlock button", wqUnlock},
        {13, 3, "CWq", "the equip button", wqEquip},
        {14, 1, "Menu", "the prize machine button", widget("Menu", "Panel/Panel_Right/Button_08")},
        {15, 1, "Menu", "the weapons button", weapons},
        {16, 1, "Menu", "the weapons button", weapons},
        {17, 1, "Menu", "the weapons button", weapons},
        {18, 1, "Menu", "the weapons button", weapons},
        {19, 1, "Menu", "the mercenary button", widget("Menu", "Panel/Panel_Lift/Button_06")},
        {20, 1, "Mercenary", "the hire button", widget("Mercenary", "Panel/Button_lvup")},
        {21, 1, "CGetready", "the armour upgrade", widget("CGetready", "Panel/ImageView_bg/ImageView_02/Button_01")},
    };
    return all;
}
