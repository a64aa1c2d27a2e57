/*
 * Advances a real and a scaled clock by one frame: at scale 0.5, a 0.2 s delta adds 0.2 to the one
 * and 0.1 to the other.
 */
#include "platform/engine/Time.h"

#include <cmath>
#include <stdexcept>

namespace qm {

void Time::beginFrame(double real_delta)
{
    // Checked before any field changes, so a rejected delta leaves both clocks untouched.
    if (!std::isfinite(real_delta) || real_delta < 0)
        throw std::invalid_argument("frame delta must be a finite number of seconds, not negative");
    ++frame_count_;
    real_delta_ = real_delta;
    real_time_ += real_delta;
    delta_ = real_delta * time_scale_;
    time_ += delta_;
}

void Time::setTimeScale(double scale)
{
    if (!std::isfinite(scale) || scale < 0)
        throw std::invalid_argument("time scale must be finite and not negative");
    time_scale_ = scale;
}

}
