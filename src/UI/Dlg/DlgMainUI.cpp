#include "UI/Dlg/DlgMainUI.hpp"

#include "ClusterBoard.hpp"
#include "GameEngineHelper.hpp"
#include "UI/Dlg/DlgStarGame.hpp"
#include "UI/GameUIManager.hpp"
#include "manager/UserManager.hpp"

namespace {
// The node the board stands on: the HUD's, which must exist first.
eng::NodePtr boardParent() {
    auto& ui = GameUIManager::instance();
    if (!ui.find_window("Game")) ui.show_window("Game");
    auto hud = ui.find_window_as<DlgStarGame>("Game");
    if (!hud) eng::log("mainUI: there is no star board HUD \"Game\" to start a board on");
    return hud ? hud->boardParent() : nullptr;
}
}  // namespace

DlgPtr DlgMainUI::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgMainUI>();
    d->buildView(row);
    std::weak_ptr<DlgMainUI> self = d;
    d->newButton = d->wrapButton("Button_new", [self] {
        if (auto s = self.lock()) s->newBoard();
    });
    d->continueButton = d->wrapButton("Button_continue", [self] {
        if (auto s = self.lock()) s->savedBoard();
    });
    return d;
}

void DlgMainUI::openBoard() {
    auto& ui = GameUIManager::instance();
    ui.show_window("Game");
    ui.show_window("mainUI");
}

void DlgMainUI::show() {
    Dlgbase::show();
    GAMEENGINEHELPER::SetString_Engine(widget<eng::ui::Text>("Label_best").get(),
                                       "最高分 " + std::to_string(UserManager::instance().getHighestScore()));
    // A finished board saved by a quit is offered too: its level ends again at once.
    widget("Button_continue")->setVisible(ClusterBoard::hasSavedBoard());
}

void DlgMainUI::newBoard() {
    if (!isShowing) return;
    if (auto parent = boardParent()) ClusterBoard::instance().gamestart(parent);
}

void DlgMainUI::savedBoard() {
    if (!isShowing) return;
    auto parent = boardParent();
    if (!parent) return;
    // A restore does not hide the start screen itself.
    GameUIManager::instance().hide_window("mainUI");
    ClusterBoard::instance().lastGamestart(parent);
}
