#pragma once

#include <functional>
#include <string_view>

namespace qm::log {

enum class Level { Info, Warning, Error };

// Diagnostic lines. They go to every sink added (stderr by default; the game adds a file in the
// data folder). Never pass secrets.
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(Level level, std::string_view line);

using Sink = std::function<void(Level, std::string_view)>;
// Returns an id for removeSink. Sinks are called under a lock, from any thread.
int addSink(Sink sink);
void removeSink(int id);
// Tests silence stderr while they capture lines with a sink of their own.
void setStderrEnabled(bool enabled);

}
