#pragma once
// The weapons screen "CWq": the ten guns in a paging list, the selected gun's
// picture, stars, stat bars, clip, reserve and heat, and the buttons that
// unlock, upgrade, refill and cool it and put it into the two weapon slots a
// battle starts with (the second slot is bought for 25 gold bricks). Every
// price goes through the wallet and every change is saved at once.
//
// Made once, by the main loading screen. Every show starts on gun 1; the
// briefing then selects its recommended gun with setShowId. The hub's
// cooling tick redraws the heat bar through updatePerssNum. Closing waits
// 0.6 seconds before the view leaves; a show during that wait keeps it.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "UI/Dlg/Dlgbase.hpp"
#include "UI/Dlg/ScreenCalls.hpp"
#include "UI/Dlg/TopBar.hpp"
#include "UI/component/MyScrollView.hpp"
#include "engine/armature.hpp"
#include "engine/ui/particles.hpp"

struct GunConfig;

class DlgWq : public Dlgbase, public WeaponsCalls {
public:
    static constexpr const char* kMusic = "sounds/mainbgSound.mp3";
    static constexpr const char* kExport = "CUI/WQanimation/";

    static DlgPtr create(const WindowSpec& row);
    void show() override;
    void onhide(Callback callback = {}, bool cleanup = false) override;

    // --- called by other screens -------------------------------------------------
    void setShowId(int gunId) override;
    void updatePerssNum(int gunId) override;

    // --- operations -----------------------------------------------------------------
    void Setscrollview();
    void selectGun(int gunId);
    void updateGunListPanle(int gunId);
    void uodateGunlistInfo(int gunId, std::optional<int> previous = std::nullopt);
    // flag 0: right after an upgrade, the new star drops in.
    void setGunlevel(const GunConfig& gun, int flag);
    // The ten bar layers to 0, then the five rows fill for the selected gun.
    void updateGunListDate();
    void FunButtle06();  // unlock
    void setButtle06(int gunId);
    void FunButtle03();  // upgrade
    void setButtle03(int gunId);
    void FunButtle05();  // ammunition pack
    void FunButtle07();  // cool down
    void FunButtle04();  // equip or take out
    void setEquireiInfo(const std::vector<int>& slots);
    void btnChange();     // slot 1
    void btnDeblocking();  // slot 2, or buy it
    void EquipPanleExite();
    // The shared tip dialog's OK: 0 header, 1 the selected gun cooled, 2 the second slot added.
    void diaFuncs(int id);
    void setFont();
    void FunButtleClear();
    void FunButtle01();  // shop
    void FunButtle02();  // add money (the shop)

    // --- saved state as the screen reads it -------------------------------------------
    // The gun's level from "Lock", held within 0 to levelMax + 1 (logged when not).
    static int gunLevel(int gunId);
    // "sendLock" with one or two entries, each a gun of the table or 0 (logged when not).
    static std::vector<int> weaponSlots();
    // The frame a gun's picture holds for a level: 0 for 0 or 1, 20 x (level - 1) above.
    static int levelFrame(int level) { return level <= 1 ? 0 : 20 * (level - 1); }

    // --- state ------------------------------------------------------------------------
    int use = 0;
    bool bshengji = false;

    struct Cell {
        eng::ui::WidgetPtr root;
        GUIbuttonPtr tap;
        eng::ui::WidgetPtr mark1, mark2, lock, equipped;
        eng::ui::TextPtr name, unlockLevel;
        eng::ArmatureNodePtr model;
    };
    std::vector<Cell> cells;  // cell i - 1 shows gun i
    std::shared_ptr<MyScrollView> gunList;

    struct Bar {
        eng::ui::LoadingBarPtr current, next;
        eng::ParticleSystemPtr fire;
    };
    std::array<Bar, 5> bars;
    std::array<eng::ui::ImageViewPtr, 5> starPlaces, stars;

    eng::ui::WidgetPtr image02, display, displayEquipped, topLevelImage, lockNote, equipPanel;
    eng::ui::TextPtr nameLabel, descLabel, clipLabel, reserveLabel, upgradePrice, ammoPrice, unlockPrice,
        lockNoteLabel, equipCaption;
    eng::ui::ImageViewPtr unlockIcon;
    eng::ui::LoadingBarPtr heatBar;
    eng::ArmatureNodePtr bigModel;
    GUIbuttonPtr upgradeButton, equipButton, ammoButton, unlockButton, coolButton, closeButton, shopButton,
        moneyButton, panelClose, slot1Button, slot2Button;

    struct Slot {
        eng::ui::WidgetPtr frame, content;
        eng::ui::TextPtr name;
        eng::ArmatureNodePtr model;
    };
    std::array<Slot, 2> slots;
    eng::ui::WidgetPtr closedSlot;
    eng::ui::TextPtr slot2Caption;
    TopBar top;

private:
    void build();
    const GunConfig* selected() const;
    // Plays a gun picture held at a frame; a picture the export lacks stays as it was.
    static void holdGun(eng::ArmatureNode& model, const GunConfig& gun, int frame);
    void holdBigModel(int gunId);
    // The upgrade animation is over or replaced: the lock clears.
    void endUpgradeAnimation();
    // A price asked in the confirm box; OK pays and runs diaFuncs (paid); any answer refreshes the header.
    void askToPay(int kind, int64_t amount, const std::string& label, int paid);
    void drawSlot(Slot& s, int gunId);
    void slideEquipPanel(eng::Vec2 to);
    // Puts the selected gun into slot 1 or 2 (0-based index).
    void putInSlot(size_t index);
    // The owned-gun buttons in the order they slide home after an unlock.
    std::array<GUIbuttonPtr, 3> slideOrder() const { return {ammoButton, equipButton, upgradeButton}; }
    std::array<eng::Vec2, 3> buttonPlaces_{};
};
