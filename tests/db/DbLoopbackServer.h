#pragma once

#include "../services/LoopbackServer.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/db/RuledDatabase.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

// The hosted database's REST subset on loopback, storing into an embedded database in memory:
// GET with orderBy="$key", PATCH of children, print=silent, the database's error answers, and the
// rules file the game ships, which every request is held to unless it carries the database's
// secret as `auth` (as the hosted database's own secret bypasses its rules; the game never holds
// it). A test can make it fail every request in one of the ways a real server does.
class DbLoopbackServer {
public:
    // Held: every request waits until releaseHeld(), then is answered as usual. Redirect: a 302
    // with an empty body to redirectTo()'s address. TooDeep: a 200 whose JSON nests objects
    // 400,000 deep (2.4 MB, under the client's size limit).
    enum class Failure { None, ServerError, NotJson, NeverAnswers, Held, Redirect, TooDeep };

    explicit DbLoopbackServer(std::string secret, std::optional<std::filesystem::path> seed = std::nullopt)
        : token_(std::move(secret)), store_(std::nullopt, std::move(seed)),
          rules_(readRulesFile(QM_SOURCE_DIR "/assets/online/database.rules.json"))
    {
        server_.server.Get(R"(/(.*)\.json)", [this](httplib::Request const& req, httplib::Response& res) { answer(req, res); });
        server_.server.Patch(R"(/(.*)\.json)", [this](httplib::Request const& req, httplib::Response& res) { answer(req, res); });
        server_.start();
    }
    ~DbLoopbackServer()
    {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        release_.notify_all();
    }

    std::string address() const { return server_.url(""); }
    void fail(Failure failure) { failure_ = failure; }
    void redirectTo(std::string location)
    {
        std::lock_guard lock(mutex_);
        location_ = std::move(location);
    }
    void releaseHeld()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
    }
    // Requests received so far.
    size_t count()
    {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    EmbeddedDatabase& store() { return store_; }
    // Method and raw target of every request, as received.
    std::vector<std::string> received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    static void error(httplib::Response& res, int status, std::string const& text)
    {
        res.status = status;
        res.set_content(nlohmann::json{{"error", text}}.dump(), "application/json");
    }

    void answer(httplib::Request const& req, httplib::Response& res)
    {
        {
            std::lock_guard lock(mutex_);
            received_.push_back(req.method + " " + req.target);
        }
        switch (failure_.load()) {
        case Failure::None: break;
        case Failure::ServerError: return error(res, 500, "Internal server error.");
        case Failure::NotJson: return res.set_content("<html>Service Unavailable</html>", "text/html");
        case Failure::Redirect: {
            std::lock_guard lock(mutex_);
            res.status = 302;
            res.set_header("Location", location_);
            return;
        }
        case Failure::TooDeep: {
            constexpr size_t kDepth = 400'000;
            std::string deep;
            deep.reserve(kDepth * 6 + 1);
            for (size_t i = 0; i < kDepth; ++i)
                deep += "{\"a\":";
            deep += '1';
            deep.append(kDepth, '}');
            return res.set_content(deep, "application/json");
        }
        case Failure::NeverAnswers: {
            std::unique_lock lock(mutex_);
            release_.wait(lock, [this] { return closing_; });
            return;
        }
        case Failure::Held: {
            std::unique_lock lock(mutex_);
            release_.wait(lock, [this] { return closing_ || released_; });
            break;
        }
        }
        bool const secret = req.has_param("auth");
        if (secret && req.get_param_value("auth") != token_)
            return error(res, 401, "Permission denied");
        if (req.has_param("orderBy") && req.get_param_value("orderBy") != "\"$key\"")
            return error(res, 400, "orderBy must be a valid JSON encoded path");
        std::string const path = req.matches[1];
        if (auto problem = dbPathProblem(path))
            return error(res, 400, "Invalid path: " + *problem);
        if (req.method == "GET") {
            if (!secret && !rules_.canRead(path))
                return error(res, 401, "Permission denied");
            return read(path, res);
        }
        write(path, req, res, secret);
    }

    void read(std::string const& path, httplib::Response& res)
    {
        std::promise<std::pair<DbResult, DbSnapshot>> got;
        store_.getOrderedByKey(path, [&got](DbResult result, DbSnapshot snapshot) { got.set_value({std::move(result), std::move(snapshot)}); });
        // Blocks the handler until the store has answered, which also keeps the promise captured
        // by reference alive for the completion.
        auto [result, snapshot] = got.get_future().get();
        if (!result.ok())
            return error(res, 500, result.message);
        // An absent path is a successful answer with the JSON text null, not an error.
        res.set_content(snapshot.exists() ? snapshot.value().dump() : "null", "application/json");
    }

    void write(std::string const& path, httplib::Request const& req, httplib::Response& res, bool secret)
    {
        nlohmann::json children = nlohmann::json::parse(req.body, nullptr, false);
        if (!children.is_object())
            return error(res, 400, "Invalid data; couldn't parse JSON object, array, or value.");
        for (auto const& [key, value] : children.items())
            if (!secret && !rules_.canWrite(path.empty() ? key : path + "/" + key, value))
                return error(res, 401, "Permission denied");
        std::promise<DbResult> done;
        store_.updateChildren(path, children, [&done](DbResult result) { done.set_value(std::move(result)); });
        DbResult const result = done.get_future().get();
        if (result.status == DbStatus::BadRequest)
            return error(res, 400, result.message);
        if (!result.ok())
            return error(res, 500, result.message);
        if (req.get_param_value("print") == "silent") {
            res.status = 204;
            return;
        }
        res.set_content(children.dump(), "application/json");
    }

    std::string token_;
    EmbeddedDatabase store_;
    DbRules rules_;
    std::atomic<Failure> failure_{Failure::None};
    std::mutex mutex_;
    std::condition_variable release_;
    bool closing_ = false;
    bool released_ = false;
    std::vector<std::string> received_;
    std::string location_ = "http://127.0.0.1:1/elsewhere.json";
    // Last, so that it stops (and waits for its handlers) before the rest goes.
    LoopbackServer server_;
};

}
