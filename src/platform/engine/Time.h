#pragma once

#include <cstdint>

namespace qm {

// The frame clock. Scaled time drives gameplay waits and tweens; real time ignores the scale
// (pauses set the scale to 0 and real-time waits still run).
class Time {
public:
    // The headless backend advances exactly this much real time per frame.
    static constexpr double kFixedStep = 1.0 / 60.0;
    // Waits and tweens count a time within this margin as reached, so that sums of 1/60 s
    // steps land on whole durations (15 frames make a 0.25 s fade, not 16).
    static constexpr double kEpsilon = 1e-9;

    // Starts the next frame, real_delta seconds after the previous one. Throws
    // std::invalid_argument for a negative or non-finite delta.
    void beginFrame(double real_delta);

    double time() const { return time_; }
    double deltaTime() const { return delta_; }
    double realTime() const { return real_time_; }
    double realDeltaTime() const { return real_delta_; }
    // Frames begun so far; 0 before the first frame.
    std::uint64_t frameCount() const { return frame_count_; }

    double timeScale() const { return time_scale_; }
    // Takes effect from the next frame. Throws std::invalid_argument for a negative or
    // non-finite scale.
    void setTimeScale(double scale);

private:
    double time_ = 0;
    double delta_ = 0;
    double real_time_ = 0;
    double real_delta_ = 0;
    double time_scale_ = 1;
    std::uint64_t frame_count_ = 0;
};

}
