#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qm::testing {

struct ProcessResult {
    bool started = false;
    bool timed_out = false;
    int exit_status = -1;          // when it exited
    int signal = 0;                // when a signal ended it
    double wall_ms = 0;            // from fork to exit
    std::chrono::steady_clock::time_point forked_at;
    long peak_rss_kb = 0;
    std::string out;
    std::string err;
};

// A program started with extra environment entries ("NAME=value"; "NAME" alone removes it),
// its output captured.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> const& argv, std::vector<std::string> const& env);
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;
    ~ChildProcess();

    int pid() const { return pid_; }
    // Waits for the end; kills the program after `timeout`.
    ProcessResult wait(std::chrono::milliseconds timeout);

private:
    ProcessResult result_;
    int pid_ = -1;
    std::string out_path_;
    std::string err_path_;
};

ProcessResult runProcess(std::vector<std::string> const& argv, std::vector<std::string> const& env,
                         std::chrono::milliseconds timeout);

// A private X server for one test or benchmark: Xvfb on a free display, stopped on destruction.
class XvfbServer {
public:
    // Null with `error` set when Xvfb cannot be started.
    static std::optional<XvfbServer> start(std::string& error);
    XvfbServer(XvfbServer&& other) noexcept;
    XvfbServer& operator=(XvfbServer&&) = delete;
    ~XvfbServer();

    std::string const& display() const { return display_; }  // ":N"

private:
    XvfbServer(int pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    int pid_;
    std::string display_;
};

}
