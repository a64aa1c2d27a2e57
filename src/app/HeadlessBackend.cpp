#include "app/HeadlessBackend.h"

#include <csignal>

namespace qm {

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;

void requestStop(int)
{
    g_stop_requested = 1;
}

}

HeadlessBackend::HeadlessBackend()
{
    // Without a window, Ctrl-C and a termination request are the way to quit cleanly.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

Lifecycle HeadlessBackend::poll(std::vector<InputEvent>&)
{
    return g_stop_requested ? Lifecycle::Quit : Lifecycle::None;
}

TexturePtr HeadlessBackend::capture(DrawList const& list)
{
    if (!canvas_)
        canvas_ = SoftwareCanvas::create(1, 1);
    return canvas_ ? canvas_->renderer().capture(list) : nullptr;
}

}
