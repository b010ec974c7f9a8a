#pragma once
// The game started with --board: the star board's own screens, the HUD
// "Game" and the start screen "mainUI", as a player gets them.
#include <gtest/gtest.h>

#include "ClusterBoard.hpp"
#include "GameFixture.hpp"
#include "UI/Dlg/DlgStarGame.hpp"
#include "UI/GameUIManager.hpp"
#include "config/Settings.hpp"
#include "manager/UserManager.hpp"

class BoardScreensFixture : public GameFixture {
protected:
    BoardScreensFixture() { startGameOnSetUp = false; }
    void SetUp() override {
        GameFixture::SetUp();
        Settings::current().set("board", boardFlag ? "true" : "false");
        startEngine();
        startGame();
        frames(1);
    }
    GameUIManager& ui() { return GameUIManager::instance(); }
    ClusterBoard& board() { return ClusterBoard::instance(); }
    UserManager& user() { return UserManager::instance(); }
    std::shared_ptr<DlgStarGame> hud() { return ui().find_window_as<DlgStarGame>("Game"); }
    void tapWidget(const std::string& window, const std::string& widget) {
        auto at = ui().widget_centre(window, widget);
        ASSERT_TRUE(at) << window << " shows no " << widget;
        tap(at->x, at->y);
    }
    eng::Node* widget(const std::string& window, const std::string& name) { return ui().find_widget(window, name); }
    std::string text(const std::string& name) {
        auto* t = dynamic_cast<eng::ui::Text*>(widget("Game", name));
        return t ? t->getString() : "(no text " + name + ")";
    }
    // Where a cell of the board is on the screen.
    eng::Vec2 onScreen(int column, int row) {
        return board().layer->convertToWorldSpace(board().POSITIONLIST[column - 1][row - 1]);
    }
    void tapCell(int column, int row) {
        eng::Vec2 p = onScreen(column, row);
        tap(p.x, p.y);
    }
    // The first cell, column by column, whose star has a same-colour neighbour.
    std::pair<int, int> aCluster() {
        for (int c = 1; c <= 10; ++c)
            for (int r = 1; r <= 10; ++r)
                if (Star* s = board().starlist[c - 1][r - 1]; s && !s->STAR_LIST.empty()) return {c, r};
        return {0, 0};
    }
    void newBoard() {
        tapWidget("mainUI", "Button_new");
        seconds(1.05);
    }
    bool boardFlag = true;
};
