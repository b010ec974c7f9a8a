/*
 * Runs the screen where partners are hired, upgraded and picked for battle, as a carousel of cards
 * with one card centred. Touches and scroll events drive MouseNowstate: in state 2 the nearest
 * card is scaled live, in state 3 snap chooses the card to centre, and in state 0 scroll events
 * are ignored. nowHeadIndex is the centred partner and nowFightHeadIndex the deployed one, both
 * counted from 1, with 0 for nobody deployed. Levels are not cached by the screen but read from
 * the save through partnerLevels, so a purchase must be saved before buttons and bars are
 * refreshed.
 */
#include "UI/Dlg/DlgMercenary.hpp"

#include <algorithm>
#include <cmath>

#include "GameEngineHelper.hpp"
#include "UI/Dlg/DlgDialages.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/component/StatBar.hpp"
#include "core/AudioManager.hpp"
#include "data/data_partnerConfig.hpp"
#include "engine/action.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/ui/layout_reader.hpp"
#include "manager/GameCom.hpp"
#include "manager/GameDataManager.hpp"
#include "manager/UserManager.hpp"
#include "utils/KeypadMainLayer.hpp"

namespace {

const std::string kHead = "CUI/game/ImageView/head/";
const std::string kDeployed = "CUI/game/ImageView/head/war.png";
const std::string kResting = "CUI/game/ImageView/head/Unlocked.png";
const std::string kShade = "CUI/game/ImageView/head/shade.png";
const std::string kIndicatorFrame = "CUI/game/ImageView/head/Frame.png";
const std::string kHireIcon = "CUI/game/ImageView/wq/Lock.png";
const std::string kUpgradeIcon = "CUI/game/ImageView/wq/star_2.png";
const std::string kDollarIcon = "CUI/game/ImageView/Stop/cash.png";
const std::string kGoldIcon = "CUI/game/ImageView/Stop/gold.png";
const std::string kRestFace = "CUI/game/Button/Button_big.png";
const std::string kFightFace = "CUI/game/Button/Button14.png";
// The side arrows' three frames.
std::string arrowFrame(int n) { return kHead + "Arrow" + std::to_string(n) + ".png"; }
constexpr float kCardScale = 0.7f;
// Lets runArrows see that an arrow is already animated.
constexpr int kArrowTag = 0x4A11;
// How far from its home place each of the two buttons starts when they slide in.
constexpr float kButtonSlide = 350;
// The page indicator: one portrait per partner, 52 pixels apart.
const eng::Vec2 kIndicator{464, 127};
constexpr float kIndicatorStep = 52;
const char* const kIndicatorImages[] = {"man", "woman", "man_1", "woman_1", "man_2"};
// The columns of updateProportion the five rows show, top to bottom.
constexpr int kColumns[5] = {1, 3, 6, 2, 4};

UserManager& user() { return UserManager::instance(); }
GameUIManager& ui() { return GameUIManager::instance(); }
void sound(const std::string& path) { AudioManager::instance().playEffect(path); }
void setText(const eng::NodePtr& label, const std::string& s) { GAMEENGINEHELPER::SetString_Engine(label.get(), s); }

// The stat-bar picture of a partner level; levels 0 and 1 keep the bar's picture.
std::optional<std::string> barImage(int level) {
    if (level < 2 || level > kPartnerMaxLevel) return std::nullopt;
    // The picture number is one below the level: level 2 takes highlever_1.png.
    return "CUI/game/ImageView/wq/highlever_" + std::to_string(level - 1) + ".png";
}
void replaceImage(eng::ui::LoadingBar& bar, int level) {
    if (auto image = barImage(level)) bar.loadTexture(*image);
}

// Cards reach the screen by its window name instead of holding a pointer to it. Callers check for
// null and then simply go without the fires.
std::shared_ptr<DlgMercenary> screen() { return ui().find_window_as<DlgMercenary>("Mercenary"); }

}  // namespace

// --- the card -------------------------------------------------------------------------------

