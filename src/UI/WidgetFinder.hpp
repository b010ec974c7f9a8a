#pragma once
// Finds the widgets a screen looks up in its layout. A missing widget is
// logged once, naming the layout and the widget, and answered by a detached
// stand-in of the asked kind, so a broken layout file never crashes a screen.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/log.hpp"
#include "engine/ui/widget.hpp"

class WidgetFinder {
public:
    void setRoot(eng::Node* root, std::string layoutFile) {
        root_ = root;
        file_ = std::move(layoutFile);
    }
    template <class T = eng::ui::Widget>
    std::shared_ptr<T> get(const std::string& name, eng::Node* under = nullptr) {
        eng::Node* root = under ? under : root_;
        if (auto p = std::dynamic_pointer_cast<T>(eng::ui::seekPtrByName(root, name))) return p;
        std::string key = name + "#" + typeid(T).name() + "#" + std::to_string(reinterpret_cast<uintptr_t>(root));
        auto it = standIns_.find(key);
        if (it != standIns_.end()) return std::static_pointer_cast<T>(it->second);
        eng::log("layout " + file_ + " has no widget \"" + name + "\"");
        auto n = T::create();
        n->setName(name);
        standIns_[key] = n;
        return n;
    }
    const std::string& file() const { return file_; }

private:
    eng::Node* root_ = nullptr;
    std::string file_;
    std::map<std::string, eng::NodePtr> standIns_;
};
