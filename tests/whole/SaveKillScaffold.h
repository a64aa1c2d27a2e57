#pragma once

// What the kill tests of favourites and bookmarks share: a returning player's profile on disk
// (five favourites of the first character, each with its photo, and a first bookmark holding a
// side story), the bookmark read back from disk, and the loop that kills the real program at
// random moments of a script and starts it again on what is left.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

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

namespace qm::testing {

inline constexpr int kFavourites = 5;   // every slot a first start has, so a new one overwrites
inline constexpr int kFirstPhoto = 10;  // favourite n has photo 10 + n

// The two stories the first bookmark can hold, and the record row naming each.
struct BookmarkStory {
    char const* label;
    std::array<int32_t, 4> row;
};
inline constexpr BookmarkStory kSideStoryBookmark{"kashi_sub_001", {1, 2, 1, 0}};
inline constexpr BookmarkStory kChapterBookmark{"kashi_main_001", {1, 1, 1, 1}};
inline constexpr std::array<int32_t, 4> kNoBookmarkRow{-1, -1, -1, -1};

// The steps from a returning player's title to the first character's room with its menu open.
inline constexpr char const* kIntoTheFirstRoomsMenu = R"(await U20/Bg/Start
tap U20/Bg/Start
await U1/Pages/Viewport/Content/Menu/GoRoom
tap U1/Pages/Viewport/Content/Menu/GoRoom
await U5_1/Charas/Chara1
tap U5_1/Charas/Chara1
await U5_2/Menu/Handle
tap U5_2/Menu/Handle
)";

class SaveKillFixture : public KillTest {
protected:
    std::filesystem::path bookmark() const { return profile() / "novel" / "save_2.json"; }
    std::filesystem::path photo(std::string const& no) const { return profile() / (no + ".png"); }
    static std::string photoNo(int n) { return std::to_string(kFirstPhoto + n); }

    void startingState()
    {
        namespace fs = std::filesystem;
        fs::remove_all(profile());
        fs::create_directories(profile() / "novel");
        MemoryPreferenceStore store;
        MemoryProtectedStore secrets;
        SaveData save(store, secrets, quietPlatform());
        save.init();
        for (int n = 0; n < kFavourites; ++n) {
            StringList cells = save.kisekae[0];
            cells.resize(SaveData::OKINI_CELLS);
            cells[Util::kOkiniPhotoCell] = photoNo(n);
            save.kisekae_okini[0][static_cast<size_t>(n)] = cells;
            ASSERT_TRUE(writePngFile(Texture(Util::kPhotoWidth, Util::kPhotoHeight), photo(photoNo(n))));
        }
        save.kisekae_okini_no = kFirstPhoto + kFavourites;
        std::copy(kSideStoryBookmark.row.begin(), kSideStoryBookmark.row.end(), save.adv_save[0].begin());
        save.saveAll();
        PreferenceMap values = store.values();
        values.insert_or_assign(std::string(Const::SAVE_INIT), "1");
        std::ofstream(record(), std::ios::binary) << encodePreferences(values);

        NovelSaveData side;
        side.has_data = true;
        side.label = kSideStoryBookmark.label;
        side.row = 1;
        side.title = "a line of the side story";
        side.note = "1,2,1,0";
        std::ofstream(bookmark(), std::ios::binary) << encodeNovelSave(side, "");
    }

    // The first bookmark's save on disk, if it is there and readable.
    std::optional<NovelSaveData> bookmarkSave() const
    {
        FileRead const file = readWholeFile(bookmark());
        return file.status == FileRead::Status::Ok ? decodeNovelSave(file.bytes) : std::nullopt;
    }

    static std::array<int32_t, 4> bookmarkRow(SaveData const& save)
    {
        std::array<int32_t, 4> row{};
        std::copy_n(save.adv_save[0].begin(), 4, row.begin());
        return row;
    }

    static std::string describe(std::array<int32_t, 4> const& row)
    {
        return std::to_string(row[0]) + "," + std::to_string(row[1]) + "," + std::to_string(row[2]) + ","
            + std::to_string(row[3]);
    }

    // What disagrees on disk once the game has started again on it (empty when all agrees);
    // `done` says whether the script's change is all there.
    using Check = std::function<std::string(bool& done)>;

    // The script once unharmed, which must make its change; then killed at random moments of
    // it, each kill followed by a start on what is left, after which `check` must find nothing.
    void killLoop(std::string_view script_text, Check const& check)
    {
        std::filesystem::path const script = writeScript(script_text);
        startingState();
        ProcessResult const whole = runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(180));
        ASSERT_EQ(whole.exit_status, 0) << whole.err;
        bool done = false;
        ASSERT_EQ(check(done), "");
        ASSERT_TRUE(done) << "the script no longer makes its change";

        std::mt19937 random(seed());
        std::uniform_real_distribution<double> moment(whole.wall_ms * 0.2, whole.wall_ms);
        int disagreeing = 0;
        int changed = 0;
        for (int kill = 0; kill < kills(); ++kill) {
            startingState();
            double const at = moment(random);
            ASSERT_NO_FATAL_FAILURE(killAt(script, at));
            // The start after the kill puts right what it can; then what the player meets must agree.
            ProcessResult const next = startAgain();
            std::string problems = check(done);
            if (next.exit_status != 0)
                problems += "the next start failed: " + next.err + "; ";
            if (!problems.empty()) {
                ++disagreeing;
                ADD_FAILURE() << "killed at " << at << " ms (seed " << seed() << "): " << problems;
            }
            changed += done;
        }
        std::cout << "seed " << seed() << ": " << kills() << " kills over a " << whole.wall_ms << " ms run, "
                  << disagreeing << " disagreements; the change whole at " << changed << " kills" << std::endl;
    }
};

}
