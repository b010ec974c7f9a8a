/*
 * Shows one claim popup at a time and keeps later ones in a queue. setshow() pauses the battle,
 * notes which one it is and takes the data in; show() marks the popup open and draws the lines and
 * captions. A button press runs its function or resumes the battle, then _BuyEnd() hides the popup
 * and opens the next one waiting. The flag open_ tells a hide by the buttons from one that comes
 * from outside.
 */
#include "UI/Dlg/DlgBuyPro.hpp"

#include "UI/component/UIRichText.hpp"

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "engine/log.hpp"
#include "engine/ui/rich_text.hpp"
#include "manager/GameSenceManager.hpp"

namespace {
constexpr float kFontSize = 25;
constexpr float kGap = 15;
constexpr float kAreaHeight = 220;

uint64_t battleNow() {
    auto& f = UiSeams::instance().battle;
    // With no battle function set this gives 0, which the rest of the class reads as no battle.
    return f ? f() : 0;
}
}  // namespace

DlgPtr DlgBuyPro::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgBuyPro>();
    d->buildView(row, "Image_1");
    // The button functions hold the dialog weakly, so they neither keep it alive nor act after it
    // is gone.
    std::weak_ptr<DlgBuyPro> self = d;
    auto call = [self](void (DlgBuyPro::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    d->leftButton = d->wrapButton("Button_Left", call(&DlgBuyPro::pressLeft), d->Panel.get());
    d->rightButton = d->wrapButton("Button_Right", call(&DlgBuyPro::pressRight), d->Panel.get());
    d->closeButton = d->wrapButton("Button_Clear", call(&DlgBuyPro::pressClose), d->Panel.get());
    return d;
}

float DlgBuyPro::estimateWidth(const std::string& text, float size) {
    // The rich-text rule: a three-byte character is one size wide, any other byte half.
    return UIRichText::getStingSize(text, size).width;
}

float DlgBuyPro::lineY(int i, int n) {
    // Centres the block of lines on 110, half the area height, with 40 from line to line. Three
    // lines start at 110 - 2 * 40 / 2 = 70 and stand at 70, 110 and 150; a single line stands at
    // 110.
    float first = kAreaHeight / 2 - float(n - 1) * (kFontSize + kGap) / 2;
    return first + float(i - 1) * (kFontSize + kGap);
}

void DlgBuyPro::setshow(std::any d) {
    if (open_) {
        // A gift arriving while one is shown waits for the first answer.
        queue_.push_back(std::move(d));
        return;
    }
    pausedBattle_ = false;
    battle_ = battleNow();
    if (auto* m = GameSenceManager::current()) {
        m->gamePusefun();
        pausedBattle_ = true;
    }
    BuyViewData bd;
    // Data of another type leaves bd empty. The popup then has no lines and no functions of its
    // own, but its buttons still close it.
    if (auto* p = std::any_cast<BuyViewData>(&d)) bd = *p;
    else if (d.has_value()) eng::log("buyView: the data is not a BuyViewData table");
    readData(bd);
    // Handed on last, because p points into d and must have been read before d is moved away.
    Dlgbase::setshow(std::move(d));
}

void DlgBuyPro::readData(const BuyViewData& d) {
    LeftCallBackFun = d.LeftCallBackFun;
    RightCallBackFun = d.RightCallRightFun;
    TabelPro = d.TabelPro;
    TabelUIData = d;
}

void DlgBuyPro::show() {
    // Also a show without data (the debug console's) opens it: its buttons close it.
    open_ = true;
    Dlgbase::show();
    initShowText();
    initShowUI();
}

void DlgBuyPro::clearLines() {
    for (auto& n : TableText) n->removeFromParent();
    for (auto& n : TableSprite) n->removeFromParent();
    TableText.clear();
    TableSprite.clear();
}

void DlgBuyPro::initShowText() {
    // A show of a shown popup draws its lines anew rather than twice.
    clearLines();
    auto back = widget("ImageBack", widget("Image", Panel.get()).get());
    // Entries without a text are counted too, so such an entry leaves its place blank and the
    // others keep their heights.
    int n = int(TabelPro.size());
    for (int i = 1; i <= n; ++i) {
        auto& line = TabelPro[size_t(i - 1)];
        if (!line.String) continue;
        float y = lineY(i, n);
        auto rich = eng::ui::RichText::create();
        rich->pushBackElement(eng::ui::RichElementText::create(1, {255, 255, 255}, 255, *line.String, "", kFontSize));
        rich->setAnchorPoint({0.5f, 0.5f});
        if (line.Imagepath) {
            float x = 200 - 97.0f / 2;
            rich->setPosition(x, y);
            auto sprite = eng::Sprite::create("CUI/game/ImageView/Stop/" + *line.Imagepath);
            sprite->setAnchorPoint({0, 0.5f});
            sprite->setScale(0.8f);
            // The text is anchored at its centre and the icon at its left edge, so the icon begins
            // where the text is estimated to end. For a width of 100 the text reaches from 101.5
            // to 201.5 and the icon starts at 201.5.
            sprite->setPosition(x + estimateWidth(*line.String, kFontSize) / 2, y);
            back->addChild(sprite);
            TableSprite.push_back(sprite);
        } else {
            rich->setPosition(190, y);
        }
        back->addChild(rich);
        TableText.push_back(rich);
    }
}

void DlgBuyPro::initShowUI() {
    auto& ui = TabelUIData.TabelUI;
    // A caption that is not given leaves the label as it stands.
    if (ui.LeftButtonString)
        GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("BitmapLabel", leftButton->button.get()).get(),
                                           *ui.LeftButtonString);
    if (ui.RightButtonString)
        GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("BitmapLabel", rightButton->button.get()).get(),
                                           *ui.RightButtonString);
}

