/*
 * Draws a node's children through a mask made by drawing another node, the stencil. visit() builds
 * the mask between beginStencil and endStencilMask, then draws the node itself before endStencil.
 * A stencil with no parent gets its enter, exit and cleanup calls from here.
 */
#include "engine/ui/clipping_node.hpp"

#include "engine/render.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng {

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto c = makeNode<ClippingNode>();
    c->setStencil(std::move(stencil));
    return c;
}
ClippingNode::ClippingNode() = default;

bool ClippingNode::stencilIsOwn() const { return stencil_ && stencil_->getParent() == nullptr; }

void ClippingNode::setStencil(NodePtr s) {
    // The old stencil must exit while stencil_ still points to it. The new one enters here only if
    // this node is already running; otherwise onEnter() does it.
    if (stencil_ && stencilIsOwn() && isRunning()) stencil_->onExit();
    stencil_ = std::move(s);
    if (stencil_ && stencilIsOwn() && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencilIsOwn()) stencil_->onEnter();
}
void ClippingNode::onExit() {
    if (stencilIsOwn() && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}
void ClippingNode::cleanup() {
    if (stencilIsOwn()) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& r, const Affine& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_) {
        // No stencil: an inverted clip shows everything, a plain one nothing.
        if (inverted_) Node::visit(r, parentToWorld);
        return;
    }
    Affine w = childToWorld(parentToWorld, *this);
    r.beginStencil(inverted_, alpha_);
    // visit() takes the parent's matrix, so the stencil gets w while Node::visit gets
    // parentToWorld.
    stencil_->visit(r, w);
    r.endStencilMask();
    Node::visit(r, parentToWorld);
    r.endStencil();
}

}  // namespace eng
