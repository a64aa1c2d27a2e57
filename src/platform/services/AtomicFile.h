#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace qm {

// Replaces the file's content so that a crash or power loss leaves either the old or the new
// content whole: a temporary file beside it is written and synced, renamed over the file, and
// the folder is synced. On failure `error` says why and the old file is untouched, except when
// only the last step, syncing the folder, failed: the new content is then in place but may not
// survive a power loss yet.
bool writeFileAtomically(std::filesystem::path const& file, std::string_view bytes, std::string& error,
    mode_t mode = 0644);

struct FileRead {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;
    std::string error;
};

FileRead readWholeFile(std::filesystem::path const& file);

// Moves a damaged file aside under "<name>.damaged-<n>" with the first free n (never
// overwriting anything). Returns the new path, or an empty path with `error` set.
std::filesystem::path setFileAside(std::filesystem::path const& file, std::string& error);

}
