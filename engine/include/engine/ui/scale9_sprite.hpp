#pragma once
// A sprite drawn in nine slices, so that it stretches without stretching its
// corners.
#include "engine/sprite.hpp"

namespace eng {

class Scale9Sprite : public Node {
public:
    static std::shared_ptr<Scale9Sprite> create(const std::string& path, Rect capInsets = {});
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(const SpriteFramePtr& f, Rect capInsets = {});
    Scale9Sprite();
    const char* typeName() const override { return "Scale9Sprite"; }
    void setTexture(const std::string& path);
    void setSpriteFrame(const SpriteFramePtr& f);
    const TexturePtr& getTexture() const { return tex_; }
    Rect getTextureRect() const { return src_; }
    // Insets in pixels of the frame: the centre slice; zero means thirds.
    void setCapInsets(Rect r) { insets_ = r; }
    Rect getCapInsets() const { return insets_; }
    Size getOriginalSize() const { return src_.size; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    void draw(Renderer& r, const Affine& toWorld) override;

private:
    TexturePtr tex_;
    Rect src_;
    Rect insets_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

}  // namespace eng
