#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The per-user folder where the game keeps its store, saves, photos and log.
class DataFolder {
public:
    // The folder the app was given (--data-dir) when there is one, else
    // $XDG_DATA_HOME/Quillmere (an absolute XDG_DATA_HOME only), else ~/.local/share/Quillmere.
    // Nullopt (with a log line) when no home folder can be found. Nothing is created here.
    static std::optional<DataFolder> locate(std::optional<std::filesystem::path> given = {});

    explicit DataFolder(std::filesystem::path root);

    std::filesystem::path const& root() const { return root_; }
    // Creates the folder and its parents when missing. False, with a log line, when it cannot.
    bool ensure() const;
    // A path below the folder for a relative name such as "pref.dat" or "photos/3.png";
    // nullopt when the name is empty, absolute or would leave the folder.
    std::optional<std::filesystem::path> file(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}
