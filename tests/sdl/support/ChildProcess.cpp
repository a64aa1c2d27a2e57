/*
 * Runs a program with a changed environment and reports how it ended, and starts an Xvfb server on
 * a display that Xvfb picks. The ChildProcess constructor forks at once, with stdout and stderr
 * sent to two temporary files. wait() polls for the end, reads those files and stores the result;
 * the destructor kills a program still running and deletes the files. In both classes a positive
 * pid_ means a child that still has to be stopped and reaped.
 */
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

ChildProcess::ChildProcess(std::vector<std::string> const& argv, std::vector<std::string> const& env)
{
    char out_path[] = "/tmp/qm-child-out-XXXXXX";
    char err_path[] = "/tmp/qm-child-err-XXXXXX";
    // mkstemp writes the chosen name over the X's, so the paths are copied to the members only
    // afterwards.
    int const out_fd = mkstemp(out_path);
    int const err_fd = mkstemp(err_path);
    out_path_ = out_path;
    err_path_ = err_path;
    if (out_fd < 0 || err_fd < 0)
        return;

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    // An entry replaces the inherited variable of its name. The comparison includes the '=', so
    // "LANG=C" drops "LANG=..." but leaves "LANGUAGE=..."; of two entries with one name the later
    // wins.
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

    result_.forked_at = std::chrono::steady_clock::now();
    // The argument and environment arrays are built before the fork, which leaves the child only
    // system calls to make.
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // execve does not search PATH, so argv[0] must be a path. If it fails, started is still
        // true and the exit status is 127.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(out_fd);
    close(err_fd);
    result_.started = pid_ > 0;
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

ProcessResult ChildProcess::wait(std::chrono::milliseconds timeout)
{
    if (pid_ <= 0)
        return result_;
    int status = 0;
    rusage usage{};
    for (;;) {
        pid_t const done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() - result_.forked_at > timeout) {
            kill(pid_, SIGKILL);
            // Blocks until the killed program is reaped, so that status and usage are filled in
            // for the result.
            wait4(pid_, &status, 0, &usage);
            result_.timed_out = true;
            break;
        }
        usleep(500);
    }
    // The child is reaped and its number may be reused, so the destructor must not signal it. A
    // second wait() returns the stored result.
    pid_ = -1;
    result_.wall_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - result_.forked_at).count();
    result_.peak_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status))
        result_.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result_.signal = WTERMSIG(status);
    result_.out = slurp(out_path_);
    result_.err = slurp(err_path_);
    return result_;
}

ProcessResult runProcess(std::vector<std::string> const& argv, std::vector<std::string> const& env,
                         std::chrono::milliseconds timeout)
{
    return ChildProcess(argv, env).wait(timeout);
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
    // With the parent's write end closed, read() returns 0 as soon as Xvfb exits, instead of the
    // loop running its full ten seconds.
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
    // start() moves the server into the optional; the moved-from object is then destroyed and must
    // not stop Xvfb.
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
