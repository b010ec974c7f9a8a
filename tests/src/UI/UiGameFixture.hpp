#pragma once
// The whole game started headless without the hub (the start-up's screens put
// away), with the UI framework's outside calls (usage events, tutorial checks)
// written into one journal, and a dialog class of our own for windows whose
// screens are not part of these tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "UI/GameUIManager.hpp"
#include "UI/UiSeams.hpp"
#include "core/LayerManager.hpp"

class UiGameFixture : public GameFixture {
protected:
    void SetUp() override {
        parkStartupScreens = true;
        GameFixture::SetUp();
        frames(1);
        auto& s = UiSeams::instance();
        s.addLog = [this](const std::string& id, long long v) { journal.push_back("event " + id + " " + std::to_string(v)); };
        s.panduan = [this](const std::string& w) { journal.push_back("guide " + w); };
    }
    GameUIManager& ui() { return GameUIManager::instance(); }
    eng::Layer* uiLayer() { return LayerManager::instance().get_layer_ui(); }
    // Taps the centre of a widget of a window's layout.
    void tapWidget(const std::string& window, const std::string& widget) {
        eng::Node* n = ui().find_widget(window, widget);
        ASSERT_NE(n, nullptr) << window << " has no " << widget;
        tapNode(*n);
    }
    std::string joined() const {
        std::string s;
        for (auto& j : journal) s += (s.empty() ? "" : " | ") + j;
        return s;
    }
    std::vector<std::string> journal;
};

// A dialog built by the habit: colour layer, layout, Panel; its show and
// hide are written into the journal. With a delay it hides after the
// closing wait.
class JournalDlg : public Dlgbase {
public:
    JournalDlg(std::vector<std::string>& j, double delay) : journal_(j), delay_(delay) {}
    static GameUIManager::Factory factory(std::vector<std::string>& j, double delay = 0,
                                          std::function<void(JournalDlg&)> onShow = {}) {
        return [&j, delay, onShow](const WindowSpec& row) {
            auto d = std::make_shared<JournalDlg>(j, delay);
            d->buildView(row);
            d->onShow_ = onShow;
            j.push_back("create " + row.name);
            return d;
        };
    }
    void show() override {
        journal_.push_back("show " + windowName);
        Dlgbase::show();
        if (onShow_) onShow_(*this);
    }
    void onhide(Callback cb = {}, bool cleanup = false) override {
        journal_.push_back("hide " + windowName);
        if (delay_ > 0) hideAfter(delay_, std::move(cb));
        else Dlgbase::onhide(std::move(cb), cleanup);
    }
    using Dlgbase::wrapButton;

private:
    std::vector<std::string>& journal_;
    double delay_;
    std::function<void(JournalDlg&)> onShow_;
};