std::shared_ptr<Head> Head::create(const PartnerConfig& record) {
    auto h = std::make_shared<Head>();
    h->id = record.id;
    h->wdiget = eng::ui::loadLayout("CUI/game/Head.json");
    h->view = h->wdiget;
    h->finder_.setRoot(h->wdiget.get(), "CUI/game/Head.json");
    // Anchored at the centre so that scaling leaves the card's middle in place; the carousel also
    // measures distances from this point.
    h->wdiget->setAnchorPoint({0.5f, 0.5f});
    h->wdiget->setScale(kCardScale);
    h->headBig = h->finder_.getPath<eng::ui::ImageView>("Panel/Image_head");
    eng::Node* head = h->headBig.get();
    h->headBig->loadTexture(kHead + record.showImagepng1 + ".png");
    GAMEENGINEHELPER::SetString_Engine(h->finder_.getPath("Label", head).get(), record.Description);
    GAMEENGINEHELPER::SetString_Engine(h->finder_.getPath("Image_name/Label_name", head).get(), record.name);
    h->ImageS = h->finder_.getPath<eng::ui::ImageView>("Image_suo", head);
    h->headTiao = h->finder_.getPath("Image_tiao", head);
    h->statusImage = h->finder_.getPath<eng::ui::ImageView>("Image_zt", h->headTiao.get());
    h->hint = h->finder_.getPath("Label_1", head);
    // Row k takes its value from column kColumns[k - 1] and its fire from the other end: row 1
    // shows column 1 with fire 5, row 5 shows column 4 with fire 1. Fires are thus numbered from
    // the bottom up, which the height sum in updateData relies on.
    for (int k = 1; k <= 5; ++k) {
        std::string n = std::to_string(k);
        eng::Node* row = h->finder_.getPath("Image_" + n, head).get();
        Row& r = h->rows[size_t(k - 1)];
        r.current = h->finder_.getPath<eng::ui::LoadingBar>("ProgressBar_" + n, row);
        r.next = h->finder_.getPath<eng::ui::LoadingBar>("ProgressBar_" + n + "_1", row);
        r.column = kColumns[k - 1];
        r.fire = 6 - k;
    }
    return h;
}

// Sets the card's first look from the saved level: a partner with a level gets the hired look. The
// hint appears only on partner 2, and only until it is hired.
void Head::initLock(int level) {
    if (level != 0) lock();
    hint->setVisible(id == 2 && level == 0);
}

// Despite its name this gives the card its hired look. The strip is hidden as well, and rest
// brings it back if the partner is deployed.
void Head::lock() {
    headTiao->setVisible(false);
    ImageS->setVisible(false);
    hiredLook_ = true;
}

// The strip shows only on a deployed partner; its picture is switched along with it.
void Head::rest(bool deployed) {
    headTiao->setVisible(deployed);
    isNowFight(deployed);
}

void Head::isNowFight(bool deployed) { statusImage->loadTexture(deployed ? kDeployed : kResting); }

void Head::SatrAction(bool active, std::function<void()> done) {
    // Drops a scaling still under way together with its callback, so a card that loses the centre
    // within 0.2 seconds no longer refills its bars.
    wdiget->stopAllActions();
    auto scale = eng::ScaleTo::create(0.2, active ? 1.0f : kCardScale);
    if (done) wdiget->runAction(eng::Sequence::make(scale, eng::CallFunc::create(std::move(done))));
    else wdiget->runAction(scale);
}

// Refills the five stat bars with the partner's values at its saved level and at the level after
// it. A partner not yet hired is shown with the values of level 1 against those of level 2.
void Head::updateData(int partnerId) {
    const PartnerConfig* p = data_partnerConfigs().find(partnerId);
    if (!p) return;
    const int v = DlgMercenary::partnerLevel(partnerId);
    const int k = v == 0 ? 1 : v;
    const PartnerDisplayRow* cur = p->displayRow(k);
    // The cap keeps the lookup inside the table: level 1 is compared with level 2, while the top
    // level is compared with itself.
    const PartnerDisplayRow* next = p->displayRow(std::min(k, kPartnerMaxLevel - 1) + 1);
    if (!cur || !next) {
        eng::notice("Head: partner " + std::to_string(partnerId) + " has no display row for level " + std::to_string(k));
        return;
    }
    std::weak_ptr<Head> self = std::static_pointer_cast<Head>(shared_from_this());
    // All fires are placed relative to the bottom row's bar. The reference is weak because the
    // fill callbacks can run after the card is gone.
    std::weak_ptr<eng::ui::LoadingBar> anchor = rows[4].current;
    for (Row& r : rows) {
        replaceImage(*r.current, v);
        // The fire is attached before the bar starts to fill, since onCurrent skips a fire without
        // a parent.
        if (auto s = screen()) s->addEmitter(r.fire);
        StatBar::Row fill;
        fill.current = r.current;
        fill.next = r.next;
        fill.value = float((*cur)[size_t(r.column - 1)]);
        fill.nextValue = float((*next)[size_t(r.column - 1)]);
        fill.onCurrent = [anchor, fire = r.fire](float percent) {
            auto s = screen();
            auto a = anchor.lock();
            eng::ParticleSystem* f = s ? s->emitter(fire) : nullptr;
            if (!a || !f || !f->getParent()) return;
            eng::Vec2 at = a->convertToWorldSpaceAR({});
            // The fire follows the tip of the bar over 160 pixels: 0 percent is 80 left of the
            // bar's anchor, 50 percent on it and 100 percent 80 right of it. Each fire sits 42
            // above the one before, so fire 3 is 84 above the bottom row.
            at = {at.x - 80 + 1.6f * percent, at.y + 42 * float(fire - 1)};
            f->setPosition(f->getParent()->convertToNodeSpace(at));
        };
        fill.currentDone = [fire = r.fire] {
            if (auto s = screen()) s->removeEmitter(fire);
        };
        // Held weakly, because the callback is stored in the fill that works on this same bar.
        std::weak_ptr<eng::ui::LoadingBar> nextBar = r.next;
        fill.nextDone = [self, nextBar] {
            auto h = self.lock();
            auto n = nextBar.lock();
            // Reads the card's level when the fill ends, not when it began, so an upgrade made
            // meanwhile gets its own picture.
            if (h && n) replaceImage(*n, h->lv);
        };
        StatBar::fillRow(fill);
    }
}

