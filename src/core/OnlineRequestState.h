#pragma once

#include "content/Const.h"
#include "platform/engine/Routine.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace qm {

class Time;

// The state of the last online request of one kind (the upload or the download). The database
// client ends a request on its own thread; the main thread reads the state once a frame. Each
// request has a ticket: only the request the ticket names, and only while it is NotYet, can end
// it, so an answer that comes after a time-out, or after a newer request began, changes nothing.
// Written with release and read with acquire, so what a continuation kept before ending its
// request is visible to the thread that sees the end.
class OnlineRequestState {
public:
    using Ticket = uint32_t;

    // A new request: the state is NotYet under a new ticket.
    Ticket begin();
    // Ends the request of `ticket` with `result` unless it has ended or a newer one began.
    // True when it did. Any thread.
    bool finish(Ticket ticket, OnlineDbResult result);

    OnlineDbResult load() const { return resultOf(word_.load(std::memory_order_acquire)); }
    Ticket ticket() const { return ticketOf(word_.load(std::memory_order_acquire)); }

private:
    static OnlineDbResult resultOf(uint64_t word) { return static_cast<OnlineDbResult>(static_cast<int32_t>(word & 0xffffffffu)); }
    static Ticket ticketOf(uint64_t word) { return static_cast<Ticket>(word >> 32); }
    static uint64_t wordOf(Ticket ticket, OnlineDbResult result)
    {
        return (uint64_t{ticket} << 32) | static_cast<uint32_t>(static_cast<int32_t>(result));
    }

    std::atomic<uint64_t> word_{0};
};

// The waiting routine of the transfer screens: from elapsed time 0, every frame, acts on the state
// once it is no longer NotYet and ends; otherwise adds the frame time of `time`, and once the
// elapsed time is over `time_out_limit` seconds ends the request as Falted, which the next frame
// acts on. The state must outlive the routine (the controller's states are static).
Routine waitForOnlineResult(OnlineRequestState& state, Time const& time, double time_out_limit,
    std::function<void(OnlineDbResult)> act);

}
