/*
 * Draws the display around the star board and passes the player's skill choices to it. The board
 * reports a new state through updataShow(), ready_go1(), Reward() and similar calls; these update
 * the level, target and shown score, and refresh() writes them to the labels together with the
 * best score, the money and the armed skill. Buttons go the other way, through pressSkill() and
 * pickColour() into ClusterBoard. Short-lived notices hide themselves by timed actions, and
 * fromBoard() places those that belong to a cell.
 */
#include "UI/Dlg/DlgStarGame.hpp"

#include <algorithm>

#include "GameEngineHelper.hpp"
#include "UI/GameUIManager.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "manager/UserManager.hpp"

namespace {
// Where the board stands on the HUD: drawn at 0.9, its cells from x 50 to 626
// and y 33 to 609 of the screen, left of the side panel (the layout's well
// and its clipping panel "Panel_board" are drawn for this place).
constexpr float kBoardScale = 0.9f;
// A screen position; create() subtracts the clipping panel's own position, because the board root
// is a child of that panel.
const eng::Vec2 kBoardAt{16, 4};
const char* const kSkillImages[3] = {"CUI/game/star/skill_bomb", "CUI/game/star/skill_paint",
                                     "CUI/game/star/skill_rainbow"};
const char* const kFont = "微软雅黑";

void say(const std::shared_ptr<eng::ui::Text>& label, const std::string& text) {
    GAMEENGINEHELPER::SetString_Engine(label.get(), text);
}
}  // namespace

// The step is 2000 up to level 3 and 3000 after it: levels 1 to 5 need 1000, 3000, 5000, 8000 and
// 11000. Levels below 1 count as level 1.
long long DlgStarGame::targetFor(int level) {
    if (level <= 1) return 1000;
    if (level <= 3) return 1000 + 2000LL * (level - 1);
    return 5000 + 3000LL * (level - 3);
}

DlgPtr DlgStarGame::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgStarGame>();
    d->buildView(row);
    // The board stands in a clipping panel over the well, so that it slides
    // in from above without crossing the frame.
    auto frame = d->widget("Panel_board");
    d->boardRoot_ = eng::Node::create();
    d->boardRoot_->setName("board");
    d->boardRoot_->setScale(kBoardScale);
    d->boardRoot_->setPosition(kBoardAt.x - frame->getPositionX(), kBoardAt.y - frame->getPositionY());
    frame->addChild(d->boardRoot_);
    d->overlay_ = d->widget("Panel_overlay");
    std::weak_ptr<DlgStarGame> self = d;
    auto call = [self](auto fn) {
        return [self, fn] {
            if (auto s = self.lock()) fn(*s);
        };
    };
    auto side = d->widget("Panel_side");
    // The numbers 1 to 3 are the values of UsingSkillType, and refresh() matches them to
    // kSkillImages by position, so the two orders must agree.
    d->bombButton = d->wrapButton("Button_bomb", call([](DlgStarGame& s) { s.pressSkill(1); }), side.get());
    d->paintButton = d->wrapButton("Button_paint", call([](DlgStarGame& s) { s.pressSkill(2); }), side.get());
    d->rainbowButton = d->wrapButton("Button_rainbow", call([](DlgStarGame& s) { s.pressSkill(3); }), side.get());
    auto pick = d->widget("Panel_pick");
    for (int k = 1; k <= 5; ++k)
        d->colourButtons[std::size_t(k - 1)] = d->wrapButton(
            "Button_colour" + std::to_string(k), call([k](DlgStarGame& s) { s.pickColour(k); }), pick.get());
    // Cancelling takes the same path as a colour, with 6 as the number after the five colours.
    d->cancelButton = d->wrapButton("Button_cancel", call([](DlgStarGame& s) { s.pickColour(6); }), pick.get());
    return d;
}

void DlgStarGame::show() {
    Dlgbase::show();
    for (const char* name : {"Panel_pick", "Image_pick_mark", "Image_banner", "Panel_tips", "Panel_reward", "Label_note"})
        widget(name)->setVisible(false);
    refresh();
}

