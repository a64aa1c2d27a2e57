#pragma once

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/services/AtomicFile.h"

namespace qm::test {

// Makes the writes of store files fail while it lives, the way a full or failing disk does.
// A short write is real: the process may write no more than a few bytes into any file, as on
// a full disk. A failed sync or close is made through the writes' system calls.
class FailingDisk {
public:
    enum class Fault { ShortWrite, FailedSync, FailedClose };

    explicit FailingDisk(Fault fault) : saved_(fileWriteCalls())
    {
        switch (fault) {
        case Fault::ShortWrite:
            old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old_limit_);
            {
                rlimit small = old_limit_;
                small.rlim_cur = 16;
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            limited_ = true;
            break;
        case Fault::FailedSync:
            fileWriteCalls().fsync = [](int) {
                errno = EIO;
                return -1;
            };
            break;
        case Fault::FailedClose:
            fileWriteCalls().close = [](int fd) {
                ::close(fd);
                errno = ENOSPC;
                return -1;
            };
            break;
        }
    }
    ~FailingDisk()
    {
        fileWriteCalls() = saved_;
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &old_limit_);
            std::signal(SIGXFSZ, old_handler_);
        }
    }
    FailingDisk(FailingDisk const&) = delete;
    FailingDisk& operator=(FailingDisk const&) = delete;

    static char const* name(Fault fault)
    {
        switch (fault) {
        case Fault::ShortWrite:
            return "short write";
        case Fault::FailedSync:
            return "failed sync";
        case Fault::FailedClose:
            return "failed close";
        }
        return "";
    }

private:
    FileWriteCalls saved_;
    rlimit old_limit_{};
    void (*old_handler_)(int) = SIG_DFL;
    bool limited_ = false;
};

inline constexpr FailingDisk::Fault kEveryDiskFault[] = {
    FailingDisk::Fault::ShortWrite, FailingDisk::Fault::FailedSync, FailingDisk::Fault::FailedClose};

}
