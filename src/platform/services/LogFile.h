#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace qm {

// Appends every log line to a file (time, level mark for warnings and errors, text) for as long
// as it lives. Lines are flushed one by one so that the end of a crashed run is there to read.
class LogFile {
public:
    // Null, with a line on stderr, when the file cannot be opened. A file already longer than
    // `keep_bytes` is first renamed to "<name>.1" (replacing an older one), so the log of a run
    // before is kept and the folder does not grow without end.
    static std::unique_ptr<LogFile> open(std::filesystem::path const& file, uintmax_t keep_bytes = 1 << 20);
    ~LogFile();
    LogFile(LogFile const&) = delete;
    LogFile& operator=(LogFile const&) = delete;

private:
    explicit LogFile(std::FILE* file);
    std::FILE* file_;
    int sink_id_;
};

}
