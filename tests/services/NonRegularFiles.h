#pragma once

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace qm::test {

// What a damaged data folder can hold in the place of a file the game appends to. `outside`
// is a file beyond the data folder that a link may lead to; it must never be written.
struct NonRegularFile {
    char const* what;
    std::function<void(std::filesystem::path const& file, std::filesystem::path const& outside)> make;
};

inline NonRegularFile const kNonRegularFiles[] = {
    {"a pipe nobody reads", [](auto const& file, auto const&) { ::mkfifo(file.c_str(), 0600); }},
    {"a link to a file outside", [](auto const& file, auto const& outside) { std::filesystem::create_symlink(outside, file); }},
    {"a link leading nowhere", [](auto const& file, auto const& outside) {
         std::filesystem::create_symlink(outside.parent_path() / "nowhere", file);
     }},
    {"a folder", [](auto const& file, auto const&) { std::filesystem::create_directory(file); }},
};

}
