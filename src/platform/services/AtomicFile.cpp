/*
 * Writes, reads, removes and moves aside files so that a failure at one step leaves something
 * whole on disk and a message in `error`. A store first calls readWholeFile, turns the result into
 * a FoundFile with foundFile, and hands that to later writeStoreFile calls, which consult and
 * update it. Writing goes through a temporary file, a sync, a rename and a folder sync, in that
 * order. The write, fsync and close of the temporary file go through the shared fileWriteCalls
 * table, while the other steps call the system directly.
 */
#include "platform/services/AtomicFile.h"

#include "platform/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// The error number comes in as an argument because building the strings here could change errno
// before strerror reads it.
std::string describe(char const* what, std::filesystem::path const& path, int err)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes)
{
    // A write may take fewer bytes than asked: of 10 bytes with 4 taken, the view shrinks to the
    // last 6 and the loop goes on. Empty input succeeds without a call.
    while (!bytes.empty()) {
        ssize_t n = fileWriteCalls().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename or unlink changes the folder's entry, which syncing the file itself does not cover.
bool syncFolder(std::filesystem::path const& folder, std::string& error)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open folder", folder, errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok)
        error = describe("cannot sync folder", folder, err);
    return ok;
}

// A bare name such as "a.dat" has an empty parent path, which open would reject, so the current
// folder stands in.
std::filesystem::path folderOf(std::filesystem::path const& file)
{
    auto folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A fresh temporary file beside `file`, created with `mode` so that no other process can have
// it open. One left by a crash is removed first; a name taken by something that cannot be
// removed (a folder) is passed over for the next.
int createTemporary(std::filesystem::path const& file, mode_t mode, std::filesystem::path& temp, std::string& error)
{
    for (int n = 0; n < 10; ++n) {
        temp = file;
        temp += n == 0 ? std::string(".tmp") : ".tmp-" + std::to_string(n);
        ::unlink(temp.c_str());
        // O_EXCL makes the open fail if the name exists, even as a symbolic link, so the bytes
        // never land in a file that something else put there.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        // Only a taken name is worth another try; a missing folder or a full disk would fail for
        // the next name too.
        if (errno != EEXIST) {
            error = describe("cannot create", temp, errno);
            return -1;
        }
    }
    error = "no free temporary name beside " + file.string();
    return -1;
}

}

// Returned by reference, so a function replaced in the table is used by the next write.
FileWriteCalls& fileWriteCalls()
{
    static FileWriteCalls calls{::write, ::fsync, ::close};
    return calls;
}

bool writeFileAtomically(std::filesystem::path const& file, std::string_view bytes, std::string& error, mode_t mode)
{
    std::filesystem::path temp;
    int fd = createTemporary(file, mode, temp, error);
    if (fd < 0)
        return false;
    // The sync must succeed before the rename, or a power loss could leave the final name on
    // content that never reached the disk.
    bool ok = writeAll(fd, bytes) && fileWriteCalls().fsync(fd) == 0;
    int err = errno;
    // Close stands first in the condition so that it runs even after a failed write. It can report
    // a late write error, but an earlier error is kept as the cause.
    if (fileWriteCalls().close(fd) != 0 && ok) {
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

bool removeFileDurably(std::filesystem::path const& file, std::string& error)
{
    // A missing file still leads to the folder sync, so a repeated call can complete a removal
    // whose sync failed before.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        error = describe("cannot remove", file, errno);
        return false;
    }
    return syncFolder(folderOf(file), error);
}

FileRead readWholeFile(std::filesystem::path const& file, uintmax_t limit, FileLinks links)
{
    FileRead result;
    // Without O_NONBLOCK a pipe in the file's place would hold the start until a writer came.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == FileLinks::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        int const err = errno;
        // ELOOP also says that links above the file loop; only a link in the file's own place is damage.
        struct stat info{};
        bool const link = err == ELOOP && ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        result.status = err == ENOENT ? FileRead::Status::Missing : link ? FileRead::Status::Damaged : FileRead::Status::Failed;
        result.error = link ? file.string() + " is a symbolic link" : describe("cannot open", file, err);
        return result;
    }
    // Every exit after the open goes through here, which closes the descriptor and drops bytes
    // already read. The message is built before the call, so close cannot disturb its errno.
    auto refuse = [&](FileRead::Status status, std::string error) {
        ::close(fd);
        result.status = status;
        result.error = std::move(error);
        result.bytes.clear();
        return result;
    };
    // Asking the descriptor, not the path, means the type and size belong to the very file that is
    // read below.
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return refuse(FileRead::Status::Failed, describe("cannot read", file, errno));
    if (!S_ISREG(info.st_mode))
        return refuse(FileRead::Status::Damaged, file.string() + " is not a regular file");
    std::string const too_large = file.string() + " is larger than " + std::to_string(limit) + " bytes";
    if (static_cast<uintmax_t>(info.st_size) > limit)
        return refuse(FileRead::Status::Damaged, too_large);
    result.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    // Reads until end of file instead of relying on the size above. A 40000-byte file typically
    // comes as 16384, 16384 and 7232 bytes, then 0.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(FileRead::Status::Failed, describe("cannot read", file, errno));
        }
        if (n == 0)
            break;
        // The file can grow while it is read.
        if (result.bytes.size() + static_cast<size_t>(n) > limit)
            return refuse(FileRead::Status::Damaged, too_large);
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Status::Ok;
    return result;
}

