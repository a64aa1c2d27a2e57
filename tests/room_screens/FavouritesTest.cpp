// Photos and favourite outfits from the real first start: the camera, the gallery and sharing,
// keeping a favourite and putting it back on, overwriting when every slot is used, buying more
// slots, damaged photos and a data folder that cannot be written.

#include "RoomGame.h"

#include "../services/FailingDisk.h"
#include "content/StrManager.h"
#include "platform/engine/Input.h"
#include "platform/media/ImageCodec.h"
#include "data/UtilPoint.h"
#include "room/Favourites.h"
#include "room/PhotoCapture.h"
#include "room/UtilKisekae.h"
#include "room/RoomScreenParts.h"
#include "room/U5_Okini_Popup.h"
#include "room/U5_OkiniDialogs.h"

#include <fstream>
#include <thread>
#include <sys/stat.h>

#include <gmock/gmock.h>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Scene paths of the three dialogs used throughout. They are given to shown() where visibility
// matters and to engine().find() where the dialog must no longer be found at all.
constexpr char const* kPhotoPopUp = "PopUpLayer/U5_Okini_Popup";
constexpr char const* kPanel = "PopUpLayer/U5_2_2";
constexpr char const* kNotice = "PopUpLayer/U5_OkiniBuyKakunin";

// Fixture for the tests below. A test prepares the save record and photo files through save(),
// slot() and keepFavourite(), drives the screens with taps and the back key, then compares three
// things: what is shown, what the record holds and which files exist.
class FavouritesTest : public testing::RoomGame {
protected:
    // Sharing runs a program that writes down the folder it was given.
    InstallSettings installSettings() const override
    {
        InstallSettings settings = RoomGame::installSettings();
        settings.opener = opener().string();
        return settings;
    }
    // The opener script is written and made executable before the base SetUp() runs, so it is
    // already in place whenever the game comes to use the path from installSettings().
    void SetUp() override
    {
        fs::create_directories(opener().parent_path());
        // printf '%s' adds no newline, so the recorded text can be compared exactly with the
        // folder's path. The script records only its first argument.
        std::ofstream(opener()) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened().string() << "'\n";
        ::chmod(opener().c_str(), 0755);
        RoomGame::SetUp();
    }
    // The tools folder is a sibling of the data folder, its name being the data folder's with
    // "-tools" added. The script and its output therefore never mix with the game's own files.
    fs::path opener() const { return dataFolder().string() + "-tools/opener"; }
    fs::path opened() const { return dataFolder().string() + "-tools/opened"; }
    fs::path album() const { return dataFolder() / "gallery"; }
    void TearDown() override
    {
        RoomGame::TearDown();
        // The tools folder lies outside the data folder, so it is removed here by name, together
        // with the script and whatever it wrote.
        fs::remove_all(opener().parent_path());
    }

