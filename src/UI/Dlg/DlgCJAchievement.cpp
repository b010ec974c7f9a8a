/*
 * Fills a screen of two pages, the player's battle record and the list of achievements with their
 * rewards. create() finds the widgets and builds the rows once, and each show() writes the current
 * values into them. Row i, its reward burst and its state belong together, with i counted from 1
 * and the lists from 0. A state of 1 means reached and not yet claimed, 2 means claimed, and
 * claim() moves an achievement from the first to the second.
 */
#include "UI/Dlg/DlgCJAchievement.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/GunPicture.hpp"
#include "core/AudioManager.hpp"
#include "data/data_achievementConfig.hpp"
#include "data/data_levelConfig.hpp"
#include "engine/engine.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {
const std::string kCash = "CUI/game/ImageView/Stop/cash.png";
const std::string kGold = "CUI/game/ImageView/Stop/gold.png";
const std::string kPercentPlate = "CUI/game/Button/button15.png";
const std::string kCheck = "CUI/game/Button/gou.png";
const std::string kMedals = "CUI/game/ImageView/chenjiu/";
// The first-run medal board: achievement 11, two empty places, then place 1 next.
const std::vector<int> kFirstBoard{11, 1, 1, 1};
constexpr int kGunFrame = 55;

GameDataManager& books() { return GameDataManager::instance(); }
UserManager& user() { return UserManager::instance(); }
// Reward type 1 is paid in currency 1 and any other type in currency 2.
int currencyOf(const AchievementConfig& a) { return a.rewardType == 1 ? 1 : 2; }
}  // namespace

