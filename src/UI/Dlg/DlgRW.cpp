/*
 * Lists the missions open to the player and pays out the stages they have reached. Each show
 * rereads the level, clones fresh rows, gives the listed ones to the scroll view, fills them
 * through Updata and ties their buttons to claim. Rows, fades, bursts and claim buttons are all
 * indexed by mission number minus one, listed or not. The value of getTask decides what a row
 * shows and whether claim may pay.
 */
#include "UI/Dlg/DlgRW.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "data/data_missionConfig.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {
const std::string kCash = "CUI/game/ImageView/Stop/cash.png";
const std::string kGold = "CUI/game/ImageView/Stop/gold.png";
const std::string kPercentPlate = "CUI/game/Button/button15.png";
const std::string kCheck = "CUI/game/Button/gou.png";

GameDataManager& books() { return GameDataManager::instance(); }
}  // namespace

DlgPtr DlgRW::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgRW>();
    d->buildView(row);
    std::weak_ptr<DlgRW> self = d;
    d->ButtleClear = d->wrapButton("Button_Clear", [self] {
        if (auto s = self.lock()) s->FunButtleClear();
    }, d->Panel.get());
    d->Slider = childAt<eng::ui::Slider>(*d, d->Panel.get(), "Image_6/Slider_01");
    d->scrollview = childAt<eng::ui::ScrollView>(*d, d->Panel.get(), "Image_BG/ScrollView");
    d->Initerscrollview();
    return d;
}

// Meant to run once, from create: fades and ac are appended to here and outlive the rows, which
// are rebuilt on each show.
void DlgRW::Initerscrollview() {
    rowTemplate_ = childAt(*this, Panel.get(), "Panel");
    rowTemplate_->setVisible(false);
    mScrollView = MyScrollView::Createl();
    mScrollView->IniterScroll(scrollview, rowTemplate_, kMissions, 2,
                              [](const eng::ui::WidgetPtr& row, int, int) { row->setVisible(true); });
    for (int i = 0; i < kMissions; ++i) {
        fades.push_back(NodeActions::create());
        ac.push_back(RewardBurst::create(view));
    }
    mScrollView->listViewEvent();
    pageByRows(mScrollView, childAt(*this, Panel.get(), "Image_BG").get(), Slider, kPageBase);
}

void DlgRW::show() {
    Dlgbase::show();
    Setscrollview();
}

// Clones a row for every mission, even those left out of the list, so that mission i is found at i
// - 1 without a lookup.
void DlgRW::ADDlist() {
    mScrollView->removeAllChildren();
    listScrollView.clear();
    for (int i = 0; i < kMissions; ++i) {
        auto row = rowTemplate_->clone();
        row->setVisible(true);
        listScrollView.push_back(row);
    }
}

// Stages count from 1, and a mission beyond the saved list is at stage 1. After the last claim the
// saved stage is one too high, so with three texts a saved 4 reads as 3. The inner max keeps the
// upper bound at 1 or more when there are no texts, as clamp needs.
int DlgRW::stageOf(int mission) const {
    const MissionConfig* m = data_missionConfigs().find(mission);
    const auto& stages = books().getUnlockDayTask();
    int s = mission >= 1 && size_t(mission) <= stages.size() ? stages[size_t(mission - 1)] : 1;
    int count = m ? int(m->info.size()) : 1;
    return std::clamp(s, 1, std::max(1, count));
}

// Suppose the first stage opens at level 1, the current one at 5, and the player is at 4: mission
// 7 is left out, while mission 3 stays through the last rule.
bool DlgRW::listed(int i) {
    const MissionConfig* m = data_missionConfigs().find(i);
    if (!m || m->opening.empty()) return false;
    const int* open = nth(m->opening, stageOf(i));
    if (open && *open <= level && books().getTask(i) != -2) return true;
    // The first four stay, with their check mark, once every stage is claimed.
    return i <= 4 && m->opening.front() <= level;
}

void DlgRW::Setscrollview() {
    // Read before the loop below, because listed compares against this member.
    level = books().CheckpointMax();
    ADDlist();
    std::vector<eng::ui::WidgetPtr> rows;
    for (int i = 1; i <= kMissions; ++i)
        if (listed(i)) rows.push_back(listScrollView[size_t(i - 1)]);
    mScrollView->AgainAllChildren(rows);
    claimButtons_.assign(size_t(kMissions), nullptr);
    std::weak_ptr<DlgRW> self = std::static_pointer_cast<DlgRW>(shared_from_this());
    for (int i = 1; i <= kMissions; ++i) {
        auto& row = listScrollView[size_t(i - 1)];
        // The fade must be pointed at the new row's label before Updata starts it; until then it
        // still has the label of the previous show's row.
        fades[size_t(i - 1)]->SetAction(childAt(*this, row.get(), "Image/Label_1"));
        Updata(i, row);
        claimButtons_[size_t(i - 1)] =
            ComponentUtil::createGUIbutton(childAt<eng::ui::Button>(*this, row.get(), "Image/Button_01"), [self, i] {
                if (auto s = self.lock()) s->claim(i);
            });
    }
}

