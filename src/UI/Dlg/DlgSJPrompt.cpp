/*
 * Fills the level-up prompt from the record of the player's current level and pays its rewards on
 * either way out. show starts the firework timer and calls initData, which keeps the level's
 * record in a member; get later pays from that same record, so the amounts credited are the
 * amounts displayed. Both button handlers call get before they hide anything, and onhide stops the
 * timer, so the bursts last only as long as the prompt is up.
 */
#include "UI/Dlg/DlgSJPrompt.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "core/AudioManager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/particles.hpp"

namespace {
const std::string kIcons = "CUI/game/ImageView/Stop/";
}

DlgPtr DlgSJPrompt::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgSJPrompt>();
    d->buildView(row);
    d->Arma = eng::ArmatureNode::create("weapons", "CUI/WQanimation/");
    d->Arma->setPosition(395, 300);
    d->Arma->setScale(0.43f);
    d->view->addChild(d->Arma, 1);
    std::weak_ptr<DlgSJPrompt> self = d;
    // The callbacks hold the dialog weakly because the dialog itself owns the wrapped buttons; a
    // shared pointer here would close a cycle and the dialog would never be freed.
    d->okButton = d->wrapButton("Button2", [self] {
        if (auto s = self.lock()) s->callBackButton_Ok();
    });
    d->weaponButton = d->wrapButton("Button1", [self] {
        if (auto s = self.lock()) s->callBackButton_Weapon();
    });
    return d;
}

DlgSJPrompt::~DlgSJPrompt() {
    if (!time.isIdle()) time.stop();
}

void DlgSJPrompt::show() {
    Dlgbase::show();
    AudioManager::instance().playEffect("sounds/LevelUp.mp3");
    initData();
    // A second show without a hide in between finds the timer still running, so it is stopped
    // first and the new run of bursts replaces the old one.
    if (!time.isIdle()) time.stop();
    std::weak_ptr<Dlgbase> self = weak_from_this();
    time.start(0.7, [self](float) {
        // weak_from_this yields the base type, hence the cast back; the lock makes a tick after
        // the dialog's end do nothing.
        if (auto s = self.lock()) static_cast<DlgSJPrompt&>(*s).fireworks();
    });
}

void DlgSJPrompt::onhide(Callback callback, bool cleanup) {
    Dlgbase::onhide(std::move(callback), cleanup);
    if (!time.isIdle()) time.stop();
}

// Puts an item's name and icon into one frame. An unknown id is logged and leaves the frame as it
// stands; an empty icon name keeps the current picture.
void DlgSJPrompt::fillFrame(eng::ui::Widget& frame, int itemId) {
    auto info = UiSeams::instance().item(itemId);
    if (!info) {
        eng::notice("CSJPrompt: no item record " + std::to_string(itemId));
        return;
    }
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_pro_name", &frame).get(), info->itemName);
    if (!info->iconPng.empty())
        widget<eng::ui::ImageView>("Image_protypeIcon", &frame)->loadTexture(kIcons + info->iconPng);
}