    // What the opener was given, once it has run (it runs beside the game).
    std::string openedFolder()
    {
        // Polls the output file every 5 ms for at most 10 seconds. A file that does not exist yet
        // reads as empty, so the loop goes on; on a timeout the empty string is returned and the
        // caller's comparison fails instead of hanging.
        std::string said;
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (said.empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::ifstream in(opened());
            said.assign(std::istreambuf_iterator<char>(in), {});
        }
        return said;
    }
    // Looked up through game() at each call. After restart() call it again rather than keep an
    // older reference.
    SaveData& save() { return *game().save_data; }
    // Slots count from 0 but characters from 1: slot(0, 2) is the first slot of the second
    // character, at index 1 of the grid. Neither number is checked here.
    StringList& slot(int n, int chara = 1) { return save().kisekae_okini[static_cast<size_t>(chara - 1)][static_cast<size_t>(n)]; }
    fs::path photoFile(std::string const& no) { return dataFolder() / (no + ".png"); }
    std::string tile(int n) { return std::string(kPanel) + "/Bg/List/Viewport/Content/" + std::to_string(n); }
    void settle(double s = 0.6) { seconds(s); }
    // A slot as an earlier visit left it, with its photo.
    void keepFavourite(int n, std::string const& no, int chara = 1)
    {
        // A copy, so that adding the extra cells does not lengthen the outfit the character is
        // wearing.
        StringList cells = outfit(chara);
        // A slot is longer than an outfit. The outfit stays in the leading cells and the added
        // ones start empty, then the photo's number goes into its own cell.
        cells.resize(SaveData::OKINI_CELLS);
        cells[Util::kOkiniPhotoCell] = no;
        slot(n, chara) = cells;
        Texture photo(Util::kPhotoWidth, Util::kPhotoHeight);
        // On failure ASSERT_TRUE leaves only this helper, not the test that called it. The same
        // goes for the other helpers that assert.
        ASSERT_TRUE(writePngFile(photo, photoFile(no)));
    }
    void openMenu() { tapAndSettle("U5_2/Menu/Handle"); }
    // The back key from the room to its list and on to the home screen.
    void leaveRoom()
    {
        for (int i = 0; i < 2; ++i) {
            harness.key(Key::Escape);
            settle();
        }
        ASSERT_TRUE(shown("U1"));
    }
    // The panel's tiles are shown one after another under the loading overlay: frames until the
    // last one is shown and the overlay is gone.
    void tilesLoaded()
    {
        // The limit is in real time, not in frames, so a slow machine gets as many frames as it
        // needs and a stuck overlay still ends in the assertion below. If the overlay is already
        // gone, the loop does not run.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (LoadingScreen::Instance().overlayGroup->activeSelf() && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(LoadingScreen::Instance().overlayGroup->activeSelf()) << "the tiles never finished loading";
    }
    // Starts from a room whose menu has not been opened yet. A test that has opened the menu
    // already taps Okini itself and then calls tilesLoaded().
    void openFavourites()
    {
        openMenu();
        tapAndSettle("U5_2/Menu/Okini");
        tilesLoaded();
        ASSERT_TRUE(shown(kPanel));
    }
    // Names come in child order, so a comparison with this list checks the number of tiles and
    // their order together.
    std::vector<std::string> tiles()
    {
        std::vector<std::string> names;
        for (ObjectPtr const& child : harness.require(std::string(kPanel) + "/Bg/List/Viewport/Content").children())
            names.push_back(child->name());
        return names;
    }
};

