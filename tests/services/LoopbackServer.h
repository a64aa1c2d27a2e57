#pragma once

#include <httplib.h>
#include <chrono>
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
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the loop runs, so a quick test would otherwise never end.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

}
