#pragma once
// The mercenary screen "Mercenary": one card per partner on a horizontal
// carousel the player swipes; the card brought to the middle is the current
// one, and the buttons hire or upgrade it and send it into battle or rest it.
// What it decides is saved at once: each partner's level in "MercenaryData"
// (0 not hired) and the partner taken into battle in "MercenaryIndex".
//
// Made once, by the main loading screen; the cards, the current card and the
// carousel's place live until the program ends. Hiding detaches the view
// without clean-up, so the arrows and the stat fills pause until the next
// show.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/component/AbstractBase.hpp"
#include "engine/sprite.hpp"
#include "engine/ui/particles.hpp"
#include "engine/ui/scroll_view.hpp"

struct PartnerConfig;

// A partner's card, built from "CUI/game/Head.json".
class Head : public AbstractNode {
public:
    static std::shared_ptr<Head> create(const PartnerConfig& record);
    // A level other than 0 takes the hired decorations; "Label_1" shows on
    // card 2 only while its partner is not hired.
    void initLock(int level);
    // The hired decorations: no lock icon, no status strip.
    void lock();
    void rest(bool deployed);
    void isNowFight(bool deployed);
    void lvUp(int level) { lv = level; }
    // Scales the card to 1 (active) or 0.7 in 0.2 seconds, then the callback.
    void SatrAction(bool active, std::function<void()> done = {});
    // The five stat rows fill for the partner's saved level.
    void updateData(int partnerId);
    bool showsHired() const { return hiredLook_; }

    eng::ui::WidgetPtr wdiget;
    int id = 0;
    int lv = 0;
    eng::ui::ImageViewPtr headBig, ImageS, statusImage;
    eng::ui::WidgetPtr headTiao, hint;
    struct Row {
        eng::ui::LoadingBarPtr current, next;
        int column = 0;  // of updateProportion
        int fire = 0;    // the shared fire that follows it, 1 at the bottom row
    };
    std::array<Row, 5> rows;

private:
    WidgetFinder finder_;
    bool hiredLook_ = false;
};
using HeadPtr = std::shared_ptr<Head>;

class DlgMercenary : public Dlgbase {
public:
    static constexpr int kCards = 5;
    static constexpr float kOffset = 568;   // where the current card stands
    static constexpr float kSpacing = 546;  // between two cards

    static DlgPtr create(const WindowSpec& row);
    void show() override;

    void setFont();
    void FunButtleLvUp();
    void FunButtleRest();
    void FunButtle02();  // shop
    void FunButtle05();  // add money (the shop)
    void FunButtleClear();
    void unLockMercenary(std::vector<int>& levels, int partnerId);
    void lvUpMercenary(std::vector<int>& levels, int partnerId, int oldLevel);
    void updateButton(int partnerId, bool animate);
    void updateRest(bool animate);
    void updateAll();
    void updateScrollViewHead(int previous);
    // The card index the scroll position reaches (held within 1 to 5) and the fraction past it.
    struct Index {
        int index = 1;
        double fraction = 0;
    };
    Index getScrollViewIndex(int current, std::optional<double> threshold) const;
    void onTouchBegan() { MouseNowstate = 1; }
    void onTouchMoved() { MouseNowstate = 2; }
    void onTouchEnded();
    // The shared fires: attached to the layout root while a row fills.
    void addEmitter(int k);
    void removeEmitter(int k);
    eng::ParticleSystem* emitter(int k) const;

    // The saved partner levels, each held within 0 to 5 (logged when not).
    static std::vector<int> partnerLevels();
    static int partnerLevel(int partnerId);

    int nowHeadIndex = 1;
    int nowFightHeadIndex = 0;
    std::vector<HeadPtr> headArray;
    int MouseNowstate = 0;
    std::array<eng::ParticleSystemPtr, 5> emitter1;
    GUIbuttonPtr buttonRest, buttonlvUP, closeButton, shopButton, addButton;
    eng::ui::WidgetPtr Plane_explain, Plane_lock, Image_maxlv;
    eng::ui::TextPtr lock_lv, explainLabel, lvupName, lvupPrice, restLabel;
    eng::ui::ImageViewPtr Image_icon, priceIcon;
    eng::SpritePtr spriteLeft, spriteRight, kuanView;
    eng::ui::ScrollViewPtr ScrollView;
    TopBar top;

private:
    void createHeadAll();
    void snap();
    void liveScale();
    void syncDecorations();
    void runArrows();
    void deployedFromSave();
    eng::Vec2 restPlace_, lvupPlace_;
};
