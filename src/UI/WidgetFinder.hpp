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
        if (auto p = std::dynamic_pointer_cast<T>(under ? below(under, name) : eng::ui::seekPtrByName(root, name)))
            return p;
        return standIn<T>(name, root);
    }
    // A widget by a path of names, "Image_02/Label_6/Button_05": each name is
    // a child of the widget before, or else its shallowest descendant of that
    // name, so a name repeated at several depths picks the one meant.
    template <class T = eng::ui::Widget>
    std::shared_ptr<T> getPath(const std::string& path, eng::Node* under = nullptr) {
        eng::Node* at = under ? under : root_;
        size_t start = 0;
        for (;;) {
            size_t slash = path.find('/', start);
            std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (slash == std::string::npos) return step<T>(at, name, path);
            at = step<eng::Node>(at, name, path).get();
            start = slash + 1;
        }
    }
    const std::string& file() const { return file_; }

private:
    template <class T>
    std::shared_ptr<T> step(eng::Node* at, const std::string& name, const std::string& path) {
        if (at)
            if (auto c = std::dynamic_pointer_cast<T>(at->getChildByName(name))) return c;
        if (at)
            if (auto d = std::dynamic_pointer_cast<T>(at->findDescendantByName(name))) return d;
        return standIn<T>(path, at);
    }
    // The logged stand-in for a name or path that names nothing below `at`.
    template <class T>
    std::shared_ptr<T> standIn(const std::string& path, eng::Node* at) {
        std::string key = path + "#" + typeid(T).name() + "#" + std::to_string(reinterpret_cast<uintptr_t>(at));
        auto it = standIns_.find(key);
        if (it != standIns_.end()) return std::static_pointer_cast<T>(it->second);
        eng::notice("layout " + file_ + " has no widget \"" + path + "\"");
        auto n = T::create();
        n->setName(path.substr(path.rfind('/') + 1));
        standIns_[key] = n;
        return n;
    }
    // Breadth-first below `under`, never `under` itself.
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
