/*
 * Turns the career record into a card: a headshot rate with its title badge, a second percentage
 * taken from the battles won, and an animated picture of the gun in the first slot. create()
 * builds the view, the gun picture and the touch catcher, and show() reads the figures from
 * UserManager again at each opening, so nothing is kept between shows except the picture node. A
 * touch runs through onTouchBegan to FunButtleClear, which hides the window. The second dialog
 * here adds no filling of its own and goes on to the result screen when closed.
 */
#include "UI/Dlg/DlgShare.hpp"

#include <array>

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/GunPicture.hpp"
#include "data/DataTable.hpp"
#include "data/data_gunConfig.hpp"
#include "manager/UserManager.hpp"

DlgPtr DlgShare::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgShare>();
    d->buildView(row);
    auto box = d->widget("Image_2", d->Panel.get());
    d->gunPicture = GunPicture::create();
    d->gunPicture->setScale(0.4f);
    eng::Size s = box->getContentSize();
    d->gunPicture->setPosition(s.width / 2, s.height / 2);
    box->addChild(d->gunPicture, 1);
    d->MouseGame();
    return d;
}

// The touch node is a child of the view, so its callback holds a weak pointer; a shared one would
// let the dialog keep itself alive.
void DlgShare::MouseGame() {
    std::weak_ptr<Dlgbase> self = weak_from_this();
    view->addChild(GAMEENGINEHELPER::Mouse(
                       [self](eng::Touch& t) {
                           auto s = self.lock();
                           return s && static_cast<DlgShare&>(*s).onTouchBegan(t);
                       },
                       [](eng::Touch&) {}, [](eng::Touch&) {}),
                   10);
}

bool DlgShare::onTouchBegan(eng::Touch&) {
    eng::log("DlgShare:onTouchBegan()");
    FunButtleClear();
    return true;
}

void DlgShare::FunButtleClear() {
    eng::log("影藏礼包窗口");
    GameUIManager::instance().hide_window("CShare", [] {});
}

// The bounds are inclusive: 5 gives badge 1, while 12.5 passes 5 and 10, stops at 20 and gives
// badge 3.
int DlgShare::badgeOf(double rate) {
    static constexpr std::array<double, 7> bounds{5, 10, 20, 40, 60, 80, 100};
    for (size_t k = 0; k < bounds.size(); ++k)
        if (rate <= bounds[k]) return int(k) + 1;
    // Several headshots from one shot can take the rate past 100: the top badge.
    return int(bounds.size());
}

std::string DlgShare::percentText(double v) { return eng::strfmt("%.2f%%", v); }

void DlgShare::show() {
    Dlgbase::show();
    auto& user = UserManager::instance();
    auto record = user.getCharts("achiever");
    // A record too short to hold an entry counts as 0, and without shots the rate stays 0 rather
    // than dividing by zero.
    const double shots = nth(record, 1) ? *nth(record, 1) : 0;
    const double headshots = nth(record, 3) ? *nth(record, 3) : 0;
    const double rate = shots > 0 ? headshots * 100 / shots : 0;
    auto bg = widget("Image_bg", Panel.get());
    auto inner = widget("Image_01", bg.get());
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_percent", inner.get()).get(), percentText(rate));
    widget<eng::ui::ImageView>("Image_title", inner.get())
        ->loadTexture("CUI/game/ImageView/fenxiang/chenghao" + std::to_string(badgeOf(rate)) + ".png");
    // 30 battles won give 30 / 120 + 0.16 = 0.41, shown as 41.00%; without a win the card shows
    // 16.00%.
    const double won = double(user.getPassControl());
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_percent1", inner.get()).get(),
                                       percentText((won / 120 + 0.16) * 100));

    auto box = widget("Image_2", Panel.get());
    auto name = widget<eng::ui::Text>("BitmapLabel_36", box.get());
    auto slots = user.getScendGunLock();
    const GunConfig* gun = findGun(slots.empty() ? 0 : slots[0]);
    gunPicture->setVisible(gun != nullptr);
    if (!gun) {
        // An empty slot 1: the box stands empty.
        GAMEENGINEHELPER::SetString_Engine(name.get(), "");
        return;
    }
    // The start frame grows with the gun's top level: levelMax 5 gives 95, and levelMax 0 would
    // give -5, which is raised to 0.
    GunPicture::playFrom(*gunPicture, gun->name, std::max(0, 20 * gun->levelMax - 5));
    GAMEENGINEHELPER::SetString_Engine(name.get(), gun->name);
}

DlgPtr DlgYBPrompt::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgYBPrompt>();
    d->buildView(row);
    return d;
}

void DlgYBPrompt::FunButtleClear() {
    eng::log("影藏礼包窗口");
    GameUIManager::instance().hide_window("CYBPrompt");
    GameUIManager::instance().show_window("CSettlement");
}