void DlgSJPrompt::initData() {
    lv = UiSeams::instance().playerLevel();
    record = UiSeams::instance().level(lv);
    // Without a record the labels are left alone, and get will credit nothing for this level.
    if (!record) {
        eng::notice("CSJPrompt: level " + std::to_string(lv) + " has no record");
        return;
    }
    // The record must carry at least three rewards, each a pair of item id and count, since they
    // are indexed without a size check. The first two only show their counts, the third also its
    // own icon.
    auto& r = *record;
    auto up = widget("Image_pro_up", Panel.get());
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_mony", widget("Image_21", up.get()).get()).get(),
                                       "X " + std::to_string(r.levelReward[0].second));
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_gold", widget("Image_22", up.get()).get()).get(),
                                       "X " + std::to_string(r.levelReward[1].second));
    auto icon = widget<eng::ui::ImageView>("Image_proIcon", up.get());
    int third = r.levelReward[2].first;
    if (auto info = UiSeams::instance().item(third); info && !info->iconPng.empty())
        icon->loadTexture(kIcons + info->iconPng);
    auto number = widget<eng::ui::Text>("Label_pro_number", icon.get());
    GAMEENGINEHELPER::SetString_Engine(number.get(), "X " + std::to_string(r.levelReward[2].second));
    number->setPositionX((third == 3 || third == 4) ? 108 : 88);

    auto down = widget("Image_pro_down", Panel.get());
    auto frame1 = widget("Image_proIcon1", down.get());
    auto frame2 = widget("Image_proIcon2", down.get());
    if (lv > 15) {
        GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_lock", down.get()).get(), "装备已经全部解锁");
        frame1->setVisible(false);
        frame2->setVisible(false);
    } else {
        frame1->setVisible(true);
        frame2->setVisible(true);
        // Positions and visibility are set on each show because the same widgets serve every
        // level. A single item moves the first frame to 425; two items put it back at 365 beside
        // the second. An empty list, or an id of 0 or less, hides both frames.
        if (r.unlockItem.size() < 2) {
            frame2->setVisible(false);
            frame1->setPositionX(425);
            int first = r.unlockItem.empty() ? 0 : r.unlockItem[0];
            if (first > 0) {
                fillFrame(*frame1, first);
            } else {
                frame1->setVisible(false);
                frame2->setVisible(false);
            }
        } else {
            frame1->setPositionX(365);
            fillFrame(*frame1, r.unlockItem[0]);
            fillFrame(*frame2, r.unlockItem[1]);
        }
    }

    // The first unlockGun entry less one is the gun's index: 6 gives gun 5. An empty list gives
    // -1, which the range check turns into 15, as it does with 0 and anything above 15.
    int g = (r.unlockGun.empty() ? 0 : r.unlockGun[0]) - 1;
    if (g <= 0 || g > 15) g = 15;
    auto image02 = widget("Image_02", down.get());
    auto gun = UiSeams::instance().gun(g);
    if (!gun) {
        // No record for that gun: the rest of the prompt stands without it.
        image02->setVisible(false);
        Arma->setVisible(false);
        return;
    }
    image02->setVisible(true);
    Arma->setVisible(true);
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("weapon_name", image02.get()).get(), gun->name);
    // Shown at the look of the gun's top level.
    if (Arma->play("Animation-" + gun->name)) Arma->gotoAndPause(gun->levelMax * 20);
}

void DlgSJPrompt::fireworks() {
    eng::Size w = eng::director().getWinSize();
    auto& rnd = eng::engine().random();
    // The burst lands in a band 600 wide around the middle and 200 high above it. In a 960 by 640
    // window x runs from 181 to 780 and y from 361 to 560.
    float x = float(rnd.randomInt(1, 600)) + w.width / 2 - 300;
    float y = float(rnd.randomInt(1, 200)) + w.height / 2 + 40;
    auto burst = eng::ParticleSystem::create("Particles/win_zm.plist");
    burst->setPosition(x, y);
    burst->setScale(0.7f);
    // Each finished burst removes itself, otherwise they would pile up for as long as the prompt
    // stays open.
    burst->setAutoRemoveOnFinish(true);
    _widget->addChild(burst, 20);
}

void DlgSJPrompt::get() {
    // The whole reward and the end of its being owed are one committed write.
    eng::engine().prefs().batch([&] {
        if (record)
            for (auto& [id, count] : record->levelReward)
                if (id > 0) UiSeams::instance().addProp(id, count);
        // This runs even without a record, so the level-up is marked as claimed although nothing
        // was credited.
        UiSeams::instance().levelUpClaimed();
    });
    if (!record) return;
    UiSeams::instance().menuSetFont();
}

void DlgSJPrompt::callBackButton_Ok() {
    get();
    GameUIManager::instance().hide_window("CSJPrompt");
}

void DlgSJPrompt::callBackButton_Weapon() {
    get();
    // The loop hides this window too; keep holds the dialog alive until the function returns,
    // should a hide release the last other reference.
    auto keep = shared_from_this();
    for (auto& [name, d] : GameUIManager::instance().get_all_inshow()) GameUIManager::instance().hide_window(name);
    GameUIManager::instance().show_window("CWq");
}
