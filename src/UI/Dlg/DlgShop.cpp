/*
 * Sells packs and battle props for gold bricks and keeps the counts on the page in step with what
 * was saved. create() finds the controls and builds the cells once; each opening then runs
 * showSteps(), which fills those cells from the config tables and the player's data and ends by
 * selecting a tab. A purchase goes from the cell's click handler to buyPack() or buyProp(), which
 * ask the wallet for the price and credit the goods in its answer, inside one UserManager batch.
 * Cells are found by record id minus one, so the order in which they are built matters.
 */
#include "UI/Dlg/DlgShop.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/component/ListPaging.hpp"
#include "core/AudioManager.hpp"
#include "data/data_gunConfig.hpp"
#include "data/data_itemConfig.hpp"
#include "data/data_shopEquipConfig.hpp"
#include "data/data_shopRaidConfig.hpp"
#include "engine/log.hpp"
#include "manager/Compute.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"

namespace {

const std::string kStop = "CUI/game/ImageView/Stop/";
// The first cell of a tab list stands this high on the screen while the list is at its top.
constexpr double kListTop = 327;
// The owned-props strip: props 4 to 8 (items 8 to 12) with these pictures.
constexpr int kStripFirstProp = 4;
// Entry j belongs to Props[3 + j], so the order here must follow the props list.
const char* const kStripImages[] = {"14", "8", "9", "10", "11"};
// Records 1 to 3 sell the permanent props, bought once.
constexpr int kPermanentProps = 3;
constexpr int kPropSlots = 8;

UserManager& user() { return UserManager::instance(); }
GameDataManager& books() { return GameDataManager::instance(); }
GameUIManager& ui() { return GameUIManager::instance(); }
void setText(const eng::NodePtr& label, const std::string& s) { GAMEENGINEHELPER::SetString_Engine(label.get(), s); }

// A shorter saved list is padded with zeros to eight entries, so that Props[id - 1] and the
// strip's last index, 7, exist; a list of three gains five zeros. A longer list keeps its extra
// entries.
std::vector<int> propsList() {
    std::vector<int> p = books().getProps();
    if (p.size() < size_t(kPropSlots)) p.resize(size_t(kPropSlots), 0);
    return p;
}

}  // namespace

// IniterFont() has to come first: InitcheckBox() needs the two boxes it finds, and
// IniterLayerView() needs its pages and slider.
DlgPtr DlgShop::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgShop>();
    d->buildView(row);
    d->IniterFont();
    d->InitcheckBox();
    d->IniterLayerView();
    // The missions of the prop kind read the kept copy from here on.
    books().getProps();
    return d;
}