// --- saved state ------------------------------------------------------------------------------

std::vector<int> DlgMercenary::partnerLevels() {
    // Works on a copy of the saved list. Short lists are filled up with 0, meaning not hired, so
    // callers can index every card's partner without a check.
    auto levels = user().getMercenaryData();
    if (levels.size() < size_t(kCards)) levels.resize(size_t(kCards), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        int safe = std::clamp(levels[i], 0, kPartnerMaxLevel);
        if (safe != levels[i])
            eng::notice(eng::strfmt("DlgMercenary: the saved level %d of partner %zu is outside 0 to %d; shown as %d",
                                 levels[i], i + 1, kPartnerMaxLevel, safe));
        // Only the copy is corrected here. The corrected values reach the save when a purchase
        // writes the whole list back.
        levels[i] = safe;
    }
    return levels;
}

int DlgMercenary::partnerLevel(int partnerId) {
    auto levels = partnerLevels();
    // Partner numbers start at 1. A number outside the list counts as not hired, which covers the
    // 0 that stands for nobody.
    return partnerId >= 1 && size_t(partnerId) <= levels.size() ? levels[size_t(partnerId - 1)] : 0;
}

void DlgMercenary::deployedFromSave() {
    int saved = int(user().getMercenaryIndex());
    nowFightHeadIndex = saved;
    if (saved != 0 && partnerLevel(saved) == 0) {
        eng::notice("DlgMercenary: the partner taken into battle, " + std::to_string(saved) +
                 ", is not hired; nobody is shown deployed");
        // Only the screen's own index is cleared; the save keeps its value until FunButtleRest
        // writes a new one.
        nowFightHeadIndex = 0;
    }
}

// --- building -------------------------------------------------------------------------------

