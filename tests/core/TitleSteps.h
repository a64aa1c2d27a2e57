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

// Frames until an answer of the online database has arrived: it comes on the database's own
// thread, so the frames are paced by real time (one a millisecond, ten seconds at the most).
template <class Ready>
bool stepUntilAnswered(Harness& harness, Ready ready)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready() && std::chrono::steady_clock::now() < give_up) {
        harness.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ready();
}

// Runs frames (`frame` runs one) while an online request runs, one every 10 ms of real time, so
// that the work it does on its own threads (hashing a password takes a good part of a second) is
// done long before the 7 s of frames the screens wait; then the frames that show its result. An
// answer that comes within a few frames hides the loading overlay while it is still fading in,
// which takes it away 31 frames after it was shown: 60 frames cover that.
template <class Frame>
void awaitOnline(OnlineRequestState const& state, Frame frame)
{
    for (int i = 0; i < 400 && state.load() == OnlineDbResult::NotYet; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frame();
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
    ASSERT_TRUE(stepUntil(harness, [&] { return termsOpen(harness) || titleOpen(harness); }))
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
