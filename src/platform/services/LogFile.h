#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace qm {

// Appends every log line to a file (time, level mark for warnings and errors, text) for as long
// as it lives. Lines are flushed one by one so that the end of a crashed run is there to read.
class LogFile {
public:
    // Null, with a line on stderr, when the file cannot be opened.
    static std::unique_ptr<LogFile> open(std::filesystem::path const& file);
    ~LogFile();
    LogFile(LogFile const&) = delete;
    LogFile& operator=(LogFile const&) = delete;

private:
    explicit LogFile(std::FILE* file);
    std::FILE* file_;
    int sink_id_;
};

}
