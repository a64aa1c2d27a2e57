// The real program killed (SIGKILL) at random moments while a player deletes a favourite outfit
// in the room and then a bookmark; after every kill the game is started again on what is on
// disk, and then every favourite left must have its photo, and the bookmark list must agree with
// the bookmark's save: a row with its save, or neither.

#include "SaveKillScaffold.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kDeleted = 2;

// From the title of a returning player: the room's favourites, the third one deleted after the
// question; then the bookmark list from the common menu, the first bookmark deleted alike.
std::string const kDeletes = std::string(kIntoTheFirstRoomsMenu) + R"(await U5_2/Menu/Okini
tap U5_2/Menu/Okini
await PopUpLayer/U5_2_2/Bg/List/Viewport/Content/2/Frame
tap PopUpLayer/U5_2_2/Bg/List/Viewport/Content/2/Frame
await PopUpLayer/U5_OkiniLoadPopUp/Delete
tap PopUpLayer/U5_OkiniLoadPopUp/Delete
await PopUpLayer/U5_OkiniLoadPopUp/Bg/Load
tap PopUpLayer/U5_OkiniLoadPopUp/Bg/Load
wait 40
key back
wait 40
key back
await U5_1/Charas/Chara1
key back
await U1/Pages/Viewport/Content/Menu/GoMain
tap U1/Pages/Viewport/Content/Menu/GoMain
await TopMenu/SceneTitle/Info
tap TopMenu/SceneTitle/Info
await PopUpLayer/Kyotu/Bg/Siori
tap PopUpLayer/Kyotu/Bg/Siori
await PopUpLayer/U9_SioriPopUp/Bg/Siori
tap PopUpLayer/U9_SioriPopUp/Bg/Siori
await NovelLayer/SaveLoad/Grid/Cell2/2/Bg
tap NovelLayer/SaveLoad/Grid/Cell2/2/Bg
await NovelLayer/U9_LoadPopUp/Delete
tap NovelLayer/U9_LoadPopUp/Delete
await NovelLayer/U9_LoadPopUp/Bg/Yes
tap NovelLayer/U9_LoadPopUp/Bg/Yes
wait 60
)";

class DeleteKillTest : public SaveKillFixture {
protected:
    // What disagrees on disk: a favourite whose photo is gone, a bookmark row without its save
    // or naming another story than it, a photo kept after its favourite's deletion was done.
    // `deleted` says whether both are gone.
    std::string disagreements(bool& deleted)
    {
        RecordOnDisk disk(record());
        if (!disk.problem().empty())
            return disk.problem();
        SaveData const& save = disk.save();
        std::string problems;
        for (int n = 0; n < kFavourites; ++n) {
            std::string const no = Util::okiniPhotoNo(save, 1, n);
            if (n != kDeleted && no != photoNo(n))
                problems += "favourite " + std::to_string(n) + " names photo " + no + "; ";
            if (!no.empty() && !fs::exists(photo(no)))
                problems += "favourite " + std::to_string(n) + " has lost its photo " + no + "; ";
        }
        bool const favourite_gone = Util::okiniPhotoNo(save, 1, kDeleted).empty();

        auto const row = bookmarkRow(save);
        std::error_code ec;
        bool const bookmark_gone = !fs::exists(bookmark(), ec);
        if (bookmark_gone) {
            if (row != kNoBookmarkRow)
                problems += "the bookmark's save is gone while its row names " + describe(row) + "; ";
        } else if (auto const saved = bookmarkSave(); !saved) {
            problems += "the bookmark's save cannot be read; ";
        } else if (saved->label != kSideStoryBookmark.label || row != kSideStoryBookmark.row) {
            problems += "the bookmark's save holds " + saved->label + " while its row names " + describe(row) + "; ";
        }
        // The favourite is deleted whole before the bookmark list is opened: its photo went too.
        if (bookmark_gone && fs::exists(photo(photoNo(kDeleted)), ec))
            problems += "the deleted favourite's photo is still there; ";
        deleted = favourite_gone && bookmark_gone;
        return problems;
    }
};

TEST_F(DeleteKillTest, AFavouriteGoesWithItsPhotoAndABookmarkWithItsRowWhateverTheKill)
{
    killLoop(kDeletes, [this](bool& deleted) { return disagreements(deleted); });
}

// The moment the loop seldom hits: the bookmark's save removed, the record not yet written.
TEST_F(DeleteKillTest, AStartAfterTheSaveWentBeforeItsRowDropsTheRow)
{
    startingState();
    fs::remove(bookmark());
    ProcessResult const start = startAgain();
    ASSERT_EQ(start.exit_status, 0) << start.err;
    RecordOnDisk disk(record());
    ASSERT_EQ(disk.problem(), "");
    EXPECT_EQ(describe(bookmarkRow(disk.save())), describe(kNoBookmarkRow));
}

}
}