// Hides the three state widgets first, then shows what the state calls for: 40 gives the plate
// with "40%", -1 the claim button, and other negative values the check mark. A reused row
// therefore keeps nothing from its earlier state.
void DlgRW::Updata(int i, const eng::ui::WidgetPtr& row) {
    const MissionConfig* m = data_missionConfigs().find(i);
    if (!m) return;
    const int s = stageOf(i);
    auto status = childAt<eng::ui::ImageView>(*this, row.get(), "Image/Image_02");
    auto percent = childAt<eng::ui::Text>(*this, status.get(), "BitmapLabel");
    auto button = childAt(*this, row.get(), "Image/Button_01");
    status->setVisible(false);
    button->setVisible(false);
    percent->setVisible(false);
    const int state = books().getTask(i);
    if (state >= 0) {
        status->setVisible(true);
        status->loadTexture(kPercentPlate);
        percent->setVisible(true);
        GAMEENGINEHELPER::SetString_Engine(percent.get(), std::to_string(state) + "%");
    } else if (state == -1) {
        button->setVisible(true);
    } else {
        status->setVisible(true);
        status->loadTexture(kCheck);
    }
    auto text = childAt<eng::ui::Text>(*this, row.get(), "Image/Label_1");
    fades[size_t(i - 1)]->Actions04(0.5);
    const std::string* info = nth(m->info, s);
    GAMEENGINEHELPER::SetString_Engine(text.get(), info ? *info : std::string());
    const int* amount = nth(m->rewardValue, s);
    GAMEENGINEHELPER::SetString_Engine(childAt<eng::ui::Text>(*this, row.get(), "Image/Label_3").get(),
                                       std::to_string(amount ? *amount : 0));
    const int* kind = nth(m->rewardType, s);
    // Only kind 2 shows gold; a missing kind falls to cash, in line with the default of 1 in
    // claim.
    childAt<eng::ui::ImageView>(*this, row.get(), "Image/Image")->loadTexture(kind && *kind == 2 ? kGold : kCash);
}

void DlgRW::claim(int i) {
    const MissionConfig* m = data_missionConfigs().find(i);
    auto& burst = ac[size_t(i - 1)];
    // Only a reached stage pays, and only once while its icons fly.
    if (!m || burst->flying() || books().getTask(i) != -1) return;
    // Stage, kind and amount are fixed before the payment raises the saved stage; afterwards
    // stageOf could give the next stage and its reward.
    const int s = stageOf(i);
    const int kind = nth(m->rewardType, s) ? *nth(m->rewardType, s) : 1;
    const int amount = nth(m->rewardValue, s) ? *nth(m->rewardValue, s) : 0;
    auto row = listScrollView[size_t(i - 1)];
    childAt(*this, row.get(), "Image/Button_01")->setVisible(false);
    auto status = childAt<eng::ui::ImageView>(*this, row.get(), "Image/Image_02");
    status->setVisible(true);
    status->loadTexture(kCheck);
    const eng::Vec2 from = RewardBurst::centreOf(*childAt(*this, row.get(), "Image/Image"));
    std::weak_ptr<DlgRW> self = std::static_pointer_cast<DlgRW>(shared_from_this());
    // The first function captures the locals by reference, so it has to run before this call
    // returns. The last one may run later and holds its own copy of the row, which stays valid
    // even if a new show has rebuilt the list.
    burst->claim(
        [&] {
            GameCom::instance().GetGold(kind, amount);
            auto& stages = books().getUnlockDayTask();
            // Missing entries are filled with stage 1: claiming mission 5 with three saved entries
            // grows the list to five, leaves the fourth at 1 and sets the fifth to 2.
            if (stages.size() < size_t(i)) stages.resize(size_t(i), 1);
            stages[size_t(i - 1)] = s + 1;
            UserManager::instance().setUnlockDayTask(stages);
        },
        kind, from, RewardBurst::counterOf(kind),
        [self, i, row] {
            auto d = self.lock();
            if (!d) return;
            d->Updata(i, row);
            UiSeams::instance().menuSetFont();
        });
}

void DlgRW::FunButtleClear() {
    for (auto& b : ac) b->stop();
    // Holds the dialog until both window calls have returned. The hub is opened directly, not from
    // the hide's callback, so it does not wait for the closing.
    auto keep = shared_from_this();
    GameUIManager::instance().hide_window("CRW", [] {});
    GameUIManager::instance().show_window("Menu");
}