int openAppendFile(std::filesystem::path const& file, std::filesystem::path& kept_as, std::string& error)
{
    // The first round may find something in the way and move it aside; the second then creates the
    // file. At most one thing is moved per call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A pipe without a reader answers ENXIO, a link ELOOP, a folder EISDIR; a pipe with a
        // reader or a device opens and is told by its type.
        int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
        int err = errno;
        if (fd >= 0) {
            struct stat info{};
            if (::fstat(fd, &info) != 0) {
                error = describe("cannot open", file, errno);
                ::close(fd);
                return -1;
            }
            if (S_ISREG(info.st_mode))
                return fd;
            ::close(fd);
        } else if (err != ELOOP && err != ENXIO && err != EISDIR) {
            error = describe("cannot open", file, err);
            return -1;
        }
        if (attempt > 0)
            break;
        kept_as = setFileAside(file, error);
        if (kept_as.empty())
            return -1;
    }
    error = file.string() + " is still not a regular file after the one there was moved aside";
    return -1;
}

std::filesystem::path setFileAside(std::filesystem::path const& file, std::string& error)
{
    for (int n = 1; n < 10000; ++n) {
        auto aside = file;
        aside += ".damaged-" + std::to_string(n);
        // A hard link never replaces an existing name, so no earlier damaged copy is lost.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            // If the old name cannot be removed, the new one is taken back, so the file keeps its
            // single original name.
            if (::unlink(file.c_str()) != 0) {
                error = describe("cannot remove", file, errno);
                ::unlink(aside.c_str());
                return {};
            }
            std::string ignored;
            // The move has already happened, so a failed sync does not turn it into an error.
            syncFolder(folderOf(file), ignored);
            return aside;
        }
        if (errno == EEXIST)
            continue;
        // These codes mean that a hard link cannot be made here, as for a folder, so rename gets a
        // chance. Others, such as a missing file, end the search.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
            error = describe("cannot move aside", file, errno);
            return {};
        }
        // File systems without hard links: check, then rename.
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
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

// `damaged` matters only after a successful read; a missing file is Usable whatever it says.
FoundFile foundFile(FileRead const& read, bool damaged)
{
    switch (read.status) {
    case FileRead::Status::Failed:
        return FoundFile::Unopenable;
    case FileRead::Status::Damaged:
        return FoundFile::Unusable;
    case FileRead::Status::Missing:
        return FoundFile::Usable;
    case FileRead::Status::Ok:
        break;
    }
    return damaged ? FoundFile::Unusable : FoundFile::Usable;
}

bool writeStoreFile(std::filesystem::path const& file, std::string_view bytes, FoundFile& found, std::string& error,
    mode_t mode)
{
    if (found == FoundFile::Unopenable) {
        error = file.string() + " could not be opened when it was read, so it is not replaced";
        return false;
    }
    if (found == FoundFile::Unusable) {
        std::error_code ec;
        // The file may have vanished since it was read; then there is nothing to keep.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            std::string aside_error;
            auto aside = setFileAside(file, aside_error);
            if (aside.empty()) {
                error = "the unreadable " + file.string() + " cannot be moved aside (" + aside_error + ")";
                return false;
            }
            log::warning("unreadable " + file.string() + " kept as " + aside.string());
        }
        // Set before the write, so if that fails, a retry with the same `found` does not move
        // anything aside again.
        found = FoundFile::Usable;
    }
    return writeFileAtomically(file, bytes, error, mode);
}

}