DlgPtr DlgMercenary::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgMercenary>();
    d->buildView(row);
    eng::Size w = eng::director().getWinSize();
    // Shades over both sides, darkest at the outer edges.
    for (bool left : {true, false}) {
        auto shade = eng::Sprite::create(kShade);
        eng::Size s = shade->getContentSize();
        shade->setAnchorPoint({0, 0});
        // Stretches the picture over a quarter of the window's width, up to 100 below its top. In
        // a window 1200 wide a picture 100 wide gets a horizontal scale of 3. The check avoids
        // dividing by the size of an empty picture.
        if (s.width > 0 && s.height > 0) shade->setScale(w.width / 4 / s.width, (w.height - 100) / s.height);
        shade->setFlippedX(!left);
        shade->setPosition(left ? 0 : w.width * 3 / 4, 0);
        d->view->addChild(shade, 2);
    }

    std::weak_ptr<DlgMercenary> self = d;
    // Turns a method into a button handler that holds the screen weakly. The screen owns its
    // buttons, so a strong pointer would form a cycle and neither would be freed.
    auto bind = [self](void (DlgMercenary::*fn)()) {
        return [self, fn] {
            if (auto s = self.lock()) ((*s).*fn)();
        };
    };
    eng::Node* panel = d->Panel.get();
    eng::Node* bar = d->widget("ImageView_01", panel).get();
    d->top = TopBar::find(*d, bar);
    d->Plane_explain = d->widgetAt("Panel_explain", panel);
    d->explainLabel = d->widgetAt<eng::ui::Text>("Label_85", d->Plane_explain.get());
    d->Plane_lock = d->widgetAt("Panel_lock", panel);
    d->lock_lv = d->widgetAt<eng::ui::Text>("Label_lv", d->Plane_lock.get());
    d->Plane_lock->setVisible(false);
    d->ScrollView = d->widgetAt<eng::ui::ScrollView>("ScrollView", panel);
    d->Image_maxlv = d->widgetAt("Image_lv", panel);
    d->deployedFromSave();
    d->buttonlvUP = d->wrapButton("Button_lvup", bind(&DlgMercenary::FunButtleLvUp), panel);
    d->buttonRest = d->wrapButton("Button_rest", bind(&DlgMercenary::FunButtleRest), panel);
    d->closeButton = d->wrapButton("Button_Clear", bind(&DlgMercenary::FunButtleClear), panel);
    d->addButton = d->wrapButton("Button_04", bind(&DlgMercenary::FunButtle05), bar);
    d->shopButton = d->wrapButton("Button_03", bind(&DlgMercenary::FunButtle02), bar);
    // The caption, price and icons are looked up under the upgrade button, so they move and hide
    // together with it.
    eng::Node* lvup = d->buttonlvUP->button.get();
    d->Image_icon = d->widgetAt<eng::ui::ImageView>("Image_icon", lvup);
    d->lvupName = d->widgetAt<eng::ui::Text>("Label_name", lvup);
    d->lvupPrice = d->widgetAt<eng::ui::Text>("Label_mony", lvup);
    d->priceIcon = d->widgetAt<eng::ui::ImageView>("Image_icon1", lvup);
    d->restLabel = d->widgetAt<eng::ui::Text>("Label", d->buttonRest->button.get());
    // The home places are taken once, before any slide. updateRest returns the buttons here, so a
    // slide cut short cannot shift them for good.
    d->restPlace_ = d->buttonRest->button->getPosition();
    d->lvupPlace_ = lvup->getPosition();
    d->createHeadAll();
    // Partner 1's unlock level is the one that opens the whole screen, as updateButton and
    // FunButtleLvUp test it first.
    if (const PartnerConfig* first = data_partnerConfigs().find(1))
        setText(d->explainLabel, std::to_string(first->unlockLevel) + "级");
    return d;
}

void DlgMercenary::createHeadAll() {
    MouseNowstate = 0;
    eng::Node* panel = Panel.get();
    spriteLeft = eng::Sprite::create(arrowFrame(1));
    spriteLeft->setPosition(88, 326);
    spriteRight = eng::Sprite::create(arrowFrame(1));
    spriteRight->setPosition(1045, 326);
    // Both arrows use the same picture; the right one is turned by half a circle.
    spriteRight->setRotation(180);
    panel->addChild(spriteLeft, 10);
    panel->addChild(spriteRight, 10);
    // The fires are made once and kept here without a parent. addEmitter and removeEmitter only
    // attach and detach them.
    for (auto& f : emitter1) f = eng::ParticleSystem::create("Particles/fire.plist");
    for (int i = 0; i < kCards; ++i) {
        auto face = eng::Sprite::create(kHead + kIndicatorImages[i] + ".png");
        // Portrait i, counted from 0, stands 52 * i right of the first: the third is at 464 + 104
        // = 568. snap moves the frame by the same sum.
        face->setPosition(kIndicator.x + kIndicatorStep * float(i), kIndicator.y);
        panel->addChild(face, 10);
    }
    kuanView = eng::Sprite::create(kIndicatorFrame);
    kuanView->setPosition(kIndicator);
    panel->addChild(kuanView, 11);

    // The carousel starts on partner 1. The scaling and the buttons follow when show calls
    // updateScrollViewHead.
    nowHeadIndex = 1;
    ScrollView->setInnerContainerSize({kCards * kSpacing + kOffset, 373});
    auto levels = partnerLevels();
    for (int i = 1; i <= kCards; ++i) {
        const PartnerConfig* p = data_partnerConfigs().find(i);
        if (!p) {
            eng::notice("DlgMercenary: partner " + std::to_string(i) + " has no record; its card is left out");
            continue;
        }
        auto card = Head::create(*p);
        card->initLock(levels[size_t(i - 1)]);
        card->lvUp(levels[size_t(i - 1)]);
        // Card centres lie kSpacing apart, starting at kOffset. The height 186.5 is half of the
        // inner container's 373.
        card->wdiget->setPosition(kOffset + kSpacing * float(i - 1), 186.5f);
        ScrollView->addChild(card->wdiget);
        // Added in partner order, because the rest of the screen reads partner n's card as
        // headArray[n - 1].
        headArray.push_back(card);
    }

    // Follows every touch over the carousel without keeping it from the carousel or the buttons.
    std::weak_ptr<DlgMercenary> self = std::static_pointer_cast<DlgMercenary>(shared_from_this());
    // The layer hangs under the panel, not the carousel, so the carousel's corner is converted
    // into the panel's space first.
    eng::Vec2 at = panel->convertToNodeSpace(ScrollView->convertToWorldSpace({0, 0}));
    auto layer = GAMEENGINEHELPER::touchLayer(
        ScrollView->getContentSize(), at,
        [self](eng::Touch&) {
            if (auto s = self.lock()) s->onTouchBegan();
            return true;
        },
        [self](eng::Touch&) {
            if (auto s = self.lock()) s->onTouchMoved();
        },
        [self](eng::Touch&) {
            if (auto s = self.lock()) s->onTouchEnded();
        });
    panel->addChild(layer, 50);
    ScrollView->addEventListener([self](eng::ui::ScrollView*, eng::ui::ScrollView::EventType) {
        auto s = self.lock();
        if (!s) return;
        // The state tells a drag from a glide after release: the drag only scales the card under
        // way, while the first event after release snaps. State 0, set once a card is chosen,
        // keeps the snap's own scrolling from starting another one.
        if (s->MouseNowstate == 3) s->snap();
        else if (s->MouseNowstate == 2) s->liveScale();
    });
}

