/*
 * Carries out script steps on the headless harness and turns its refusals into the text a script
 * reports. An empty optional means the step succeeded, a string says why it did not. Frames that
 * the host advances itself go through step(), which runs the per-frame callback ahead of the
 * harness's own frame.
 */
#include "app/HarnessHost.h"

#include <fstream>

#include "app/AppLoop.h"
#include "app/Flick.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"

namespace qm {

void HarnessHost::step()
{
    // An empty std::function throws when called, so a host built without a callback skips it.
    if (every_frame_)
        every_frame_();
    harness_.step();
}

std::optional<std::string> HarnessHost::runFrames(long frames)
{
    for (long i = 0; i < frames; ++i)
        step();
    return std::nullopt;
}

std::optional<std::string> HarnessHost::whyNotTappable(std::string const& path)
{
    if (std::string why = harness_.whyNotTappable(path); !why.empty())
        return why;
    // Reached only when the harness has no objection of its own; an empty string means none here
    // too.
    if (std::string why = whyNotFullyShown(harness_.require(path)); !why.empty())
        return why;
    return std::nullopt;
}

std::optional<std::string> HarnessHost::tap(std::string const& path)
{
    try {
        harness_.tap(path);
    } catch (HarnessError const& e) {
        return e.what();
    }
    return std::nullopt;
}

std::optional<std::string> HarnessHost::type(std::string const& path, std::string const& text)
{
    try {
        harness_.type(path, text);
    } catch (HarnessError const& e) {
        return e.what();
    } catch (LookupError const& e) {
        return e.what();
    }
    return std::nullopt;
}

std::optional<std::string> HarnessHost::flick(FlickDirection direction)
{
    // A frame follows each event, so the gesture is spread over several frames.
    for (PointerEvent const& event : flickGesture(direction, 0)) {
        harness_.send(event);
        step();
    }
    return std::nullopt;
}

std::optional<std::string> HarnessHost::send(InputEvent const& event)
{
    harness_.send(event);
    step();
    return std::nullopt;
}

std::optional<std::string> HarnessHost::screenshot(std::string const& file)
{
    return writeScreenshot(harness_.engine().captureScreen(), file);
}

std::optional<std::string> HarnessHost::dump(std::string const& file)
{
    return writeTreeDump(harness_.engine(), file);
}

}
