#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace qm::testing {

namespace {

std::string slurp(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}

ProcessResult runProcess(std::vector<std::string> const& argv, std::vector<std::string> const& env,
                         std::chrono::milliseconds timeout)
{
    ProcessResult result;
    char out_path[] = "/tmp/qm-child-out-XXXXXX";
    char err_path[] = "/tmp/qm-child-err-XXXXXX";
    int const out_fd = mkstemp(out_path);
    int const err_fd = mkstemp(err_path);
    if (out_fd < 0 || err_fd < 0)
        return result;

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    for (std::string const& entry : env) {
        std::string const name = entry.substr(0, entry.find('='));
        std::erase_if(environment, [&](std::string const& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
        if (entry.find('=') != std::string::npos)
            environment.push_back(entry);
    }
    std::vector<char*> args;
    for (std::string const& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string const& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    auto const begin = std::chrono::steady_clock::now();
    result.forked_at = begin;
    pid_t const pid = fork();
    if (pid == 0) {
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(out_fd);
    close(err_fd);
    if (pid < 0)
        return result;
    result.started = true;

    int status = 0;
    rusage usage{};
    for (;;) {
        pid_t const done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() - begin > timeout) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.timed_out = true;
            break;
        }
        usleep(500);
    }
    result.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    result.peak_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = slurp(out_path);
    result.err = slurp(err_path);
    unlink(out_path);
    unlink(err_path);
    return result;
}

std::optional<XvfbServer> XvfbServer::start(std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return std::nullopt;
    }
    pid_t const pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int const devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::string const fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1440x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = "fork failed";
        return std::nullopt;
    }
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto const begin = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(10)) {
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        error = "Xvfb did not start (is the xvfb package installed? scripts/setup.sh installs it)";
        return std::nullopt;
    }
    return XvfbServer(pid, ":" + number);
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept : pid_(other.pid_), display_(std::move(other.display_))
{
    other.pid_ = 0;
}

XvfbServer::~XvfbServer()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}
