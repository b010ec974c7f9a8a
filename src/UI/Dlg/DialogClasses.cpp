/*
 * Ties each window name to the create function of its dialog class by handing the pairs to the
 * window manager. The create functions are passed on here, not called. The headers above are
 * needed because the functions are named directly, and a new screen adds both its include and its
 * line.
 */
#include "UI/Dlg/DialogClasses.hpp"

#include "UI/Dlg/DlgBuyPro.hpp"
#include "UI/Dlg/DlgCJAchievement.hpp"
#include "UI/Dlg/DlgDLPrompt.hpp"
#include "UI/Dlg/DlgGame.hpp"
#include "UI/Dlg/DlgGetready.hpp"
#include "UI/Dlg/DlgLandingUI.hpp"
#include "UI/Dlg/DlgLottery.hpp"
#include "UI/Dlg/DlgMainLoading.hpp"
#include "UI/Dlg/DlgMenu.hpp"
#include "UI/Dlg/DlgMercenary.hpp"
#include "UI/Dlg/DlgNewMonster.hpp"
#include "UI/Dlg/DlgPause.hpp"
#include "UI/Dlg/DlgPromptBox.hpp"
#include "UI/Dlg/DlgRW.hpp"
#include "UI/Dlg/DlgMainUI.hpp"
#include "UI/Dlg/DlgGuide.hpp"
#include "UI/Dlg/DlgSJPrompt.hpp"
#include "UI/Dlg/DlgSceneLoading.hpp"
#include "UI/Dlg/DlgSettlement.hpp"
#include "UI/Dlg/DlgSetter.hpp"
#include "UI/Dlg/DlgShare.hpp"
#include "UI/Dlg/DlgShop.hpp"
#include "UI/Dlg/DlgStarGame.hpp"
#include "UI/Dlg/DlgTask.hpp"
#include "UI/Dlg/DlgWq.hpp"
#include "UI/Dlg/Dlgbad.hpp"
#include "UI/GameUIManager.hpp"

// The names are plain strings that the compiler cannot check: a window has to be shown and hidden
// by exactly the spelling used here.
void registerDialogClasses(GameUIManager& m) {
    // In the order of the module list. A name needs its row in GameUIManager::registry() too.
    m.registerClass("CLandingUI", DlgLandingUI::create);
    m.registerClass("mainloading", DlgMainLoading::create);
    m.registerClass("Menu", DlgMenu::create);
    m.registerClass("Lottery", DlgLottery::create);
    m.registerClass("CRW", DlgRW::create);
    m.registerClass("CJAchievement", DlgCJAchievement::create);
    m.registerClass("CDLPrompt", DlgDLPrompt::create);
    m.registerClass("Mercenary", DlgMercenary::create);
    m.registerClass("CWq", DlgWq::create);
    m.registerClass("CShop", DlgShop::create);
    // The spelling of this name differs from that of its class, and changing it here alone would
    // part it from the places that use it.
    m.registerClass("CSetrer", DlgSetter::create);
    m.registerClass("CSJPrompt", DlgSJPrompt::create);
    m.registerClass("guide", DlgGuide::create);
    m.registerClass("buyView", DlgBuyPro::create);
    m.registerClass("CPromptBox", DlgPromptBox::create);
    m.registerClass("mbad", Dlgbad::create);
    // "Game" and "CGame" are two different windows: this one makes a DlgStarGame, while "CGame"
    // further down makes the DlgGame that BattleLoader shows as the battle's HUD.
    m.registerClass("Game", DlgStarGame::create);
    m.registerClass("mainUI", DlgMainUI::create);
    // The screens before a battle, and the record card.
    m.registerClass("CTask", DlgTask::create);
    m.registerClass("CGetready", DlgGetready::create);
    m.registerClass("CNewMonster", DlgNewMonster::create);
    m.registerClass("CSceneLoading", DlgSceneLoading::create);
    m.registerClass("CGame", DlgGame::create);
    m.registerClass("CShare", DlgShare::create);
    // DlgYBPrompt has no header named after it in the list above, so its declaration comes in
    // through one of the other includes.
    m.registerClass("CYBPrompt", DlgYBPrompt::create);
    // The battle's end: the pause menu and the result screen.
    m.registerClass("CPause", DlgPause::create);
    m.registerClass("CSettlement", DlgSettlement::create);
}