// Runs the whole path twice in one data folder, once per language: take a photo, keep it from the
// pop-up, share it, leave. The second pass must add to what the first left behind.
TEST_F(FavouritesTest, TheCameraKeepsThePhotoInTheDataFolderAndTheCropInTheGallery)
{
    struct Case {
        int gengo;
        char const* saved;
        char const* button;
        char const* kept;
    };
    // The number the next photo should get. Pass one uses photo 1 and slot 0, pass two photo 2 and
    // slot 1.
    int photo_no = 1;
    for (Case const& c : {Case{0, "写真を保存しました！\nギャラリーアプリなどでご確認ください", "お気に入りコーデ保存", "お気に入りコーデに保存しました！"},
             Case{1, "Picture saved!\nCheck at gallery appli, etc.", "Save Favorite", "Saved as favorite cloth!"}}) {
        SCOPED_TRACE(c.gengo);
        setLanguage(c.gengo);
        openRoom(1);
        // A plain tap without settling, so the checks that follow see the room while it is being
        // photographed. After settle() the same objects must have swapped back.
        harness.tap("U5_2/CameraBtn");
        EXPECT_FALSE(shown("U5_2/CameraBtn")) << "the room is photographed without its buttons";
        EXPECT_FALSE(shown("U5_2/Menu"));
        EXPECT_FALSE(shown("U5_2/NamePlate"));
        EXPECT_TRUE(shown("U5_2/Waku"));
        settle();
        EXPECT_TRUE(shown("U5_2/CameraBtn"));
        EXPECT_FALSE(shown("U5_2/Waku"));
        ASSERT_TRUE(shown(kPhotoPopUp));
        EXPECT_EQ(harness.labelText(std::string(kPhotoPopUp) + "/Bg/Message"), c.saved);
        EXPECT_EQ(harness.labelText(std::string(kPhotoPopUp) + "/Bg/Buttons/Okini/Text"), c.button);

        std::string const no = std::to_string(photo_no);
        TexturePtr const photo = readImageFile(photoFile(no));
        ASSERT_TRUE(photo);
        EXPECT_EQ(photo->width(), 540);
        EXPECT_EQ(photo->height(), 960);
        // The full-size crop is in the gallery, beside the earlier one (the name carries the
        // second it was taken, and a suffix when two share one).
        std::vector<fs::path> copies;
        for (auto const& entry : fs::directory_iterator(album()))
            if (entry.path().filename().string().starts_with("Qmere_img_"))
                copies.push_back(entry.path());
        // The gallery is not emptied between passes: one copy after the first, two after the
        // second.
        ASSERT_EQ(copies.size(), c.gengo == 0 ? 1u : 2u);
        // Directory order is unspecified, so the copies are sorted by write time and the last one
        // is this pass's photo.
        std::sort(copies.begin(), copies.end(), [](fs::path const& a, fs::path const& b) {
            return fs::last_write_time(a) < fs::last_write_time(b);
        });
        TexturePtr const copy = readImageFile(copies.back());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->width(), 750);
        EXPECT_EQ(copy->height(), 1334);
        // Taking a photo does not advance the counter; keeping it does. In the first pass it is
        // still 1 here and becomes 2 after the Okini button.
        EXPECT_EQ(save().kisekae_okini_no, photo_no) << "a photo alone keeps its number";

        // Kept as a favourite from the pop-up.
        tapAndSettle(std::string(kPhotoPopUp) + "/Bg/Buttons/Okini");
        EXPECT_EQ(harness.labelText(std::string(kPhotoPopUp) + "/Bg/Message"), c.kept);
        // The photo goes to the first free slot, which is slot 1 in the second pass because slot 0
        // was filled in the first.
        EXPECT_EQ(slot(photo_no - 1)[Util::kOkiniPhotoCell], no);
        EXPECT_EQ(save().kisekae_okini_no, photo_no + 1);

        // Shared: the opener is shown the gallery's folder.
        fs::remove(opened());
        tapAndSettle(std::string(kPhotoPopUp) + "/Bg/Buttons/Sns");
        EXPECT_EQ(openedFolder(), album().string());

        harness.key(Key::Escape);
        settle();
        EXPECT_FALSE(harness.engine().find(kPhotoPopUp)) << "the back key closes the pop-up";
        EXPECT_TRUE(shown("U5_2"));
        leaveRoom();
        ++photo_no;
    }
    // The address is given with a closing slash here and without one below. The Japanese text uses
    // it as given, while the English text must put exactly one slash before "en/". Only the start
    // is compared here, so the rest of the Japanese tags is left open.
    EXPECT_THAT(U5_Okini_Popup::shareText("https://quillmere.example/", 0),
        ::testing::StartsWith("探偵たちの洋服の着替えを楽しもう！ https://quillmere.example/\u3000#羽街"));
    EXPECT_EQ(U5_Okini_Popup::shareText("https://quillmere.example", 1),
        "Enjoy a change of clothes for the detectives on Quillmere! https://quillmere.example/en/\u3000#羽街 #qmTWN");
}

