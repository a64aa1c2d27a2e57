#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// Programs of the desktop run without a shell: `argv[0]` is looked up on PATH and every
// argument reaches the program as it stands, whatever characters it holds.

// Runs the program and returns what it wrote to its standard output (at most `max_bytes`),
// or nullopt, with `error` set, when it could not start, failed, or ran past `timeout` (it is
// then killed).
std::optional<std::string> runForOutput(std::vector<std::string> const& argv, std::chrono::milliseconds timeout,
    std::string& error, size_t max_bytes = 4096);

// Starts the program and returns at once; it is reaped when it ends. False, with `error` set,
// when it could not start.
bool startDetached(std::vector<std::string> const& argv, std::string& error);

}
