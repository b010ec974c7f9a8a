/*
 * Saves a battle's outcome and then counts it up on screen. The first show of a settlement credits
 * and saves everything in one batch; what follows is display only, replayed from the level and
 * experience held in before. stepFrame leads the sequence: in 1 setData counts the figures up, in
 * 2 runSetlenmet stamps the grade, in 3 the dollars climb to their final sum, and 4 reveals the
 * exit button and lets FunButtleClear leave. The figures are read from GameDataManager throughout,
 * so they must stay unchanged while the screen is up.
 */
#include "UI/Dlg/DlgSettlement.hpp"

#include <algorithm>
#include <cmath>

#include "Actions/Shareke.hpp"
#include "UI/Dlg/DlgMenu.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "data/data_levelConfig.hpp"
#include "entity/MapManager.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/ui/particles.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {
UserManager& user() { return UserManager::instance(); }
GameDataManager& books() { return GameDataManager::instance(); }
GameUIManager& ui() { return GameUIManager::instance(); }
AudioManager& audio() { return AudioManager::instance(); }
const std::string kStop = "CUI/game/ImageView/Stop/";
const std::string kWord = "CUI/game/ImageView/word";
constexpr int kWinRow = 4;          // player event "id_31011"
constexpr int kLossRowBase = 100;   // player events "id_42001".. by campaign level
constexpr int kLossEventsBelow = 17;
// The percent of experience shown: within the bar, a missing level record full.
double levelExp(int64_t level) {
    const LevelConfig* r = data_levelConfigs().find(int(level));
    // The 0 for a missing record also ends the loop in addExperience, so a level without a record
    // is never left.
    return r ? r->levelExp : 0;
}
std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }
// The grade as an index of the pictures and the record: 1 to 5.
int gradeNumber() { return std::clamp(books().rank, 1, 5); }
}  // namespace

// The amount added per tick, chosen so that a large figure takes between 60 and 120 ticks: 150
// moves by 2 and needs 75, while 40 moves by 1 and needs 40.
double DlgSettlement::stepOf(double result) { return result > 60 ? std::floor(result / 60) : 1; }

// Both the save and the count-up use this, so the screen ends on the level that was stored. If
// level 1 needs 100 and level 2 needs 150, then 80 at level 1 plus 200 makes 280, leaves 180 at
// level 2 and ends with 30 at level 3. Experience equal to the need does not yet leave the level.
DlgSettlement::Progress DlgSettlement::addExperience(Progress p, double gained, bool* levelled) {
    p.exp += gained;
    bool up = false;
    // Level L is left when its levelExp is passed; the table's last level is never left.
    for (double need = levelExp(p.level); need > 0 && p.exp > need && data_levelConfigs().find(int(p.level + 1));
         need = levelExp(p.level)) {
        p.exp -= need;
        ++p.level;
        up = true;
    }
    if (levelled) *levelled = up;
    return p;
}

// The share is rounded down: 7 of 9 shots gives "7(77%)". Without shots it is 0%, which avoids the
// division by zero.
std::string DlgSettlement::ofShots(double n, double shots) {
    const long long p = shots > 0 ? static_cast<long long>(std::floor(n / shots * 100)) : 0;
    return whole(n) + "(" + std::to_string(p) + "%)";
}

DlgPtr DlgSettlement::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgSettlement>();
    d->buildView(row);
    d->Button_01 = d->wrapButton("Button_01", d->bound([](Dlgbase& s) { static_cast<DlgSettlement&>(s).FunButtleClear(); }));
    d->Button_02 = d->wrapButton("Button_02", d->bound([](Dlgbase& s) { static_cast<DlgSettlement&>(s).FunButtle02(); }));
    auto strip = d->widgetAt("ImageView_3003/ImageView_3004");
    auto cell = d->widget("ImageView_3008_0", strip.get());
    // Clips are shown in copies of one cell, added at the same depth as the original, which is
    // then hidden and serves only as their pattern.
    for (auto& pre : d->viewPre) {
        pre = cell->clone();
        strip->addChild(pre, cell->getLocalZOrder());
    }
    cell->setVisible(false);
    return d;
}

eng::ui::TextPtr DlgSettlement::label(const std::string& path) {
    return widgetAt<eng::ui::Text>(path, widget("ImageView_bg").get());
}

