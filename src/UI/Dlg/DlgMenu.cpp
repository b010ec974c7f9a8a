/*
 * Builds the hub once and refreshes it at each show. create wires the buttons, builds the
 * scrolling level map, applies the daily resets, adds the shared tip and starts the gun cooling;
 * show then works from the widgets and the map manager left by IniterFont and InitScrollview, so
 * both must have run before it. Progress and counts are read from UserManager and GameDataManager,
 * while win and firstshow decide how the map moves on a return. A press on a level stores its
 * number and opens the briefing "CTask"; most other entries hide the hub and show another screen.
 */
#include "UI/Dlg/DlgMenu.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "core/LayerManager.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_globalConfig.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "engine/engine.hpp"
#include "entity/MapManager.hpp"
#include "manager/Compute.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"
#include "sdk/SdkMgr.hpp"
#include "utils/KeypadMainLayer.hpp"

namespace {
constexpr double kCoolEvery = 20;
constexpr int kEndlessLevel = 9001;
const eng::Vec2 kEndlessTaskFrom{1036, 96};
const std::string kMedals = "CUI/game/ImageView/chenjiu/";

GameUIManager& ui() { return GameUIManager::instance(); }
UserManager& user() { return UserManager::instance(); }
GameDataManager& books() { return GameDataManager::instance(); }
}  // namespace

