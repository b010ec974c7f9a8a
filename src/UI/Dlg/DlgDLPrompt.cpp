/*
 * Builds the login reward popup and pays out one reward per run of the program's popup object.
 * create lays out the strip of day cells and highlights the next one, show greys the days already
 * taken, and the button runs FungetButton, which credits the reward and hands the flight of the
 * icons to the burst. The saved day count drives the whole popup: as a number it says how many
 * rewards are gone, and as an index into AwardList it points at the next one. AwardList therefore
 * has to hold one entry per day, in order.
 */
#include "UI/Dlg/DlgDLPrompt.hpp"

#include <algorithm>

#include "Effects.hpp"
#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "engine/action.hpp"
#include "engine/ui/layout_reader.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {
const std::string kCellLayout = "CUI/game/Award.json";

UserManager& user() { return UserManager::instance(); }

// A widget of the cell layout; a missing one is logged and stood in for.
template <class T>
std::shared_ptr<T> cellWidget(eng::Node* root, const std::string& name) {
    // The cast also fails for a widget of another type, so a wrong type counts as missing. The
    // replacement carries the name but is not added to the layout: callers can set it without a
    // null check, and nothing of it shows.
    if (auto p = std::dynamic_pointer_cast<T>(eng::ui::seekPtrByName(root, name))) return p;
    eng::notice("layout " + kCellLayout + " has no widget \"" + name + "\"");
    auto w = T::create();
    w->setName(name);
    return w;
}

// Seven cells leave six steps between the first and the last, hence the 6. Three taken gives 50,
// six gives 100, and seven would give about 117 without the cap.
float stripPercent(int taken) { return std::min(100.f, float(taken) / 6 * 100); }
}  // namespace

// --- a day cell ----------------------------------------------------------------------

std::shared_ptr<AwardDay> AwardDay::create(const EverydayConfig& r) {
    auto c = std::make_shared<AwardDay>();
    c->_widget = eng::ui::loadLayout(kCellLayout);
    c->view = c->_widget;
    eng::Node* root = c->_widget.get();
    c->Label_Day = cellWidget<eng::ui::Text>(root, "Label_day");
    c->Label_Content = cellWidget<eng::ui::Text>(root, "Label_mony");
    c->Panel = cellWidget<eng::ui::Widget>(root, "Panel");
    c->ImageBack = cellWidget<eng::ui::ImageView>(c->Panel.get(), "Image");
    c->Icon = cellWidget<eng::ui::ImageView>(c->ImageBack.get(), "Image_icon");
    GAMEENGINEHELPER::SetString_Engine(c->Label_Day.get(), "第" + std::to_string(r.id) + "天");
    c->ImageBack->loadTexture("CUI/game/ImageView/qita/ship_" + std::to_string(r.type) + ".png");
    GAMEENGINEHELPER::SetString_Engine(c->Label_Content.get(), r.itemName);
    c->Icon->loadTexture("CUI/game/ImageView/Stop/" + r.itemPng);
    c->AwarType = r.item;
    c->AwarVar = r.itemValue;
    return c;
}

void AwardDay::AwardAction() {
    Panel->setScale(1);
    Panel->runAction(eng::Sequence::make(eng::ScaleTo::create(0.1, 1.4f), eng::ScaleTo::create(0.1, 1.2f),
                                         eng::DelayTime::create(2)));
}

// Scales the inner Panel and leaves _widget alone, so the cell's place in the strip does not
// change.
void AwardDay::setScale(float factor) { Panel->setScale(factor); }

void AwardDay::darkAward() {
    Effects::darkNode(Icon.get());
    Effects::darkNode(ImageBack.get());
}

// --- the popup -------------------------------------------------------------------------

int DlgDLPrompt::rewardsTaken() { return int(std::clamp<int64_t>(user().getDay(), 0, kDays)); }

// Item 1 lands at x 180, item 2 at 375, and item 3 and above share 570, because min stops the
// count at 3.
eng::Vec2 DlgDLPrompt::counterOf(int item) { return {180.f + 195.f * float(std::min(item, 3) - 1), 585}; }