void DlgSettlement::show() {
    eng::log("DlgSettlement:show()");
    // A close still waiting must not take the new show away.
    if (_widget) _widget->stopAllActions();
    Dlgbase::show();
    timer->stop();
    leaving_ = false;
    audio().playBackgroundMusicNoCover(kMusic, true);

    auto& gdm = books();
    // A settlement number equal to the saved one means this result is being shown again. Nothing
    // is credited then, and before keeps its old value, because the user's books already contain
    // the gain and reading them again would count it twice on screen.
    const bool fresh = gdm.settlements != savedSettlement;
    if (fresh) before = {user().getlevel(), double(user().getExperience())};
    temoLevel = before.level;
    temoEx = before.exp;
    lookOfResult();

    // The clip cells are parked outside the strip rather than hidden; setPrope moves those it
    // needs into place. The widgets hidden next are revealed again only by the step that needs
    // them.
    for (auto& pre : viewPre) pre->setPosition(-1000, 0);
    for (const char* w : {"Button_01", "Button_02", "ImageView_3006", "ImageView_3008", "Label_15", "bg",
                          "ImageView_2993"})
        widget(w)->setVisible(false);
    if (fresh) {
        // One write: a run cut off during the count-up has all of it or none.
        user().batch([&] {
            credited = GameCom::instance().creditRewards(gdm.propTable);
            SaveDate();
        });
        // Set after the batch has returned. The credited rows stay in the member, so a repeated
        // show still lists the rewards of the first one.
        savedSettlement = gdm.settlements;
    }
    setPrope();

    shownShots = shownStreak = shownKills = shownDollars = shownGold = 0;
    Tdate4 = Tdate5 = 0;
    showCounts();
    audio().playEffect("sounds/EndRise.mp3");

    stepFrame = 1;
    // shouEnd means that something moved in the last tick. It has to start as true, or the first
    // tick would take the count as finished and jump to the results.
    shouEnd = true;
    // Entry n holds font n, with two zeros as padding, so Data[n] is the tick step of that same
    // figure. A font9 of 600 gives a Data[9] of 10.
    const std::array<double, 13> results{0, 0, gdm.font2, gdm.font3, gdm.font4, gdm.font5, gdm.font6,
                                         gdm.font7, gdm.font8, gdm.font9, gdm.font10, gdm.font11, gdm.font12};
    for (size_t i = 2; i < results.size(); ++i) Data[i] = stepOf(results[i]);
    SurplusEx = gdm.font2;
    auto grade = widget<eng::ui::ImageView>("bg");
    grade->stopAllActions();
    grade->loadTexture(kWord + std::to_string(gradeNumber()) + "_1.png");
    grade->setVisible(true);
    auto stamp = widget("Image_17", grade.get());
    stamp->stopAllActions();
    stamp->setVisible(false);
    widget("LabelBMFont_3015")->setVisible(false);
    widgetAt("ImageView_2999/ImageView_3001")->setVisible(false);
    // This drops the delayed call that runSetlenmet may have left from an earlier show; it would
    // set stepFrame to 3 in the middle of the new count.
    view->stopAllActions();
    timer->start(kTick, [this](float) { setData(); });
}

void DlgSettlement::lookOfResult() {
    auto& gdm = books();
    auto word = widget<eng::ui::ImageView>("ImageView_3013");
    auto title = widget("BitmapLabel_14");
    auto* layer = view.get();
    auto menu = ui().find_window_as<DlgMenu>("Menu");
    const bool endless = gdm.FuId == RaidKind::Endless;
    // Zero stands for a win, both in winLoss and in setisWin. An endless run takes this branch
    // whatever its winLoss says, with the title in place of the word picture.
    if (endless || gdm.winLoss == 0) {
        gdm.setisWin(0);
        if (menu) menu->setWin(0);
        word->setVisible(!endless);
        title->setVisible(endless);
        if (!endless) word->loadTexture("CUI/game/ImageView/font/font04.png");
        layer->setColor({0, 0, 0});
        audio().playEffect("sounds/EndWin.mp3");
        reportPlayerStat(kWinRow, 1);
        return;
    }
    word->setVisible(true);
    title->setVisible(false);
    word->loadTexture("CUI/game/ImageView/font/word_2.png");
    layer->setColor({53, 5, 0});
    audio().playEffect("sounds/EndLost.mp3");
    gdm.setisWin(1);
    if (menu) menu->setWin(1);
    // The checkpoint of an existing menu goes before the one in GameDataManager. Levels 1 to 16
    // are reported, level 5 as row 105 with the value 5; others are skipped.
    const int c = menu ? menu->CurrentCheckpoint : gdm.getCurrentCheckpoint();
    if (c >= 1 && c < kLossEventsBelow) reportPlayerStat(kLossRowBase + c, c);
}