void DlgShop::IniterFont() {
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    // Makes a click handler from a member function. It holds the dialog weakly, since the dialog
    // owns the buttons and a shared pointer would form a cycle; after the dialog is gone a click
    // does nothing.
    auto bind = [self](void (DlgShop::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    eng::Node* panel = Panel.get();
    eng::Node* bar = widget("ImageView_01", panel).get();
    top = TopBar::find(*this, bar);
    closeButton = wrapButton("Button_Clear", bind(&DlgShop::FunButtleClear), panel);
    weaponsButton = wrapButton("Button_03", bind(&DlgShop::FunButtle03), bar);
    moneyButton = wrapButton("Button_04", bind(&DlgShop::FunButtle04), bar);
    box1 = widgetAt<eng::ui::CheckBox>("Image_bg/Image_01/CheckBox_01", panel);
    box2 = widgetAt<eng::ui::CheckBox>("Image_bg/Image_01/CheckBox_02", panel);
    page1 = widgetAt("Image_bg/Image_02/Panel_1", panel);
    page2 = widgetAt("Image_bg/Image_02/Panel_2", panel);
    page3 = widgetAt("Image_bg/Image_02/Panel_3", panel);
    phone = widgetAt<eng::ui::Text>("Label", page3.get());
    phone->setString(Compute::Telephone(3));
    slider = widgetAt<eng::ui::Slider>("Image_bg/Image_6/Slider_01", panel);
    grenades = widgetAt<eng::ui::Text>("Image_01/ImageView_01/Label_01", page1.get());
    medkits = widgetAt<eng::ui::Text>("Image_01/ImageView_03/Label_01", page1.get());
}

void DlgShop::InitcheckBox() {
    radio = CheckBox::create();
    radio->AddObj(box1);
    radio->AddObj(box2);
}

// Both tabs use the same cell layout, with the goods list and the single-item panel side by side;
// the fill functions show the one their tab needs. The buy button gets an empty handler here and
// its real one when the cell is filled.
DlgShop::Cell DlgShop::makeCell(const eng::ui::WidgetPtr& item) {
    item->setVisible(true);
    Cell c;
    c.root = item;
    c.buy = ComponentUtil::createGUIbutton(widgetAt<eng::ui::Button>("Button", item.get()), {});
    if (c.buy) addEnterHook(c.buy);
    c.price = widgetAt<eng::ui::Text>("Button/Label_33", item.get());
    c.priceIcon = widgetAt<eng::ui::ImageView>("Button/Image", item.get());
    c.itemView = widgetAt<eng::ui::ScrollView>("ScrollView", item.get());
    c.panel = widgetAt("Panel", item.get());
    c.icon = widgetAt<eng::ui::ImageView>("Panel/Image", item.get());
    c.info = widgetAt<eng::ui::Text>("Panel/Label_1", item.get());
    c.count = widgetAt<eng::ui::Text>("Panel/Label_2", item.get());
    c.lockOverlay = widgetAt("Image", item.get());
    c.lockText = widgetAt<eng::ui::Text>("Image/Label", item.get());
    c.bought = widgetAt("Image_02", item.get());
    return c;
}

void DlgShop::IniterLayerView() {
    eng::Node* panel = Panel.get();
    auto cellTemplate = widgetAt("ScrollViewPanel", panel);
    auto itemTemplate = widgetAt("ScrollViewPanelEx", panel);
    auto stripTemplate = widgetAt("ScrollViewPanelExx", panel);
    // The templates are hidden here, so makeCell() and the item callbacks make their items visible
    // again.
    for (auto& t : {cellTemplate, itemTemplate, stripTemplate}) t->setVisible(false);

    tab1List = MyScrollView::Createl();
    tab1List->IniterScroll(widgetAt<eng::ui::ScrollView>("Image_02/ScrollView", page1.get()), cellTemplate,
                           int(data_shopEquipConfigs().size()), 2, [&](const eng::ui::WidgetPtr& item, int i, int) {
                               Cell c = makeCell(item);
                               // The cell number is used as the record id, and the cell is
                               // appended to packCells. fillPackCell() later reads index id - 1,
                               // so cells must arrive in id order. Without a record the goods list
                               // is built with no entries.
                               const ShopEquipConfig* r = data_shopEquipConfigs().find(i);
                               c.items = MyScrollView::Createl();
                               c.items->IniterScroll(c.itemView, itemTemplate, r ? int(r->itemType.size()) : 0, 1,
                                                     [](const eng::ui::WidgetPtr& it, int, int) { it->setVisible(true); });
                               packCells.push_back(std::move(c));
                           });
    tab2List = MyScrollView::Createl();
    tab2List->IniterScroll(widgetAt<eng::ui::ScrollView>("Image_02/ScrollView", page2.get()), cellTemplate,
                           int(data_shopRaidConfigs().size()), 2,
                           [&](const eng::ui::WidgetPtr& item, int, int) { propCells.push_back(makeCell(item)); });
    stripList = MyScrollView::Createl();
    stripList->IniterScroll(widgetAt<eng::ui::ScrollView>("Image_01/ScrollView", page2.get()), stripTemplate,
                            int(std::size(kStripImages)), 1, [&](const eng::ui::WidgetPtr& item, int, int) {
                                item->setVisible(true);
                                strip.push_back({widgetAt<eng::ui::ImageView>("Image", item.get()),
                                                 widgetAt<eng::ui::Text>("Label", item.get())});
                            });
    for (auto& l : {tab1List, tab2List, stripList}) l->listViewEvent();

    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    // The paging asks for the list through setmode() instead of being given one, so the same
    // slider serves whichever tab is selected. Once the dialog is gone the answer is null.
    ListPaging::attach(
        widgetAt("Image_bg/Image_02", panel).get(),
        [self]() -> MyScrollView* {
            auto s = self.lock();
            return s ? s->setmode() : nullptr;
        },
        kListTop, slider);
}

// --- showing ----------------------------------------------------------------------------------

void DlgShop::show() {
    eng::log("DlgShop:show()");
    // Without a loading window class the shop opens directly. Otherwise nothing is shown from
    // here: showSteps() is handed over as funLoading and does the opening later.
    if (!ui().has_window_class("CSceneLoading")) {
        eng::log("DlgShop: there is no loading screen in this build; the shop opens at once");
        showSteps();
        return;
    }
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    SceneLoadingData d;
    d.funLoading = [self] {
        auto s = self.lock();
        if (!s) return;
        // Closed again during the loading second: it stays closed.
        if (!ui().get_win_status(s->windowName)) {
            eng::log("DlgShop: closed before its loading ended; not shown");
            return;
        }
        s->showSteps();
    };
    ui().setshow_window("CSceneLoading", d);
}

// The cells are filled before a tab is chosen, and the radio group is set up by setcheckBox()
// before setcheckBoxMode(1) selects through it. That last call also replaces the tab left over
// from an earlier opening.
void DlgShop::showSteps() {
    AudioManager::instance().playBackgroundMusicNoCover(kMusic, true);
    Dlgbase::show();
    setFont();
    setLayerView();
    setcheckBox();
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    // The prompt may be absent. Its callback ignores the number it is given and just redraws the
    // top bar.
    if (Dialage* tip = diale())
        tip->setCallFuncs([self](int) {
            if (auto s = self.lock()) s->setFont();
        });
    setcheckBoxMode(1);
}

void DlgShop::refreshCounts() {
    setText(grenades, "x" + std::to_string(user().getGrenade()));
    setText(medkits, "x" + std::to_string(user().getkit()));
}

// Picture j shows prop j + 4: the first reads Props[3] and the fifth Props[7]. Props must hold
// eight entries by then, which propsList() ensures.
void DlgShop::refreshStrip() {
    for (size_t j = 0; j < strip.size(); ++j) {
        strip[j].image->loadTexture(kStop + "Arrow_" + kStripImages[j] + ".png");
        setText(strip[j].count, "x" + std::to_string(Props[size_t(kStripFirstProp - 1) + j]));
    }
}

// Props has to be loaded before refreshStrip() and fillPropCell(), as both read it; a later load
// would show the counts and bought marks of the previous opening.
void DlgShop::setLayerView() {
    refreshCounts();
    for (const ShopEquipConfig& r : data_shopEquipConfigs()) fillPackCell(r.id);
    Props = propsList();
    refreshStrip();
    for (const ShopRaidConfig& r : data_shopRaidConfigs()) fillPropCell(r.id);
}

// Ids count from 1 and cells from 0. An id without a record or without a cell is ignored.
void DlgShop::fillPackCell(int id) {
    const ShopEquipConfig* r = data_shopEquipConfigs().find(id);
    if (!r || id < 1 || size_t(id) > packCells.size()) return;
    Cell& c = packCells[size_t(id - 1)];
    c.panel->setVisible(false);
    c.lockOverlay->setVisible(false);
    c.bought->setVisible(false);
    c.itemView->setVisible(true);
    setText(c.price, std::to_string(r->buy.amount));
    c.priceIcon->loadTexture(kStop + r->buy.icon);
    const auto& goods = c.items->GetListScroll();
    for (size_t j = 0; j < goods.size(); ++j) {
        auto icon = widgetAt<eng::ui::ImageView>("Image", goods[j].get());
        // The pictures and amounts may be shorter than the goods list: an item without a picture
        // entry keeps the one it has, and one without an amount shows X0.
        if (j < r->iconPng.size()) icon->loadTexture(kStop + r->iconPng[j]);
        setText(widgetAt<eng::ui::Text>("Label_1", goods[j].get()),
                "X" + std::to_string(j < r->itemValue1.size() ? r->itemValue1[j] : 0));
        // The joining sign stands on each item but the last: with three goods it shows on the
        // first two, with one good not at all.
        widgetAt("Label_ADD", goods[j].get())->setVisible(j + 1 < goods.size());
    }
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    if (c.buy)
        c.buy->setTouchClickFun([self, id] {
            if (auto s = self.lock()) s->buyPack(id);
        });
}

// The wallet's answer decides the purchase: the goods are credited in the callback on code "1",
// and on another code nothing is added. The callback looks the dialog up again through a weak
// pointer and gives up if it is gone.
void DlgShop::buyPack(int id) {
    GAMEENGINEHELPER::Debugprint("ButtleEvent()", id);
    const ShopEquipConfig* r = data_shopEquipConfigs().find(id);
    if (!r) return;
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    // The price and the goods are saved together.
    user().batch([&] {
        GameCom::instance().Goldmode(r->buy.kind, r->buy.amount, [self, r](const std::string& code, const std::string&) {
            auto s = self.lock();
            if (!s || code != "1") return;
            // Types and amounts are paired by position, and the loop stops at the shorter list, so
            // a type without an amount is skipped.
            for (size_t j = 0; j < r->itemType.size() && j < r->itemValue1.size(); ++j) {
                int item = r->itemType[j];
                if (item != 3 && item != 4) {
                    eng::notice("DlgShop: pack " + std::to_string(r->id) + " holds item " + std::to_string(item) +
                             ", which this tab does not credit");
                    continue;
                }
                GameCom::instance().Prop(item, r->itemValue1[j]);
            }
            s->refreshCounts();
        });
    });
    // Runs whether or not the purchase went through, so the bar shows the balance as it stands
    // after the batch.
    setFont();
}

void DlgShop::fillPropCell(int id) {
    const ShopRaidConfig* r = data_shopRaidConfigs().find(id);
    if (!r || id < 1 || size_t(id) > propCells.size()) return;
    Cell& c = propCells[size_t(id - 1)];
    // Prop records and items are numbered four apart: record 1 is item 5 and record 8 is item 12.
    const ItemConfig* item = findItem(id + 4);
    c.itemView->setVisible(false);
    c.bought->setVisible(false);
    c.panel->setVisible(true);
    if (!r->iconPng.empty()) c.icon->loadTexture(kStop + r->iconPng.front());
    // A prop without an item entry counts as unlocked from level 1.
    const int unlockAt = item ? item->unLockLevel : 1;
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    // The unlock level itself is enough: a prop with level 5 is locked at player level 4 and open
    // at 5.
    if (unlockAt > user().getlevel()) {
        c.buy->button->setVisible(false);
        c.info->setVisible(false);
        c.lockOverlay->setVisible(true);
        setText(c.lockText, std::to_string(unlockAt) + "级解锁！");
        setText(c.count, item ? item->itemName : "");
        // The cell may carry a handler from an earlier fill, so it is cleared along with hiding
        // the button.
        c.buy->setTouchClickFun({});
        return;
    }
    // Undoes what a locked fill has hidden. Cells are reused between openings, and the player may
    // have gained the level since the last one.
    c.buy->button->setVisible(true);
    c.lockOverlay->setVisible(false);
    c.info->setVisible(true);
    setText(c.info, item ? item->itemInfo : "");
    setText(c.count, "x" + std::to_string(r->itemValue1.empty() ? 0 : r->itemValue1.front()));
    setText(c.price, std::to_string(r->buy.amount));
    c.priceIcon->loadTexture(kStop + r->buy.icon);
    // An owned permanent prop swaps its button for the bought mark. This must follow the line that
    // shows the button, or the button would come back.
    if (id <= kPermanentProps && Props[size_t(id - 1)] >= 1) {
        c.bought->setVisible(true);
        c.buy->button->setVisible(false);
    }
    c.buy->setTouchClickFun([self, id] {
        if (auto s = self.lock()) s->buyProp(id);
    });
}

// The upper bound is the number of prop slots, because the id indexes Props below.
void DlgShop::buyProp(int id) {
    const ShopRaidConfig* r = data_shopRaidConfigs().find(id);
    if (!r || id < 1 || id > kPropSlots) return;
    const int count = r->itemValue1.empty() ? 0 : r->itemValue1.front();
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    user().batch([&] {
        GameCom::instance().Goldmode(r->buy.kind, r->buy.amount, [self, id, count](const std::string& code,
                                                                                   const std::string&) {
            auto s = self.lock();
            if (!s || code != "1") return;
            // The list is read again rather than trusting the copy from the last fill, because the
            // whole list is written back and an outdated copy would overwrite newer counts.
            s->Props = propsList();
            // This is a reference into Props, so the strip redraw and setProps() below both see
            // the new count. Props must not be resized or replaced while it is in use.
            int& owned = s->Props[size_t(id - 1)];
            owned = UserManager::addListValue(owned, count, "props");
            s->refreshStrip();
            // The cell is switched here because a purchase does not run fillPropCell() again;
            // without this the button would stay until the next opening.
            if (id <= kPermanentProps) {
                eng::log("永久道具不重复购买");
                Cell& c = s->propCells[size_t(id - 1)];
                c.bought->setVisible(true);
                c.buy->button->setVisible(false);
            }
            books().setProps(s->Props);
            // The prop's medal becomes claimable; one claimed already stays claimed.
            auto states = books().getachievement();
            // Prop medals come after one medal per gun and ten more, counted from 1. With 20 guns,
            // prop 2 has medal 32, stored at index 31; a shorter list is first extended with
            // zeros.
            size_t medal = data_gunConfigs().size() + 10 + size_t(id);
            if (states.size() < medal) states.resize(medal, 0);
            if (states[medal - 1] == 0) states[medal - 1] = 1;
            books().setachievement(states);
        });
    });
    setFont();
}

// --- tabs -----------------------------------------------------------------------------------------

void DlgShop::setcheckBox() {
    radio->Initer();
    page1->setVisible(true);
    page2->setVisible(false);
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    radio->RadioButtons([self](int tab) {
        if (auto s = self.lock()) s->setcheckBoxDtat(tab);
    });
}

// Both pages are hidden first; the radio group's callback then shows the chosen one through
// setcheckBoxDtat(). A tab number other than 1 or 2 would leave both hidden.
void DlgShop::setcheckBoxMode(int tab) {
    page1->setVisible(false);
    page2->setVisible(false);
    std::weak_ptr<DlgShop> self = std::static_pointer_cast<DlgShop>(shared_from_this());
    radio->setMode(tab, [self](int n) {
        if (auto s = self.lock()) s->setcheckBoxDtat(n);
    });
}

void DlgShop::setcheckBoxDtat(int tab) {
    GAMEENGINEHELPER::Debugprint("setcheckBoxDtat", tab);
    mode = tab;
    page1->setVisible(tab == 1);
    page2->setVisible(tab == 2);
    // mode must already be set, since setmode() picks the list by it. The slider then takes over
    // that list's position, with the fraction cut off: 57.9 becomes 57.
    slider->setPercent(int(setmode()->getPercent()));
}

// Before the first selection mode is 0, which gives the first tab's list, so the paging has a list
// from the start.
MyScrollView* DlgShop::setmode() { return mode == 2 ? tab2List.get() : tab1List.get(); }

void DlgShop::setFont() { top.refresh(); }

// --- leaving ----------------------------------------------------------------------------------------

void DlgShop::FunButtleClear() {
    eng::log("影藏礼包窗口");
    ui().hide_window("CShop");
    ui().show_window("Menu");
}

void DlgShop::FunButtle03() {
    eng::log("武器");
    ui().hide_window("CShop");
    ui().show_window("CWq");
}

void DlgShop::FunButtle04() {
    eng::log("加钱");
    GameCom::instance().BuyGold();
    // Just the gold figure is redrawn here, and the shop stays open on its current tab.
    top.refreshGold();
}