void DlgMercenary::onTouchEnded() {
    MouseNowstate = 3;
    // A release that sets nothing gliding raises no scroll event: snap anyway.
    std::weak_ptr<DlgMercenary> self = std::static_pointer_cast<DlgMercenary>(shared_from_this());
    // The zero delay puts the check off until the actions next run. If a scroll event has snapped
    // by then, or a new touch has changed the state, it does nothing.
    view->runAction(eng::Sequence::make(eng::DelayTime::create(0), eng::CallFunc::create([self] {
                                            auto s = self.lock();
                                            if (s && s->MouseNowstate == 3) s->snap();
                                        })));
}

// --- the carousel ---------------------------------------------------------------------------------

DlgMercenary::Index DlgMercenary::getScrollViewIndex(int current, std::optional<double> threshold) const {
    Index out;
    // An empty carousel gives the default index; past this point the clamp below needs at least
    // one card.
    if (headArray.empty()) return out;
    const eng::ui::Widget& first = *headArray.front()->wdiget;
    // How far the carousel has moved, taken from the first card's place. It is 0 while the first
    // card rests at kOffset from the scroll view's anchor.
    double d = std::abs(double(first.convertToWorldSpaceAR({}).x) - double(ScrollView->convertToWorldSpaceAR({}).x) -
                        kOffset);
    double w = first.getContentSize().width;
    // Adding half a spacing makes the cut-off below pick the nearest card. If card width and
    // spacing are equal the middle term is 0, and a distance of 1.2 spacings gives q = 1.7: index
    // 2 with fraction 0.7.
    double q = (d + kSpacing / 2 - (current - 1) * (w - kSpacing)) / kSpacing;
    double whole = std::trunc(q);
    out.fraction = q - whole;
    out.index = int(whole) + 1;
    // Makes a short drag enough to change cards. With 0.3, a fraction up to 0.2 goes back one card
    // and one from 0.8 goes on: from card 2, a distance of 1.35 spacings gives 0.85 and so card 3,
    // though card 2 is still nearer. If the nearest card has already changed, that result stands.
    if (threshold && *threshold > 0 && *threshold < 1 && out.index == current) {
        if (out.fraction <= 0.5 - *threshold) out.index = current - 1;
        else if (out.fraction >= 0.5 + *threshold) out.index = current + 1;
    }
    // A step off either end returns to the first or last card.
    out.index = std::clamp(out.index, 1, int(headArray.size()));
    return out;
}

// Settles on a card after release, plays the slide sound only if the card changed, and moves the
// frame to its portrait.
void DlgMercenary::snap() {
    int index = getScrollViewIndex(nowHeadIndex, 0.3).index;
    if (index != nowHeadIndex) sound("sounds/PartnerSlide.mp3");
    // Kept before nowHeadIndex is overwritten, so updateScrollViewHead knows which card to shrink.
    int previous = nowHeadIndex;
    nowHeadIndex = index;
    updateScrollViewHead(previous);
    kuanView->setPosition(kIndicator.x + kIndicatorStep * float(index - 1), kIndicator.y);
}

