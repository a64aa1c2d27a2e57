// The real program killed (SIGKILL) at random moments while a player overwrites a favourite
// outfit in the room and puts a bookmark over a bookmark of another story; after every kill the
// game is started again on what is on disk, and then every favourite must still have its photo,
// and the bookmark's save and its record row must name the same story.

#include "SaveKillScaffold.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kOverwritten = 2;

// From the title of a returning player: the room's camera with every favourite slot used, the
// third slot overwritten; then the first chapter, a bookmark put into the first slot, which held
// a side story.
std::string const kSaves = std::string(kIntoTheFirstRoomsMenu) + R"(await U5_2/Menu/Syasin
tap U5_2/Menu/Syasin
await PopUpLayer/U5_2_2/Bg/List/Viewport/Content/2/Frame
tap PopUpLayer/U5_2_2/Bg/List/Viewport/Content/2/Frame
await PopUpLayer/U5_SaveKakunin/Bg/Ok
tap PopUpLayer/U5_SaveKakunin/Bg/Ok
await PopUpLayer/U5_Okini_Popup/Bg/Close
tap PopUpLayer/U5_Okini_Popup/Bg/Close
await U5_2/Back
key back
await U5_1/Charas/Chara1
key back
await U1/Pages/Viewport/Content/Menu/GoMain
tap U1/Pages/Viewport/Content/Menu/GoMain
await U2_1/Body/Info/GoVolumes
tap U2_1/Body/Info/GoVolumes
await U2_2/Body/List/Viewport/Content/1
tap U2_2/Body/List/Viewport/Content/1
await U2_3/Body/ReadButton
tap U2_3/Body/ReadButton
await NovelLayer/NovelPlayer/Game/Advance
tap NovelLayer/NovelPlayer/Game/Advance
await NovelLayer/NovelPlayer/Game/Advance
tap NovelLayer/NovelPlayer/Game/Advance
await NovelLayer/NovelPlayer/Game/Window/Buttons/Save
tap NovelLayer/NovelPlayer/Game/Window/Buttons/Save
await NovelLayer/U9_SioriPopUp/Bg/Siori
tap NovelLayer/U9_SioriPopUp/Bg/Siori
await NovelLayer/SaveLoad/Grid/Cell2/2/Bg
tap NovelLayer/SaveLoad/Grid/Cell2/2/Bg
await NovelLayer/U9_SioriPopUp2/Bg/Yes
tap NovelLayer/U9_SioriPopUp2/Bg/Yes
await NovelLayer/NovelPlayer/Game/Window/Buttons/Save
)";

class SaveKillTest : public SaveKillFixture {
protected:
    // What disagrees on disk: a favourite whose photo is gone, a bookmark whose row names
    // another story than its save. `replaced` says whether the new favourite and the new
    // bookmark are both there.
    std::string disagreements(bool& replaced)
    {
        RecordOnDisk disk(record());
        if (!disk.problem().empty())
            return disk.problem();
        SaveData const& save = disk.save();
        std::string problems;
        for (int n = 0; n < kFavourites; ++n) {
            std::string const no = Util::okiniPhotoNo(save, 1, n);
            if (no.empty() || !fs::exists(photo(no)))
                problems += "favourite " + std::to_string(n) + " has lost its photo " + no + "; ";
        }
        bool const overwritten = Util::okiniPhotoNo(save, 1, kOverwritten) != photoNo(kOverwritten);

        auto const saved = bookmarkSave();
        if (!saved)
            return problems + "the bookmark's save cannot be read; ";
        auto const row = bookmarkRow(save);
        bool const bookmarked = saved->label == std::string(kChapterBookmark.label);
        BookmarkStory const& story = bookmarked ? kChapterBookmark : kSideStoryBookmark;
        if (saved->label != story.label || row != story.row)
            problems += "the bookmark's save holds " + saved->label + " while its row names " + describe(row) + "; ";
        replaced = overwritten && bookmarked;
        return problems;
    }
};

TEST_F(SaveKillTest, FavouritesKeepTheirPhotosAndBookmarksTheirStoryAfterEveryKill)
{
    killLoop(kSaves, [this](bool& replaced) { return disagreements(replaced); });
}

}
}
