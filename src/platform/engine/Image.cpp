/*
 * Resolves a sprite path to a texture on demand and caches the outcome, a failed lookup included,
 * in mutable members so that const callers can trigger the load. A new path resets that cache.
 */
#include "platform/engine/Image.h"

#include "platform/engine/Engine.h"
#include "platform/media/Resources.h"

namespace qm {

bool Image::setSprite(std::string path)
{
    sprite_ = std::move(path);
    texture_.reset();
    streaming_ = {};
    resolved_ = sprite_.empty();
    if (!resolved_ && engine() && !stream)
        texture();
    return sprite_.empty() || texture_ != nullptr;
}

TexturePtr const& Image::texture() const
{
    if (resolved_)
        return texture_;
    Engine* e = engine();
    if (!e)
        return texture_;
    if (!stream) {
        texture_ = e->resources().texture(sprite_);
        resolved_ = true;
        return texture_;
    }
    if (!streaming_.valid())
        streaming_ = e->resources().prefetch(sprite_);
    // A zero wait polls without blocking; until the worker is done the caller gets null and asks
    // again later.
    if (streaming_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        texture_ = e->resources().texture(sprite_);
        streaming_ = {};
        resolved_ = true;
    }
    return texture_;
}

Vec2 Image::nativeSize() const
{
    auto const& t = texture();
    return t ? Vec2{static_cast<float>(t->width()), static_cast<float>(t->height())} : Vec2{};
}

void Image::setNativeSize()
{
    if (hasPicture())
        object().setSize(nativeSize());
}

Rect fitPreservingAspect(Rect box, Vec2 picture)
{
    if (picture.x <= 0 || picture.y <= 0 || box.w <= 0 || box.h <= 0)
        return box;
    // The smaller ratio wins: a 200x100 picture in a 100x100 box gets scale 0.5 and becomes
    // 100x50, moved 25 up to centre it.
    float scale = std::min(box.w / picture.x, box.h / picture.y);
    float w = picture.x * scale;
    float h = picture.y * scale;
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

}
