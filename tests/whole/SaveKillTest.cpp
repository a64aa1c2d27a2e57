// The real program killed (SIGKILL) at random moments while a player overwrites a favourite
// outfit in the room and puts a bookmark over a bookmark of another story; after every kill the
// game is started again on what is on disk, and then every favourite must still have its photo,
// and the bookmark's save and its record row must name the same story.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "KillRun.h"
#include "content/Const.h"
#include "data/SaveData.h"
#include "platform/media/ImageCodec.h"
#include "platform/novel/NovelSave.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/PreferenceFile.h"
#include "room/Favourites.h"
#include "room/PhotoCapture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

constexpr int kFavourites = 5;       // every slot a first start has, so a new one overwrites
constexpr int kFirstPhoto = 10;      // favourite n has photo 10 + n
constexpr int kOverwritten = 2;

// From the title of a returning player: the room's camera with every favourite slot used, the
// third slot overwritten; then the first chapter, a bookmark put into the first slot, which held
// a side story.
constexpr char const* kSaves = R"(await U20/Bg/Start
tap U20/Bg/Start
await U1/Pages/Viewport/Content/Menu/GoRoom
tap U1/Pages/Viewport/Content/Menu/GoRoom
await U5_1/Charas/Chara1
tap U5_1/Charas/Chara1
await U5_2/Menu/Handle
tap U5_2/Menu/Handle
await U5_2/Menu/Syasin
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

// The two stories the first bookmark can hold, and the record row naming each.
struct Story {
    char const* label;
    std::array<int32_t, 4> row;
};
constexpr Story kBefore{"kashi_sub_001", {1, 2, 1, 0}};
constexpr Story kAfter{"kashi_main_001", {1, 1, 1, 1}};

std::string photoNo(int n) { return std::to_string(kFirstPhoto + n); }

class SaveKillTest : public testing::KillTest {
protected:
    fs::path bookmark() const { return profile() / "novel" / "save_2.json"; }

    // A returning player whose five favourites of the first character each have a photo, and
    // whose first bookmark holds a side story.
    void startingState()
    {
        fs::remove_all(profile());
        fs::create_directories(profile() / "novel");
        MemoryPreferenceStore store;
        MemoryProtectedStore secrets;
        SaveData save(store, secrets, testing::quietPlatform());
        save.init();
        for (int n = 0; n < kFavourites; ++n) {
            StringList cells = save.kisekae[0];
            cells.resize(SaveData::OKINI_CELLS);
            cells[Util::kOkiniPhotoCell] = photoNo(n);
            save.kisekae_okini[0][static_cast<size_t>(n)] = cells;
            ASSERT_TRUE(writePngFile(Texture(Util::kPhotoWidth, Util::kPhotoHeight), profile() / (photoNo(n) + ".png")));
        }
        save.kisekae_okini_no = kFirstPhoto + kFavourites;
        std::copy(kBefore.row.begin(), kBefore.row.end(), save.adv_save[0].begin());
        save.saveAll();
        PreferenceMap values = store.values();
        values.insert_or_assign(std::string(Const::SAVE_INIT), "1");
        std::ofstream(record(), std::ios::binary) << encodePreferences(values);

        NovelSaveData side;
        side.has_data = true;
        side.label = kBefore.label;
        side.row = 1;
        side.title = "a line of the side story";
        side.note = "1,2,1,0";
        std::ofstream(bookmark(), std::ios::binary) << encodeNovelSave(side, "");
    }

    // What disagrees on disk: a favourite whose photo is gone, a bookmark whose row names
    // another story than its save. Empty when all agrees; `overwritten` and `bookmarked` say
    // whether the new favourite and the new bookmark are there.
    std::string disagreements(bool& overwritten, bool& bookmarked)
    {
        testing::RecordOnDisk disk(record());
        if (!disk.problem().empty())
            return disk.problem();
        SaveData const& save = disk.save();
        std::string problems;
        for (int n = 0; n < kFavourites; ++n) {
            std::string const no = Util::okiniPhotoNo(save, 1, n);
            if (no.empty() || !fs::exists(profile() / (no + ".png")))
                problems += "favourite " + std::to_string(n) + " has lost its photo " + no + "; ";
        }
        overwritten = Util::okiniPhotoNo(save, 1, kOverwritten) != photoNo(kOverwritten);

        FileRead const file = readWholeFile(bookmark());
        auto const saved = file.status == FileRead::Status::Ok ? decodeNovelSave(file.bytes) : std::nullopt;
        if (!saved)
            return problems + "the bookmark's save cannot be read; ";
        std::array<int32_t, 4> row{};
        std::copy_n(save.adv_save[0].begin(), 4, row.begin());
        bookmarked = saved->label == kAfter.label;
        Story const& story = bookmarked ? kAfter : kBefore;
        if (saved->label != story.label || row != story.row)
            problems += "the bookmark's save holds " + saved->label + " while its row names " + std::to_string(row[0])
                + "," + std::to_string(row[1]) + "," + std::to_string(row[2]) + "," + std::to_string(row[3]) + "; ";
        return problems;
    }
};

TEST_F(SaveKillTest, FavouritesKeepTheirPhotosAndBookmarksTheirStoryAfterEveryKill)
{
    fs::path const script = writeScript(kSaves);

    // The whole script once, unharmed: the favourite and the bookmark both replaced.
    startingState();
    ProcessResult const whole = testing::runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(180));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    bool overwritten = false;
    bool bookmarked = false;
    ASSERT_EQ(disagreements(overwritten, bookmarked), "");
    ASSERT_TRUE(overwritten && bookmarked) << "the script no longer overwrites both";

    int const kills = this->kills();
    unsigned const seed = this->seed();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> moment(whole.wall_ms * 0.2, whole.wall_ms);
    int restarts = 0;
    int disagreeing = 0;
    int both_replaced = 0;
    for (int kill = 0; kill < kills; ++kill) {
        startingState();
        double const at = moment(random);
        ASSERT_NO_FATAL_FAILURE(killAt(script, at));
        // The start after the kill puts right what it can; then what the player meets must agree.
        ProcessResult const next = startAgain();
        ++restarts;
        std::string problems = disagreements(overwritten, bookmarked);
        if (next.exit_status != 0)
            problems += "the next start failed: " + next.err + "; ";
        if (!problems.empty()) {
            ++disagreeing;
            ADD_FAILURE() << "killed at " << at << " ms (seed " << seed << "): " << problems;
        }
        both_replaced += overwritten && bookmarked;
    }
    std::cout << "seed " << seed << ": " << kills << " kills over a " << whole.wall_ms << " ms run, " << restarts
              << " restarts, " << disagreeing << " disagreements; both replaced at " << both_replaced << " kills"
              << std::endl;
}

}
}
