/*
 * Runs the mission briefing. Each show turns the current checkpoint into a level record and a raid
 * kind, fills the card from them and leaves the panel shrunk and unseen at the tapped point;
 * showTask then reveals it and grows it to its resting place. Go passes the stored record and kind
 * to GameDataManager before the preparation window opens. A hide is first held for a while, with
 * closing_ and pendingHide_ as its state, so a second hide joins the running hold and a new show
 * ends it early.
 */
#include "UI/Dlg/DlgTask.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/GunPicture.hpp"
#include "config/effectAction_config.hpp"
#include "data/DataTable.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_raid_JConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/UserManager.hpp"

namespace {

const GlobalConfig* rules() { return data_globalConfigs().find(1); }

void setText(const eng::ui::TextPtr& label, const std::string& text) {
    GAMEENGINEHELPER::SetString_Engine(label.get(), text);
}

}  // namespace

DlgPtr DlgTask::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgTask>();
    d->buildView(row);
    // Read before show moves the panel to the tap point; showTask needs this place to grow back
    // to.
    d->home_ = d->Panel->getPosition();
    d->card_ = d->widget("ImageView_bg", d->Panel.get());
    d->card_->setScale(1.15f);
    d->card_->setPositionY(d->card_->getPositionY() - 14);
    d->TaskInfo = d->widget<eng::ui::Text>("Label3", d->card_.get());
    auto box = d->widget("ImageView_01", d->card_.get());
    d->gunPicture = GunPicture::create();
    d->gunPicture->setPosition(115, 67.5f);
    d->gunPicture->setScale(0.35f);
    box->addChild(d->gunPicture, 1);
    // The dialog owns its buttons, so a strong pointer in their callbacks would keep the dialog
    // alive forever.
    std::weak_ptr<DlgTask> self = d;
    auto call = [self](void (DlgTask::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    d->goButton = d->wrapButton("Button_02", call(&DlgTask::FunButtle02), d->card_.get());
    d->buyButton = d->wrapButton("Button_32", call(&DlgTask::buyGun), box.get());
    d->closeButton = d->wrapButton("Button_01", call(&DlgTask::FunButtleClear), d->card_.get());
    return d;
}

bool DlgTask::open() const { return GameUIManager::instance().get_win_status(windowName); }

void DlgTask::show() {
    // Shown again during the closing hold: that hide ends now, so the hold
    // cannot take the new showing off the screen.
    if (closing_) {
        // Stopping the actions drops the hold's own end callback; finishHide then does the base
        // hide with the stored callbacks, which must come before the base show below.
        _widget->stopAllActions();
        finishHide();
    }
    Dlgbase::show();
    set();
    auto at = GameDataManager::instance().getTaskPostion();
    eng::Vec2 world =
        at ? *at : eng::Vec2(eng::director().getWinSize().width / 2, eng::director().getWinSize().height / 2);
    // The tap is kept in the layout root's space, and _x and _y remember it so that FunButtleClear
    // can shrink the panel back into the same point.
    eng::Vec2 local = _widget->convertToNodeSpace(world);
    _x = local.x;
    _y = local.y;
    Panel->stopAllActions();
    Panel->setScale(0.01f);
    Panel->setPosition(local);
    TaskInfo->stopAllActions();
    TaskInfo->setVisible(false);
    view->setVisible(false);
}

void DlgTask::set() {
    auto& gdm = GameDataManager::instance();
    const int c = gdm.getCurrentCheckpoint();
    Checkpoint = c;
    const bool endless = c == kEndless;
    LevelChoice choice;
    // Ids above 1000 are looked up in the bonus table. The endless id, 9001, is above 1000 too, so
    // it has to be excluded here and goes through chooseLevel.
    if (const RaidConfig* bonus = c > 1000 && !endless ? data_raid_JConfigs().find(c) : nullptr)
        // Already the bonus id (the briefing shown again without a new choice).
        choice = {bonus, RaidKind::Bonus, c};
    else
        choice = chooseLevel(c);
    // A bonus button plays its bonus level, which becomes the checkpoint.
    if (choice.checkpoint != c) gdm.setCurrentCheckpoint(choice.checkpoint);
    Funid = choice.kind;
    const RaidConfig* record = choice.record;
    if (record)
        setdateConfig = *record;
    else {
        // Clearing the record makes Go refuse to start, where a leftover one would start the level
        // of an earlier briefing.
        setdateConfig.reset();
        eng::notice("CTask: no level record for checkpoint " + std::to_string(gdm.getCurrentCheckpoint()));
    }

    auto go = goButton ? goButton->button : widget("Button_02", card_.get());
    auto heading = widget("Label1", card_.get());
    auto endlessHeading = widget("lab2", card_.get());
    auto goCaption = widget("Label", go.get());
    auto price = widget<eng::ui::Text>("BitmapLabel_21", go.get());
    auto free = widget("BitmapLabel_37", go.get());
    heading->setVisible(!endless);
    endlessHeading->setVisible(endless);
    goCaption->setVisible(!endless);
    price->setVisible(false);
    free->setVisible(false);
    const GlobalConfig* g = rules();
    if (endless) {
        // The count picks the price of the next endless run: zero or less is free, and a count
        // past the list stays on its last position. With three prices, a count of 5 asks for
        // position 3. A missing price shows as a question mark.
        const int64_t n = UserManager::instance().getEndlessChallenge();
        if (n <= 0) {
            free->setVisible(true);
        } else {
            price->setVisible(true);
            const std::vector<int> prices = g ? g->endlessBuyGold : std::vector<int>{};
            const int* p = nth(prices, int(std::min<int64_t>(n, int64_t(prices.size()))));
            setText(price, "挑战 " + (p ? std::to_string(*p) : std::string("?")));
        }
    }

    // An empty record stands in when none was found, so the rest of the card is drawn with its
    // defaults instead of needing a null check at each field.
    const RaidConfig empty;
    const RaidConfig& r = setdateConfig ? *setdateConfig : empty;
    setText(TaskInfo, r.raidInfo);
    TaskInfo->setVisible(false);

    auto box = widget("ImageView_01", card_.get());
    auto dollars = widget<eng::ui::Text>("Label_01", widget("ImageView_02", box.get()).get());
    auto gold = widget<eng::ui::Text>("Label_01", widget("ImageView_03", box.get()).get());
    if (endless) {
        // Endless rewards are rates per minute from the global rules, while a normal level shows
        // fixed sums from its record.
        setText(dollars, std::to_string(g ? g->endlessRewardDollar : 0) + "/分钟");
        setText(gold, std::to_string(g ? g->endlessRewardGold : 0) + "/分钟");
    } else {
        setText(dollars, std::to_string(r.raidRewardDollar));
        setText(gold, std::to_string(r.raidRewardGold));
    }

    auto map = widget<eng::ui::ImageView>("ImageView_03", card_.get());
    if (!r.mapName.empty()) map->loadTexture("CUI/sence/" + r.mapName + ".jpg");
    for (int i = 1; i <= 5; ++i) {
        // The marks are named ImageView_04 to ImageView_08. A difficulty of 3 gives the first
        // three the lit picture and the last two the other one.
        auto mark = widget<eng::ui::ImageView>("ImageView_0" + std::to_string(3 + i), card_.get());
        mark->loadTexture(i <= r.difficulty ? "CUI/game/ImageView/ImageView06.png"
                                            : "CUI/game/ImageView/ImageView07.png");
    }

    gunid = r.weaponId;
    auto name = widget<eng::ui::Text>("gunname", box.get());
    const GunConfig* gun = findGun(gunid);
    gunPicture->setVisible(gun != nullptr);
    if (gun) {
        GunPicture::hold(*gunPicture, gun->name,
                         GunPicture::levelFrame(GunPicture::savedLevel(UserManager::instance().getLock(), gunid)));
        setText(name, gun->name);
    } else {
        setText(name, "");
        if (setdateConfig)
            eng::notice("CTask: the level recommends gun " + std::to_string(gunid) + ", which has no record");
    }
}

void DlgTask::showTask() {
    if (!open()) {
        eng::log("CTask:showTask: the briefing is not shown");
        return;
    }
    view->setVisible(true);
    Panel->stopAllActions();
    Panel->runAction(eng::Spawn::make(eng::MoveTo::create(0.2, home_), eng::ScaleTo::create(0.2, 1)));
    TaskInfo->stopAllActions();
    TaskInfo->runAction(eng::Sequence::make(eng::DelayTime::create(0.2), eng::Show::create()));
}

void DlgTask::FunButtle02() {
    if (!open()) return;
    Go();
}

void DlgTask::Go() {
    if (!setdateConfig) {
        eng::log("CTask: no level to go to for checkpoint " + std::to_string(Checkpoint));
        return;
    }
    // The battle settings are handed over before any window changes, so they are in place when the
    // preparation window is shown.
    GameDataManager::instance().setGameConfigDate(*setdateConfig, Funid);
    auto& ui = GameUIManager::instance();
    ui.hide_window("Menu");
    ui.hide_window("CTask");
    ui.show_window("CGetready");
}

void DlgTask::buyGun() {
    if (!open()) return;
    auto& ui = GameUIManager::instance();
    ui.hide_window("CTask", [] {});
    ui.hide_window("Menu", [] {});
    ui.show_window("CWq");
    // The weapon screen selects gun 1 in its own show, so the recommended gun has to be set after
    // show_window.
    if (auto* weapons = windowCalls<WeaponsCalls>("CWq", "setShowId")) weapons->setShowId(gunid);
}

void DlgTask::FunButtleClear() {
    if (!open()) return;
    GameUIManager::instance().hide_window("CTask", [] {});
    Panel->stopAllActions();
    // The shrink takes 0.2 s and fits inside the 0.6 s hold started by the hide, which is what
    // keeps it on screen.
    Panel->runAction(eng::Spawn::make(eng::MoveTo::create(0.2, eng::Vec2(_x, _y)), eng::ScaleTo::create(0.2, 0.01f)));
    TaskInfo->stopAllActions();
    TaskInfo->runAction(eng::Sequence::make(eng::DelayTime::create(0.05), eng::Hide::create()));
    // The menu's tap-position panel stops taking touches.
    if (auto* panel = dynamic_cast<eng::ui::Widget*>(GameUIManager::instance().find_widget("Menu", "Panel_4")))
        panel->setTouchEnabled(false);
    else
        eng::notice("CTask: the menu has no tap-position panel Panel_4");
}

void DlgTask::onhide(Callback callback, bool) {
    Callback before = std::move(pendingHide_);
    // Callbacks of repeated hides are chained and run in the order they came, all at the end of
    // the one hold.
    pendingHide_ = [before, callback] {
        if (before) before();
        if (callback) callback();
    };
    if (closing_) return;  // the hold already running ends both
    closing_ = true;
    std::weak_ptr<Dlgbase> self = weak_from_this();
    _widget->runAction(effectAction_config::Scale1to1(_widget.get(), 1, 1, 0.6, [self] {
        if (auto s = self.lock()) static_cast<DlgTask&>(*s).finishHide();
    }));
}

void DlgTask::finishHide() {
    if (!closing_) return;
    // Both fields are reset before the base hide runs the callbacks, so a callback that shows or
    // hides this window again finds no hold in progress.
    closing_ = false;
    Callback cb = std::move(pendingHide_);
    pendingHide_ = nullptr;
    Dlgbase::onhide(cb);
}

int DlgTask::getFreeGun() const {
    // Funid still holds the kind chosen at the last set, so this answer depends on the briefing
    // having been shown for the current battle.
    if (Funid != RaidKind::Bonus) return 0;
    const RaidConfig* r = data_raid_JConfigs().find(GameDataManager::instance().getCurrentCheckpoint());
    return r ? r->freeGun : 0;
}

bool DlgTask::play(int level) {
    // The level is tested before the checkpoint is written, so an unknown level leaves the saved
    // choice untouched.
    if (!chooseLevel(level).record) return false;
    GameDataManager::instance().setCurrentCheckpoint(level);
    auto& ui = GameUIManager::instance();
    ui.show_window("CTask");
    if (auto t = ui.find_window_as<DlgTask>("CTask")) t->showTask();
    return true;
}
