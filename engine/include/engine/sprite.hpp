#pragma once
// Textures (by asset path, through a cache), sprite frames cut from them, and
// sprites that show a frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.hpp"

namespace eng {

// What a drawing backend keeps for a texture (its pixels, its GPU copy).
struct TextureBackend {
    virtual ~TextureBackend() = default;
};

// Turns a picture file's bytes into what the drawing backend keeps for it,
// on any thread (null where it cannot); set by a backend that can do so
// off the main loop, so pictures are decoded by the loader thread.
using PictureDecoder = std::shared_ptr<TextureBackend> (*)(const std::vector<unsigned char>& bytes);
void setPictureDecoder(PictureDecoder d);
PictureDecoder pictureDecoder();

class Texture2D {
public:
    Texture2D(std::string path, int w, int h, bool placeholder)
        : path_(std::move(path)), w_(w), h_(h), placeholder_(placeholder) {}
    const std::string& path() const { return path_; }
    int width() const { return w_; }
    int height() const { return h_; }
    Size size() const { return Size(float(w_), float(h_)); }
    // True when the file was missing or unreadable: drawn as a visible stand-in.
    bool isPlaceholder() const { return placeholder_; }
    // Whatever the drawing backend keeps for this texture.
    std::shared_ptr<TextureBackend> backendData;

private:
    std::string path_;
    int w_, h_;
    bool placeholder_;
};
using TexturePtr = std::shared_ptr<Texture2D>;

class TextureCache {
public:
    // Loads (or returns the cached) texture for an asset path. A missing file
    // gives a placeholder texture and one log line naming the path.
    TexturePtr addImage(const std::string& path);
    TexturePtr getTextureForKey(const std::string& path) const;
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures() { cache_.clear(); }
    size_t size() const { return cache_.size(); }
    // Asset paths asked for that did not exist (each once).
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::unordered_map<std::string, TexturePtr> cache_;
    std::vector<std::string> missing_;
};

struct SpriteFrame {
    TexturePtr texture;
    Rect rect;            // in texture pixels, y down from the image's top
    bool rotated = false;
    Vec2 offset;          // drawn offset from the centre, y up
    Size originalSize;    // untrimmed size
    static std::shared_ptr<SpriteFrame> create(TexturePtr tex, Rect rect, bool rotated = false,
                                               Vec2 offset = {}, Size original = {});
};
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

// Named frames (from atlases or registered by code).
class SpriteFrameCache {
public:
    void addSpriteFrame(const SpriteFramePtr& f, const std::string& name) { frames_[name] = f; }
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void clear() { frames_.clear(); }

private:
    std::unordered_map<std::string, SpriteFramePtr> frames_;
};

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();  // empty sprite
    static std::shared_ptr<Sprite> create(const std::string& path);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& tex);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const SpriteFramePtr& f);
    // A frame of the frame cache; a name it lacks is treated as a file path.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();
    const char* typeName() const override { return "Sprite"; }

    void setTexture(const std::string& path);
    void setTexture(const TexturePtr& tex);
    const TexturePtr& getTexture() const { return texture_; }
    void setSpriteFrame(const SpriteFramePtr& f);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    Rect getTextureRect() const { return rect_; }
    void setTextureRect(Rect r);
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    void draw(Renderer& r, const Affine& toWorld) override;

protected:
    TexturePtr texture_;
    SpriteFramePtr frame_;
    Rect rect_;
    Vec2 frameOffset_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