// Scales the nearest card during a drag without changing nowHeadIndex, so the buttons keep to the
// old card until release.
void DlgMercenary::liveScale() {
    int index = getScrollViewIndex(nowHeadIndex, std::nullopt).index;
    if (size_t(index) > headArray.size()) return;
    auto& root = *headArray[size_t(index - 1)]->wdiget;
    float x = root.convertToWorldSpaceAR({}).x;
    // Full size at kOffset, falling evenly to 0.7 at half a spacing away, which is the resting
    // size kCardScale. A quarter of a spacing away gives 0.85.
    root.setScale(1 - 0.3f * std::abs(kOffset - x) / (kSpacing / 2));
}

void DlgMercenary::updateScrollViewHead(int previous) {
    if (headArray.empty()) return;
    // Spreads the cards evenly over the scroll range: the first is at 0 percent and the last at
    // 100. With five cards, card 2 would be at 25.
    ScrollView->scrollToPercentHorizontal(float(nowHeadIndex - 1) * 100 / float(kCards - 1), 0.1f, false);
    // The shrink must come before the growth below. When both are the same card, as on show, the
    // later call stops the shrink and the card ends at full size.
    if (previous >= 1 && size_t(previous) <= headArray.size()) headArray[size_t(previous - 1)]->SatrAction(false);
    std::weak_ptr<DlgMercenary> self = std::static_pointer_cast<DlgMercenary>(shared_from_this());
    const int current = nowHeadIndex;
    const bool changed = current != previous;
    // The bars are refilled only once the card has grown, and only if it is a different card;
    // settling back on the same one leaves them alone.
    headArray[size_t(current - 1)]->SatrAction(true, [self, current, changed] {
        auto s = self.lock();
        if (s && changed) s->headArray[size_t(current - 1)]->updateData(current);
    });
    updateAll();
    // From here on the scroll events of the 0.1-second move above are ignored until the next
    // touch.
    MouseNowstate = 0;
}

void DlgMercenary::updateAll() {
    spriteLeft->setVisible(nowHeadIndex > 1);
    spriteRight->setVisible(nowHeadIndex < int(headArray.size()));
    updateButton(nowHeadIndex, false);
}

// --- buttons and panels ----------------------------------------------------------------------------

void DlgMercenary::updateButton(int partnerId, bool animate) {
    // Chooses among three looks: the explanation alone while the player is below partner 1's
    // unlock level, the hire offer for level 0, and upgrade and deploy for a hired partner. The id
    // should be that of the centred card, since updateRest works on nowHeadIndex.
    const PartnerConfig* p = data_partnerConfigs().find(partnerId);
    const PartnerConfig* first = data_partnerConfigs().find(1);
    if (!p || !first) return;
    const int64_t level = user().getlevel();
    const int v = partnerLevel(partnerId);
    auto& lvup = *buttonlvUP->button;
    auto& restButton = *buttonRest->button;
    if (level < first->unlockLevel) {
        Plane_explain->setVisible(true);
        lvup.setVisible(false);
        restButton.setVisible(false);
        return;
    }
    Plane_explain->setVisible(false);
    auto price = [&](const std::string& caption, int64_t amount, const std::string& icon, float gap) {
        setText(lvupName, caption);
        setText(lvupPrice, std::to_string(amount));
        priceIcon->loadTexture(icon);
        // Puts the icon right behind the amount, less the gap. This reads the label's width, so
        // the amount must be set before it.
        priceIcon->setPositionX(lvupPrice->getPositionX() + lvupPrice->getContentSize().width - gap);
    };
    if (v == 0) {
        // A player who has reached the partner's unlock level pays in dollars; below it the
        // partner can still be hired early for gold. FunButtleLvUp makes the same choice for the
        // actual charge, so the two must stay in step.
        const bool dollars = level >= p->unlockLevel;
        Plane_lock->setVisible(!dollars);
        if (!dollars) setText(lock_lv, std::to_string(p->unlockLevel) + "级");
        lvup.setVisible(true);
        price("解锁雇佣兵", dollars ? p->unlockDollar : p->unlockGold, dollars ? kDollarIcon : kGoldIcon, 0);
        Image_icon->loadTexture(kHireIcon);
        restButton.setVisible(false);
        Image_maxlv->setVisible(false);
        return;
    }
    Plane_lock->setVisible(false);
    // A missing price gives null and is shown as 0; FunButtleLvUp refuses to sell in that case.
    const int* cost = nth(p->updateDollarArray, v);
    price("升级雇佣兵", cost ? *cost : 0, kDollarIcon, 5);
    Image_icon->loadTexture(kUpgradeIcon);
    // At the top level the mark for it takes the place of the upgrade button.
    lvup.setVisible(v < kPartnerMaxLevel);
    Image_maxlv->setVisible(v >= kPartnerMaxLevel);
    restButton.setVisible(true);
    updateRest(animate);
}

