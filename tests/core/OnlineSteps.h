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

// Registration as the transfer screen makes it: mail and password in the record, the upload, and
// the id in the store once the record is online (which turns automatic uploads on).
template <class Frame>
OnlineDbResult registerOnline(GameController& game, std::string mail, std::string pass, Frame frame)
{
    SaveData& record = *game.save_data;
    record.mail = std::move(mail);
    record.pass = std::move(pass);
    record.saveAll();
    game.SaveOnline(true);
    OnlineDbResult const result = settle(GameController::saveResult, frame);
    if (result == OnlineDbResult::Completed)
        record.setStringKey(Const::SAVE_USER_ID, record.user_id);
    return result;
}

}