DlgPtr DlgCJAchievement::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgCJAchievement>();
    d->buildView(row);
    // The listeners and buttons hold the dialog weakly, because it owns them and a strong
    // reference would keep it alive for good.
    std::weak_ptr<DlgCJAchievement> self = d;
    auto call = [self](void (DlgCJAchievement::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    eng::Node* panel = d->Panel.get();
    eng::Node* bar = childAt(*d, panel, "ImageView_01").get();
    d->buttons_ = {d->wrapButton("Button_Clear", call(&DlgCJAchievement::FunButtleClear), panel),
                   d->wrapButton("Button_03", call(&DlgCJAchievement::FunButtle03), bar),
                   d->wrapButton("Button_04", call(&DlgCJAchievement::FunButtle04), bar)};

    d->bg1 = childAt(*d, panel, "Image_2/Panel_1");
    d->bg2 = childAt(*d, panel, "Image_2/Panel_2");
    d->checkBox01 = childAt<eng::ui::CheckBox>(*d, panel, "Image_1/CheckBox_01");
    d->checkBox02 = childAt<eng::ui::CheckBox>(*d, panel, "Image_1/CheckBox_02");
    d->png = childAt(*d, d->checkBox01.get(), "Image");
    // The number is a child of the badge, so hiding the badge in setqipao() hides the number with
    // it.
    d->fnt1 = childAt<eng::ui::Text>(*d, d->png.get(), "BitmapLabel");
    d->LayerView = childAt<eng::ui::ScrollView>(*d, d->bg2.get(), "Image_2/ListView");
    d->Slider = childAt<eng::ui::Slider>(*d, d->bg2.get(), "Image/Slider_01");
    d->checkBox01->addEventListener([self](eng::ui::CheckBox*, eng::ui::CheckBox::EventType e) {
        if (auto s = self.lock()) s->tabTapped(1, e == eng::ui::CheckBox::EventType::SELECTED);
    });
    d->checkBox02->addEventListener([self](eng::ui::CheckBox*, eng::ui::CheckBox::EventType e) {
        if (auto s = self.lock()) s->tabTapped(2, e == eng::ui::CheckBox::EventType::SELECTED);
    });
    // These steps use the pages and the list view found above, so they have to follow them.
    d->initMilitary();
    d->IniterFont();
    d->IniterLayerView();
    d->mode = 1;
    return d;
}

void DlgCJAchievement::initMilitary() {
    eng::Node* page = bg1.get();
    levelLabel = childAt<eng::ui::Text>(*this, page, "Image_414/ImageView_01/Label_01");
    expBar = childAt<eng::ui::LoadingBar>(*this, page, "Image_414/Image_210/LoadingBar_2960");
    expLabel = childAt<eng::ui::Text>(*this, page, "Image_414/Image_210/Label_01");
    // The five labels are stored in the order of their widget numbers, because setMilitary()
    // reaches them by position.
    for (int i = 2963; i <= 2967; ++i)
        statLabels.push_back(childAt<eng::ui::Text>(*this, page, "ImageView_" + std::to_string(i) + "/Label_01"));
    for (int i = 490; i <= 494; ++i)
        gradeLabels.push_back(childAt<eng::ui::Text>(*this, page, "Image_415/Image_" + std::to_string(i) + "/Label"));
}

void DlgCJAchievement::IniterFont() { topBar = TopBar::find(*this, childAt(*this, Panel.get(), "ImageView_01").get()); }

void DlgCJAchievement::IniterLayerView() {
    auto templ = childAt(*this, Panel.get(), "Image_2/Panel_3");
    // The template itself stays hidden; the rows made from it are switched on one by one in the
    // function passed to IniterScroll.
    templ->setVisible(false);
    mScrollView = MyScrollView::Createl();
    mScrollView->IniterScroll(LayerView, templ, kAchievements, 2,
                              [](const eng::ui::WidgetPtr& row, int, int) { row->setVisible(true); });
    listscrollview = mScrollView->GetListScroll();
    std::weak_ptr<DlgCJAchievement> self = std::static_pointer_cast<DlgCJAchievement>(shared_from_this());
    // Stops at the shorter of the achievement count and the rows really made, so the index stays
    // in range.
    for (int i = 1; i <= kAchievements && size_t(i) <= listscrollview.size(); ++i) {
        auto& row = listscrollview[size_t(i - 1)];
        const AchievementConfig* a = data_achievementConfigs().find(i);
        if (a && a->type == 1) {
            // A gun at its top level: its picture in place of a medal, from
            // the frame of the upgraded look.
            childAt(*this, row.get(), "Image")->setVisible(false);
            auto gun = GunPicture::create();
            gun->setPosition(60, 80);
            gun->setScale(0.25f);
            GunPicture::playFrom(*gun, a->name, kGunFrame);
            row->addChild(gun);
            guns_.push_back(gun);
        }
        // Added for every row, even one without a record, so that ac[i - 1] always belongs to row
        // i.
        ac.push_back(RewardBurst::create(view));
        // Rows are made once, so each claim button is wrapped once.
        claimButtons_.push_back(ComponentUtil::createGUIbutton(childAt<eng::ui::Button>(*this, row.get(), "Button"),
                                                               [self, i] {
                                                                   if (auto s = self.lock()) s->claim(i);
                                                               }));
    }
    mScrollView->listViewEvent();
    pageByRows(mScrollView, childAt(*this, bg2.get(), "Image_2").get(), Slider, kPageBase);
}

// --- every show ---------------------------------------------------------------------

void DlgCJAchievement::show() {
    // The rows and labels outlive a hide, so each show writes them anew with the player's present
    // values.
    Dlgbase::show();
    setMilitary();
    setcheckBox();
    SetLayerView();
    setFont();
    // The opener may pass a function as the data; it runs after the screen is filled. Data of
    // another type, or an empty function, is ignored.
    if (auto* fn = std::any_cast<std::function<void()>>(&data); fn && *fn) (*fn)();
}

std::string DlgCJAchievement::rateText(int count, int shots) {
    // The cast comes before the division to keep the fraction, and zero shots give a rate of 0.
    // For example, 45 of 200 is 22.5 and reads "45(22.50%)".
    double rate = shots != 0 ? double(count) / shots * 100 : 0;
    return eng::strfmt("%d(%0.2f%s)", count, rate, "%");
}

void DlgCJAchievement::setMilitary() {
    const int64_t lv = user().getlevel();
    const int64_t exp = user().getExperience();
    GAMEENGINEHELPER::SetString_Engine(levelLabel.get(), "Lv" + std::to_string(lv));
    const LevelConfig* record = data_levelConfigs().find(int(lv));
    // A level without a record needs 0 experience, and the bar is then shown full instead of
    // dividing by zero.
    const int need = record ? record->levelExp : 0;
    GAMEENGINEHELPER::SetString_Engine(expLabel.get(), std::to_string(exp) + "/" + std::to_string(need));
    // Held between 0 and 100, so experience beyond the level's need does not overfill the bar: 30
    // of 120 gives 25, and 150 of 120 gives 100.
    expBar->setPercent(need > 0 ? float(std::clamp(double(exp) / need * 100, 0.0, 100.0)) : 100.f);

    auto record10 = user().getCharts("achiever");
    // A list saved short reads 0 for the places it lacks.
    record10.resize(std::max<size_t>(record10.size(), 10), 0);
    // Place 0 is the number of shots, which the rates of places 1 and 2 are measured against.
    // Places 3 and 4 are shown plain, and the grades start at place 5.
    const int shots = record10[0];
    GAMEENGINEHELPER::SetString_Engine(statLabels[0].get(), std::to_string(shots));
    GAMEENGINEHELPER::SetString_Engine(statLabels[1].get(), rateText(record10[1], shots));
    GAMEENGINEHELPER::SetString_Engine(statLabels[2].get(), rateText(record10[2], shots));
    GAMEENGINEHELPER::SetString_Engine(statLabels[3].get(), std::to_string(record10[3]));
    GAMEENGINEHELPER::SetString_Engine(statLabels[4].get(), std::to_string(record10[4]));
    for (size_t g = 0; g < gradeLabels.size(); ++g)
        GAMEENGINEHELPER::SetString_Engine(gradeLabels[g].get(), std::to_string(record10[5 + g]));
}

void DlgCJAchievement::setcheckBox() {
    checkBox01->setSelected(false);
    checkBox02->setSelected(false);
    bg1->setVisible(false);
    bg2->setVisible(false);
    if (mode == 1) {
        checkBox01->setSelected(true);
        bg1->setVisible(true);
    } else {
        checkBox02->setSelected(true);
        bg2->setVisible(true);
    }
    // Back to the record page for the next time, so another mode holds for a single show.
    mode = 1;
}

// The event arrives after the box has already flipped, so "selected" describes its new state. With
// the record page open, box 1 is the selected one. Tapping box 2 selects it, which is undone here
// and the page stays; tapping box 1 clears it, which selects box 2 and opens the achievements.
void DlgCJAchievement::tabTapped(int box, bool selected) {
    if (box == 2) stopBursts();
    if (selected) {
        // The other tab: the page stays.
        (box == 1 ? checkBox01 : checkBox02)->setSelected(false);
        return;
    }
    // The selected tab: to the other page.
    const bool toAchievements = box == 1;
    (toAchievements ? checkBox02 : checkBox01)->setSelected(true);
    bg1->setVisible(!toAchievements);
    bg2->setVisible(toAchievements);
}

void DlgCJAchievement::setFont() { topBar.refresh(); }

void DlgCJAchievement::setqipao() {
    // The badge shows the count from the data manager and disappears when it is zero.
    const int n = books().getchievementNum();
    png->setVisible(n > 0);
    GAMEENGINEHELPER::SetString_Engine(fnt1.get(), std::to_string(n));
}

int DlgCJAchievement::getchievement(const std::vector<int>& states) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == 1) return int(i) + 1;
    return 0;
}

