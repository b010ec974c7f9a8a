#pragma once
// Finds a node below a root by tag (depth first, root first) or by name
// (root, then every direct child, then each child's subtree in order).
#include <string>

#include "engine/node.hpp"

class LayoutUIManage {
public:
    static LayoutUIManage& getInstance();
    eng::Node* seekNodeByTag(eng::Node* root, int tag) const;
    eng::Node* seekNodeByName(eng::Node* root, const std::string& name) const;
};

// The one instance.
inline LayoutUIManage& UIManage() { return LayoutUIManage::getInstance(); }
