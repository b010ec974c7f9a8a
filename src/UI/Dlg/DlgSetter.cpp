/*
 * Wires a close button that hides the dialog and opens the menu, and looks up two check boxes.
 * create does not attach the boxes' listeners; that takes a call of InitChek.
 */
#include "UI/Dlg/DlgSetter.hpp"

#include "UI/GameUIManager.hpp"
#include "engine/log.hpp"

DlgPtr DlgSetter::create(const WindowSpec& row) {
    auto d = std::make_shared<DlgSetter>();
    d->buildView(row);
    std::weak_ptr<DlgSetter> self = d;
    d->closeButton = d->wrapButton(
        "Button_Clear_0_1",
        [self] {
            if (auto s = self.lock()) s->FunButtleClear();
        },
        d->Panel.get());
    auto holder = d->widget("Image_1_0", d->Panel.get());
    d->box1 = d->widget<eng::ui::CheckBox>("CheckBox_2", holder.get());
    d->box2 = d->widget<eng::ui::CheckBox>("CheckBox_12", holder.get());
    return d;
}

void DlgSetter::InitChek() {
    for (auto& box : {box1, box2}) {
        box->setSelected(false);
        box->addEventListener([](eng::ui::CheckBox* b, eng::ui::CheckBox::EventType e) {
            // The event arrives after the box has changed, so setting the opposite state restores
            // the old one: ticking an empty box reports SELECTED and is set back to false. The log
            // names the state the box ends up in.
            bool ticked = e == eng::ui::CheckBox::EventType::SELECTED;
            eng::log(ticked ? "未选中" : "选中");
            b->setSelected(!ticked);
        });
    }
}

void DlgSetter::FunButtleClear() {
    eng::log("隐藏窗口CSter");
    GameUIManager::instance().hide_window("CSetrer", [] {});
    GameUIManager::instance().show_window("Menu");
}
