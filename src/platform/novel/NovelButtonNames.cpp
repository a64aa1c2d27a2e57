/*
 * Times a press on one of the bar's icon buttons and, once it is long enough, copies that button's
 * hidden name into the tip. The frame update finds the pressed button and drives the timer. The
 * tap handler must call takeRelease before acting, because that both hides the tip and swallows
 * the tap that ended the press.
 */
#include "platform/novel/NovelButtonNames.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Label.h"

namespace qm {

NovelButtonNames::NovelButtonNames(Object& bar) : bar_(bar), tip_(bar.require("Tip")) {}

void NovelButtonNames::update(double dt)
{
    Object* bar = bar_.get();
    if (!bar)
        return;
    Object* pressed = nullptr;
    for (auto const& child : bar->children())
        if (auto const* button = child->get<Button>(); button && button->pressed() && child->child("Icon"))
            pressed = child.get();
    if (pressed != held_.get()) {
        // A finger that let go, or moved on to another button, starts over.
        if (!pressed)
            hide();
        held_ = pressed ? ObjectRef(*pressed) : ObjectRef();
        held_for_ = 0;
    }
    if (!pressed || shown_)
        return;
    held_for_ += dt;
    if (held_for_ < kHold)
        return;
    Object* tip = tip_.get();
    Object const* name = pressed->child("Text");
    if (!tip || !name || !name->get<Label>())
        return;
    tip->require("Text").need<Label>().setText(name->get<Label>()->text());
    // Above the button, kept inside the bar's width.
    float const half = tip->rect().size.x / 2;
    float const centre = pressed->rect().position.x + pressed->rect().size.x / 2;
    // The tip's centre stays half its width from either edge: with a bar 600 wide and a tip 100
    // wide, a button centred at 20 puts the tip at 50. The tip must not be wider than the bar,
    // since std::clamp needs ordered bounds.
    tip->rect().position.x = std::clamp(centre, half, bar->size().x - half);
    tip->setActive(true);
    shown_ = true;
}

bool NovelButtonNames::takeRelease()
{
    if (!shown_)
        return false;
    hide();
    return true;
}

void NovelButtonNames::hide()
{
    shown_ = false;
    if (Object* tip = tip_.get())
        tip->setActive(false);
}

}