// Follows one outfit from the record into a slot, through a change of clothes, back into the
// record and over a restart.
TEST_F(FavouritesTest, AFavouriteSavedAndPutBackOnBringsBackAllSixteenColumns)
{
    // Hazuki in a furnished room with a visitor.
    StringList& hazuki = outfit(2);
    namespace Col = Util::KisekaeColumn;
    hazuki[Col::OUTER] = "202";
    hazuki[Col::ACCESSORIES] = "201.202.non";
    hazuki[Col::VISITOR] = "1";
    // A copy, unlike hazuki above, so it keeps the original values when the record is changed
    // later.
    StringList const saved = hazuki;
    openRoom(2);
    openMenu();
    // With a free slot this button stores the outfit without asking. When the slots are full it
    // opens the overwrite list instead, as the next test shows.
    tapAndSettle("U5_2/Menu/Syasin");
    settle();
    ASSERT_TRUE(shown(kPhotoPopUp)) << "saved at once, then shown";
    StringList const& cells = slot(0, 2);
    ASSERT_EQ(cells.size(), static_cast<size_t>(SaveData::OKINI_CELLS));
    EXPECT_EQ(StringList(cells.begin(), cells.begin() + SaveData::KISEKAE_COLUMNS), saved);
    EXPECT_EQ(cells[Util::kOkiniPhotoCell], "1");
    harness.key(Key::Escape);
    settle();

    // Everything changed since; the favourite puts it all back, and the room shows it.
    for (std::string& column : hazuki)
        column = "";
    // Index 1 is character 2. The assignment goes through the reference, so the record itself now
    // holds the default outfit.
    hazuki = defaultKisekae()[1];
    // Guards the test: if the default equalled the saved outfit, putting it back would prove
    // nothing.
    ASSERT_NE(hazuki, saved);
    // The menu is still open from before, so it is not opened again.
    tapAndSettle("U5_2/Menu/Okini");
    tilesLoaded();
    ASSERT_TRUE(shown(kPanel));
    // Opened for putting on, the panel offers Back and hides Close. Opened for overwriting it is
    // the other way round.
    EXPECT_TRUE(shown(std::string(kPanel) + "/Back"));
    EXPECT_FALSE(shown(std::string(kPanel) + "/Bg/Close"));
    EXPECT_THAT(tiles(), ::testing::ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_TRUE(shown(tile(0) + "/Frame/Thumb")) << "the photo is the thumbnail";
    EXPECT_FALSE(shown(tile(0) + "/Text"));
    EXPECT_TRUE(shown(tile(1) + "/Text"));
    tapAndSettle(tile(1) + "/Frame");
    EXPECT_FALSE(shown("PopUpLayer/U5_OkiniLoadPopUp")) << "an empty slot has nothing to put on";
    tapAndSettle(tile(0) + "/Frame");
    ASSERT_TRUE(shown("PopUpLayer/U5_OkiniLoadPopUp"));
    harness.key(Key::Escape);
    settle();
    EXPECT_FALSE(harness.engine().find("PopUpLayer/U5_OkiniLoadPopUp")) << "the back key says no";
    EXPECT_NE(outfit(2), saved);
    tapAndSettle(tile(0) + "/Frame");
    tapAndSettle("PopUpLayer/U5_OkiniLoadPopUp/Bg/Load");
    EXPECT_EQ(outfit(2), saved);
    // The record alone is not enough, the room must be redrawn too: OUTER "202" appears as the
    // picture ending in outer-2-f, and VISITOR "1" as the guest's body.
    EXPECT_EQ(picture(std::string(kHost) + "Outer_f"), "Novel/Item/hazuki/hazuki-outer-2-f");
    EXPECT_EQ(picture("U5_2/Room/Guest/Body"), "Novel/Item/body/body_yuzuki");
    ASSERT_TRUE(shown(kNotice));
    EXPECT_EQ(harness.labelText(std::string(kNotice) + "/Bg/Syuryo/Text"), "コーデを変更しました！");
    tapAndSettle(std::string(kNotice) + "/Bg/Syuryo/Close");
    EXPECT_FALSE(harness.engine().find(kPanel)) << "the notice closes the panel with it";

    // Kept over a restart.
    restart();
    // slot() and outfit() are called afresh, so these values come from the record loaded after the
    // restart. The counter is 2 because photo 1 is in use.
    EXPECT_EQ(StringList(slot(0, 2).begin(), slot(0, 2).begin() + SaveData::KISEKAE_COLUMNS), saved);
    EXPECT_EQ(outfit(2), saved);
    EXPECT_EQ(save().kisekae_okini_no, 2);
}

TEST_F(FavouritesTest, WithEverySlotUsedTheChosenSlotIsOverwrittenAndItsOldPhotoDeleted)
{
    // Fills the five slots with photos 10 to 14. The counter is then set to 20, so the new photo's
    // file cannot be confused with an old one.
    for (int n = 0; n < 5; ++n)
        keepFavourite(n, std::to_string(10 + n));
    save().kisekae_okini_no = 20;
    StringList const others = slot(4);
    openRoom(1);
    openMenu();
    tapAndSettle("U5_2/Menu/Syasin");
    tilesLoaded();
    EXPECT_FALSE(harness.engine().find(kPhotoPopUp)) << "no pop-up: the overwrite list instead";
    ASSERT_TRUE(shown(kPanel));
    EXPECT_TRUE(shown(std::string(kPanel) + "/Bg/Title"));
    EXPECT_TRUE(shown(std::string(kPanel) + "/Bg/Close"));
    EXPECT_FALSE(shown(std::string(kPanel) + "/Back"));
    // Opening the list uses up no number; the counter moves to 21 only once the overwrite is
    // confirmed.
    EXPECT_EQ(save().kisekae_okini_no, 20);

    // Changed while the list is already open. The slot must end up with this value, so the outfit
    // stored is the one worn at the overwrite, not the one worn when the list was opened.
    outfit(1)[Util::KisekaeColumn::OUTER] = "202";
    tapAndSettle(tile(2) + "/Frame");
    ASSERT_TRUE(shown("PopUpLayer/U5_SaveKakunin"));
    harness.key(Key::Escape);
    settle();
    EXPECT_FALSE(harness.engine().find("PopUpLayer/U5_SaveKakunin")) << "the back key says no";
    // Two plain taps with no settling between them, so Ok is hit while the question is still
    // fading in. The slot must still name photo 12 afterwards.
    harness.tap(tile(2) + "/Frame");
    harness.tap("PopUpLayer/U5_SaveKakunin/Bg/Ok");
    settle();
    EXPECT_TRUE(shown("PopUpLayer/U5_SaveKakunin")) << "a tap during the fade-in is not taken";
    EXPECT_EQ(slot(2)[Util::kOkiniPhotoCell], "12");
    tapAndSettle("PopUpLayer/U5_SaveKakunin/Bg/Ok");
    settle();
    ASSERT_TRUE(shown(kPhotoPopUp));
    EXPECT_EQ(harness.labelText(std::string(kPhotoPopUp) + "/Bg/Message"), "お気に入りコーデに保存しました！");
    EXPECT_FALSE(harness.engine().find(kPanel));
    EXPECT_EQ(slot(2)[Util::kOkiniPhotoCell], "20");
    EXPECT_EQ(slot(2)[Util::KisekaeColumn::OUTER], "202");
    EXPECT_FALSE(fs::exists(photoFile("12"))) << "the old photo is deleted";
    EXPECT_TRUE(fs::exists(photoFile("20")));
    EXPECT_EQ(slot(4), others);
    EXPECT_EQ(save().kisekae_okini_no, 21);
    // Slot 2 held photo 12, so 10, 11, 13 and 14 must survive; only the replaced photo may go.
    for (int n : {0, 1, 3, 4})
        EXPECT_TRUE(fs::exists(photoFile(std::to_string(10 + n))));
}

// Buys slots from several starting points, each pass leaving the room so that the next one opens
// it with its own record.
TEST_F(FavouritesTest, MoreSlotsCostTheirPriceAndNothingWhenTheBalanceIsShort)
{
    struct Case {
        int slots;
        int balance;
        // Both the number of slots bought and the name of the button tapped for it.
        int offer;
        std::vector<std::string> offers;
        bool bought;
    };
    // Offers never lead past 20 slots: 5 allow up to 15 more, 10 up to 10, 15 only 5. The balances
    // match the price exactly, 300 for five slots and 550 for ten, except for 299, which is one
    // point short.
    for (Case const& c : {Case{5, 300, 5, {"5", "10", "15"}, true}, Case{5, 299, 5, {"5", "10", "15"}, false},
             Case{10, 550, 10, {"5", "10"}, true}, Case{15, 300, 5, {"5"}, true}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.balance) + " points");
        save().kisekae_okini_cnt[0] = c.slots;
        save().point_free = c.balance;
        // With no bought points the balance is the free points alone, so the amount shown and the
        // amount left are easy to predict.
        save().point_buy = 0;
        openRoom(1);
        openFavourites();
        EXPECT_EQ(tiles().size(), static_cast<size_t>(c.slots));
        tapAndSettle(std::string(kPanel) + "/Bg/AddSlot");
        ASSERT_TRUE(shown("PopUpLayer/OkiniBuy"));
        EXPECT_EQ(harness.labelText("PopUpLayer/OkiniBuy/Bg/Point"), "現在" + std::to_string(c.balance) + "ポイント");
        std::vector<std::string> offers;
        for (char const* n : {"5", "10", "15"})
            if (shown(std::string("PopUpLayer/OkiniBuy/Bg/Offers/") + n))
                offers.emplace_back(n);
        EXPECT_EQ(offers, c.offers);
        tapAndSettle("PopUpLayer/OkiniBuy/Bg/Offers/" + std::to_string(c.offer));
        ASSERT_TRUE(shown(kNotice));
        EXPECT_EQ(shown(std::string(kNotice) + "/Bg/Tuika"), c.bought);
        EXPECT_EQ(shown(std::string(kNotice) + "/Bg/Fusoku"), !c.bought);
        if (c.bought) {
            tapAndSettle(std::string(kNotice) + "/Bg/Tuika/Ok");
            settle();
            EXPECT_EQ(save().kisekae_okini_cnt[0], c.slots + c.offer);
            // Zero because the balance equalled the price: 550 points for ten slots leaves
            // nothing, and the slot count goes from 10 to 20.
            EXPECT_EQ(Util::getPoint(save()), 0);
            EXPECT_FALSE(harness.engine().find("PopUpLayer/OkiniBuy"));
            EXPECT_TRUE(shown(std::string(kNotice) + "/Bg/Syuryo"));
            // The purchase makes the panel load its tiles again, so they can be counted only after
            // the overlay has gone.
            tilesLoaded();
            EXPECT_EQ(tiles().size(), static_cast<size_t>(c.slots + c.offer)) << "the panel shows the new slots";
            tapAndSettle(std::string(kNotice) + "/Bg/Syuryo/Ok");
            EXPECT_TRUE(shown(kPanel)) << "back to the panel";
        } else {
            tapAndSettle(std::string(kNotice) + "/Bg/Fusoku/Ok");
            EXPECT_EQ(save().kisekae_okini_cnt[0], c.slots);
            EXPECT_EQ(Util::getPoint(save()), c.balance) << "nothing is taken";
            tapAndSettle("PopUpLayer/OkiniBuy/Bg/Close");
        }
        tapAndSettle(std::string(kPanel) + "/Back");
        EXPECT_FALSE(harness.engine().find(kPanel));
        leaveRoom();
    }
    // At 20 slots the add button says so.
    save().kisekae_okini_cnt[0] = 20;
    openRoom(1);
    openFavourites();
    tapAndSettle(std::string(kPanel) + "/Bg/AddSlot");
    EXPECT_FALSE(harness.engine().find("PopUpLayer/OkiniBuy"));
    EXPECT_EQ(harness.labelText(std::string(kNotice) + "/Bg/Syuryo/Text"), "スロット数が上限に達しています。");
    // The first back key closes only the notice and leaves the panel standing. The second closes
    // the panel and leaves the room.
    harness.key(Key::Escape);
    settle();
    EXPECT_TRUE(shown(kPanel));
    harness.key(Key::Escape);
    settle();
    EXPECT_FALSE(harness.engine().find(kPanel)) << "the back key leaves the panel";
    EXPECT_TRUE(shown("U5_2"));
}

