#pragma once

#include "core/GameController.h"
#include "core/OnlineRequestState.h"
#include "home/KiyakuPopUp.h"
#include "home/U20.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qm::testing {

constexpr char const* kTerms = "PopUpLayer/KiyakuPopUp";

// True once the terms of use over the title take taps.
inline bool termsOpen(Harness& harness)
{
    Object* terms = harness.engine().find(kTerms);
    return terms && terms->need<KiyakuPopUp>().flg;
}

// True once the title takes taps.
inline bool titleOpen(Harness& harness)
{
    Object* title = harness.engine().find("U20");
    return title && title->activeSelf() && title->need<U20>().flg;
}

// Steps frames until `ready` holds, at most `limit` of them; false when it never did.
template <class Ready>
bool stepUntil(Harness& harness, Ready ready, int limit = 600)
{
    for (int frame = 0; frame < limit; ++frame) {
        if (ready())
            return true;
        harness.step();
    }
    return ready();
}

// Runs frames (`frame` runs one) until `ready` holds, for what a thread of the game does in real
// time (the boot loader, a database, a web request): bounded by real time, never by a count of
// frames, which a loaded machine runs far more of than usual before the thread is done.
template <class Ready, class Frame>
bool frameUntilReady(Ready ready, Frame frame)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ready() && std::chrono::steady_clock::now() < give_up) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ready();
}

// Frames until the answer of a thread has arrived (see frameUntilReady).
template <class Ready>
bool stepUntilAnswered(Harness& harness, Ready ready)
{
    return frameUntilReady(ready, [&harness] { harness.step(); });
}

// Runs frames (`frame` runs one) while an online request runs, no faster than real time, so that
// the 7 s the screens wait are 7 s of the clock, as for a player, however long the request's work
// on its own threads (hashing a password takes a good part of a second) takes on a loaded machine;
// then the frames that show its result. An answer that comes within a few frames hides the loading
// overlay while it is still fading in, which takes it away 31 frames after it was shown: 60 frames
// cover that.
template <class Frame>
void awaitOnline(OnlineRequestState const& state, Frame frame)
{
    auto const start = std::chrono::steady_clock::now();
    auto const give_up = start + std::chrono::seconds(30);
    for (int frames = 0; state.load() == OnlineDbResult::NotYet && std::chrono::steady_clock::now() < give_up;) {
        if (std::chrono::steady_clock::now() - start >= frames * std::chrono::microseconds(16'667)) {
            frame();
            ++frames;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (int i = 0; i < 60; ++i)
        frame();
}
inline void awaitOnline(Harness& harness, OnlineRequestState const& state)
{
    awaitOnline(state, [&harness] { harness.step(); });
}

// Leaves the title as a player does once the splash is over: accepts the terms of use when they
// show (a first start), else presses start, and waits until the title is gone.
inline void startFromTitle(Harness& harness)
{
    ASSERT_TRUE(stepUntilAnswered(harness, [&] { return termsOpen(harness) || titleOpen(harness); }))
        << "the title never took taps";
    if (termsOpen(harness)) {
        harness.tap(std::string(kTerms) + "/Bg/Toggle");
        harness.tap(std::string(kTerms) + "/Bg/StartGame");
    } else {
        harness.tap("U20/Bg/Start");
    }
    ASSERT_TRUE(stepUntil(harness, [&] { return !harness.engine().find("U20"); })) << "the title never went";
    harness.step();
}

}
