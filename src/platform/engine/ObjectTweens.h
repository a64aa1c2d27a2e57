#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Tween.h"

namespace qm {

// Tweens on objects. Each has the object itself as its target: it ends when the object is
// freed, and killTweens(object) ends its fades, moves and jumps alike. The values are read
// when each tween's first step begins.

// Fades the opacity group on the object; throws LookupError when it has none.
inline TweenHandle fadeOpacity(TweenManager& tweens, Object& object, float alpha, double duration,
    Ease ease = Ease::OutQuad)
{
    OpacityGroup* group = &object.need<OpacityGroup>();
    return tweens.create(object.weak_from_this())
        .to([group] { return double(group->alpha); }, [group](double a) { group->setAlpha(float(a)); }, alpha,
            duration, ease);
}

inline TweenHandle moveLocalX(TweenManager& tweens, Object& object, float x, double duration,
    Ease ease = Ease::OutQuad)
{
    Object* o = &object;
    return tweens.create(object.weak_from_this())
        .to([o] { return double(o->localPosition().x); },
            [o](double v) { o->setLocalPosition({float(v), o->localPosition().y}); }, x, duration, ease);
}

inline TweenHandle moveLocalY(TweenManager& tweens, Object& object, float y, double duration,
    Ease ease = Ease::OutQuad)
{
    Object* o = &object;
    return tweens.create(object.weak_from_this())
        .to([o] { return double(o->localPosition().y); },
            [o](double v) { o->setLocalPosition({o->localPosition().x, float(v)}); }, y, duration, ease);
}

// Moves the object to `end` in local space, hopping `count` times `height` units above its path.
inline TweenHandle localJump(TweenManager& tweens, Object& object, Vec2 end, float height, int count,
    double duration, Ease ease = Ease::OutQuad)
{
    Object* o = &object;
    return tweens.create(object.weak_from_this())
        .jump([o] { return o->localPosition(); }, [o](Vec2 p) { o->setLocalPosition(p); }, end, height, count,
            duration, ease);
}

inline void killTweens(TweenManager& tweens, Object& object) { tweens.kill(object.weak_from_this()); }

}