void DlgStarGame::refresh() {
    auto& user = UserManager::instance();
    say(widget<eng::ui::Text>("Label_level"), "第 " + std::to_string(level_) + " 关");
    say(widget<eng::ui::Text>("Label_target"), "目标分数 " + std::to_string(target_));
    say(widget<eng::ui::Text>("Label_score"), std::to_string(shown_));
    say(widget<eng::ui::Text>("Label_best"), "最高分 " + std::to_string(user.getHighestScore()));
    say(widget<eng::ui::Text>("Label_money"), "× " + std::to_string(user.GetintOneceDataFKey()));
    // Without a board no skill counts as armed. With value 2 the second button loads
    // "skill_paint_on.png" and the other two their plain pictures.
    int armed = ClusterBoard::exists() ? ClusterBoard::instance().UsingSkillType : 0;
    GUIbuttonPtr buttons[3] = {bombButton, paintButton, rainbowButton};
    for (int i = 0; i < 3; ++i)
        if (buttons[i] && buttons[i]->button)
            buttons[i]->button->loadTextureNormal(std::string(kSkillImages[i]) + (armed == i + 1 ? "_on.png" : ".png"));
}

void DlgStarGame::note(const std::string& text) {
    auto label = widget<eng::ui::Text>("Label_note");
    say(label, text);
    // Drops the hide still pending from an earlier note, which would otherwise cut this one short.
    label->stopAllActions();
    label->setVisible(true);
    label->runAction(eng::Sequence::make(eng::DelayTime::create(1.5), eng::Hide::create()));
}

// Goes from the board layer to the screen and from there to the overlay, so the board's scale and
// offset are included. Without a board layer the point is taken as a screen position.
eng::Vec2 DlgStarGame::fromBoard(float x, float y) const {
    eng::Vec2 world{x, y};
    if (ClusterBoard::exists() && ClusterBoard::instance().layer)
        world = ClusterBoard::instance().layer->convertToWorldSpace(world);
    return overlay_->convertToNodeSpace(world);
}

// --- what the board reports ---------------------------------------------------------------

void DlgStarGame::updataShow(const Show& record) {
    // The shown score is set anew from the record, not added to, so a repeated report does not
    // count twice. It also replaces a bonus that Reward() added for display.
    level_ = record.level;
    target_ = targetFor(record.level);
    shown_ = record.score + ClusterBoard::points(record.num);
    refresh();
}

// Each call makes its own label, so several can run at once. It stays hidden for the delay, rises
// 50 while fading for 0.6 seconds, then removes itself.
void DlgStarGame::showScoreEff(int points, double delay, float x, float y) {
    auto label = eng::ui::Text::create("+" + std::to_string(points), kFont, 26);
    label->setTextColor({255, 244, 170, 255});
    label->setPosition(fromBoard(x, y));
    label->setVisible(false);
    overlay_->addChild(label, 3);
    label->runAction(eng::Sequence::make(eng::DelayTime::create(delay), eng::Show::create(),
                                         eng::Spawn::make(eng::MoveBy::create(0.6, {0, 50}), eng::FadeOut::create(0.6)),
                                         eng::RemoveSelf::create()));
}

void DlgStarGame::showTips() {
    auto tips = widget("Panel_tips");
    say(widget<eng::ui::Text>("Label_tips", tips.get()), "点击两颗或更多相连的同色星星\n即可消除，一次消除越多得分越高");
    tips->stopAllActions();
    tips->setVisible(true);
    tips->runAction(eng::Sequence::make(eng::DelayTime::create(4), eng::Hide::create()));
}

void DlgStarGame::Reward(int starsLeft) {
    long long bonus = ClusterBoard::endBonus(starsLeft);
    // The bonus is added to the displayed score here; nothing is saved.
    shown_ += bonus;
    auto panel = widget("Panel_reward");
    say(widget<eng::ui::Text>("Label_reward_left", panel.get()), "剩余 " + std::to_string(starsLeft) + " 颗星星");
    say(widget<eng::ui::Text>("Label_reward_bonus", panel.get()),
        bonus > 0 ? "奖励 " + std::to_string(bonus) + " 分" : "剩余超过 10 颗，没有奖励");
    panel->stopAllActions();
    panel->setVisible(true);
    panel->runAction(eng::Sequence::make(eng::DelayTime::create(2.8), eng::Hide::create()));
    refresh();
}