void DlgCJAchievement::scrollToClaimable() {
    // The slider's thumb follows the list: to the row it scrolls to, or where the list stands.
    if (int first = getchievement(books().getchievement())) {
        mScrollView->setScrollVPosition(first);
        // Read after the scroll, since the percentage depends on where the list has moved to.
        Slider->setPercent(int(mScrollView->getPercent()));
    } else {
        Slider->setPercent(int(std::lround(LayerView->getScrolledPercentVertical())));
    }
}

void DlgCJAchievement::SetLayerView() {
    setqipao();
    const auto& states = books().getchievement();
    const auto& percents = books().getAchievement();
    for (int i = 1; i <= kAchievements && size_t(i) <= listscrollview.size(); ++i) {
        const AchievementConfig* a = data_achievementConfigs().find(i);
        // A row without a record keeps what it shows.
        if (!a) continue;
        eng::Node* row = listscrollview[size_t(i - 1)].get();
        GAMEENGINEHELPER::SetString_Engine(childAt(*this, row, "Label_1").get(), a->name);
        GAMEENGINEHELPER::SetString_Engine(childAt(*this, row, "Label_2").get(), a->info);
        GAMEENGINEHELPER::SetString_Engine(childAt(*this, row, "Label_3").get(), std::to_string(a->rewardValue));
        auto rewardIcon = childAt<eng::ui::ImageView>(*this, row, "Image01");
        rewardIcon->loadTexture(a->rewardType == 1 ? kCash : kGold);
        // Gun rows are left out, because their medal image was hidden when the row was built and a
        // gun stands there.
        if (a->type != 1) childAt<eng::ui::ImageView>(*this, row, "Image")->loadTexture(kMedals + a->iconPng);
        auto status = childAt<eng::ui::ImageView>(*this, row, "Image_02");
        auto percent = childAt<eng::ui::Text>(*this, status.get(), "BitmapLabel");
        auto button = childAt(*this, row, "Button");
        // Puts the row back to its plain look first, since an earlier pass may have hidden the
        // percentage and loaded the check mark.
        rewardIcon->setVisible(true);
        percent->setVisible(true);
        status->loadTexture(kPercentPlate);
        // A state list shorter than the rows counts the missing achievements as not reached.
        const int state = i <= int(states.size()) ? states[size_t(i - 1)] : 0;
        if (state == 1) {
            button->setVisible(true);
            status->setVisible(false);
        } else if (state == 2) {
            button->setVisible(false);
            status->setVisible(true);
            status->loadTexture(kCheck);
            percent->setVisible(false);
        } else {
            button->setVisible(false);
            status->setVisible(true);
            auto it = percents.find(i);
            // An achievement with no progress entry shows 0%.
            const int shown = it == percents.end() ? 0 : int(it->second);
            GAMEENGINEHELPER::SetString_Engine(percent.get(), std::to_string(shown) + "%");
        }
    }
    scrollToClaimable();
}

