/*
 * Saves photos as PNG files in an album folder on the desktop and shares one by opening the folder
 * that holds it. The folder comes from a locator function that is asked once, at the first need,
 * and its answer is kept. save then creates the folder, picks a free name and writes the file.
 * locateAlbum and askXdgPictures hold the rules for finding the folder; they are static and take
 * their inputs as arguments, so they can be used without a gallery object.
 */
#include "platform/media/PhotoGallery.h"

#include "platform/base/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/Spawn.h"

#include <system_error>

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAlbum = "Quillmere";

// The bytes are read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative
// values below 0x20.
bool hasControlCharacter(std::string_view s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

// Follows symbolic links, and answers false instead of throwing when the path cannot be examined.
bool isFolder(fs::path const& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// "name.png", then "name-2.png", "name-3.png", … : the first that is not there.
std::optional<fs::path> freeName(fs::path const& album, std::string_view name)
{
    fs::path const first = album / std::string(name);
    std::string const stem = first.stem().string();
    std::string const ext = first.extension().string();
    for (int n = 1; n < 10000; ++n) {
        fs::path candidate = n == 1 ? first : album / (stem + "-" + std::to_string(n) + ext);
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link whose target is gone still counts as
        // a taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
    return std::nullopt;
}

}

DesktopGallery::DesktopGallery(AlbumLocator album, std::string opener) : locate_(std::move(album)), opener_(std::move(opener)) {}

std::optional<fs::path> const& DesktopGallery::album()
{
    // The outer optional says whether the locator was asked, the inner one what it answered. A
    // "none found" is therefore remembered too and not looked up again.
    if (!album_)
        album_ = locate_ ? locate_() : std::nullopt;
    return *album_;
}

std::optional<fs::path> DesktopGallery::save(Texture const& picture, std::string_view name, std::string& error)
{
    // With no slash and no dot name, the file can only land directly in the album folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
        error = "no file name for the photo";
        return std::nullopt;
    }
    auto const& folder = album();
    if (!folder) {
        error = "there is no pictures folder";
        return std::nullopt;
    }
    std::error_code ec;
    fs::create_directories(*folder, ec);
    // The folder check decides, not `ec`, which only adds the reason to the message. A folder that
    // is already there is fine.
    if (!isFolder(*folder)) {
        error = "cannot make the album folder " + folder->string() + (ec ? ": " + ec.message() : "");
        return std::nullopt;
    }
    auto const file = freeName(*folder, name);
    if (!file) {
        error = "no free file name in " + folder->string();
        return std::nullopt;
    }
    if (!writePngFile(picture, *file, &error))
        return std::nullopt;
    return file;
}

bool DesktopGallery::share(fs::path const& photo, std::string_view, std::string& error)
{
    fs::path const folder = photo.parent_path();
    if (folder.empty() || !isFolder(folder)) {
        error = "the photo's folder " + folder.string() + " is not there";
        return false;
    }
    return startDetached({opener_, folder.string()}, error);
}

std::optional<fs::path> DesktopGallery::locateAlbum(std::string_view given, Environment const& env,
    std::function<std::optional<std::string>()> const& ask_xdg)
{
    if (!given.empty()) {
        fs::path album(given);
        if (album.is_absolute() && !hasControlCharacter(given))
            return album;
        log::warning("The gallery folder setting is not an absolute path; the pictures folder is used");
    }
    auto const home_text = env("HOME");
    std::optional<fs::path> home;
    if (home_text && !home_text->empty() && fs::path(*home_text).is_absolute())
        home = fs::path(*home_text);
    if (auto answer = ask_xdg ? ask_xdg() : std::nullopt) {
        // Only the first line counts; without a newline, find gives npos and the whole answer is
        // taken.
        std::string line = answer->substr(0, answer->find('\n'));
        fs::path pictures(line);
        std::error_code ec;
        // Compares the folders themselves, not their spelling: "/home/a/" is recognised as the
        // home "/home/a". If either cannot be examined the result is false, and the checks below
        // still apply.
        bool const is_home = home && fs::equivalent(pictures, *home, ec);
        if (!line.empty() && !hasControlCharacter(line) && pictures.is_absolute() && isFolder(pictures) && !is_home)
            return pictures / kAlbum;
    }
    // Reached only when the desktop's answer was unusable, so a missing HOME alone does not rule
    // out an album.
    if (!home) {
        log::warning("No home folder: photos are not kept in a gallery");
        return std::nullopt;
    }
    return *home / "Pictures" / kAlbum;
}

std::optional<std::string> DesktopGallery::askXdgPictures()
{
    std::string error;
    // Waits at most two seconds. A failure is only logged as information, since locateAlbum goes
    // on to the folder under the home.
    auto answer = runForOutput({"xdg-user-dir", "PICTURES"}, std::chrono::seconds(2), error);
    if (!answer)
        log::info("The pictures folder is not known to the desktop (" + error + ")");
    return answer;
}

}