void DlgSettlement::setPrope() {
    showLevel();
    auto strip = widgetAt("ImageView_3003/ImageView_3004");
    if (books().propTable.empty()) {
        auto hint = widget<eng::ui::Text>("Label_15", strip.get());
        hint->setString(kEmptyHint);
        hint->setVisible(true);
        return;
    }
    // Items first, then clips, each in ascending id; a third shown item is credited but has no place.
    std::vector<std::pair<const GameCom::RewardRow*, bool>> shown;
    // The list keeps pointers into credited, so credited must not change before the cells are
    // filled. The flag tells clips from items.
    for (auto& r : credited.items) shown.push_back({&r, false});
    for (auto& r : credited.clips) shown.push_back({&r, true});
    for (size_t k = kPlaces; k < shown.size(); ++k)
        eng::notice("DlgSettlement: reward " + std::to_string(shown[k].first->item->id) +
                 " is credited; the screen has no place to show it");
    const char* cells[kPlaces] = {"ImageView_3006", "ImageView_3008"};
    for (size_t place = 0; place < shown.size() && place < size_t(kPlaces); ++place) {
        const auto& [row, clip] = shown[place];
        // Items and clips share one running place. With one item and one clip, the item takes
        // ImageView_3006 and the clip takes the second copy, at x 268 + 160 = 428.
        eng::ui::WidgetPtr cell = clip ? viewPre[place] : widget(cells[place], strip.get());
        if (auto img = std::dynamic_pointer_cast<eng::ui::ImageView>(cell)) img->loadTexture(kStop + row->item->iconPng);
        widget<eng::ui::Text>("Label_01", cell.get())->setString(row->item->itemName);
        widget<eng::ui::Text>("Label_02", cell.get())->setString("x" + std::to_string(row->count));
        cell->setVisible(true);
        if (clip) cell->setPosition(268 + float(place) * 160, 20);
    }
}

// Runs inside the batch in show and relies on before having just been read from the user's books.
// Experience and level are computed from it in one go, not taken from the count-up, which has not
// started yet.
void DlgSettlement::SaveDate() {
    auto& gdm = books();
    bool levelled = false;
    const Progress after = addExperience(before, gdm.font2, &levelled);
    user().setExperience(UserManager::wholeAmount(after.exp));
    user().setlevel(after.level);
    // The hub reads the flag at its next show; the count-up only shows the level-up.
    if (levelled) gdm.setgxsj(true);
    // The prompt that show opens is owed until claimed, also to a run that ends before it.
    const int kind = gdm.getGameConfigDate().second;
    if (levelled && gdm.winLoss == 0 && kind != RaidKind::Endless && gdm.getCurrentCheckpoint() != 1)
        user().setLevelUpPending(after.level);
    GameCom::instance().GetGold(1, UserManager::wholeAmount(gdm.getMoney));
    GameCom::instance().GetGold(2, UserManager::wholeAmount(gdm.font10));
    if (gdm.winLoss == 0) {
        user().setPassControl(UserManager::addAmount(user().getPassControl(), 1, "battles won"));
        saveMapMoveOn(gdm.getCurrentCheckpoint(), gdm.FuId);
    }
    gdm.setDayTask(2, gdm.font2);
    auto record = user().getCharts("achiever");
    // The record is padded to ten entries: 0 to 4 sum up font3 to font7 over all battles, and 5 to
    // 9 count how often each grade was reached, so grade 3 adds one to entry 7.
    record.resize(std::max<size_t>(record.size(), 10), 0);
    const double add[5] = {gdm.font3, gdm.font4, gdm.font5, gdm.font6, gdm.font7};
    for (size_t i = 0; i < 5; ++i)
        record[i] = UserManager::addListValue(record[i], UserManager::wholeAmount(add[i]), "combat record");
    record[size_t(4 + gradeNumber())] = UserManager::addListValue(record[size_t(4 + gradeNumber())], 1, "combat record");
    user().setCharts(record, "achiever");
    // This takes the totals including the battle just added, not the battle alone: 30 in entry 2
    // against 120 in entry 0 reports 25. With entry 0 still at zero it reports 0.
    gdm.setDayTask1(8, record[0] > 0 ? double(record[2]) / record[0] * 100 : 0);
    gdm.SaveDayTask();
}

