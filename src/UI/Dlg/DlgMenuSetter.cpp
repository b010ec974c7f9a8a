// The hub's settings panel: music and sound effects on and off, more games,
// and the way out of the program. It slides in from the left over the hub.
#include "UI/Dlg/DlgMenu.hpp"
#include "UI/Dlg/ScreenParts.hpp"

#include "core/AudioManager.hpp"
#include "engine/engine.hpp"
#include "entity/MapManager.hpp"
#include "manager/Compute.hpp"
#include "manager/UserManager.hpp"

namespace {
// Marks the panel's slide, so slideSetter can stop that one action and leave others on setterInner
// running.
constexpr int kSlideTag = 0x6105;
constexpr float kOpenX = 159;
constexpr float kClosedX = -203;
constexpr float kSlideY = 268;
constexpr double kSlideSeconds = 0.2;
constexpr int kMusicBox = 1;
constexpr int kEffectsBox = 2;

UserManager& user() { return UserManager::instance(); }
}  // namespace

void DlgMenu::InitMoreGames() {
    // Kept apart from the wrapped button because musicAnswer shows or hides it later; this must
    // have run before that answer arrives.
    moreGamesButton = widget<eng::ui::Button>("Button_MoreGames", Panel.get());
    moreGames = wrapButton(
        "Button_MoreGames",
        [] {
            Compute::SdkSystem("more", [](const std::string& status, const std::string& answer) {
                eng::log("更多游戏 " + status + " " + answer);
            });
        },
        Panel.get());
}

void DlgMenu::initSetter() {
    // Weak, because the handlers below are stored in widgets that the screen itself holds; a
    // strong pointer would keep the screen alive through them.
    std::weak_ptr<DlgMenu> self = std::static_pointer_cast<DlgMenu>(shared_from_this());
    eng::Node* bar = widget("ImageView_01", Panel.get()).get();
    closeButton = wrapButton(
        "Button_Clear_0_1",
        [self] {
            if (auto s = self.lock()) s->closeSetter();
        },
        bar);
    // The visibility of this button doubles as the panel's open flag: closeSetter and the end of
    // the closing slide both read it.
    closeButton->button->setVisible(false);

    panelSetter = widget("PanelSetter", Panel.get());
    setterInner = widget("Image_1_0_0", panelSetter.get());
    exitButton = widget<eng::ui::Button>("Button_16", setterInner.get());
    exitButton->addClickEventListener([self](eng::ui::Widget*) {
        if (auto s = self.lock()) s->exitGame();
    });
    musicBox = widget<eng::ui::CheckBox>("CheckBox_2", setterInner.get());
    effectsBox = widget<eng::ui::CheckBox>("CheckBox_12", setterInner.get());
    // Both boxes share one listener, which passes the tag on to boxChanged as the box number.
    musicBox->setTag(kMusicBox);
    effectsBox->setTag(kEffectsBox);
    for (auto& box : {musicBox, effectsBox})
        box->addEventListener([self](eng::ui::CheckBox* b, eng::ui::CheckBox::EventType e) {
            if (auto s = self.lock()) s->boxChanged(b->getTag(), e == eng::ui::CheckBox::EventType::SELECTED);
        });

    panelSetter->setVisible(false);
    // A touch on the panel outside its inner part closes it.
    std::map<std::string, TouchFn> handlers{{"Began", [self](eng::Touch& t) {
        auto s = self.lock();
        if (!s || !s->panelSetter->isVisibleInTree()) return;
        // The touch comes in world coordinates, while each hit test gets it in the space of the
        // tested widget's parent. The panel and its inner part have different parents, so the
        // point is converted once for each.
        eng::Vec2 p = t.getLocation();
        auto inParent = [&p](const eng::ui::WidgetPtr& w) {
            return w->getParent() ? w->getParent()->convertToNodeSpace(p) : p;
        };
        if (!PointCollision(s->panelSetter.get(), inParent(s->panelSetter))) return;
        eng::log("toucEnable" + eng::strfmt("%g", p.x));
        if (!PointCollision(s->setterInner.get(), inParent(s->setterInner))) s->closeSetter();
    }}};
    setNodeTouch(panelSetter.get(), &handlers);

    // Asked last, as musicAnswer writes to the boxes found above. The answer is dropped if the
    // screen is gone by then.
    Compute::SdkSystem("music", [self](const std::string& status, const std::string& answer) {
        if (auto s = self.lock()) s->musicAnswer(status, answer);
    });
}

// Opens the panel with the boxes set from the saved state on each opening. btn1 gives way to the
// close button, and closeSetter swaps them back.
void DlgMenu::FunButtle01() {
    eng::log("设置");
    bool music = user().getBgSongState();
    bool effects = user().getSoundState();
    eng::log(std::string("设置面本的 ") + (music ? "true" : "false") + " " + (effects ? "true" : "false"));
    panelSetter->setVisible(true);
    btn1->setVisible(false);
    closeButton->button->setVisible(true);
    // Ticked means off.
    musicBox->setSelected(!music);
    effectsBox->setSelected(!effects);
    slideSetter(kOpenX, nullptr);
    mapManager->ActionsInit();
}

void DlgMenu::closeSetter() {
    if (!closeButton->button->isVisible()) return;
    // Hidden before the slide starts, so a second call returns at once and the callback below can
    // tell whether the panel was opened again.
    closeButton->button->setVisible(false);
    btn1->setVisible(true);
    std::weak_ptr<DlgMenu> self = std::static_pointer_cast<DlgMenu>(shared_from_this());
    slideSetter(kClosedX, [self] {
        // Opened again meanwhile: it stays.
        if (auto s = self.lock(); s && !s->closeButton->button->isVisible()) s->panelSetter->setVisible(false);
    });
}

// Moves the inner part to x at a fixed height and then runs the callback, which may be null.
// Stopping a slide drops its callback too, so reopening during a close keeps the panel from being
// hidden.
void DlgMenu::slideSetter(float x, std::function<void()> then) {
    // A slide under way gives way to the new one, its end with it.
    setterInner->stopActionByTag(kSlideTag);
    auto move = eng::Sequence::make(eng::MoveTo::create(kSlideSeconds, {x, kSlideY}), eng::CallFunc::create([then] {
                                        if (then) then();
                                    }));
    move->setTag(kSlideTag);
    setterInner->runAction(move);
}

void DlgMenu::boxChanged(int box, bool ticked) {
    if (box == kMusicBox || box == kEffectsBox) soundBoxChanged(box == kMusicBox, ticked, kMusic);
}

// A status of "1" or "0" overrides the saved music state and the box; another status leaves both
// as they are. The more-games button follows the second string whatever the status is.
void DlgMenu::musicAnswer(const std::string& status, const std::string& answer) {
    if (status == "1") {
        musicBox->setSelected(false);
        user().setBgSongState(true);
        AudioManager::instance().playBackgroundMusicNoCover(kMusic, true);
        user().setSoundState(false);
    } else if (status == "0") {
        musicBox->setSelected(true);
        user().setBgSongState(false);
        AudioManager::instance().stopBackgroundMusic();
        user().setSoundState(true);
    }
    moreGamesButton->setVisible(answer == "1");
}

void DlgMenu::exitGame() { Compute::askQuit(); }
