/*
 * Draws a texture, or one region of it, as nine patches stretched over the node's content size.
 * Both ways of choosing the image store a texture with its source rectangle and reset the content
 * size to that rectangle, so a caller that wants a stretched sprite sets the size after the image.
 * Drawing maps the stored rectangle onto whatever size is current.
 */
#include "engine/ui/scale9_sprite.hpp"

#include "engine/director.hpp"
#include "engine/engine.hpp"
#include "engine/ui/draw_util.hpp"

namespace eng {

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& path, Rect capInsets) {
    auto s = makeNode<Scale9Sprite>();
    s->setTexture(path);
    s->insets_ = capInsets;
    return s;
}
std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(const SpriteFramePtr& f, Rect capInsets) {
    auto s = makeNode<Scale9Sprite>();
    s->setSpriteFrame(f);
    s->insets_ = capInsets;
    return s;
}
Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Scale9Sprite::setTexture(const std::string& path) {
    tex_ = path.empty() ? nullptr : director().getTextureCache().addImage(path);
    src_ = textureRect(tex_);
    setContentSize(src_.size);
}

void Scale9Sprite::setSpriteFrame(const SpriteFramePtr& f) {
    // A null frame clears the texture, the source rectangle and the size, and draw then returns
    // early.
    tex_ = f ? f->texture : nullptr;
    src_ = f ? f->rect : Rect();
    setContentSize(src_.size);
}

void Scale9Sprite::draw(Renderer& r, const Affine& toWorld) {
    if (!tex_) return;
    Size s = getContentSize();
    drawNineSlice(r, tex_, src_, insets_, toWorld, Rect(0, 0, s.width, s.height), drawTint(*this), blend_,
                  isGreyInTree());
}

}  // namespace eng
