/*
 * Hops an object along a half sine above its rest position.
 */
#include "core/Bounce.h"

#include "platform/engine/Object.h"

#include <cmath>
#include <numbers>

namespace qm {

void Bounce::declare()
{
    field("height", height);
    field("seconds", seconds);
}

void Bounce::onEnable()
{
    // The resting_ flag keeps a repeated onEnable from taking a mid-hop position as the rest
    // place, which would make the object creep upwards.
    if (resting_)
        rest_ = object().localPosition();
    resting_ = false;
    time_ = 0;
}

void Bounce::onDisable()
{
    if (!resting_ && attached())
        object().setLocalPosition(rest_);
    resting_ = true;
}

void Bounce::update(float delta)
{
    if (seconds <= 0)
        return;
    time_ = std::fmod(time_ + delta, seconds);
    float const hop = height * std::abs(std::sin(std::numbers::pi_v<float> * time_ / seconds));
    object().setLocalPosition(rest_ + Vec2{0, hop});
}

}
