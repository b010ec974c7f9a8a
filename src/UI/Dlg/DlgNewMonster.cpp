/*
 * Presents one monster per show and then passes control on to the battle loading. show takes the
 * level record and kind out of data, builds a new armature and arms one delayed call. A lifted
 * touch and that delay both end in onTouchEnded, where istouch lets only the first one through.
 * The hide it asks for carries runGame as a callback, which onhide runs when its hold is over.
 */
#include "UI/Dlg/DlgNewMonster.hpp"

#include "GameEngineHelper.hpp"
#include "UI/Dlg/BattleLoader.hpp"
#include "UI/Dlg/DlgSceneLoading.hpp"
#include "UI/GameUIManager.hpp"
#include "data/data_monsterConfig.hpp"
#include "engine/log.hpp"

DlgPtr DlgNewMonster::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgNewMonster>();
    d->buildView(row);
    d->monInfo = d->widget<eng::ui::Text>("Label_33", d->Panel.get());
    d->monModule = d->widget("Panel_36", d->Panel.get());
    d->MouseGame();
    return d;
}

// Needs the view from buildView and an object already owned by a shared_ptr, or weak_from_this
// would be empty. The handlers keep only a weak pointer, so the layer on the dialog's own view
// does not keep the dialog alive.
void DlgNewMonster::MouseGame() {
    std::weak_ptr<Dlgbase> self = weak_from_this();
    auto on = [self](auto fn) {
        return [self, fn](eng::Touch& t) {
            if (auto s = self.lock()) fn(static_cast<DlgNewMonster&>(*s), t);
        };
    };
    auto layer = GAMEENGINEHELPER::Mouse(
        [self](eng::Touch& t) {
            auto s = self.lock();
            return s && static_cast<DlgNewMonster&>(*s).onTouchBegan(t);
        },
        on([](DlgNewMonster& d, eng::Touch& t) { d.onTouchMoved(t); }),
        on([](DlgNewMonster& d, eng::Touch& t) { d.onTouchEnded(&t); }));
    view->addChild(layer, 10);
}

bool DlgNewMonster::onTouchBegan(eng::Touch&) {
    eng::log("DlgNewMonster:onTouchBegan()");
    return true;
}

void DlgNewMonster::onTouchMoved(eng::Touch&) {}

void DlgNewMonster::show() {
    eng::log("DlgNewMonster:show()");
    Dlgbase::show();
    // Both resets matter on a reused dialog: istouch would block the new ending, and an old record
    // would start its battle again. monid may keep its old value, because it is read only when a
    // record is present.
    istouch = false;
    monConfig.reset();
    if (auto* d = std::any_cast<NewMonsterData>(&data)) {
        monConfig = d->record;
        monid = d->kind;
    } else {
        eng::log("CNewMonster: shown without a level; it only closes");
    }
    // Still set when this show comes before the last hide's hold has ended.
    if (m_armature) {
        m_armature->removeFromParent();
        m_armature.reset();
    }
    // 0 stands both for a missing record and for a level that introduces nothing; either way the
    // text is hidden.
    const int introduced = monConfig ? monConfig->monsterInfoID : 0;
    if (introduced != 0) {
        GAMEENGINEHELPER::SetString_Engine(monInfo.get(), monConfig->monsterInfo);
        monInfo->setVisible(true);
        if (const MonsterConfig* m = findMonster(introduced)) {
            m_armature = eng::ArmatureNode::create(m->model, "CUI/Armature/");
            if (m_armature->play("Walk_action")) m_armature->gotoAndPause(0);
            m_armature->setScale(1.4f);
            m_armature->setColor(m->monsterColor);
            // The shift is added to a newly created node, so it does not add up from show to show.
            m_armature->setPosition(m_armature->getPosition() + eng::Vec2(120, -130));
            monModule->addChild(m_armature, 10);
        } else {
            eng::notice("CNewMonster: monster " + std::to_string(introduced) + " has no record");
        }
    } else {
        monInfo->setVisible(false);
    }
    // The delay of this show; an earlier show's was cancelled by its hide.
    delay.cancel();
    std::weak_ptr<Dlgbase> self = weak_from_this();
    delay.start(kDelay, [self](float) {
        if (auto s = self.lock()) static_cast<DlgNewMonster&>(*s).onTouchEnded();
    });
}

void DlgNewMonster::onTouchEnded(eng::Touch*) {
    if (istouch) return;
    istouch = true;
    delay.cancel();
    if (!monConfig) {
        GameUIManager::instance().hide_window("CNewMonster");
        return;
    }
    // Copied now, since a later show could change monid before the callback runs.
    const int kind = monid;
    GameUIManager::instance().hide_window("CNewMonster", [kind] { DlgNewMonster::runGame(kind); });
}

void DlgNewMonster::onhide(Callback callback, bool) {
    delay.cancel();
    // The armature of this show leaves after the hold, whatever shows next.
    std::weak_ptr<DlgNewMonster> self = std::static_pointer_cast<DlgNewMonster>(shared_from_this());
    auto shown = m_armature;
    hideAfter(0.6, [self, shown, callback] {
        if (callback) callback();
        if (!shown) return;
        shown->removeFromParent();
        // A show during the hold has already put its own armature in m_armature; the comparison
        // keeps that one.
        if (auto s = self.lock(); s && s->m_armature == shown) s->m_armature.reset();
    });
}

void DlgNewMonster::runGame(int kind) {
    SceneLoadingData d;
    d.funLoading = [kind] { BattleLoader::instance().start(kind); };
    GameUIManager::instance().setshow_window("CSceneLoading", d);
}
