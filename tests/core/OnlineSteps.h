#pragma once

#include "content/Const.h"
#include "core/GameController.h"

#include <chrono>
#include <string>
#include <thread>

namespace qm::testing {

// Runs frames (`frame()`) until the request has ended: its answer comes on the database's thread.
template <class Frame>
OnlineDbResult settle(OnlineRequestState const& state, Frame frame)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (state.load() == OnlineDbResult::NotYet && std::chrono::steady_clock::now() < give_up) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state.load();
}

// Registration as the transfer screen makes it: the upload under the new mail and password, which
// the record takes (with the id in the store, which turns automatic uploads on) once it is online.
template <class Frame>
OnlineDbResult registerOnline(GameController& game, std::string mail, std::string pass, Frame frame)
{
    game.RegisterOnline(std::move(mail), std::move(pass));
    OnlineDbResult const result = settle(GameController::saveResult, frame);
    if (result == OnlineDbResult::Completed)
        game.keepRegistration();
    return result;
}

}
