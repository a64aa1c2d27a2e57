/*
 * Makes the asynchronous Database calls blocking for tests. Each wrapper hands over a completion
 * that fills a promise with the result and the current thread's id, then waits for it with a time
 * limit.
 */
#pragma once

#include "platform/db/Database.h"

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace qm::test {

// A request's answer, waited for; with the thread its completion ran on.
struct Answer {
    DbResult result;
    // Stays default-constructed for update() and check(), which have no data to return.
    DbSnapshot snapshot;
    std::thread::id thread;
};

inline Answer waitFor(std::future<Answer> future)
{
    // A lost completion becomes a Timeout answer after ten seconds instead of hanging the test
    // run.
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return {{DbStatus::Timeout, "the test gave up waiting"}, {}, {}};
    return future.get();
}

inline Answer update(Database& db, std::string path, nlohmann::json children)
{
    // Shared with the completion, so that one arriving after the wait was given up still has a
    // promise to fill.
    auto promise = std::make_shared<std::promise<Answer>>();
    db.updateChildren(std::move(path), std::move(children),
        [promise](DbResult result) { promise->set_value({std::move(result), {}, std::this_thread::get_id()}); });
    return waitFor(promise->get_future());
}

inline Answer get(Database& db, std::string path)
{
    auto promise = std::make_shared<std::promise<Answer>>();
    db.getOrderedByKey(std::move(path), [promise](DbResult result, DbSnapshot snapshot) {
        promise->set_value({std::move(result), std::move(snapshot), std::this_thread::get_id()});
    });
    return waitFor(promise->get_future());
}

inline Answer check(Database& db)
{
    auto promise = std::make_shared<std::promise<Answer>>();
    db.checkServices([promise](DbResult result) { promise->set_value({std::move(result), {}, std::this_thread::get_id()}); });
    return waitFor(promise->get_future());
}

}