DlgPtr DlgDLPrompt::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgDLPrompt>();
    d->buildView(row);
    d->ScrollView = childAt<eng::ui::ScrollView>(*d, d->Panel.get(), "ScrollView");
    std::weak_ptr<DlgDLPrompt> self = d;
    d->Button_L = d->wrapButton("Button_75", [self] {
        if (auto s = self.lock()) s->FungetButton();
    }, d->Panel.get());
    d->burst = RewardBurst::create(d->view);
    d->createAwardDay();
    return d;
}

void DlgDLPrompt::createAwardDay() {
    ScrollView->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    ScrollView->setInnerContainerSize({float(kCellStep * kDays), 278});
    for (int i = 1; i <= kDays; ++i) {
        const EverydayConfig* r = data_everydayConfigs().find(i);
        if (!r) {
            eng::notice("CDLPrompt: no login reward for day " + std::to_string(i));
            // The empty entry keeps the indexes aligned: AwardList[d] must stay the cell of day d
            // + 1 even when an earlier day has no record. Code that reads the list has to test for
            // null.
            AwardList.push_back(nullptr);
            continue;
        }
        auto cell = AwardDay::create(*r);
        // Cells stand 150 apart. With a panel 100 wide, day 1 is centred at x 75 and day 3 at 375.
        cell->_widget->setPosition(25 + cell->Panel->getContentSize().width / 2 + float(kCellStep * (i - 1)), 139);
        ScrollView->addChild(cell->_widget);
        AwardList.push_back(cell);
    }
    const int next = rewardsTaken();
    if (next < kDays && AwardList[size_t(next)]) {
        AwardList[size_t(next)]->setScale(1.2f);
        AwardList[size_t(next)]->Label_Day->setTextColor({255, 255, 255, 255});
    }
}

void DlgDLPrompt::show() {
    Dlgbase::show();
    auto& books = GameDataManager::instance();
    books.IniterDayTask();
    // The day's missions start again for good, not at the hub's next save.
    books.saveData();
    UiSeams::instance().menuSetFont();
    const int taken = rewardsTaken();
    for (int i = 0; i < taken; ++i)
        if (AwardList[size_t(i)]) AwardList[size_t(i)]->darkAward();
    if (taken >= 1) ScrollView->jumpToPercentHorizontal(stripPercent(taken));
}

void DlgDLPrompt::FungetButton() {
    if (unlock) return;
    // Set before the checks below, so a second tap during the flight or the closing does nothing.
    unlock = true;
    const int d = rewardsTaken();
    const EverydayConfig* r = data_everydayConfigs().find(d + 1);
    // The order of the tests matters: with seven rewards taken d is 7, one past the end of
    // AwardList, and the first test stops the lookup.
    if (d >= kDays || !r || !AwardList[size_t(d)]) {
        // Nothing left to take: the button only closes the popup.
        eng::log("CDLPrompt: no reward to take after day " + std::to_string(d));
        GameUIManager::instance().hide_window("CDLPrompt");
        return;
    }
    ScrollView->jumpToPercentHorizontal(stripPercent(d));
    auto& cell = *AwardList[size_t(d)];
    const eng::Vec2 from = RewardBurst::centreOf(*cell._widget);
    cell.AwardAction();
    std::weak_ptr<DlgDLPrompt> self = std::static_pointer_cast<DlgDLPrompt>(shared_from_this());
    // The first function borrows r and d by reference, so it has to run before this method
    // returns. The last one may run later and holds a weak pointer, so it closes the popup only if
    // the popup still exists.
    burst->claim(
        [&] {
            user().setDayend(1);
            GameCom::instance().addProp(r->item, r->itemValue);
            user().setDay(d + 1);
            if (d + 1 == kHiredPartner) {
                auto partners = user().getMercenaryData();
                if (partners.size() < size_t(kHiredPartner)) partners.resize(size_t(kHiredPartner), 0);
                // Only a 0 becomes 1, so a partner who already has another value keeps it. A list
                // of one entry is first grown to two, with the new entry at 0.
                if (partners[size_t(kHiredPartner - 1)] == 0) partners[size_t(kHiredPartner - 1)] = 1;
                user().setMercenaryData(partners);
                GameDataManager::instance().MercenaryData = partners;
            }
            reportPlayerStat(kClaimEvent, 1);
        },
        r->item, from, counterOf(r->item), [self] {
            if (self.lock()) GameUIManager::instance().hide_window("CDLPrompt");
        });
    UiSeams::instance().menuSetFont();
}