TEST_F(FavouritesTest, AMissingOrDamagedPhotoShowsAnEmptyThumbnailAndTheDamagedOneIsSetAside)
{
    // Slot 0 gets a file that is no picture, slot 1 loses its file, slot 2 stays whole as the
    // control, and slot 3 has a pipe in place of its photo.
    keepFavourite(0, "7");
    keepFavourite(1, "8");
    keepFavourite(2, "9");
    keepFavourite(3, "10");
    std::ofstream(photoFile("7"), std::ios::trunc) << "not a picture";
    fs::remove(photoFile("8"));
    // A pipe in a photo's place would hold any reader that waits for a writer.
    fs::remove(photoFile("10"));
    // mkfifo() fails if the name exists, hence the removal just before.
    ASSERT_EQ(::mkfifo(photoFile("10").c_str(), 0600), 0);
    openRoom(1);
    openFavourites();
    for (int n : {0, 1, 3}) {
        EXPECT_FALSE(shown(tile(n) + "/Frame/Thumb")) << n;
        EXPECT_TRUE(shown(tile(n) + "/Text")) << n;
    }
    EXPECT_TRUE(shown(tile(2) + "/Frame/Thumb"));
    EXPECT_FALSE(fs::exists(photoFile("7")));
    EXPECT_TRUE(fs::exists(dataFolder() / "7.png.damaged-1")) << "kept aside, not deleted";
    EXPECT_TRUE(fs::is_fifo(dataFolder() / "10.png.damaged-1")) << "the pipe is kept aside too";
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("The photo 7 cannot be shown")));
    // The message counts favourites from 1, so slot 1 with photo 8 is "favourite 2".
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("The photo 8 of favourite 2 is missing")));
    // A favourite without its photo can still be put on.
    tapAndSettle(tile(1) + "/Frame");
    EXPECT_TRUE(shown("PopUpLayer/U5_OkiniLoadPopUp"));
}

