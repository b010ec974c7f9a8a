#pragma once
// Finds the widgets a screen looks up in its layout. A missing widget is
// logged once, naming the layout and the widget, and answered by a detached
// stand-in of the asked kind, so a broken layout file never crashes a screen.
#include <deque>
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
    // A widget of the layout by name; with `under`, the first one below that
    // node (never the node itself: a layout may nest a widget in one of the
    // same name), children before grandchildren.
    template <class T = eng::ui::Widget>
    std::shared_ptr<T> get(const std::string& name, eng::Node* under = nullptr) {
        eng::Node* root = under ? under : root_;
        if (auto p = std::dynamic_pointer_cast<T>(under ? below(under, name) : eng::ui::seekPtrByName(root, name))) return p;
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
    static eng::NodePtr below(eng::Node* under, const std::string& name) {
        std::deque<eng::Node*> q{under};
        while (!q.empty()) {
            eng::Node* n = q.front();
            q.pop_front();
            for (auto& c : n->getChildren()) {
                if (c->getName() == name) return c;
                q.push_back(c.get());
            }
        }
        return nullptr;
    }
    eng::Node* root_ = nullptr;
    std::string file_;
    std::map<std::string, eng::NodePtr> standIns_;
};
