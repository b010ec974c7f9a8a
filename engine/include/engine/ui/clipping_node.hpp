#pragma once
// Draws its children only where a stencil node draws (or, inverted, only
// where it does not). With an alpha threshold below 1, only stencil pixels
// whose alpha is above the threshold count.
#include "engine/node.hpp"

namespace eng {

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
    ClippingNode();
    const char* typeName() const override { return "ClippingNode"; }
    void setStencil(NodePtr s);
    const NodePtr& getStencil() const { return stencil_; }
    void setInverted(bool i) { inverted_ = i; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float a) { alpha_ = a; }
    float getAlphaThreshold() const { return alpha_; }

    void visit(Renderer& r, const Affine& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    bool stencilIsOwn() const;
    NodePtr stencil_;
    bool inverted_ = false;
    float alpha_ = 1;
};
using ClippingNodePtr = std::shared_ptr<ClippingNode>;

}  // namespace eng