// Slot 0 is taken and the others are free, so the button takes the direct path without the
// overwrite list. After a failed write neither the slots nor the counter may have changed.
TEST_F(FavouritesTest, APhotoTheDataFolderCannotTakeLeavesTheRecordAsItWasWithANotice)
{
    keepFavourite(0, "3");
    save().kisekae_okini_no = 4;
    // A copy of all of character 1's slots, so a change to any of them is noticed, not just one to
    // the slot being filled.
    StringGrid const before = save().kisekae_okini[0];
    openRoom(1);
    openMenu();
    for (auto fault : test::kEveryDiskFault) {
        SCOPED_TRACE(test::FailingDisk::name(fault));
        {
            // The inner block ends this object before the checks, so only the tap and the saving
            // it starts run against the failing disk.
            test::FailingDisk disk(fault);
            harness.tap("U5_2/Menu/Syasin");
            settle();
        }
        EXPECT_FALSE(harness.engine().find(kPhotoPopUp));
        ASSERT_TRUE(shown(kNotice));
        EXPECT_EQ(harness.labelText(std::string(kNotice) + "/Bg/Syuryo/Text"),
            "写真を保存できませんでした。\n空き容量と保存先をご確認ください");
        EXPECT_EQ(save().kisekae_okini[0], before);
        EXPECT_EQ(save().kisekae_okini_no, 4);
        EXPECT_TRUE(shown("U5_2/CameraBtn")) << "the room is whole again";
        // The notice has to be closed before the next fault is tried, or it would cover the menu
        // and could be mistaken for the new one.
        harness.key(Key::Escape);
        settle();
        EXPECT_FALSE(harness.engine().find(kNotice));
    }
    // Root may write to a folder despite its permission bits, so the read-only case would not fail
    // there. The permissions are put back before the checks so that later writes and the clean-up
    // can work.
    if (::geteuid() != 0) {
        ::chmod(dataFolder().c_str(), 0555);
        harness.tap("U5_2/Menu/Syasin");
        settle();
        ::chmod(dataFolder().c_str(), 0755);
        EXPECT_TRUE(shown(kNotice)) << "a read-only data folder";
        EXPECT_EQ(save().kisekae_okini[0], before);
    }
}