void DlgMercenary::updateRest(bool animate) {
    if (headArray.empty()) return;
    bool deployed = nowHeadIndex == nowFightHeadIndex;
    headArray[size_t(nowHeadIndex - 1)]->rest(deployed);
    // The caption names what a press will do, not the present state: a deployed partner is offered
    // rest.
    setText(restLabel, deployed ? "休息" : "参战");
    const std::string& image = deployed ? kRestFace : kFightFace;
    buttonRest->button->loadTextures(image, image, "");
    if (!animate) return;
    auto& rest = *buttonRest->button;
    auto& lvup = *buttonlvUP->button;
    // Ends slides still running, as two moves on one button would pull against each other. Both
    // buttons then start 350 off their home places, on opposite sides, and meet there after half a
    // second.
    rest.stopAllActions();
    lvup.stopAllActions();
    rest.setPosition(restPlace_.x + kButtonSlide, restPlace_.y);
    lvup.setPosition(lvupPlace_.x - kButtonSlide, lvupPlace_.y);
    rest.runAction(eng::MoveTo::create(0.5, restPlace_));
    lvup.runAction(eng::MoveTo::create(0.5, lvupPlace_));
}

// Hires the centred partner or raises its level by one. The level checks are made again here
// rather than left to the buttons' visibility.
void DlgMercenary::FunButtleLvUp() {
    const PartnerConfig* p = data_partnerConfigs().find(nowHeadIndex);
    const PartnerConfig* first = data_partnerConfigs().find(1);
    if (!p || !first) return;
    const int64_t level = user().getlevel();
    if (level < first->unlockLevel) return;
    const int v = partnerLevel(nowHeadIndex);
    if (v >= kPartnerMaxLevel) {
        eng::log("DlgMercenary: partner " + std::to_string(nowHeadIndex) + " is at the top level");
        return;
    }
    // Kind 1 charges dollars and kind 2 gold. Gold comes up only for hiring ahead of the unlock
    // level; upgrades cost dollars.
    int kind = 1;
    int64_t amount = 0;
    if (v == 0) {
        kind = level >= p->unlockLevel ? 1 : 2;
        amount = kind == 1 ? p->unlockDollar : p->unlockGold;
    } else {
        const int* cost = nth(p->updateDollarArray, v);
        if (!cost) return;
        amount = *cost;
    }
    std::weak_ptr<DlgMercenary> self = std::static_pointer_cast<DlgMercenary>(shared_from_this());
    // Taken by value along with v, so the callback acts on the partner and level the price was
    // worked out for.
    const int id = nowHeadIndex;
    // The price and the new level are saved together.
    user().batch([&] {
        GameCom::instance().Goldmode(kind, amount, [self, id, v](const std::string& code, const std::string&) {
            auto s = self.lock();
            // Only the code "1" grants the partner or the level; any other answer changes nothing
            // here.
            if (!s || code != "1") return;
            // Read again at this point, because the whole list is written back and must hold the
            // current levels of the other partners.
            auto levels = partnerLevels();
            if (v == 0) s->unLockMercenary(levels, id);
            else s->lvUpMercenary(levels, id, v);
        });
    });
    setFont();
}

void DlgMercenary::unLockMercenary(std::vector<int>& levels, int partnerId) {
    levels[size_t(partnerId - 1)] = 1;
    auto& card = *headArray[size_t(partnerId - 1)];
    card.lock();
    card.hint->setVisible(false);
    // Saved before updateButton, which reads the level back from the save and would otherwise
    // still show the hire offer.
    user().setMercenaryData(levels);
    updateButton(partnerId, true);
    sound("sounds/WeaponUnlock.mp3");
}

void DlgMercenary::lvUpMercenary(std::vector<int>& levels, int partnerId, int oldLevel) {
    levels[size_t(partnerId - 1)] = oldLevel + 1;
    auto& card = *headArray[size_t(partnerId - 1)];
    card.lvUp(oldLevel + 1);
    // updateAll and updateData both take the level from the save, so it has to be written before
    // them; the new price and bars depend on it.
    user().setMercenaryData(levels);
    updateAll();
    card.updateData(partnerId);
    sound("sounds/LevelUp.mp3");
}

