/*
 * Builds a nine-slice sprite from a named atlas frame and stores it as the node's view.
 */
#include "UI/component/Scale9Sprite.hpp"

#include "UI/UiSeams.hpp"
#include "engine/log.hpp"

std::shared_ptr<ExtScale9Sprite> ExtScale9Sprite::create(const std::string& atlas, const std::string& key,
                                                         eng::Rect capInsets) {
    auto s = std::make_shared<ExtScale9Sprite>();
    auto frame = UiSeams::instance().uiFrame(atlas, key);
    if (!frame) eng::notice("ExtScale9Sprite: atlas " + atlas + " has no frame " + key);
    // A missing frame is reported but still yields a sprite, so create returns an object either
    // way.
    s->view = frame ? eng::Scale9Sprite::createWithSpriteFrame(frame, capInsets) : eng::Scale9Sprite::create("", capInsets);
    return s;
}
