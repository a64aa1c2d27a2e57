#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace qm {

// Replaces the file's content so that a crash or power loss leaves either the old or the new
// content whole: a temporary file beside it is written and synced, renamed over the file, and
// the folder is synced. The file has `mode` from its first byte (the umask can only narrow it).
// On failure `error` says why and the old file is untouched, except when only the last step,
// syncing the folder, failed: the new content is then in place but may not survive a power
// loss yet.
bool writeFileAtomically(std::filesystem::path const& file, std::string_view bytes, std::string& error,
    mode_t mode = 0644);

// Far above any record a store keeps; a larger file is not one of ours.
inline constexpr uintmax_t kStoreFileLimit = 64u << 20;

struct FileRead {
    // Failed: the file is there but could not be opened or read (no permission, an I/O error);
    // it may well be whole. Damaged: it is not a regular file or larger than the limit.
    enum class Status { Ok, Missing, Failed, Damaged };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;
};

// Removes the file so that a crash or power loss after the return never brings it back (the
// folder is synced). A file already missing is removed. False with `error` set otherwise.
bool removeFileDurably(std::filesystem::path const& file, std::string& error);

// Whether a symbolic link in a file's place is read through. Files the game writes in the data
// folder are never read through one: a link there is damage, kept aside like any unusable file.
enum class FileLinks { Follow, Refuse };

// Reads only regular files of at most `limit` bytes; never blocks on a pipe or device.
FileRead readWholeFile(std::filesystem::path const& file, uintmax_t limit = kStoreFileLimit,
    FileLinks links = FileLinks::Follow);

// Opens a file of the data folder to append to, made when missing: never through a symbolic link
// and never blocking. Something in its place that is not a regular file (a link, a pipe, a
// folder) is damage: it is moved aside, `kept_as` names where, and a new file is made. The
// descriptor, or -1 with `error` set.
int openAppendFile(std::filesystem::path const& file, std::filesystem::path& kept_as, std::string& error);

// Moves a damaged file aside under "<name>.damaged-<n>" with the first free n (never
// overwriting anything). Returns the new path, or an empty path with `error` set.
std::filesystem::path setFileAside(std::filesystem::path const& file, std::string& error);

// What a store found at its file when it read it, and so what a write may do there.
enum class FoundFile {
    Usable,      // read, or nothing there
    Unusable,    // damaged, not ours or from a newer version: moved aside before it is replaced
    Unopenable,  // there but could not be opened: it may be whole, so it is never replaced
};

// Decides from a read what a write may do to the file: Unusable when `damaged` or the read
// found something that is not a store file, Unopenable when it could not be opened.
FoundFile foundFile(FileRead const& read, bool damaged = false);

// writeFileAtomically for a store file: an Unusable file is first moved aside (with a log line;
// `found` becomes Usable), an Unopenable one makes the write fail with `error` set.
bool writeStoreFile(std::filesystem::path const& file, std::string_view bytes, FoundFile& found, std::string& error,
    mode_t mode = 0644);

// The system calls a write goes through, so that tests can make a sync or a close fail as a
// full or failing disk does. Only tests change them, while no other thread writes.
struct FileWriteCalls {
    ssize_t (*write)(int fd, void const* bytes, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
FileWriteCalls& fileWriteCalls();

}