void DlgSettlement::saveMapMoveOn(int checkpoint, int kind) {
    if (kind == RaidKind::Endless) return;
    // Bonus checkpoints above 1000 stand for the level 1000 below them, so 1007 moves the map on
    // as level 7 would.
    const int level = kind == RaidKind::Bonus && checkpoint > 1000 ? checkpoint - 1000 : checkpoint;
    auto moved = MapManager::afterWin(user().getChapter(), user().getCheckpointData(), level);
    // An empty result means this win does not move the map, and nothing is written.
    if (!moved) return;
    // Chapter and checkpoint list describe one position on the map, so they are written together.
    user().batch([&] {
        user().setChapter(moved->chapter);
        user().setCheckpointData(moved->checkpoints);
    });
}

void DlgSettlement::showLevel() {
    label("ImageView_01/Label_01")->setString("等级" + std::to_string(temoLevel));
    label("LoadingBar_2960/Label_01")->setString(whole(temoEx) + "/" + whole(levelExp(temoLevel)));
    widgetAt<eng::ui::LoadingBar>("LoadingBar_2960/ProgressBar_214", widget("ImageView_bg").get())
        ->setPercent(float(TopBar::experiencePercent(temoLevel, int64_t(std::floor(temoEx)))));
}

// Redraws the counters from their present values. The percentages use the final number of shots,
// not the number shown so far, so they climb with the hits: with 200 shots, 50 hits read
// "50(25%)". The font11 figure stays 0 until step 4.
void DlgSettlement::showCounts() {
    const double shots = books().font3;
    label("ImageView_2963/Label_01")->setString(whole(shownShots));
    label("ImageView_2964/Label_01")->setString(ofShots(Tdate4, shots));
    label("ImageView_2965/Label_01")->setString(ofShots(Tdate5, shots));
    label("ImageView_2966/Label_01")->setString(whole(shownStreak));
    label("ImageView_2967/Label_01")->setString(whole(shownKills));
    label("ImageView_2991/ImageView_2993/Label_01")->setString(whole(books().font8) + "%");
    label("ImageView_2991/ImageView_2994/Label_01")->setString(whole(shownDollars));
    label("ImageView_2991/ImageView_2995/Label_01")->setString(whole(shownGold));
    label("ImageView_2999/ImageView_3001/Label_01")->setString(whole(stepFrame >= 4 ? books().font11 : 0));
}

void DlgSettlement::setData() {
    auto& gdm = books();
    if (stepFrame == 1) {
        if (!shouEnd) {
            // The last tick moved nothing, so the exact results are set now. Counting stops below
            // a figure its step does not divide: 125 in steps of 2 halts at 124 and becomes 125
            // here.
            shownShots = gdm.font3;
            Tdate4 = gdm.font4;
            Tdate5 = gdm.font5;
            shownStreak = gdm.font6;
            shownKills = gdm.font7;
            shownDollars = gdm.font9;
            shownGold = gdm.font10;
            // Computed again from before in one piece, as SaveDate did, so the bar ends on the
            // saved values whatever the small additions came to.
            const Progress saved = addExperience(before, gdm.font2);
            temoLevel = saved.level;
            temoEx = saved.exp;
            showLevel();
            showCounts();
            audio().stopAllEffects();
            // Step 2 has no branch in this function, so the timer ticks idly until the stamp's
            // delayed call sets step 3.
            stepFrame = 2;
            runSetlenmet();
            return;
        }
        shouEnd = false;
        if (SurplusEx > 0) {
            // Unlike the other counters, experience takes a smaller last piece, so all of it is
            // handed out: 125 in steps of 2 is 62 twos and a one.
            const double d = std::min(Data[2], SurplusEx);
            SurplusEx -= d;
            const Progress p = addExperience({temoLevel, temoEx}, d);
            temoLevel = p.level;
            temoEx = p.exp;
            showLevel();
            shouEnd = true;
        }
        // Moves a counter by one step if that does not pass its result. A counter that cannot move
        // leaves shouEnd alone, so the count goes on until none of them moves.
        auto grow = [this](double& shown, double step, double result) {
            if (shown + step > result) return;
            shown += step;
            shouEnd = true;
        };
        grow(shownShots, Data[3], gdm.font3);
        grow(Tdate4, Data[4], gdm.font4);
        grow(Tdate5, Data[5], gdm.font5);
        grow(shownStreak, Data[6], gdm.font6);
        grow(shownKills, Data[7], gdm.font7);
        grow(shownDollars, Data[9], gdm.font9);
        grow(shownGold, Data[10], gdm.font10);
        showCounts();
    } else if (stepFrame == 3) {
        // The dollars go on from font9 towards font12. From 600 to 900 the step is 15, which takes
        // 20 ticks; the next one finds no room and finishes. A font12 less than one step ahead is
        // set at once.
        if (shownDollars + Data[12] <= gdm.font12) {
            shownDollars += Data[12];
            showCounts();
            return;
        }
        shownDollars = gdm.font12;
        timer->stop();
        audio().stopAllEffects();
        // This has to come before showCounts, which shows font11 only from step 4 on.
        stepFrame = 4;
        showCounts();
        widgetAt("ImageView_2999/ImageView_3001")->setVisible(true);
        widget("Button_01")->setVisible(true);
        eng::log("DlgSettlement: the results were saved when the screen opened");
    }
}

