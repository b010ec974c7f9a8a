#pragma once
// A radio group over check-box widgets: the chosen widget is the one NOT
// selected; every other widget of the group is selected. Indices count from 1.
#include <functional>
#include <memory>
#include <vector>

#include "UI/component/AbstractBase.hpp"
#include "engine/ui/widgets.hpp"

class CheckBox : public AbstractNode {
public:
    static std::shared_ptr<CheckBox> create(std::vector<eng::ui::CheckBoxPtr> widgets = {});
    void AddObj(const eng::ui::CheckBoxPtr& w) { tableObj.push_back(w); }
    // Widget 1 chosen.
    void Initer();
    // False (and nothing installed) with fewer than two widgets. A change on
    // widget i chooses it and calls back with i.
    bool RadioButtons(std::function<void(int)> callback = {});
    void setMode(int index, std::function<void(int)> callback = {});
    size_t GetLongs() const { return tableObj.size(); }

    std::vector<eng::ui::CheckBoxPtr> tableObj;
};
