#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Texture;

// Where the player's photos go outside the game: the device's gallery and its way of sharing.
// The desktop keeps an album folder in the user's pictures and shares by showing that folder.
class PhotoGallery {
public:
    virtual ~PhotoGallery() = default;
    // Keeps the picture as a PNG in the album under `name` ("Qmere_img_202435_.png"); beside an
    // earlier photo of that name it takes the first free "…_-2.png", "…_-3.png". The file
    // written, or nullopt with `error` set.
    virtual std::optional<std::filesystem::path> save(Texture const& picture, std::string_view name,
        std::string& error) = 0;
    // Offers the photo (a file in the album) for sharing with `text`. False, with `error` set,
    // when nothing could be shown.
    virtual bool share(std::filesystem::path const& photo, std::string_view text, std::string& error) = 0;
};

// The desktop's gallery: an album folder, found at the first save and created then; sharing
// opens the folder holding the photo with the system's opener (a program run without a shell,
// given the folder as its only argument). The share text has no place there: the player writes
// their own.
class DesktopGallery final : public PhotoGallery {
public:
    using AlbumLocator = std::function<std::optional<std::filesystem::path>()>;
    DesktopGallery(AlbumLocator album, std::string opener);

    // The album folder; nullopt when none can be found.
    std::optional<std::filesystem::path> const& album();

    std::optional<std::filesystem::path> save(Texture const& picture, std::string_view name,
        std::string& error) override;
    bool share(std::filesystem::path const& photo, std::string_view text, std::string& error) override;

    // The album folder: `given` when set (an absolute path), else "Quillmere" in the user's
    // pictures folder as `xdg-user-dir PICTURES` names it, else ~/Pictures/Quillmere. The
    // answer of xdg-user-dir is used only when it is an absolute path to a folder other than
    // the home folder (its answer when no pictures folder is set up). Nullopt, with a log line,
    // when there is no home folder either.
    using Environment = std::function<std::optional<std::string>(char const* name)>;
    static std::optional<std::filesystem::path> locateAlbum(std::string_view given, Environment const& env,
        std::function<std::optional<std::string>()> const& ask_xdg);
    // What `xdg-user-dir PICTURES` answers, run without a shell; nullopt when it cannot be run.
    static std::optional<std::string> askXdgPictures();

private:
    AlbumLocator locate_;
    std::optional<std::optional<std::filesystem::path>> album_;
    std::string opener_;
};

}
