/*
 * Shows one tip at a time on a layer that waits above the screen. setDiaDig clears the previous
 * tip, stores the new text, cost and handlers, and slides the layer in; a button press or the
 * toast's delay slides it out again. The flag ifShow ties these together: it blocks a new tip
 * while one is up and makes presses count only then. A tip's own button handlers last for that
 * tip, while the handler installed with setCallFuncs stays until it is replaced.
 */
#include "UI/Dlg/DlgDialages.hpp"

#include "GameEngineHelper.hpp"
#include "UI/ComponentUtil.hpp"
#include "UI/UiSeams.hpp"
#include "core/AudioManager.hpp"
#include "core/Singleton.hpp"
#include "engine/engine.hpp"
#include "engine/ui/layout_reader.hpp"

namespace {
// The layer and its message box both use this tag for their moves. Actions are stopped per node,
// so the two do not disturb each other.
constexpr int kMoveTag = 0x7101;
const char* kLayout = "CUI/game/dialog.json";
const eng::Vec2 kRest{0, 650};
const eng::Vec2 kBoxStart{571, 880};
const eng::Vec2 kBoxShown{571, 332};

struct DialeSlot : Singleton<DialeSlot> {
    std::shared_ptr<Dialage> shared;
    std::shared_ptr<Dialage> single;
};
}  // namespace

// The exists test lets a caller ask for the dialog without creating the slot. The slot keeps the
// ownership, so the pointer is good only until setDiale replaces the instance.
Dialage* diale() { return DialeSlot::exists() ? DialeSlot::instance().shared.get() : nullptr; }
void setDiale(std::shared_ptr<Dialage> d) { DialeSlot::instance().shared = std::move(d); }

std::shared_ptr<Dialage> Dialage::create(const std::string&) {
    // init cannot move into the constructor: initTouchEvent calls shared_from_this, which needs a
    // shared pointer that already owns the object.
    auto d = eng::makeNode<Dialage>();
    d->init();
    return d;
}

std::shared_ptr<Dialage> Dialage::getInstance() {
    // This instance is kept apart from the shared one, so diale() does not return it.
    auto& slot = DialeSlot::instance().single;
    if (!slot) slot = create();
    return slot;
}

Dialage::Dialage() = default;

void Dialage::init() {
    eng::Size w = eng::director().getWinSize();
    setColor({0, 0, 0});
    setOpacity(128);
    setContentSize(w);
    setAnchorPoint({0, 0});
    setPosition(kRest);
    layout = eng::ui::loadLayout(kLayout);
    layout->setAnchorPoint({0, 0});
    layout->setPosition(0, 0);
    addChild(layout);
    finder_.setRoot(layout.get(), kLayout);
    Image_1 = finder_.get("Image_1");
    Image_17 = finder_.get("Image_17", Image_1.get());
    Image_19 = finder_.get("Image_19", Image_17.get());
    Label_44 = finder_.get<eng::ui::Text>("Label_44", Image_19.get());
    Image_39 = finder_.get<eng::ui::ImageView>("Image_39", Image_19.get());
    Button_20 = finder_.get<eng::ui::Button>("Button_20", Image_1.get());
    BitmapLabel_27 = finder_.get<eng::ui::Text>("BitmapLabel_27", Button_20.get());
    Button_25 = finder_.get<eng::ui::Button>("Button_25", Image_1.get());
    BitmapLabel_30 = finder_.get<eng::ui::Text>("BitmapLabel_30", Button_25.get());
    // The tip label: made here, centred in the text area.
    tipLabel = eng::Label::createWithSystemFont("", "微软雅黑", 25);
    tipLabel->setAnchorPoint({0.5f, 0.5f});
    tipLabel->setPosition(190, 165);
    Image_19->addChild(tipLabel, 5);
    initTouchEvent();
    setInitDia();
}

void Dialage::initTouchEvent() {
    std::weak_ptr<Dialage> self = std::static_pointer_cast<Dialage>(shared_from_this());
    okButton = ComponentUtil::createGUIbutton(Button_20, [self] {
        if (auto s = self.lock()) s->pressOK();
    });
    cancelButton = ComponentUtil::createGUIbutton(Button_25, [self] {
        if (auto s = self.lock()) s->pressCancel();
    });
}

// Returns the box to its start and drops the last tip's captions, cost and handlers, so that none
// of them leak into the next tip. callFunc and ifShow are left alone on purpose of their longer
// life: the first outlives a tip, the second belongs to the slides.
void Dialage::setInitDia() {
    Label_44->setVisible(false);
    Image_39->setVisible(false);
    Button_20->setVisible(false);
    Button_25->setVisible(false);
    Image_1->stopActionByTag(kMoveTag);
    Image_1->setPosition(kBoxStart);
    tipText.clear();
    conSumeType.reset();
    conSumeMout.reset();
    btn1Clalfunc = nullptr;
    btn2Clalfunc = nullptr;
    id = 0;
    GAMEENGINEHELPER::SetString_Engine(BitmapLabel_27.get(), "确  定");
    GAMEENGINEHELPER::SetString_Engine(BitmapLabel_30.get(), "取  消");
}

