/*
 * Settles the data root from the given path, the environment or the user database, then joins
 * relative names to it. Neither locate() nor file() creates anything, so ensure() has to succeed
 * before a store writes below the root.
 */
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/base/Log.h"

namespace qm {
namespace {

constexpr char const* kFolderName = "Quillmere";

std::optional<std::filesystem::path> homeFolder()
{
    if (char const* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, with `found` left null, so both are
    // tested. pw_dir points into `buffer` and is copied into the path before that goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

}

std::optional<DataFolder> DataFolder::locate(std::optional<std::filesystem::path> given)
{
    // Made absolute here, so a later change of working directory does not move the root.
    if (given && !given->empty())
        return DataFolder(std::filesystem::absolute(*given));
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base directory rules say.
    if (char const* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return DataFolder(std::filesystem::path(xdg) / kFolderName);
    if (auto home = homeFolder())
        return DataFolder(*home / ".local" / "share" / kFolderName);
    log::error("no data folder: neither XDG_DATA_HOME nor a home folder is set; give one with --data-dir");
    return std::nullopt;
}

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) { }

bool DataFolder::ensure() const
{
    std::error_code ec;
    if (std::filesystem::is_directory(root_, ec))
        return true;
    std::filesystem::create_directories(root_, ec);
    if (ec || !std::filesystem::is_directory(root_)) {
        log::error("cannot create the data folder " + root_.string() + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::file(std::string_view relative) const
{
    if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path path(relative);
    // Whole components are compared: "photos/../x" is refused, while "a..b" passes.
    for (auto const& part : path) {
        if (part == ".." || part == ".")
            return std::nullopt;
    }
    // A trailing slash, as in "photos/", leaves an empty file name and is refused.
    if (path.filename().empty())
        return std::nullopt;
    return root_ / path;
}

}