DlgPtr DlgMenu::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgMenu>();
    d->buildView(row);
    books().Initer();

    std::weak_ptr<DlgMenu> self = d;
    // The handlers hold the hub weakly: the hub owns the buttons, so a strong pointer in them
    // would form a cycle and keep it alive forever.
    auto bind = [self](void (DlgMenu::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    eng::Node* panel = d->Panel.get();
    eng::Node* bar = d->widget("ImageView_01", panel).get();
    eng::Node* left = d->widget("Panel_Lift", panel).get();
    eng::Node* right = d->widget("Panel_Right", panel).get();
    // Eleven places let the index equal the number in the button's name; places 0 and 2 stay
    // empty.
    d->Buttle.resize(11);
    d->Buttle[1] = d->wrapButton("Button_01", bind(&DlgMenu::FunButtle01), bar);
    d->Buttle[3] = d->wrapButton("Button_03", bind(&DlgMenu::FunButtle03), bar);
    d->Buttle[4] = d->wrapButton("Button_04", bind(&DlgMenu::FunButtle04), bar);
    d->Buttle[5] = d->wrapButton("Button_05", bind(&DlgMenu::FunButtle05), left);
    d->Buttle[6] = d->wrapButton("Button_06", bind(&DlgMenu::FunButtle06), left);
    d->Buttle[7] = d->wrapButton("Button_07", bind(&DlgMenu::FunButtle07), left);
    d->Buttle[8] = d->wrapButton("Button_08", bind(&DlgMenu::FunButtle08), right);
    d->Buttle[9] = d->wrapButton("Button_09", bind(&DlgMenu::FunButtle09), right);
    d->Buttle[10] = d->wrapButton("Button_10", bind(&DlgMenu::FunButtle10), right);
    d->btn1 = d->widget<eng::ui::Button>("Button_01", bar);
    d->medalBoard = d->wrapButton("Button_01", bind(&DlgMenu::CreateButton01), panel);
    for (const char* name : {"Image_1", "Image_2", "Image_3"})
        d->medalImages_.push_back(d->widget(name, d->medalBoard ? d->medalBoard->button.get() : panel));
    d->InitMoreGames();

    d->scrollview = d->widget<eng::ui::ScrollView>("ScrollView_01", panel);
    d->scrollview->setDirection(eng::ui::ScrollView::Direction::BOTH);
    // IniterFont comes before InitScrollview because the map's touch handler uses touchPostion,
    // which is found there.
    d->IniterFont();
    d->initSetter();
    d->InitScrollview();
    // The resets come before the first show, so the badges and the day prompt are worked out from
    // today's counters.
    d->dailyResets();

    // The one shared tip dialog, above every dialog.
    auto tip = Dialage::create("diage");
    if (eng::Layer* layer = LayerManager::instance().get_layer_ui()) layer->addChild(tip, 11);
    setDiale(tip);

    // Guns cool down from here to the end of the program, battles included.
    if (eng::Layer* layer = LayerManager::instance().get_layer_ui())
        layer->runAction(eng::RepeatForever::create(eng::Sequence::make(
            eng::DelayTime::create(kCoolEvery), eng::CallFunc::create([self] {
                // The delay stands first in the sequence, so the first cooling comes one full
                // interval after the hub is made. The action runs on the UI layer and not on the
                // hub's view, so it does not hang on the hub being shown.
                if (auto s = self.lock()) s->coolGunsTick();
            }))));

    // FunScrollview compares this with 1 after a win, so it needs a value before any level has
    // been pressed.
    d->CurrentCheckpoint = 1;
    // Makes the first FunScrollview take the same map move as a return from a won battle.
    d->firstshow = false;
    return d;
}

// Finds the widgets that setFont and updateUi refill later, and gives buttons 5 to 10 their number
// badges, starting at 0. A button that could not be wrapped is skipped here and again in setFont.
void DlgMenu::IniterFont() {
    TopBar top = TopBar::find(*this, widget("ImageView_01", Panel.get()).get());
    moneyLabel = top.money;
    goldLabel = top.gold;
    levelLabel = top.level;
    expBar = top.exp;
    for (int i = 5; i <= 10; ++i) {
        if (!Buttle[size_t(i)]) continue;
        auto image = widget("Image", Buttle[size_t(i)]->button.get());
        Buttle[size_t(i)]->setNUM_obj(widget("BitmapLabel", image.get()), image);
        Buttle[size_t(i)]->setNUM(0);
    }
    // Where a touch on the hub begins, the briefing grows from.
    touchPostion = widget("Panel_4", Panel.get());
    touchRecorder_ = GAMEENGINEHELPER::touchLayer(
        touchPostion->getContentSize(), {0, 0},
        [](eng::Touch& t) {
            eng::log("funBegan");
            // Stored in the books and not in the hub, since the briefing is a separate window.
            books().setTaskPostion(t.getLocation().x, t.getLocation().y);
            return true;
        },
        nullptr, nullptr);
    touchPostion->addChild(touchRecorder_, 50);
}

// Clones the map out of the layout and gives the map manager its views, callbacks and saved
// progress before Init, then puts the clone into the scroll view.
void DlgMenu::InitScrollview() {
    auto mapTemplate = widget("Panel_ScrollView", Panel.get());
    auto mapView = mapTemplate->clone();
    // The template stays hidden in the layout; its copy is the map.
    mapView->setVisible(true);
    mapManager = MapManager::Createl();
    mapManager->setView(mapView);
    mapManager->setImage(widget("Image", Panel.get()));
    mapManager->setflags(widget("Image_01", Panel.get()));

    std::weak_ptr<DlgMenu> self = std::static_pointer_cast<DlgMenu>(shared_from_this());
    mapManager->setTouchEnabled([self](int level) {
        auto s = self.lock();
        if (!s) return;
        eng::log("开始关卡按钮" + std::to_string(level));
        s->CurrentCheckpoint = level;
        // The level is stored before the briefing opens; the hub keeps its own copy for the
        // level-up check in FunScrollview.
        books().setCurrentCheckpoint(level);
        ui().show_window("CTask");
        // Stays on until the next show of the hub turns it off again.
        s->touchPostion->setTouchEnabled(true);
    });
    mapManager->loaddata(
        user().getChapter(),
        [](const MapManager::IntList& chapter, const MapManager::IntList& checkpoints) {
            // The map manager hands changed progress back through this callback, so chapter and
            // checkpoints are written to the user data as a pair.
            user().setChapter(chapter);
            user().setCheckpointData(checkpoints);
        },
        user().getCheckpointData());
    mapManager->mfunEvent([](int level) {
        eng::log("进入关卡:" + std::to_string(level));
        if (level == 1) SdkMgr::instance().stat("activate");
        if (auto* task = windowCalls<BriefingCalls>("CTask", "showTask")) task->showTask();
    });
    mapManager->Init();

    // The scroll range follows the size of the map's background; without that picture the scroll
    // view keeps the range it had.
    if (auto bg = std::dynamic_pointer_cast<eng::ui::Widget>(eng::ui::seekPtrByName(mapView.get(), "ImageView_bg")))
        scrollview->setInnerContainerSize(bg->getContentSize());
    scrollview->setPosition(0, 0);
    mapView->setPosition(0, 0);
    scrollview->addChild(mapView, 0);
}

void DlgMenu::dailyResets() {
    int today = eng::engine().clock().dayOfYear();
    eng::log("时间管理 " + std::to_string(today) + " " + std::to_string(user().getEndlesstimer()));
    user().applyDailyResets(today);
}

// --- every show --------------------------------------------------------------------

void DlgMenu::show() {
    eng::log("DlgMenu:show()");
    AudioManager::instance().playBackgroundMusicNoCover(kMusic, true);
    touchPostion->setTouchEnabled(false);
    Dlgbase::show();
    // These three calls precede setFont because it takes most of its badge numbers from the same
    // books.
    books().saveData();
    books().LoadData();
    books().setCJAchievement();
    setFont();
    // The prompt needs both a zero day mark and level 4 or more; a player at level 3 does not get
    // it here.
    if (user().getDayend() == 0 && user().getlevel() >= 4) ui().show_window("CDLPrompt");
    reportPlayerStat(5, user().getlevel());
    FunScrollview();
    std::weak_ptr<DlgMenu> self = std::static_pointer_cast<DlgMenu>(shared_from_this());
    // The tip dialog is shared between screens, so the hub puts its own answer handler back at
    // each show.
    if (Dialage* tip = diale())
        tip->setCallFuncs([self](int id) {
            if (auto s = self.lock()) s->diaBtnEntenr(id);
        });
    setButton01();
    // The device's back key asks whether to quit, as the settings panel's exit does.
    KeypadMainLayer::instance().addKeypadMainLayer(view.get(), [self] {
        if (auto s = self.lock()) s->exitGame();
    });
}

// Moves the map to suit how the player came back. win is 0 after a won battle and is set to 1 once
// that has been handled, so a later plain return takes the Actions01 branch. An endless run with
// win at 0 skips showProgress but still gets the full map move.
void DlgMenu::FunScrollview() {
    int kind = books().getGameConfigDate().second;
    eng::log("DlgMenu:FunScrollview() " + std::to_string(win) + " " + std::to_string(kind));
    const bool won = win == 0 && kind != RaidKind::Endless;
    if (won) {
        // The result screen saved the map's move-on with the battle's takings
        // (a run ended on it keeps the level won); the map shows it now.
        mapManager->showProgress(user().getChapter(), user().getCheckpointData());
    }
    // Without a win behind this show the flag came from the store: a prompt a
    // run that ended before the hub showed was owed.
    const bool owed = won ? CurrentCheckpoint != 1 : user().getLevelUpPending() > 0;
    // After a win the prompt depends on the upgrade flag and on the level pressed not being 1; in
    // other cases a pending level-up must be recorded as well. The flag is cleared whether or not
    // the prompt was shown, so it cannot carry over to the next show.
    if (owed && books().getupgrade()) ui().show_window("CSJPrompt");
    books().setupgrade(false);
    if (!firstshow || win == 0) {
        setWin(1);
        firstshow = true;
        mapManager->setIndexes(1);
        mapManager->Actions(scrollview.get());
    } else {
        mapManager->Actions01(scrollview.get());
    }
}

// A cheaper refresh than setFont for when just the money and gold have changed; level, experience
// and badges are left alone.
void DlgMenu::updateUi() {
    TopBar top{moneyLabel, goldLabel, levelLabel, expBar};
    top.refreshMoney();
    top.refreshGold();
}

void DlgMenu::setFont() {
    eng::log("DlgMenu:setFont()");
    TopBar{moneyLabel, goldLabel, levelLabel, expBar}.refresh();

    auto& g = books();
    // The badge thresholds below use the level held by the books, whereas show and the endless
    // button ask UserManager.
    int64_t cached = g.getlevel();
    auto badge = [this](int button, long long n) {
        if (Buttle[size_t(button)]) Buttle[size_t(button)]->setNUM(n);
    };
    badge(5, g.getchievementNum());
    badge(6, g.getpartner());
    badge(7, g.getGun());
    // Below level 3 the lottery badge stays 0 whatever the counts hold. From level 3 the three
    // reels are added up: 1, 0 and 2 show as 3.
    long long draws = 0;
    if (cached >= 3)
        for (int reel = 1; reel <= 3; ++reel) draws += user().getLockmout(reel);
    badge(8, draws);
    badge(9, g.getTaskNum());
    // This badge is a plain mark, 1 or 0: it needs level 5 and an endless challenge count still at
    // 0.
    badge(10, user().getEndlessChallenge() == 0 && cached >= 5 ? 1 : 0);
}

// Fills the medal pictures from the stored achievement ids. Places past the end of the list count
// as id 1 and end up hidden, as does an id without a record, which is also logged.
void DlgMenu::setButton01() {
    auto ids = user().getAchievementpngid();
    const int gunCount = int(data_gunConfigs().size());
    for (size_t i = 0; i < medalImages_.size(); ++i) {
        auto* image = dynamic_cast<eng::ui::ImageView*>(medalImages_[i].get());
        if (!image) continue;
        int id = i < ids.size() ? ids[i] : 1;
        // The per-gun achievements never stand here, and 1 marks an empty place.
        const AchievementConfig* r = id < gunCount ? nullptr : data_achievementConfigs().find(id);
        if (id >= gunCount && !r) eng::notice("DlgMenu: the medal board names achievement " + std::to_string(id) +
                                           ", which has no record");
        image->setVisible(r != nullptr);
        if (r) image->loadTexture(kMedals + r->iconPng);
    }
}

// One cooling step for the guns the player owns. The lock list is indexed by gun number minus one,
// and a non-zero entry means owned. The heat is worked on in a copy, stored in one go, and then
// the weapons screen is told if it is open.
void DlgMenu::coolGunsTick() {
    auto lock = user().getLock();
    std::vector<int> stored = user().getCooling();
    std::vector<double> heat(stored.begin(), stored.end());
    // The cooling list may be shorter than the lock list; the new places start cold, and without
    // them heat[i] would run past the end.
    if (heat.size() < lock.size()) heat.resize(lock.size(), 0);
    const int use = int(user().getUse());
    const bool inBattle = ui().get_win_status("CGame");
    std::vector<int> owned;
    for (size_t i = 0; i < lock.size(); ++i) {
        if (lock[i] == 0) continue;
        int gun = int(i) + 1;
        // Listed before the record lookup, so a gun without a record is still refreshed on the
        // weapons screen, with its heat unchanged.
        owned.push_back(gun);
        const GunConfig* g = findGun(gun);
        if (!g) {
            eng::notice("DlgMenu: cooling: gun " + std::to_string(gun) + " has no record");
            continue;
        }
        // Heat stops at 0: with a superheatCD of 30, a heat of 50 goes to 20 and then to 0.
        heat[i] = heat[i] > g->superheatCD ? heat[i] - g->superheatCD : 0;
        // The battle HUD is given the amount to take off, not the new heat, and just for the gun
        // in use.
        if (gun == use && inBattle)
            if (auto* hud = windowCalls<BattleHudCalls>("CGame", "updateNowGunCool")) hud->updateNowGunCool(g->superheatCD);
    }
    // Stored before the weapons screen is notified, so a refresh there can find the new heat.
    user().setCharts(heat, "Cooling");
    if (ui().get_win_status("CWq"))
        for (int gun : owned)
            if (auto* weapons = windowCalls<WeaponsCalls>("CWq", "updatePerssNum")) weapons->updatePerssNum(gun);
}

void DlgMenu::diaBtnEntenr(int id) {
    // Answers to other tips shown over the hub fall through without effect.
    if (id == kQuitTip) Compute::quit();
}

// --- the entry buttons ---------------------------------------------------------------

void DlgMenu::openScreen(const std::string& window) {
    // Tested before the hub is hidden; otherwise an unknown window would leave the player with no
    // screen at all.
    if (!ui().has_window_class(window)) {
        eng::log("DlgMenu: the screen " + window + " is not in this build; the hub stays");
        return;
    }
    ui().hide_window("Menu");
    ui().show_window(window);
}

void DlgMenu::FunButtle03() {
    eng::log("商店");
    openScreen("CShop");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle04() {
    eng::log("加钱");
    openScreen("CShop");
}

void DlgMenu::FunButtle05() {
    eng::log("成就");
    openScreen("CJAchievement");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle06() {
    eng::log("佣兵");
    openScreen("Mercenary");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle07() {
    eng::log("武器");
    openScreen("CWq");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle08() {
    eng::log("抽奖");
    openScreen("Lottery");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle09() {
    eng::log("任务");
    // Opened without openScreen, so the hub stays shown behind the task window.
    ui().show_window("CRW");
    mapManager->ActionsInit();
}

void DlgMenu::FunButtle10() {
    eng::log("无尽关卡");
    const GlobalConfig* rules = data_globalConfigs().find(1);
    // The level must be above this number, not equal to it: with the fallback of 3, level 4 is the
    // first that gets in.
    int unlock = rules ? rules->endlessUnlockLevel : 3;
    if (user().getlevel() > unlock) {
        // Replaces the last touch position, so the briefing grows from a fixed point for the
        // endless level.
        books().setTaskPostion(kEndlessTaskFrom.x, kEndlessTaskFrom.y);
        books().setCurrentCheckpoint(kEndlessLevel);
        ui().show_window("CTask");
        // This path does not go through the map's level event, which is what calls showTask for
        // ordinary levels.
        if (auto* task = windowCalls<BriefingCalls>("CTask", "showTask")) task->showTask();
    } else {
        if (Dialage* tip = diale()) tip->setDiaDig(-1, DiaTexts(Compute::setlanguage("DlgMenu", 1)));
        eng::log("等级太低了");
    }
    mapManager->ActionsInit();
}

void DlgMenu::CreateButton01() {
    eng::log("直接进成就按钮");
    if (ui().has_window_class("CJAchievement")) {
        ui().hide_window("Menu");
        // The mode has to be set ahead of the show, a step openScreen has no room for, so its
        // check and window swap are repeated here.
        if (auto* a = windowCalls<AchievementsCalls>("CJAchievement", "setMode")) a->setMode(2);
        ui().show_window("CJAchievement");
    } else {
        eng::log("DlgMenu: the screen CJAchievement is not in this build; the hub stays");
    }
    mapManager->ActionsInit();
}