TEST_F(FavouritesTest, AnOverwriteWhoseRecordCannotReachTheDiskKeepsThePhotoTheRecordOnDiskNames)
{
    for (int n = 0; n < 5; ++n)
        keepFavourite(n, std::to_string(10 + n));
    save().kisekae_okini_no = 20;
    openRoom(1);
    openMenu();
    tapAndSettle("U5_2/Menu/Syasin");
    tilesLoaded();
    tapAndSettle(tile(2) + "/Frame");
    ASSERT_TRUE(shown("PopUpLayer/U5_SaveKakunin"));
    // Every temporary name the record is written through is taken by a folder: the photo is
    // written, the record is not.
    std::vector<fs::path> blockers;
    // Takes ten names: preferences.dat.tmp, then the same with -1 to -9. A folder cannot be opened
    // as a file for writing, so none of them can be used.
    for (int n = 0; n < 10; ++n)
        blockers.push_back(dataFolder() / ("preferences.dat.tmp" + (n ? "-" + std::to_string(n) : std::string())));
    for (fs::path const& blocker : blockers)
        fs::create_directories(blocker);
    tapAndSettle("PopUpLayer/U5_SaveKakunin/Bg/Ok");
    settle();
    EXPECT_TRUE(fs::exists(photoFile("20")));
    // The old photo may be deleted only after the new record is on disk. Deleted earlier, it would
    // be missing after a restart, when slot 2 would again name photo 12.
    EXPECT_TRUE(fs::exists(photoFile("12"))) << "the record on disk still names it";
    // The folders are empty, so a plain remove is enough. They are cleared before tear-down so
    // that the record can be written again.
    for (fs::path const& blocker : blockers)
        fs::remove(blocker);
}

