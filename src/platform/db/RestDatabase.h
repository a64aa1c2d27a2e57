#pragma once

#include "platform/db/Database.h"
#include "platform/services/WebClient.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace qm {

class WebClient;

// The hosted JSON-tree database through its REST interface: `<address>/<path>.json`, PATCH for an
// update of children, GET with orderBy="$key" for a read, the access token as the `auth`
// parameter. Requests go through the web client's worker thread and complete there. The address
// must be https; plain http is accepted for loopback addresses only (test servers), so the token
// never crosses a network in the clear. Neither the token nor the address is ever logged or put in
// a message.
class RestDatabase final : public Database {
public:
    struct Limits {
        std::chrono::milliseconds timeout{15'000};
        size_t max_answer_bytes = 4u << 20;
    };

    RestDatabase(WebClient& web, std::string address, std::string token, Limits limits);
    RestDatabase(WebClient& web, std::string address, std::string token) : RestDatabase(web, std::move(address), std::move(token), Limits{}) {}

    void checkServices(Done done) override;
    void updateChildren(std::string path, nlohmann::json children, Done done) override;
    void getOrderedByKey(std::string path, Got done) override;

    // Why the address cannot be used, or nothing.
    static std::optional<std::string> addressProblem(std::string_view address);

private:
    std::string url(std::string_view path, std::string_view query) const;

    WebClient& web_;
    std::string address_;
    std::string token_;
    Limits limits_;
};

}
