/*
 * Answers the battle's questions from public fields, so a test steers a fight by writing them and
 * reads back what the battle last reported. factory() gives GameUIManager a maker for the window
 * and passes on the caller's journal, which note() appends to and count() searches. A reload
 * starts in FunButtle02(), which calls inBullet() to move rounds from the reserve Bullets into the
 * magazine bullet at once, with no waiting time.
 */
#pragma once
// A small battle HUD for tests and the battle screenshot: the window "CGame"
// as the battle sees it (BattleHud), with the magazine, reserve, heat and the
// fire button's hold flag kept in plain fields, a crosshair at the window
// centre, and every call the battle makes written into a journal.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/ui/draw_node.hpp"
#include "manager/BattleHud.hpp"

class StandInHud : public Dlgbase, public BattleHud {
public:
    // The journal is borrowed, not owned: it must outlive the factory and the windows made from
    // it. Null turns the journal off.
    static GameUIManager::Factory factory(std::vector<std::string>* journal) {
        return [journal](const WindowSpec&) {
            auto d = std::make_shared<StandInHud>();
            d->journal = journal;
            const eng::Size w = eng::director().getWinSize();
            // Shown centred in the window, as every dialog's colour layer.
            auto layer = eng::LayerColor::create({0, 0, 0, 0}, w.width, w.height);
            layer->setIgnoreAnchorPointForPosition(false);
            layer->setAnchorPoint({0.5f, 0.5f});
            auto cross = eng::DrawNode::create();
            const eng::Vec2 c(w.width / 2, w.height / 2);
            const eng::Color4B red{255, 50, 40, 235};
            // Four arms run from 9 to 30 units off the centre, leaving a gap around the dot.
            for (eng::Vec2 d : {eng::Vec2(1, 0), eng::Vec2(-1, 0), eng::Vec2(0, 1), eng::Vec2(0, -1)})
                cross->drawSegment(c + d * 9, c + d * 30, 2, red);
            cross->drawDot(c, 2.5f, red);
            layer->addChild(cross);
            d->view = layer;
            return d;
        };
    }

    void show() override {
        note("show CGame");
        // The hold is dropped on show and on hide, so a test must set it again after the window
        // opens.
        hold = false;
        Dlgbase::show();
    }
    void onhide(Callback cb = {}, bool cleanup = false) override {
        note("hide CGame");
        hold = false;
        Dlgbase::onhide(std::move(cb), cleanup);
    }

    // Leaves no journal line; the values overwrite the last ones and sets counts the calls.
    void set(double hp, double armour, int seconds, const std::string& kills) override {
        lastHp = hp;
        lastArmour = armour;
        lastSeconds = seconds;
        lastKills = kills;
        ++sets;
    }
    void setCombo(int streak, int bonus, int time) override {
        comboStreak = streak;
        comboBonus = bonus;
        comboTime = time;
    }
    void AimEff() override { ++aims; }
    void HurtEff() override { note("hurt"); }
    void WarningEff() override { note("warning"); }
    void gameEndrunAction(int banner, std::function<void()> done) override {
        note("banner " + std::to_string(banner));
        // The callback runs as an action on the view, so it comes only once frames have been
        // stepped through bannerSeconds, not inside this call.
        view->runAction(eng::Sequence::make(eng::DelayTime::create(bannerSeconds), eng::CallFunc::create(done)));
    }
    void Pausefun() override { note("hud pause"); }
    void goon() override { note("hud goon"); }

    bool getFireBtnIsHold() const override { return hold; }
    bool getchangbuttle() const override { return reloading; }
    int getBullet() const override { return bullet; }
    // Takes the rounds to remove, not the new count: setBullet(1) turns 1000 into 999.
    // setBullets() below does assign the reserve.
    void setBullet(int n) override { bullet -= n; }
    // Fills the magazine as far as the reserve allows: with a pack of 1000, 990 loaded and 4 in
    // reserve, need is 10, take is 4, leaving 994 and 0. The note comes before the empty check, so
    // the journal shows calls that moved nothing too.
    void inBullet() override {
        note("fill");
        if (Bullets == 0) return;
        const int need = std::max(bulletPack - bullet, 0);
        const int take = std::min(need, Bullets);
        bullet += take;
        Bullets -= take;
    }
    // An empty reserve adds "purchase" after "reload", a part-used magazine adds "fill", and a
    // full one adds nothing more.
    void FunButtle02() override {
        note("reload");
        if (Bullets == 0) note("purchase");
        else if (bullet < bulletPack) inBullet();
    }
    // Heat rises by one a call and stops at 100; nothing in this class lowers it.
    void addCooling() override { cooling = std::min(cooling + 1, 100); }
    bool getFireFirst() const override { return fireFirst; }
    void setFireFirst(bool on) override { fireFirst = on; }
    int getBullets() const override { return Bullets; }
    void setBullets(int n) override { Bullets = n; }
    int getBulletPack() const override { return bulletPack; }

    void note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
    // Counts exact matches, so a banner must be asked for with its number, as "banner 1".
    size_t count(const std::string& s) const {
        return journal ? size_t(std::count(journal->begin(), journal->end(), s)) : 0;
    }

    std::vector<std::string>* journal = nullptr;
    bool hold = false, reloading = false, fireFirst = true;
    // Magazine and reserve both start at a full pack, so a battle can fire at once without a
    // reload.
    int bullet = 1000, Bullets = 1000, bulletPack = 1000;
    int cooling = 0, aims = 0, sets = 0;
    int comboStreak = 0, comboBonus = 0, comboTime = 0;
    double lastHp = 0, lastArmour = 0;
    int lastSeconds = 0;
    std::string lastKills;
    double bannerSeconds = 2;
};
