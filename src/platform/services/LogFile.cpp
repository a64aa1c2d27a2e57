/*
 * Rotates an oversized log when it is opened, then registers a sink that appends each line until
 * the object is destroyed. Size is checked only at opening, so one run can grow past the limit.
 * Problems here go to stderr.
 */
#include "platform/services/LogFile.h"

#include <ctime>

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {

std::unique_ptr<LogFile> LogFile::open(std::filesystem::path const& file, uintmax_t keep_bytes)
{
    std::error_code ec;
    // A missing file sets `ec` and skips the rotation. A file of exactly `keep_bytes` stays.
    if (auto size = std::filesystem::file_size(file, ec); !ec && size > keep_bytes) {
        auto older = file;
        older += ".1";
        // Something that is not a file in the older log's place (a folder) is kept aside, so
        // that the rotation still happens.
        std::string error;
        // symlink_status does not follow links, so a link in this place is moved aside as well.
        if (auto status = std::filesystem::symlink_status(older, ec);
            std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) && setFileAside(older, error).empty())
            std::fprintf(stderr, "warning: cannot move %s aside: %s\n", older.c_str(), error.c_str());
        std::filesystem::rename(file, older, ec);
        // If the rename fails, the open below goes on appending to the long file.
        if (ec)
            std::fprintf(stderr, "warning: cannot keep the older log as %s: %s\n", older.c_str(), ec.message().c_str());
    }
    std::FILE* f = std::fopen(file.c_str(), "ae");
    if (!f) {
        std::fprintf(stderr, "error: cannot open the log file %s\n", file.c_str());
        return nullptr;
    }
    return std::unique_ptr<LogFile>(new LogFile(f));
}

LogFile::LogFile(std::FILE* file) : file_(file)
{
    // The sink runs under the log's lock, so lines from different threads never interleave.
    sink_id_ = log::addSink([f = file_](log::Level level, std::string_view line) {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        char stamp[32] = "";
        if (::localtime_r(&now, &parts))
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
        char const* mark = level == log::Level::Error ? "error: " : level == log::Level::Warning ? "warning: " : "";
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(f, "%s %s%.*s\n", stamp, mark, static_cast<int>(line.size()), line.data());
        std::fflush(f);
    });
}

LogFile::~LogFile()
{
    // Removed before the file is closed, or a later log line would be written to a closed stream.
    log::removeSink(sink_id_);
    std::fclose(file_);
}

}
