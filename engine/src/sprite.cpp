/*
 * Loads textures and sprite frames through caches and draws them as sprites. TextureCache reads
 * only the size from the image header and makes a Texture2D, with a 64 x 64 placeholder when the
 * file is missing or unreadable as PNG or JPEG. A Sprite takes a whole texture or a frame of one;
 * either way it ends up with a texture, a source rectangle and a content size, from which draw()
 * builds the quad.
 */
#include "engine/sprite.hpp"

#include <atomic>
#include <fstream>

#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace eng {

namespace {

// Reads the pixel size from a PNG or JPEG header without decoding the image.
bool imageSize(const std::vector<unsigned char>& b, int& w, int& h) {
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        // Width and height are big-endian: bytes 00 00 01 00 give 256.
        w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
        h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        return w > 0 && h > 0;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (b[i] != 0xFF) return false;
            unsigned char m = b[i + 1];
            size_t len = (b[i + 2] << 8) | b[i + 3];
            // The start-of-frame markers hold the size, height first. C4, C8 and CC lie in the
            // same range but mark other segments, so they are left out.
            if ((m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
                (m >= 0xCD && m <= 0xCF)) {
                h = (b[i + 5] << 8) | b[i + 6];
                w = (b[i + 7] << 8) | b[i + 8];
                return w > 0 && h > 0;
            }
            // The segment length counts its own two bytes but not the two marker bytes, hence the
            // 2.
            i += 2 + len;
        }
    }
    return false;
}

// Atomic because it may be set on one thread while the resource worker reads it.
std::atomic<PictureDecoder> decoder{nullptr};

}  // namespace

void setPictureDecoder(PictureDecoder d) { decoder.store(d); }
PictureDecoder pictureDecoder() { return decoder.load(); }

TexturePtr TextureCache::addImage(const std::string& path) {
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
    int w = 64, h = 64;
    bool placeholder = true;
    if (auto bytes = engine().files().readBytes(path)) {
        if (imageSize(*bytes, w, h)) placeholder = false;
        else notice("TextureCache: not a PNG or JPEG image: " + path);
    } else {
        notice("TextureCache: missing image: " + path);
        missing_.push_back(path);
    }
    // imageSize may have written a zero or negative size before it failed, so both are set again.
    if (placeholder) w = h = 64;
    auto tex = std::make_shared<Texture2D>(path, w, h, placeholder);
    // Placeholders are cached too, so a missing file is reported once and not looked for again
    // while its entry stays.
    cache_[path] = tex;
    return tex;
}

TexturePtr TextureCache::getTextureForKey(const std::string& path) const {
    auto it = cache_.find(path);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 means that only the cache still holds the texture.
    std::erase_if(cache_, [](auto& kv) { return kv.second.use_count() == 1; });
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr tex, Rect rect, bool rotated, Vec2 offset,
                                                 Size original) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture = std::move(tex);
    f->rect = rect;
    f->rotated = rotated;
    f->offset = offset;
    // Without an untrimmed size the frame counts as untrimmed.
    f->originalSize = (original.width > 0 || original.height > 0) ? original : rect.size;
    return f;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
    auto s = create();
    s->setTexture(path);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& tex) {
    auto s = create();
    s->setTexture(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFramePtr& f) {
    auto s = create();
    s->setSpriteFrame(f);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    if (auto f = director().getSpriteFrameCache().getSpriteFrameByName(name)) return createWithSpriteFrame(f);
    // With no frame of that name, the name is taken as an image path.
    return create(name);
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

void Sprite::setTexture(const std::string& path) { setTexture(director().getTextureCache().addImage(path)); }

void Sprite::setTexture(const TexturePtr& tex) {
    texture_ = tex;
    // Drops the old frame and its offset, which would otherwise shift the new texture. A null
    // texture leaves an empty rectangle, and draw() skips it.
    frame_.reset();
    frameOffset_ = {};
    rect_ = tex ? Rect(0, 0, float(tex->width()), float(tex->height())) : Rect();
    setContentSize(rect_.size);
}

void Sprite::setSpriteFrame(const SpriteFramePtr& f) {
    frame_ = f;
    // A null frame clears only frame_; texture, rectangle and size stay as they were.
    if (!f) return;
    texture_ = f->texture;
    rect_ = f->rect;
    frameOffset_ = f->offset;
    setContentSize(f->originalSize);
}

void Sprite::setTextureRect(Rect r) {
    rect_ = r;
    setContentSize(r.size);
}

void Sprite::draw(Renderer& r, const Affine& toWorld) {
    if (!texture_) return;
    uint8_t a = getDisplayedOpacity();
    if (a == 0) return;
    // The frame's drawn rectangle, centred in the untrimmed size and moved by its offset.
    float w = rect_.size.width, h = rect_.size.height;
    // A 60 x 40 rectangle in an untrimmed 100 x 80 with offset (5, -3) starts at x = 20 + 5 = 25
    // and y = 20 - 3 = 17.
    float x0 = (size_.width - w) / 2 + frameOffset_.x;
    float y0 = (size_.height - h) / 2 + frameOffset_.y;
    Quad q;
    q.corners[0] = toWorld.apply({x0, y0});
    q.corners[1] = toWorld.apply({x0 + w, y0});
    q.corners[2] = toWorld.apply({x0 + w, y0 + h});
    q.corners[3] = toWorld.apply({x0, y0 + h});
    if (flipX_) {
        // Swapping the positions under fixed texture corners mirrors the picture.
        std::swap(q.corners[0], q.corners[1]);
        std::swap(q.corners[2], q.corners[3]);
    }
    if (flipY_) {
        std::swap(q.corners[0], q.corners[3]);
        std::swap(q.corners[1], q.corners[2]);
    }
    Color3B c = getDisplayedColor();
    r.drawTexture(texture_, rect_, q, Color4B(c.r, c.g, c.b, a), blend_, isGreyInTree());
}

}  // namespace eng