// The counterpart to the test before: here the photo itself cannot be written, so the overwrite
// must stop before it touches the slot, the counter or the old file.
TEST_F(FavouritesTest, AnOverwriteWhoseNewPhotoCannotBeWrittenKeepsTheOldFavouriteAndItsPhoto)
{
    for (int n = 0; n < 5; ++n)
        keepFavourite(n, std::to_string(10 + n));
    save().kisekae_okini_no = 20;
    StringGrid const before = save().kisekae_okini[0];
    openRoom(1);
    openMenu();
    for (auto fault : test::kEveryDiskFault) {
        SCOPED_TRACE(test::FailingDisk::name(fault));
        // Each round starts again from the menu, because the failed overwrite ends in a notice.
        // The counter stays at 20, so the rounds all try to write the same photo.
        tapAndSettle("U5_2/Menu/Syasin");
        tilesLoaded();
        ASSERT_TRUE(shown(kPanel));
        tapAndSettle(tile(2) + "/Frame");
        ASSERT_TRUE(shown("PopUpLayer/U5_SaveKakunin"));
        {
            // The list and the question are opened on a working disk; only the confirmed overwrite
            // meets the fault.
            test::FailingDisk disk(fault);
            tapAndSettle("PopUpLayer/U5_SaveKakunin/Bg/Ok");
            settle();
        }
        EXPECT_FALSE(harness.engine().find(kPhotoPopUp));
        ASSERT_TRUE(shown(kNotice));
        EXPECT_TRUE(fs::exists(photoFile("12"))) << "the old photo is still there";
        EXPECT_EQ(save().kisekae_okini[0], before);
        EXPECT_EQ(save().kisekae_okini_no, 20);
        harness.key(Key::Escape);
        settle();
        EXPECT_FALSE(harness.engine().find(kNotice));
    }
}

}
}