// Shrinks the grade stamp from four times its size in half a second. When it lands come the sound,
// burst, text and shake, and 0.7 seconds later the text line appears and step 3 begins.
void DlgSettlement::runSetlenmet() {
    auto grade = widget("bg");
    auto stamp = widget<eng::ui::ImageView>("Image_17", grade.get());
    stamp->loadTexture(kWord + std::to_string(gradeNumber()) + "_2.png");
    stamp->setVisible(true);
    stamp->setScale(4);
    auto line = widget<eng::ui::Text>("LabelBMFont_3015");
    // The callbacks run later from actions, so each locks the dialog again and does nothing if it
    // has gone.
    std::weak_ptr<Dlgbase> weak = weak_from_this();
    auto landed = [weak, grade, stamp, line] {
        auto s = weak.lock();
        if (!s) return;
        auto& self = static_cast<DlgSettlement&>(*s);
        audio().playEffect("sounds/EndScore.mp3");
        auto burst = eng::ParticleSystem::create("CUI/CJ_Arma/SetterLiter.plist");
        burst->setDuration(0.5f);
        burst->setScale(2);
        burst->setAutoRemoveOnFinish(true);
        const eng::Size g = grade->getContentSize();
        burst->setPosition(g.width / 2, g.height / 2);
        stamp->addChild(burst, 5);
        line->setString("您已经成功击败了" + whole(books().pGrand) + "%的玩家！");
        if (books().font8 > 0) self.widget("ImageView_2993")->setVisible(true);
        auto shake = Shareke::create();
        shake->setAction(grade, 0.2);
        shake->PlayAction();
        // The delay runs on the view, so the stopAllActions calls in show and onhide cancel it
        // together with its change of step.
        self.view->runAction(eng::Sequence::make(eng::DelayTime::create(0.7), eng::CallFunc::create([weak, line] {
            auto s2 = weak.lock();
            if (!s2) return;
            audio().playEffect("sounds/EndRise.mp3");
            line->setVisible(true);
            static_cast<DlgSettlement&>(*s2).stepFrame = 3;
        })));
    };
    stamp->runAction(eng::Sequence::make(eng::ScaleTo::create(0.5, 1), eng::CallFunc::create(landed)));
}

void DlgSettlement::FunButtleClear() {
    // Leaving is refused until the count is complete, and leaving_ ignores further presses while
    // the closing is under way; show clears it for the next result.
    if (leaving_ || stepFrame < 4) return;
    leaving_ = true;
    timer->stop();
    auto& gdm = books();
    // Result and kind are copied now, so the callback neither needs this dialog nor depends on
    // what the books hold by the time it runs.
    const bool won = gdm.winLoss == 0;
    const int kind = gdm.FuId;
    ui().hide_show_window(
        [won, kind] {
            GameDataManager::instance().SaveDayTask();
            AudioManager::instance().stopAllEffects();
            if (!won) {
                GameUIManager::instance().show_window("Menu");
                return;
            }
            // The prize machine takes its post-battle mode before its first show too.
            GameUIManager::instance().create_window("Lottery");
            if (auto* lottery = windowCalls<PrizeMachineCalls>("Lottery", "setLottotyDate")) lottery->setLottotyDate(kind);
            GameUIManager::instance().show_window("Lottery");
        },
        true);
}

void DlgSettlement::FunButtle02() {
    timer->stop();
    books().setDayTask(4, 1);
    ui().show_window("CShare");
}

// The cleanup flag is ignored. Timer and view actions stop at once, while the hide itself waits
// 0.6 seconds on _widget, where a new show can still cancel it.
void DlgSettlement::onhide(Callback callback, bool) {
    timer->stop();
    view->stopAllActions();
    hideAfter(0.6, std::move(callback), _widget.get());
}