bool DlgBuyPro::ownBattleRuns() const {
    // A popup opened outside a battle acts at any time; one opened in a battle acts while that
    // same battle is in progress.
    if (battle_ == 0 || battleNow() == battle_) return true;
    eng::log("buyView: the battle it was opened in is over; the press only closes it");
    return false;
}

void DlgBuyPro::resumeIfPaused() {
    if (!pausedBattle_) return;
    if (auto* m = GameSenceManager::current()) m->gameContinue();
}

void DlgBuyPro::pressLeft() {
    if (!open_) return;
    if (ownBattleRuns()) {
        // Works on a copy, because the function may itself cause a hide, and onhide() clears the
        // member while the copy is still running.
        auto fn = LeftCallBackFun;
        // Without a function of its own the button still gives the battle back.
        if (fn) fn();
        else resumeIfPaused();
    }
    _BuyEnd();
}

void DlgBuyPro::pressRight() {
    if (!open_) return;
    if (ownBattleRuns()) {
        auto fn = RightCallBackFun;
        if (fn) fn();
        else resumeIfPaused();
    }
    _BuyEnd();
}

void DlgBuyPro::pressClose() {
    if (!open_) return;
    // Close runs neither of the two functions and does not look at pausedBattle_; it continues
    // whatever battle is current.
    if (ownBattleRuns())
        if (auto* m = GameSenceManager::current()) m->gameContinue();
    _BuyEnd();
}

void DlgBuyPro::closeForBattleEnd(uint64_t battle) {
    if (battle == 0 || battle_ != battle || !open_) return;
    eng::log("buyView: closed unanswered, its battle is over");
    // The hide from outside ends the opening and the gifts waiting behind it.
    GameUIManager::instance().hide_window("buyView");
    battle_ = 0;
}

void DlgBuyPro::_BuyEnd() {
    LeftCallBackFun = nullptr;
    RightCallBackFun = nullptr;
    clearLines();
    // Must come before the hide: with open_ still true, onhide() would throw away the gifts
    // waiting in the queue.
    open_ = false;
    // Holds the dialog until this function ends, even if the hide gives up the manager's
    // reference.
    auto keep = shared_from_this();
    GameUIManager::instance().hide_window("buyView");
    if (!queue_.empty()) {
        std::any next = std::move(queue_.front());
        // The entry leaves the queue before it is shown. As open_ is false by now, setshow()
        // treats it as a fresh opening, which pauses again and notes the battle running at that
        // time.
        queue_.pop_front();
        GameUIManager::instance().setshow_window("buyView", std::move(next));
    }
}

void DlgBuyPro::onhide(Callback callback, bool cleanup) {
    if (open_) {
        // Left open, the popup would hold every later gift in its queue for good;
        // the gifts waiting behind it belong to the battle it was shown over.
        open_ = false;
        LeftCallBackFun = nullptr;
        RightCallBackFun = nullptr;
        clearLines();
        queue_.clear();
    }
    Dlgbase::onhide(std::move(callback), cleanup);
}
