#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

std::string describe(char const* what, std::filesystem::path const& path, int err)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool syncFolder(std::filesystem::path const& folder, std::string& error)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open folder", folder, errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok)
        error = describe("cannot sync folder", folder, err);
    return ok;
}

std::filesystem::path folderOf(std::filesystem::path const& file)
{
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}

bool writeFileAtomically(std::filesystem::path const& file, std::string_view bytes, std::string& error, mode_t mode)
{
    auto temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        error = describe("cannot create", temp, errno);
        return false;
    }
    // The mode given at creation is narrowed by the umask and kept by an old temporary file.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = describe("cannot write", temp, err);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = describe("cannot replace", file, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolder(folderOf(file), error);
}

FileRead readWholeFile(std::filesystem::path const& file)
{
    FileRead result;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        result.error = describe("cannot open", file, errno);
        return result;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = describe("cannot read", file, errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Status::Ok;
    return result;
}

std::filesystem::path setFileAside(std::filesystem::path const& file, std::string& error)
{
    for (int n = 1; n < 10000; ++n) {
        auto aside = file;
        aside += ".damaged-" + std::to_string(n);
        // A hard link never replaces an existing name, so no earlier damaged copy is lost.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                error = describe("cannot remove", file, errno);
                ::unlink(aside.c_str());
                return {};
            }
            std::string ignored;
            syncFolder(folderOf(file), ignored);
            return aside;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
            error = describe("cannot move aside", file, errno);
            return {};
        }
        // File systems without hard links: check, then rename.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            continue;
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = describe("cannot move aside", file, errno);
            return {};
        }
        return aside;
    }
    error = "no free name to move " + file.string() + " aside";
    return {};
}

}
