/*
 * Runs check boxes as a group in which the unselected box marks the choice. Initer and setMode set
 * that state from code, while RadioButtons installs listeners that set it when a widget changes.
 */
#include "UI/component/CheckBox.hpp"

std::shared_ptr<CheckBox> CheckBox::create(std::vector<eng::ui::CheckBoxPtr> widgets) {
    auto c = std::make_shared<CheckBox>();
    c->tableObj = std::move(widgets);
    return c;
}

void CheckBox::Initer() {
    for (size_t i = 0; i < tableObj.size(); ++i) tableObj[i]->setSelected(i != 0);
}

bool CheckBox::RadioButtons(std::function<void(int)> callback) {
    if (tableObj.size() < 2) return false;
    std::weak_ptr<AbstractNode> self = weak_from_this();
    for (size_t i = 0; i < tableObj.size(); ++i) {
        int index = int(i) + 1;
        tableObj[i]->addEventListener([self, index, callback](eng::ui::CheckBox*, eng::ui::CheckBox::EventType) {
            auto s = self.lock();
            if (!s) return;
            auto& group = static_cast<CheckBox&>(*s);
            // Goes over the group as it is at the time of the change, so boxes added after
            // RadioButtons are reset too.
            for (auto& w : group.tableObj) w->setSelected(true);
            group.tableObj[size_t(index - 1)]->setSelected(false);
            if (callback) callback(index);
        });
    }
    return true;
}

void CheckBox::setMode(int index, std::function<void(int)> callback) {
    for (auto& w : tableObj) w->setSelected(true);
    // With three boxes, index 2 unselects tableObj[1]; index 0 or 4 leaves them all selected.
    if (index >= 1 && size_t(index) <= tableObj.size()) tableObj[size_t(index - 1)]->setSelected(false);
    if (callback) callback(index);
}
