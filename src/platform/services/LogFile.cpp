#include "platform/services/LogFile.h"

#include <ctime>
#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {

std::unique_ptr<LogFile> LogFile::open(std::filesystem::path const& file, uintmax_t keep_bytes)
{
    std::error_code ec;
    // Only a regular file is rotated: a link in its place is damage, left for the open below.
    if (auto const current = std::filesystem::symlink_status(file, ec);
        std::filesystem::is_regular_file(current) && std::filesystem::file_size(file, ec) > keep_bytes && !ec) {
        auto older = file;
        older += ".1";
        // Something that is not a file in the older log's place (a folder) is kept aside, so
        // that the rotation still happens.
        std::string error;
        if (auto status = std::filesystem::symlink_status(older, ec);
            std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) && setFileAside(older, error).empty())
            std::fprintf(stderr, "warning: cannot move %s aside: %s\n", older.c_str(), error.c_str());
        std::filesystem::rename(file, older, ec);
        if (ec)
            std::fprintf(stderr, "warning: cannot keep the older log as %s: %s\n", older.c_str(), ec.message().c_str());
    }
    std::filesystem::path kept_as;
    std::string error;
    int const fd = openAppendFile(file, kept_as, error);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "a");
    if (!f) {
        if (fd >= 0)
            ::close(fd);
        std::fprintf(stderr, "error: no log file: %s\n", error.c_str());
        return nullptr;
    }
    auto opened = std::unique_ptr<LogFile>(new LogFile(f));
    if (!kept_as.empty())
        log::warning("The log " + file.string() + " was not a regular file; kept as " + kept_as.string());
    return opened;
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
