/*
 * Starts programs with posix_spawnp and collects their exit status. Both public functions go
 * through one helper that sets up the child's standard streams. One then reads the child's pipe
 * until it ends, the size limit is reached or time runs out, and waits for the child itself; the
 * other leaves the waiting to a detached thread.
 */
#include "platform/services/Spawn.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qm {
namespace {

struct Spawned {
    pid_t pid = -1;
    int out = -1;  // read end of the child's standard output, or -1
};

// The child's standard input is /dev/null; its output goes to a pipe when `capture`, else to
// /dev/null, so a chatty opener never writes into the game's terminal or log.
std::optional<Spawned> spawn(std::vector<std::string> const& argv, bool capture, std::string& error)
{
    if (argv.empty() || argv[0].empty()) {
        error = "no program given";
        return std::nullopt;
    }
    // These pointers borrow the strings of `argv`, which outlive the call. The closing null marks
    // the end of the list.
    std::vector<char*> args;
    for (std::string const& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int pipe_fds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile. The copy that
    // dup2 makes as descriptor 1 does not carry the flag, so the child keeps its output.
    if (capture && pipe2(pipe_fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (capture)
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() would never see the end of the output after
    // the child exits.
    if (capture)
        close(pipe_fds[1]);
    // posix_spawnp returns the error number itself, so the message is made from `failed` and not
    // from errno.
    if (failed != 0) {
        if (capture)
            close(pipe_fds[0]);
        error = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return std::nullopt;
    }
    return Spawned{pid, capture ? pipe_fds[0] : -1};
}

}

std::optional<std::string> runForOutput(std::vector<std::string> const& argv, std::chrono::milliseconds timeout,
    std::string& error, size_t max_bytes)
{
    auto child = spawn(argv, true, error);
    if (!child)
        return std::nullopt;
    std::string output;
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    bool timed_out = false;
    for (;;) {
        // The time left is worked out anew each round, so output that trickles in cannot extend
        // the limit: with a timeout of 500 ms and a chunk after 200 ms, the next poll waits at
        // most 300 ms.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd wait{child->out, POLLIN, 0};
        int const ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            // Zero from poll means that the time ran out; a negative result is a poll error and is
            // not reported as a timeout.
            timed_out = ready == 0;
            break;
        }
        char chunk[512];
        ssize_t const got = read(child->out, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the output: no process holds the write end open any more.
        if (got <= 0)
            break;
        output.append(chunk, static_cast<size_t>(got));
        if (output.size() > max_bytes) {
            output.resize(max_bytes);
            break;
        }
    }
    close(child->out);
    // The child has not been reaped yet, so its pid cannot have been reused. Killing it first
    // keeps the wait below from lasting as long as the child would.
    if (timed_out)
        kill(child->pid, SIGKILL);
    int status = 0;
    while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out) {
        error = argv[0] + " did not answer in time";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + " failed";
        return std::nullopt;
    }
    return output;
}

bool startDetached(std::vector<std::string> const& argv, std::string& error)
{
    auto child = spawn(argv, false, error);
    if (!child)
        return false;
    // Without a wait the ended child would stay behind as a zombie. The thread holds only a copy
    // of the pid, so nothing it uses goes away when this function returns.
    std::thread([pid = child->pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}
