#pragma once

#include <future>
#include <string>

#include "platform/engine/Component.h"
#include "platform/gfx/Texture.h"

namespace qm {

// A picture by resource path, tinted by `color`. With no sprite path the image is a solid
// rectangle of `color`; with a path that names no picture it draws nothing.
class Image : public ComponentOf<Image> {
public:
    static constexpr std::string_view kTypeName = "Image";
    static constexpr uint32_t kKindBit = ComponentKinds::Image;

    Color color;
    bool preserve_aspect = false;
    bool raycast = true;
    // Decoded on a worker: the image draws nothing until its picture is ready (a picture that
    // must not hold up the frame it first shows in, such as the boot view's).
    bool stream = false;

    std::string const& sprite() const { return sprite_; }
    // Loads the picture through the engine's resources when the object is in an engine's tree
    // (else on first draw). Returns whether it was found; an empty path clears the picture.
    bool setSprite(std::string path);
    // The picture, loading it if needed; null when there is none or it was not found.
    TexturePtr const& texture() const;
    bool hasPicture() const { return texture() != nullptr; }
    // The picture's size in pixels (canvas units at scale 1); 0,0 when there is none.
    Vec2 nativeSize() const;
    void setNativeSize();

    bool raycastTarget() const override { return raycast; }

private:
    std::string sprite_;
    mutable TexturePtr texture_;
    mutable std::shared_future<TexturePtr> streaming_;
    mutable bool resolved_ = true;
};

// A texture made or downloaded at run time (photos, web pictures), tinted by `color`.
class RawImage : public ComponentOf<RawImage> {
public:
    static constexpr std::string_view kTypeName = "RawImage";
    static constexpr uint32_t kKindBit = ComponentKinds::RawImage;

    TexturePtr texture;
    Color color;
    Rect uv{0, 0, 1, 1};  // part of the texture shown, in fractions
    bool raycast = true;

    bool raycastTarget() const override { return raycast; }
};

// Where a picture of `picture` size lands inside `box` when its aspect is kept.
Rect fitPreservingAspect(Rect box, Vec2 picture);

}
