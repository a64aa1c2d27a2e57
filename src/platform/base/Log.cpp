/*
 * Sends each line to stderr, if enabled, and then to every registered sink in order of id. The
 * registry's mutex is held while sinks run, so a sink must not log or change the registry itself.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace qm::log {
namespace {

struct Sinks {
    std::mutex mutex;
    std::map<int, Sink> sinks;
    int next_id = 1;
};

Sinks& sinks()
{
    // Built on first use, so logging works even from the constructors of other static objects.
    static Sinks instance;
    return instance;
}

std::atomic<bool> stderr_enabled{true};

}

void write(Level level, std::string_view line)
{
    if (stderr_enabled.load(std::memory_order_relaxed)) {
        char const* mark = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        // The precision bounds the output, because a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
    }
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    for (auto& [id, sink] : s.sinks)
        sink(level, line);
}

void info(std::string_view line) { write(Level::Info, line); }
void warning(std::string_view line) { write(Level::Warning, line); }
void error(std::string_view line) { write(Level::Error, line); }

int addSink(Sink sink)
{
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused after a removal.
    int id = s.next_id++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id)
{
    auto& s = sinks();
    // Waits for a write in progress, so the sink is no longer running once this returns.
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void setStderrEnabled(bool enabled) { stderr_enabled.store(enabled, std::memory_order_relaxed); }

}