void DlgStarGame::ready_go1(int level, std::function<void()> go) {
    level_ = level;
    target_ = targetFor(level);
    refresh();
    auto banner = widget("Image_banner");
    say(widget<eng::ui::Text>("Label_banner_level", banner.get()), "第 " + std::to_string(level) + " 关");
    say(widget<eng::ui::Text>("Label_banner_target", banner.get()), "目标分数 " + std::to_string(target_));
    // The middle of the cells. For a layer at the board root's origin, 358 x 0.9 + 16 is about 338
    // and 352 x 0.9 + 4 about 321 on the screen.
    eng::Vec2 centre = fromBoard(358, 352);
    banner->stopAllActions();
    // The banner enters from x 1536, beyond the right edge, and leaves to -400. Its moves and
    // pause take 0.45 + 1.2 + 0.35 = 2.0 seconds, the same as the wait before go runs, so the deal
    // starts as the banner has gone.
    banner->setPosition(1136 + 400, centre.y);
    banner->setVisible(true);
    banner->runAction(eng::Sequence::make(eng::EaseBackOut::create(eng::MoveTo::create(0.45, centre)),
                                          eng::DelayTime::create(1.2),
                                          eng::EaseBackIn::create(eng::MoveTo::create(0.35, {-400, centre.y})),
                                          eng::Hide::create()));
    // The board's next deal, once, on its own clock: a new banner does not drop it.
    _widget->runAction(eng::Sequence::make(eng::DelayTime::create(2.0), eng::CallFunc::create(std::move(go))));
}

void DlgStarGame::UingSkillTpye2(float x, float y) {
    auto pick = widget("Panel_pick");
    eng::Vec2 at = fromBoard(x, y);
    eng::Size s = pick->getContentSize();
    // Above the cell, or below it near the top; always on the screen.
    float py = at.y + 44 + s.height / 2 > 630 ? at.y - 44 - s.height / 2 : at.y + 44 + s.height / 2;
    // Keeps the panel 6 from the left and right limits: at width 300 its centre stays between 156
    // and 980. The panel must be no wider than 1124, or the clamp's limits would cross.
    float px = std::clamp(at.x, s.width / 2 + 6, 1130 - s.width / 2);
    pick->setPosition(px, py);
    pick->setVisible(true);
    auto mark = widget("Image_pick_mark");
    mark->setPosition(at);
    // The mark lies in the overlay, outside the scaled board root, so it needs the board's scale
    // to match a cell.
    mark->setScale(kBoardScale);
    mark->setVisible(true);
}

bool DlgStarGame::isPicking() const {
    auto* pick = eng::ui::seekByName(_widget.get(), "Panel_pick");
    return pick && pick->isVisible();
}

// This hides the picker but leaves the skill armed; pressSkill() and pickColour() tell the board
// themselves.
void DlgStarGame::closePicker() {
    widget("Panel_pick")->setVisible(false);
    widget("Image_pick_mark")->setVisible(false);
}

void DlgStarGame::updataDiamonds() { refresh(); }

// --- the player's buttons -----------------------------------------------------------------------

void DlgStarGame::pressSkill(int skill) {
    auto& board = ClusterBoard::instance();
    // Skills work on a settled board only: while it takes touches.
    if (!board.layer || !board.layer->getParent() || !board.TouchEnabled) return;
    // Pressing the armed skill again puts it away. This comes before the price check, so it works
    // without enough money too.
    if (board.UsingSkillType == skill) {
        closePicker();
        board.setSkillType(0);
        refresh();
        return;
    }
    // The balance is checked but not charged here; arming a skill leaves it unchanged.
    if (UserManager::instance().GetintOneceDataFKey() < kSkillCost) {
        note("星钻不足，需要 " + std::to_string(kSkillCost) + " 颗");
        return;
    }
    // The picker belongs to skill 2, so switching from it to another skill must close it, or a
    // colour could still be picked for a skill no longer armed.
    if (board.UsingSkillType == 2) closePicker();
    board.setSkillType(skill);
    refresh();
}

// The picker closes before the board handles the choice, and the refresh comes last so that the
// buttons and money show the board's state afterwards.
void DlgStarGame::pickColour(int colour) {
    closePicker();
    ClusterBoard::instance().changeStarType(colour);
    refresh();
}
