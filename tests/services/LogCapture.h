/*
 * Registers a log sink for the length of a scope and sorts the lines into errors and others, under
 * a mutex because lines may come from other threads.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace qm::test {

// Collects log lines while it lives and keeps them off stderr.
class LogCapture {
public:
    LogCapture()
    {
        log::setStderrEnabled(false);
        id_ = log::addSink([this](log::Level level, std::string_view line) {
            std::lock_guard lock(mutex_);
            (level == log::Level::Error ? errors_ : others_).emplace_back(line);
        });
    }
    ~LogCapture()
    {
        // The sink captures this, so it is removed before the members it writes to are destroyed.
        log::removeSink(id_);
        log::setStderrEnabled(true);
    }
    std::vector<std::string> errors() const
    {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
    std::vector<std::string> others_;
    int id_ = 0;
};

}
