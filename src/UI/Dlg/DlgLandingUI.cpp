/*
 * Builds a landing view whose two buttons share one action, and passes control to the main loading
 * window, either directly from show or through setout.
 */
#include "UI/Dlg/DlgLandingUI.hpp"

#include "UI/GameUIManager.hpp"

DlgPtr DlgLandingUI::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgLandingUI>();
    d->buildView(row);
    d->widget<eng::ui::ImageView>("Image_1", d->Panel.get())->loadTexture("CUI/bg1.png");
    std::weak_ptr<DlgLandingUI> self = d;
    auto out = [self] {
        if (auto s = self.lock()) s->setout();
    };
    auto b1 = d->widget<eng::ui::Button>("Button_1", d->Panel.get());
    auto b2 = d->widget<eng::ui::Button>("Button_2", d->Panel.get());
    b1->setVisible(kMode == 3);
    b2->setVisible(kMode == 3);
    d->login1 = d->wrapButton("Button_1", out, d->Panel.get());
    d->login2 = d->wrapButton("Button_2", out, d->Panel.get());
    return d;
}

// Replaces the base show without calling it, which is why the view built above stays off screen.
void DlgLandingUI::show() { GameUIManager::instance().show_window("mainloading"); }

void DlgLandingUI::setout() {
    GameUIManager::instance().show_window("mainloading");
    GameUIManager::instance().hide_window("CLandingUI");
}
