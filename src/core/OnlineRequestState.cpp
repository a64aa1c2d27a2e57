/*
 * Tracks one online request at a time in a single atomic word, with the ticket in the high half
 * and the result in the low half, so both change in one step. begin() opens a request, finish()
 * closes it, and the waiting routine polls for the end or forces a time-out.
 */
#include "core/OnlineRequestState.h"

#include "platform/engine/Time.h"

namespace qm {

OnlineRequestState::Ticket OnlineRequestState::begin()
{
    uint64_t word = word_.load(std::memory_order_relaxed);
    uint64_t next = 0;
    // A failed exchange reloads `word`, so the next ticket is computed again: ticket 4 with any
    // result becomes 5 with NotYet.
    do
        next = wordOf(ticketOf(word) + 1, OnlineDbResult::NotYet);
    while (!word_.compare_exchange_weak(word, next, std::memory_order_release, std::memory_order_relaxed));
    return ticketOf(next);
}

bool OnlineRequestState::finish(Ticket ticket, OnlineDbResult result)
{
    uint64_t expected = wordOf(ticket, OnlineDbResult::NotYet);
    return word_.compare_exchange_strong(expected, wordOf(ticket, result), std::memory_order_release,
        std::memory_order_relaxed);
}

Routine waitForOnlineResult(OnlineRequestState& state, Time const& time, double time_out_limit,
    std::function<void(OnlineDbResult)> act)
{
    OnlineRequestState::Ticket const ticket = state.ticket();
    double elapsed = 0;
    for (;;) {
        if (OnlineDbResult const result = state.load(); result != OnlineDbResult::NotYet) {
            act(result);
            co_return;
        }
        elapsed += time.deltaTime();
        // If an answer gets in first, this finish changes nothing and the next frame acts on that
        // answer.
        if (elapsed > time_out_limit)
            state.finish(ticket, OnlineDbResult::Falted);
        co_await nextFrame();
    }
}

}