// Switches the centred partner between deployed and resting. At most one partner is deployed, so
// choosing another replaces the former one.
void DlgMercenary::FunButtleRest() {
    const int n = nowHeadIndex;
    // A partner that is not hired cannot be sent into battle.
    if (partnerLevel(n) == 0 || size_t(n) > headArray.size()) return;
    if (n != nowFightHeadIndex) {
        nowFightHeadIndex = n;
        for (size_t i = 0; i < headArray.size(); ++i)
            if (int(i) + 1 != n && partnerLevel(int(i) + 1) > 0) headArray[i]->rest(false);
    } else {
        nowFightHeadIndex = 0;
    }
    updateRest(false);
    // Saves 0 when the deployed partner was sent to rest.
    user().setMercenaryIndex(nowFightHeadIndex);
}

// --- fires ---------------------------------------------------------------------------------------

eng::ParticleSystem* DlgMercenary::emitter(int k) const {
    // Fires count from 1; a number out of range gives null, which the callers check.
    return k >= 1 && k <= int(emitter1.size()) ? emitter1[size_t(k - 1)].get() : nullptr;
}

void DlgMercenary::addEmitter(int k) {
    eng::ParticleSystem* f = emitter(k);
    if (!f) return;
    auto keep = emitter1[size_t(k - 1)];
    // A fire still burning from an earlier fill is taken off first, since a node can hang under
    // only one parent. It is not destroyed, because emitter1 goes on holding it.
    if (f->getParent()) f->removeFromParentAndCleanup(false);
    _widget->addChild(keep, 30);
}

void DlgMercenary::removeEmitter(int k) {
    if (eng::ParticleSystem* f = emitter(k); f && f->getParent()) f->removeFromParentAndCleanup(false);
}

// --- show and the top bar ---------------------------------------------------------------------------

void DlgMercenary::show() {
    Dlgbase::show();
    GameDataManager::instance().setpartner();
    setFont();
    // Brings the cards up to date with levels that may have changed while another screen was open,
    // before the centred one is shown.
    syncDecorations();
    runArrows();
    updateScrollViewHead(nowHeadIndex);
    // The call above passes the same card as old and new, which skips the refill, so the bars are
    // filled here.
    if (size_t(nowHeadIndex) <= headArray.size()) headArray[size_t(nowHeadIndex - 1)]->updateData(nowHeadIndex);
    std::weak_ptr<DlgMercenary> self = std::static_pointer_cast<DlgMercenary>(shared_from_this());
    KeypadMainLayer::instance().addKeypadMainLayer(view.get(), [self] {
        if (auto s = self.lock()) s->FunButtleClear();
    });
    // The tip dialog is shared between screens, so its handler is set again on every show; it
    // refreshes the top bar.
    if (Dialage* tip = diale())
        tip->setCallFuncs([self](int) {
            if (auto s = self.lock()) s->setFont();
        });
}

void DlgMercenary::syncDecorations() {
    auto levels = partnerLevels();
    for (auto& card : headArray) {
        // Goes by the card's own id, not its place in the array. partnerLevels makes the list long
        // enough for every card.
        int v = levels[size_t(card->id - 1)];
        card->lvUp(v);
        // Hired elsewhere (the login reward's partner 2): the card shows it.
        if (v > 0 && !card->showsHired()) {
            card->lock();
            card->hint->setVisible(false);
        }
    }
}

void DlgMercenary::runArrows() {
    std::vector<eng::SpriteFramePtr> frames;
    for (int n = 1; n <= 3; ++n) {
        auto tex = eng::director().getTextureCache().addImage(arrowFrame(n));
        // A frame whose picture fails to load is left out, and the arrows run with the rest. With
        // none at all they stay still.
        if (tex) frames.push_back(eng::SpriteFrame::create(tex, eng::Rect({0, 0}, tex->size())));
    }
    if (frames.empty()) return;
    for (auto& arrow : {spriteLeft, spriteRight}) {
        // The cycle never ends, so a later show must not put a second one on the same arrow. With
        // three frames of 0.3 seconds a round takes 0.9 seconds.
        if (arrow->getActionByTag(kArrowTag)) continue;
        auto cycle = eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.3)));
        cycle->setTag(kArrowTag);
        arrow->runAction(cycle);
    }
}

void DlgMercenary::setFont() { top.refresh(); }

// --- leaving ----------------------------------------------------------------------------------------

void DlgMercenary::FunButtle02() {
    // Both this and FunButtle05 lead to the shop: one serves the shop button, the other the
    // add-money button of the top bar.
    ui().hide_window("Mercenary", [] {});
    ui().show_window("CShop");
}

void DlgMercenary::FunButtle05() {
    ui().hide_window("Mercenary", [] {});
    ui().show_window("CShop");
}

// Serves both the close button and the key handler set in show, and returns to the hub.
void DlgMercenary::FunButtleClear() {
    ui().hide_window("Mercenary");
    ui().show_window("Menu");
}
