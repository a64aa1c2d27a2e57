#pragma once

#include <httplib.h>
#include <string>
#include <thread>

namespace qm::test {

// An HTTP server on 127.0.0.1 with a free port, serving the handlers a test adds before start().
class LoopbackServer {
public:
    ~LoopbackServer()
    {
        server.stop();
        if (thread_.joinable())
            thread_.join();
    }
    void start()
    {
        port_ = server.bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on, so requests made before the loop runs wait for it.
        thread_ = std::thread([this] { server.listen_after_bind(); });
    }
    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

}
