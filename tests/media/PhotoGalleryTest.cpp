// The desktop's gallery: where its album is, keeping photos there without overwriting one, and
// sharing through the opener run without a shell.

#include "platform/media/PhotoGallery.h"

#include "../services/TempFolder.h"
#include "platform/media/ImageCodec.h"

#include <chrono>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(PhotoGalleryTest, TheAlbumIsTheSettingElseInThePicturesFolderTheDesktopNames)
{
    test::TempFolder temp;
    // Only Bilder is created. Pictures does not exist, which shows that the fallback is chosen
    // without being there yet.
    fs::create_directories(temp / "home" / "Bilder");
    std::string const home = (temp / "home").string();
    std::string const pictures = (temp / "home" / "Bilder").string();
    // For home, nullopt means that HOME is not set; for album, that no place for photos can be
    // found.
    struct Case {
        char const* what;
        std::string given;
        std::optional<std::string> home;
        std::optional<std::string> xdg;  // the answer of xdg-user-dir, nullopt: it cannot run
        std::optional<fs::path> album;
    };
    fs::path const fallback = temp / "home" / "Pictures" / "Quillmere";
    // An absolute setting wins. Otherwise the desktop's answer, without its line end, counts if it
    // is an absolute path to an existing folder other than the home folder and has no control
    // characters. Failing that, the album is below Pictures in the home folder, and without a home
    // there is none.
    for (Case const& c : {
             Case{"the setting", "/srv/photos", home, pictures + "\n", fs::path("/srv/photos")},
             Case{"the desktop's folder", "", home, pictures + "\n", temp / "home" / "Bilder" / "Quillmere"},
             Case{"not set up: the home folder", "", home, home + "\n", fallback},
             Case{"a relative answer", "", home, "Bilder\n", fallback},
             Case{"a folder not there", "", home, pictures + "/gone\n", fallback},
             Case{"an answer with a control character", "", home, pictures + "\x1b[0m\n", fallback},
             Case{"xdg-user-dir missing", "", home, std::nullopt, fallback},
             Case{"a relative setting", "photos", home, std::nullopt, fallback},
             Case{"no home at all", "", std::nullopt, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        // Answers for HOME alone and reports other variables as unset, so the result does not
        // depend on the machine running the test.
        auto env = [&](char const* name) -> std::optional<std::string> {
            return std::string(name) == "HOME" ? c.home : std::nullopt;
        };
        EXPECT_EQ(DesktopGallery::locateAlbum(c.given, env, [&] { return c.xdg; }), c.album);
    }
}

TEST(PhotoGalleryTest, APhotoOfTheSameDayIsKeptBesideTheEarlierOne)
{
    test::TempFolder temp;
    // The test creates neither folder, so save() has to make both levels. The opener plays no part
    // in saving.
    DesktopGallery gallery([&] { return std::optional(temp / "Pictures" / "Quillmere"); }, "true");
    // The sides differ, so that a swapped width and height would show when the file is read back.
    Texture picture(4, 6);
    std::string error;
    auto const first = gallery.save(picture, "Qmere_img_202435_.png", error);
    // The name is taken by now, so a number goes in before the extension: "_.png" becomes
    // "_-2.png".
    auto const second = gallery.save(picture, "Qmere_img_202435_.png", error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->filename(), "Qmere_img_202435_.png");
    EXPECT_EQ(second->filename(), "Qmere_img_202435_-2.png");
    TexturePtr const read = readImageFile(*second);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 4);
    EXPECT_EQ(read->height(), 6);
    // A name may not lead out of the album; this one would land in Pictures, one level up.
    EXPECT_FALSE(gallery.save(picture, "../escape.png", error));
}

TEST(PhotoGalleryTest, AnAlbumThatCannotBeMadeIsAnError)
{
    test::TempFolder temp;
    // A plain file in the way makes creating the folder fail whatever rights the user has. The
    // temporary stream is closed at the end of the statement, so the file exists before save()
    // runs.
    std::ofstream(temp / "Pictures") << "a file where the folder would be";
    DesktopGallery gallery([&] { return std::optional(temp / "Pictures" / "Quillmere"); }, "true");
    std::string error;
    EXPECT_FALSE(gallery.save(Texture(2, 2), "a.png", error));
    EXPECT_NE(error.find("album"), std::string::npos) << error;
    // Stands for the case in which locateAlbum() finds no place at all: save() fails and does not
    // pick a folder of its own.
    DesktopGallery nowhere([] { return std::optional<fs::path>(); }, "true");
    EXPECT_FALSE(nowhere.save(Texture(2, 2), "a.png", error));
}

TEST(PhotoGalleryTest, SharingOpensThePhotosFolderWithTheOpenerAndNoShell)
{
    test::TempFolder temp;
    // A folder whose name a shell would act on.
    fs::path const album = temp / "my $(touch hacked) pics";
    fs::path const opener = temp / "opener";
    // The script writes the number of its arguments, a bar and the first argument here.
    fs::path const said = temp / "said";
    // It writes aside and renames, so that the file is whole once it is there.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << said.string() << ".part' && mv '"
                          << said.string() << ".part' '" << said.string() << "'\n";
    ::chmod(opener.c_str(), 0755);
    DesktopGallery gallery([&] { return std::optional(album); }, opener.string());
    std::string error;
    auto const photo = gallery.save(Texture(2, 2), "a.png", error);
    ASSERT_TRUE(photo) << error;
    ASSERT_TRUE(gallery.share(*photo, "text", error)) << error;
    // The opener runs on its own; the bound is only there so that a fault ends the test.
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(said) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // If the wait ran out, the file is missing and args stays empty, so the comparison below
    // fails.
    std::ifstream in(said);
    std::string const args((std::istreambuf_iterator<char>(in)), {});
    // One argument, which is the folder and not the photo, with its name unchanged. Splitting at
    // the spaces would raise the count, and running the $(...) part would change the name.
    EXPECT_EQ(args, "1|" + album.string());
    // A shell would create the file in its working directory, so both the temporary folder and the
    // test's own directory are checked.
    EXPECT_FALSE(fs::exists(temp / "hacked"));
    EXPECT_FALSE(fs::exists("hacked"));

    // An opener that cannot be started is reported by share() itself, although one that starts is
    // not waited for.
    DesktopGallery missing([&] { return std::optional(album); }, (temp / "no-such-opener").string());
    EXPECT_FALSE(missing.share(*photo, "text", error));
    // Here the opener works but the photo's folder does not exist, which is an error too.
    EXPECT_FALSE(gallery.share(temp / "gone" / "a.png", "text", error));
}

}
}
