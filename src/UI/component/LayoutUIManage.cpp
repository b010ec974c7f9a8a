/*
 * Searches a node tree by tag or by name. The result is a plain pointer that gives no ownership,
 * or null when the root is null or nothing matches.
 */
#include "UI/component/LayoutUIManage.hpp"

LayoutUIManage& LayoutUIManage::getInstance() {
    static LayoutUIManage one;
    return one;
}

eng::Node* LayoutUIManage::seekNodeByTag(eng::Node* root, int tag) const {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (auto& c : root->getChildren())
        if (eng::Node* f = seekNodeByTag(c.get(), tag)) return f;
    return nullptr;
}

eng::Node* LayoutUIManage::seekNodeByName(eng::Node* root, const std::string& name) const {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    const auto& kids = root->getChildren();
    for (auto& c : kids)
        if (c->getName() == name) return c.get();
    // Runs only after all direct children failed, so a direct child wins over a deeper namesake in
    // an earlier sibling.
    for (auto& c : kids)
        if (eng::Node* f = seekNodeByName(c.get(), name)) return f;
    return nullptr;
}