void Dialage::setDiaDig(int tipId, const DiaTexts& texts, const std::optional<DiaButtons>& buttons) {
    if (ifShow) return;
    // The reset has to come before the new values are stored, since it clears the same fields.
    setInitDia();
    tipText = texts.text;
    conSumeType = texts.kind;
    conSumeMout = texts.amount;
    id = tipId;
    logUI = texts.logUI;
    if (logUI)
        if (auto ids = UiSeams::instance().logIds(*logUI)) UiSeams::instance().addLog(ids->open, 1);
    tipLabel->setString(tipText);
    if (tipId == -1) {
        slideIn();
        // The delay carries no move tag, so the stop calls in slideIn and slideOut do not cancel
        // it. The buttons stay hidden, as setInitDia left them.
        std::weak_ptr<Dialage> self = std::static_pointer_cast<Dialage>(shared_from_this());
        runAction(eng::Sequence::make(eng::DelayTime::create(1), eng::CallFunc::create([self] {
                                          if (auto s = self.lock()) s->slideOut();
                                      })));
        return;
    }
    if (buttons) {
        // A handler is taken only together with its caption. If btn1 is absent, its function is
        // ignored and OK falls back to callFunc. btn3 replaces the OK caption after btn1 has set
        // it.
        if (buttons->btn1) {
            GAMEENGINEHELPER::SetString_Engine(BitmapLabel_27.get(), *buttons->btn1);
            btn1Clalfunc = buttons->btn1Fun;
        }
        if (buttons->btn2) {
            if (buttons->btn3) GAMEENGINEHELPER::SetString_Engine(BitmapLabel_27.get(), *buttons->btn3);
            GAMEENGINEHELPER::SetString_Engine(BitmapLabel_30.get(), *buttons->btn2);
            btn2Clalfunc = buttons->btn2Fun;
        }
    }
    if (conSumeMout) {
        GAMEENGINEHELPER::SetString_Engine(Label_44.get(), "+" + std::to_string(*conSumeMout));
        static const char* icons[] = {nullptr,
                                      "CUI/game/ImageView/Stop/cash.png",
                                      "CUI/game/ImageView/Stop/gold.png",
                                      nullptr,
                                      "CUI/game/ImageView/Stop/Arrow_16.png",
                                      "CUI/game/ImageView/Stop/Arrow_17.png"};
        int k = conSumeType.value_or(0);
        if (k >= 1 && k <= 5 && icons[k]) Image_39->loadTexture(icons[k]);
        // The widths are read after the text and picture are set, because they depend on them.
        // With an area of 400, a label of 60 and an icon of 40, the offset is 150, the label goes
        // to x 210 and the icon to 110.
        float areaW = Image_19->getContentSize().width;
        float labelW = Label_44->getContentSize().width;
        float iconW = Image_39->getContentSize().width;
        float offset = (areaW - labelW - iconW) / 2;
        float lx = labelW + offset;
        Label_44->setPositionX(lx);
        Image_39->setPosition(lx - 100, 95);
        Label_44->setVisible(true);
        Image_39->setVisible(true);
    }
    Button_20->setVisible(true);
    Button_25->setVisible(true);
    slideIn();
}

void Dialage::slideIn() {
    stopActionByTag(kMoveTag);
    auto move = eng::MoveTo::create(0.1, {0, 0});
    move->setTag(kMoveTag);
    runAction(move);
    auto box = eng::EaseElasticOut::create(eng::MoveTo::create(0.3, kBoxShown));
    box->setTag(kMoveTag);
    Image_1->stopActionByTag(kMoveTag);
    Image_1->runAction(box);
    AudioManager::instance().playEffect("sounds/Tips.mp3");
    ifShow = true;
}

void Dialage::slideOut() {
    if (logUI)
        if (auto ids = UiSeams::instance().logIds(*logUI)) UiSeams::instance().addLog(ids->close, 1);
    // A tip may arrive while the layer is still leaving, because ifShow drops at once; slideIn
    // then stops this move by its tag.
    stopActionByTag(kMoveTag);
    auto move = eng::MoveTo::create(0.1, kRest);
    move->setTag(kMoveTag);
    runAction(move);
    ifShow = false;
}

void Dialage::hideShowDia(bool show) {
    if (show) slideIn();
    else slideOut();
}

void Dialage::pressOK() {
    // Presses while the tip slides out are ignored: one answer per tip.
    if (!ifShow) return;
    // Copies are taken because a handler may replace callFunc while it runs. The tip's own handler
    // wins over the installed one. ifShow is still true during the call, so a tip requested from
    // inside an OK handler is dropped.
    auto own = btn1Clalfunc;
    auto installed = callFunc;
    int tip = id;
    auto run = [&] {
        if (own) own(tip);
        else if (installed) installed(tip);
    };
    // With a cost, the handler runs only if Goldmode returns true. The dialog slides out in either
    // case.
    if (conSumeMout) {
        // The price and what the answer saves are one committed write.
        eng::engine().prefs().batch([&] {
            if (UiSeams::instance().Goldmode(conSumeType.value_or(0), *conSumeMout)) run();
        });
    } else {
        run();
    }
    slideOut();
}

void Dialage::pressCancel() {
    if (!ifShow) return;
    auto own = btn2Clalfunc;
    int tip = id;
    UiSeams::instance().setDiaFirst(true);
    // Sliding out first clears ifShow, so the cancel handler can put up another tip straight away.
    slideOut();
    if (own) own(tip);
}