void DlgCJAchievement::claim(int i) {
    const AchievementConfig* a = data_achievementConfigs().find(i);
    // A reference to the data manager's own list, so the change below is seen by everything that
    // reads it, before the list is handed to setachievement().
    auto& states = books().getchievement();
    // Checked before the burst is looked up, because the index into ac must be valid.
    if (i < 1 || size_t(i) > ac.size()) return;
    auto& burst = ac[size_t(i - 1)];
    // Only a reached achievement pays, once.
    if (!a || burst->flying() || i > int(states.size()) || states[size_t(i - 1)] != 1) return;
    AudioManager::instance().playEffect("sounds/LuckReward.mp3");
    // Set before the reward is paid, so a second tap finds a 2 and is turned away by the test
    // above.
    states[size_t(i - 1)] = 2;
    eng::Node* row = listscrollview[size_t(i - 1)].get();
    childAt(*this, row, "Button")->setVisible(false);
    auto status = childAt<eng::ui::ImageView>(*this, row, "Image_02");
    status->setVisible(true);
    status->loadTexture(kCheck);
    childAt(*this, status.get(), "BitmapLabel")->setVisible(false);
    // Counts the badge again now that one achievement fewer can be claimed.
    setqipao();
    const int currency = currencyOf(*a);
    std::weak_ptr<DlgCJAchievement> self = std::static_pointer_cast<DlgCJAchievement>(shared_from_this());
    // The first function pays and saves, and it refers to local variables of this call, so it must
    // run before claim() returns. The other two hold the dialog weakly and may run later, even
    // after it has gone.
    burst->claim(
        [&] {
            GameCom::instance().GetGold(currency, a->rewardValue);
            if (a->type > 1) {
                // Onto the hub's medal board, at the place the board names next.
                auto board = user().getAchievementpngid();
                // A board saved short is filled up from the first-run one, place by place, so an
                // empty board becomes 11, 1, 1, 1.
                for (size_t k = board.size(); k < kFirstBoard.size(); ++k) board.push_back(kFirstBoard[k]);
                int& next = board[3];
                // The fourth value names the place to write next; anything outside 1 to 3 starts
                // again at the first.
                if (next < 1 || next > 3) next = 1;
                board[size_t(next - 1)] = i;
                // The three places are filled in turn. From 11, 1, 1, 1 a claim of achievement 5
                // gives 5, 1, 1, 2, and after the third place the turn returns to the first.
                next = next >= 3 ? 1 : next + 1;
                user().setAchievementpngid(board);
            }
            books().setachievement(states);
        },
        currency, RewardBurst::centreOf(*childAt(*this, row, "Image01")), RewardBurst::counterOf(currency),
        [self] {
            if (auto s = self.lock()) s->setFont();
        },
        [self] {
            if (auto s = self.lock()) s->scrollToClaimable();
        });
    // Refreshes the top bar straight away; the burst is given a function that does so again.
    setFont();
}

// --- leaving ---------------------------------------------------------------------------

void DlgCJAchievement::stopBursts() {
    for (auto& b : ac) b->stop();
}

void DlgCJAchievement::leaveTo(const std::string& window) {
    // The bursts are stopped while the screen is still up, before the hide.
    stopBursts();
    // Keeps the dialog alive to the end of this function, whatever the hide does with the
    // manager's reference.
    auto keep = shared_from_this();
    auto& ui = GameUIManager::instance();
    ui.hide_window("CJAchievement", [] {});
    showScreenOrHub(window, "CJAchievement");
    const auto& states = books().getchievement();
    // Reports how many achievements stand at 2, that is, how many have been claimed so far.
    reportPlayerStat(kLeftEvent, std::count(states.begin(), states.end(), 2));
}

void DlgCJAchievement::FunButtleClear() { leaveTo("Menu"); }

void DlgCJAchievement::FunButtle03() { leaveTo("CWq"); }

void DlgCJAchievement::FunButtle04() {
    GameCom::instance().BuyGold();
    // Refreshes the gold part of the bar alone, unlike setFont(), which refreshes the whole bar.
    topBar.refreshGold();
}
