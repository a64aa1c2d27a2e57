/*
 * Checks what outlives a player: bookmarks, quick saves and autosaves, settings and the lines
 * already read. Calling makePlayer() acts as a restart, as it builds a new player over the same
 * save folder while the harness stays. Saves are made by taps, by the player's own calls or
 * directly through its save manager, and are checked in the slots, in the files or by reopening
 * the scene. Files that can't be used must leave the player working and are kept under a
 * ".damaged-N" name once their place is written again. One test works on the encoded text alone,
 * without a player.
 */
#include "NovelFixture.h"

#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelSave.h"
#include "platform/novel/NovelSaveManager.h"
#include "platform/novel/NovelScreens.h"
#include "platform/services/AtomicFile.h"
#include "../services/TempFolder.h"

namespace qm::testing {
namespace {

using NovelSaveTest = NovelFixture;

TEST_F(NovelSaveTest, ABookmarkReopensTheSameLineAndStageAlsoAfterARestart)
{
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"));
    harness->step(30);
    // A copy, to be compared with the stage after the save is opened, and again after the restart.
    NovelVisualState const visual = player->stage().state();
    ASSERT_EQ(visual.sprites.size(), 2u);
    // The taps on Cell3 below reach this slot, so the number and the cell have to change together.
    size_t const slot = NovelSaveManager::kFirstBookmarkSlot + 1;
    harness->tap("NovelPlayer/Game/Window/Buttons/Save");
    ASSERT_TRUE(player->saveLoadScreen().isOpen());
    harness->tap("NovelPlayer/SaveLoad/Grid/Cell3/Slot");
    NovelSaveData const& saved = player->saves().slot(slot);
    ASSERT_TRUE(saved.has_data);
    EXPECT_EQ(saved.title, "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」");
    EXPECT_EQ(saved.speaker, "柚月");
    // Comes from the fixture's fixed clock, 2026-12-23 9:05:07: the hour is written without a
    // leading zero, minutes and seconds with one.
    EXPECT_EQ(saved.dateText(), "2026/12/23 9:05:07");
    ASSERT_NE(saved.thumbnail, nullptr);
    EXPECT_EQ(saved.thumbnail->width(), 144);
    harness->tap("NovelPlayer/SaveLoad/Back");

    ASSERT_TRUE(advanceTo("「朝霧先生！　原稿はどこですか！」"));
    // Makes sure that the stage has really changed, so that finding it equal after openSave()
    // means it was restored.
    EXPECT_NE(player->stage().state(), visual);
    player->openSave(player->saves().slot(slot));
    EXPECT_EQ(player->currentText(), saved.title);
    EXPECT_EQ(player->stage().state(), visual);

    // Destroys the player that "saved" was taken from, so the slot is looked up again below and
    // "saved" is not used any more. The line is then compared with its full text instead of the
    // title.
    makePlayer();
    NovelSaveData const& reread = player->saves().slot(slot);
    ASSERT_TRUE(reread.has_data);
    ASSERT_NE(reread.thumbnail, nullptr);
    player->openLoadList();
    harness->step();
    harness->tap("NovelPlayer/SaveLoad/Grid/Cell3/Slot");
    EXPECT_EQ(player->currentText(), "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」");
    EXPECT_EQ(player->stage().state(), visual);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NovelSaveTest, SavingOverAFilledSlotAsksFirst)
{
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"));
    size_t const slot = NovelSaveManager::kFirstBookmarkSlot + 1;
    harness->tap("NovelPlayer/Game/Window/Buttons/Save");
    harness->tap("NovelPlayer/SaveLoad/Grid/Cell3/Slot");
    ASSERT_FALSE(player->asking()) << "an empty slot is written at once";
    harness->tap("NovelPlayer/SaveLoad/Back");
    ASSERT_TRUE(advanceTo("「朝霧先生！　原稿はどこですか！」"));

    struct Answer {
        std::function<void()> give;
        std::string kept;
    };
    // The order matters: both refusals have to leave the first save in place, and Yes comes last
    // because it replaces the title the others expect. Escape counts as No and closes just the
    // question, with the list still open behind it.
    Answer const answers[] = {
        {[this] { harness->tap("NovelPlayer/Confirm/Box/No"); }, "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"},
        {[this] { player->handleKey(Key::Escape); }, "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"},
        {[this] { harness->tap("NovelPlayer/Confirm/Box/Yes"); }, "「朝霧先生！　原稿はどこですか！」"},
    };
    for (Answer const& answer : answers) {
        SCOPED_TRACE(answer.kept);
        harness->tap("NovelPlayer/Game/Window/Buttons/Save");
        harness->tap("NovelPlayer/SaveLoad/Grid/Cell3/Slot");
        ASSERT_TRUE(player->asking());
        EXPECT_EQ(harness->require("NovelPlayer/Confirm/Box/Text").need<Label>().text(), "このセーブに上書きしますか？");
        answer.give();
        EXPECT_FALSE(player->asking());
        EXPECT_TRUE(player->saveLoadScreen().isOpen());
        EXPECT_EQ(player->saves().slot(slot).title, answer.kept);
        // Back to the story, so that the next round can tap Save in the message window again.
        harness->tap("NovelPlayer/SaveLoad/Back");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NovelSaveTest, PagingStopsAtTheFirstAndTheLastPage)
{
    player->jumpToLabel("kashi_main_001");
    harness->step(30);
    player->openLoadList();
    harness->step();
    auto usable = [this](char const* button) { return harness->require(std::string("NovelPlayer/SaveLoad/") + button).need<Button>().isInteractable(); };
    size_t const pages = player->saveLoadScreen().grid().pageCount();
    // With a single page the first would also be the last, and the loop would never turn one.
    ASSERT_GT(pages, 1u);
    // Next is tapped only while a page follows, so the counter and the grid move together. With 3
    // pages, page 0 has Next alone, page 1 has both, and page 2 has Prev alone, since 2 + 1 < 3 is
    // false.
    for (size_t page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(player->saveLoadScreen().grid().page(), page);
        EXPECT_EQ(usable("Prev"), page > 0);
        EXPECT_EQ(usable("Next"), page + 1 < pages);
        if (page + 1 < pages)
            harness->tap("NovelPlayer/SaveLoad/Next");
    }
}

TEST_F(NovelSaveTest, AutosavesCopyTheSnapshotOnlyWhenItHoldsData)
{
    // No line has been shown yet, so there is no snapshot to copy and the slot has to stay empty.
    player->saveAutoMain();
    EXPECT_FALSE(player->saves().slot(NovelSaveManager::kAutoMainSlot).has_data);
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("クイルミアの朝は、インクとバターの匂いで始まる。"));
    player->saveAutoMain();
    ASSERT_TRUE(advanceTo("作家の街と呼ばれるこの街で、白峰柚月は小さな菓子店を営んでいる。"));
    player->saveAutoSub();
    auto const& main = player->saves().slot(NovelSaveManager::kAutoMainSlot);
    auto const& sub = player->saves().slot(NovelSaveManager::kAutoSubSlot);
    // The main autosave still holds the earlier line: going on and writing the other autosave slot
    // must not touch it.
    EXPECT_EQ(main.title, "クイルミアの朝は、インクとバターの匂いで始まる。");
    EXPECT_EQ(main.type, NovelSaveType::Auto);
    EXPECT_EQ(sub.title, "作家の街と呼ばれるこの街で、白峰柚月は小さな菓子店を営んでいる。");
    EXPECT_EQ(sub.row, main.row + 1);

    player->deleteAllSaves();
    for (size_t i = 0; i < NovelSaveManager::kSlotCount; ++i)
        EXPECT_FALSE(player->saves().slot(i).has_data) << i;
    // The scene is still open, yet nothing is written: deleting the saves clears the snapshot too,
    // otherwise this call would bring a deleted save back.
    player->saveAutoMain();
    EXPECT_FALSE(player->saves().slot(NovelSaveManager::kAutoMainSlot).has_data);
    // Reads the folder again, to show that the saves are gone from the disk and not just from
    // memory.
    makePlayer();
    EXPECT_FALSE(player->saves().slot(NovelSaveManager::kAutoMainSlot).has_data);
}

TEST_F(NovelSaveTest, AnEnglishSaveResumesInJapaneseAfterASwitch)
{
    player->setLanguage("English");
    player->jumpToLabel("kashi_main_001_en");
    ASSERT_TRUE(advanceTo("Mornings in Quillmere begin with the smell of ink and butter."));
    player->saveAutoMain();
    NovelSaveData const save = player->saves().slot(NovelSaveManager::kAutoMainSlot);
    EXPECT_EQ(save.label, "kashi_main_001_en");
    player->endScenario();
    player->setLanguage("Japanese");
    // The save keeps the label it was made with. The label to open is worked out from the current
    // language, here by leaving off "_en", and the row then leads to the same line in the Japanese
    // sheet.
    EXPECT_EQ(player->saveLabel(save), "kashi_main_001");
    player->openSave(save);
    EXPECT_EQ(player->label(), "kashi_main_001");
    EXPECT_EQ(player->currentText(), "クイルミアの朝は、インクとバターの匂いで始まる。");
}

TEST_F(NovelSaveTest, DamagedNewerAndMovedSavesNeverBreakTheList)
{
    // Nothing has been saved in this test so far, so the folder for the files written below is
    // made first.
    std::filesystem::create_directories(folder / "novel");
    std::string error;
    NovelSaveData newer;
    newer.label = "kashi_main_001";
    std::string text = encodeNovelSave(newer, "");
    // Turns a valid save into one of format 9. The text searched for is 11 characters long and
    // must match the encoder's spacing exactly: if it were not found, replace() would throw.
    text.replace(text.find("\"format\": 1"), 11, "\"format\": 9");
    // Four ways to be unusable: a higher format number, a text that breaks off, valid JSON that is
    // no object, and plain bytes. The last holds a zero byte, so its length of 10 is given;
    // without it the string would end there.
    std::string const unusable[] = {text, "{\"format\": 1, \"label\": ", "[1,2]", std::string("\x89\xfe\0\x13 bytes", 10)};
    // Goes with the list above by position: the first text is written to the first slot, and so
    // on.
    size_t const slots[] = {NovelSaveManager::kAutoMainSlot, 2, 3, NovelSaveManager::kAutoSubSlot};
    auto json = [&](size_t slot) { return folder / "novel" / ("save_" + std::to_string(slot) + ".json"); };
    for (size_t i = 0; i < std::size(slots); ++i)
        ASSERT_TRUE(writeFileAtomically(json(slots[i]), unusable[i], error));
    errors.clear();
    makePlayer();
    for (size_t slot : slots)
        EXPECT_FALSE(player->saves().slot(slot).has_data) << slot;
    ASSERT_EQ(errors.size(), std::size(slots));
    // The file of the main autosave slot, which holds the higher format number, has to be the
    // first one reported.
    EXPECT_NE(errors[0].find("written by a newer version"), std::string::npos) << errors[0];

    // The next save into each slot keeps what was there aside first.
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("クイルミアの朝は、インクとバターの匂いで始まる。"));
    // The slots are written by different routes, through the player, through the manager's own
    // autosave and by slot number, and every one has to move the old file aside first.
    player->saveAutoMain();
    player->saves().saveAutoSub();
    player->saves().write(2, player->saves().snapshot());
    player->saves().write(3, player->saves().snapshot());
    for (size_t i = 0; i < std::size(slots); ++i) {
        auto aside = json(slots[i]);
        // Appends to the whole file name without a separator, so slot 2 gives
        // save_2.json.damaged-1.
        aside += ".damaged-1";
        EXPECT_EQ(test::readFile(aside), unusable[i]) << slots[i];
        EXPECT_TRUE(decodeNovelSave(test::readFile(json(slots[i])))) << slots[i];
    }
    makePlayer();
    EXPECT_EQ(player->saves().slot(NovelSaveManager::kAutoMainSlot).title, "クイルミアの朝は、インクとバターの匂いで始まる。");
    player->openLoadList();
    harness->step();
    EXPECT_TRUE(player->saveLoadScreen().isOpen());

    // A save whose book gained rows since resumes at its line, not at the old row number.
    NovelSaveData moved;
    // Filled in by hand and passed straight to openSave(), so no file takes part in this step.
    moved.has_data = true;
    moved.label = "kashi_main_001";
    moved.row = 2;
    moved.title = "店の扉のベルが鳴った。";
    player->openSave(moved);
    EXPECT_EQ(player->currentText(), "店の扉のベルが鳴った。");
}

TEST_F(NovelSaveTest, ADamagedThumbnailLeavesTheSaveAndIsKeptAsideWhenTheSlotIsSavedAgain)
{
    struct Case {
        char const* name;
        bool with_picture;  // the new save of the slot has a picture of its own
    };
    size_t const slot = NovelSaveManager::kFirstBookmarkSlot;
    auto const png = folder / "novel" / ("save_" + std::to_string(slot) + ".png");
    std::string const damage = "not a picture";
    for (Case const c : {Case{"a new picture", true}, Case{"no picture", false}}) {
        SCOPED_TRACE(c.name);
        // Clears the files of the pass before. Otherwise its ".damaged-1" would still be there,
        // and the name expected below would already be taken.
        std::filesystem::remove_all(folder / "novel");
        makePlayer();
        player->jumpToLabel("kashi_main_001");
        ASSERT_TRUE(advanceTo("クイルミアの朝は、インクとバターの匂いで始まる。"));
        ASSERT_TRUE(player->writeCurrentState(slot));
        std::string error;
        // Replaces just the picture; the JSON file beside it stays as writeCurrentState() wrote
        // it.
        ASSERT_TRUE(writeFileAtomically(png, damage, error));
        errors.clear();

        makePlayer();
        EXPECT_TRUE(player->saves().slot(slot).has_data) << "the save went with its picture";
        EXPECT_EQ(player->saves().slot(slot).thumbnail, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_EQ(test::readFile(png), damage) << "a damaged picture is left until its slot is saved";

        player->jumpToLabel("kashi_main_001");
        ASSERT_TRUE(advanceTo("クイルミアの朝は、インクとバターの匂いで始まる。"));
        // The first way writes the scene with a new picture. The second writes the bare snapshot,
        // which brings none, so afterwards no picture file may be left under the slot's name: the
        // damaged one must be moved aside even though nothing takes its place.
        if (c.with_picture)
            ASSERT_TRUE(player->writeCurrentState(slot));
        else
            ASSERT_TRUE(player->saves().write(slot, player->saves().snapshot()));
        auto aside = png;
        aside += ".damaged-1";
        EXPECT_EQ(test::readFile(aside), damage);
        EXPECT_EQ(std::filesystem::exists(png), c.with_picture);
        makePlayer();
        EXPECT_EQ(player->saves().slot(slot).thumbnail != nullptr, c.with_picture);
        // Still the one error from the first restart: neither saving over the damaged picture nor
        // reading the slot again may add another.
        EXPECT_EQ(errors.size(), 1u) << errors.back();
    }
}

TEST(NovelSaveFormat, ReadsWhatItWritesAndFillsFieldsLaterVersionsAdd)
{
    NovelSaveData save;
    save.has_data = true;
    save.type = NovelSaveType::Quick;
    save.title = "「よし」";
    save.label = "kashi_main_001_en";
    save.row = 12;
    save.unix_seconds = 1798000000;
    save.date = {2026, 12, 23, 9, 5, 7, 3};
    // Each entry gives layer, name, picture label and position. The sprites lie on different
    // layers and one has a negative x, so a mixed-up field would show in the comparison.
    save.visual.backgrounds = {{"BG", "BG", "bg_kashi_shop", {0, 0}}};
    save.visual.sprites = {{"Chara", "yuzuki", "yuzuki_smile", {-180, 0}}, {"Chara_Front", "chitose", "chitose_normal", {0, 0}}};
    save.visual.faded_out = true;
    // The second entry has no speaker and an empty stage, as a line of narration may have, and has
    // to come back just as the full one does.
    save.earlier = {{"柚月", "「よし」", "kashi_main_001_en", 4, save.visual}, {"", "朝。", "kashi_main_001_en", 5, {}}};
    std::string thumbnail;
    // The save text holds only the file name of the picture. It is handed back through the last
    // argument, while the null pointer declines the error text.
    auto back = decodeNovelSave(encodeNovelSave(save, "save_2.png"), nullptr, &thumbnail);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, save.title);
    EXPECT_EQ(back->type, NovelSaveType::Quick);
    EXPECT_EQ(back->row, 12u);
    EXPECT_EQ(back->date, save.date);
    EXPECT_EQ(back->visual, save.visual);
    ASSERT_EQ(back->earlier.size(), 2u);
    EXPECT_EQ(back->earlier[0].speaker, "柚月");
    EXPECT_EQ(back->earlier[0].visual, save.visual);
    EXPECT_EQ(back->earlier[1].text, "朝。");
    EXPECT_EQ(back->earlier[1].row, 5u);
    EXPECT_EQ(thumbnail, "save_2.png");

    // Fields left out take their defaults here: no sprites and the normal type.
    auto minimal = decodeNovelSave(R"({"format": 1, "label": "kashi_main_001", "row": 3})");
    ASSERT_TRUE(minimal);
    EXPECT_TRUE(minimal->visual.sprites.empty());
    EXPECT_EQ(minimal->type, NovelSaveType::Normal);

    // Every cut of a whole save is refused cleanly or read, never thrown out of.
    std::string const whole = encodeNovelSave(save, "save_2.png");
    // Tries the prefixes from length 0 up to one character short of the whole. Whether a cut is
    // read or refused is left open; it just must not throw.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_NO_THROW(decodeNovelSave(whole.substr(0, cut))) << cut;

    std::string error;
    // Besides texts of the wrong shape, these break one rule at a time: no label, a negative row,
    // a list that is a number. Entries in "earlier" follow the same rules as the save itself. As
    // an example of the numbers, 4294967296 is 2 to the power of 32; cut down to 32 bits it would
    // become 0 and pass for a valid second.
    for (char const* bad : {"", "null", R"({"format": 0, "label": "a", "row": 1})", R"({"format": 1, "row": 1})",
             R"({"format": 1, "label": "a", "row": -1})", R"({"format": 1, "label": "a", "row": 1, "visual": {"sprites": 3}})",
             // Numbers no field can hold, or not whole, are damage rather than a wrapped value.
             R"({"format": 1e300, "label": "a", "row": 1})", R"({"format": 1.5, "label": "a", "row": 1})",
             R"({"format": 1, "label": "a", "row": 1, "time": 1e300})",
             R"({"format": 1, "label": "a", "row": 1, "time": -1e19})",
             R"({"format": 1, "label": "a", "row": 1, "date": [2026, 1, 1, 0, 0, 4294967296]})",
             R"({"format": 1, "label": "a", "row": 1, "earlier": 3})",
             R"({"format": 1, "label": "a", "row": 1, "earlier": [{"label": "", "row": 1}]})",
             R"({"format": 1, "label": "a", "row": 1, "earlier": [{"label": "a", "row": -2}]})",
             R"({"format": 1, "label": "a", "row": 1, "visual": {"sprites": [{"layer": "l", "name": "n", "label": "b", "x": 1e300}]}})"})
        EXPECT_FALSE(decodeNovelSave(bad, &error)) << bad;
    // A whole number written as a floating-point one is read.
    auto written_as_float = decodeNovelSave(R"({"format": 1.0, "label": "a", "row": 1, "time": 1700000000.0})");
    // The counterpart to the refused 1.5: what counts is whether the value is whole, not how it is
    // written.
    ASSERT_TRUE(written_as_float);
    EXPECT_EQ(written_as_float->unix_seconds, 1700000000);
}

}
}

namespace qm::testing {
namespace {

TEST_F(NovelSaveTest, SettingsAndReadLinesSurviveARestartADamagedFileStartsAfresh)
{
    player->setSettings({55, 2, 0.1f, 34});
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("店の扉のベルが鳴った。"));
    // The engine belongs to the harness, which makePlayer() keeps, so it stays paused for the new
    // players too until the pause is lifted near the end.
    harness->engine().setPaused(true);
    makePlayer();
    EXPECT_FLOAT_EQ(player->settings().text_speed, 55);
    EXPECT_FLOAT_EQ(player->settings().text_size, 34);
    player->setLanguage("English");
    player->jumpToLabel("kashi_main_001_en");
    player->setSkip(true);
    harness->step(120);
    EXPECT_EQ(player->currentText(), "\"Mr. Asagiri! Where is the manuscript?\"")
        << "lines read in Japanese count as read in English";

    // A wrong-typed setting takes its default and the others are kept; a file of another shape
    // is kept aside and every setting takes its default. Either way the player is there.
    struct Case {
        std::string text;
        float text_speed;
        float text_size;
        bool aside;
        bool skip_unread = false;
    };
    NovelSettings const defaults;
    // The first four are objects, so just the bad values fall back: text for a number, 1e300,
    // null, a list, or 1 where true or false is wanted. The last two are a text that breaks off
    // and a list, and nothing in them is used, not even the 55 and 34.
    Case const cases[] = {
        {R"({"textSpeed": "fast", "textSize": 34})", defaults.text_speed, 34, false},
        {R"({"textSpeed": 1e300, "autoDelay": null, "textSize": [34]})", defaults.text_speed, defaults.text_size, false},
        {R"({"skipUnread": 1, "autoAfterMenu": "no", "textSize": 34})", defaults.text_speed, 34, false},
        {R"({"skipUnread": true})", defaults.text_speed, defaults.text_size, false, true},
        {"{\"textSpeed\": ", defaults.text_speed, defaults.text_size, true},
        {"[55, 34]", defaults.text_speed, defaults.text_size, true},
    };
    // Counts across the cases, as the folder isn't cleared between them: the broken text becomes
    // damaged-1 and the list damaged-2.
    int asides = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        ASSERT_TRUE(writeFileAtomically(folder / "novel/settings.json", c.text, error));
        errors.clear();
        ASSERT_NO_THROW(makePlayer());
        EXPECT_FLOAT_EQ(player->settings().text_speed, c.text_speed);
        EXPECT_FLOAT_EQ(player->settings().text_size, c.text_size);
        EXPECT_EQ(player->settings().skip_unread, c.skip_unread);
        EXPECT_EQ(player->settings().auto_after_menu, defaults.auto_after_menu);
        // A single bad value is replaced without an error; an error is logged when the file as a
        // whole can't be used.
        EXPECT_EQ(errors.size(), c.aside ? 1u : 0u);
        // Saves the loaded settings unchanged, because the old file is moved aside when a new one
        // is about to be written.
        player->setSettings(player->settings());
        if (c.aside) {
            EXPECT_EQ(test::readFile(folder / ("novel/settings.json.damaged-" + std::to_string(++asides))), c.text);
        }
    }

    // The read lines too: kept aside before the next lines read replace them.
    std::string error;
    // Valid JSON, but a bare list, which is not the shape the read lines are stored in.
    ASSERT_TRUE(writeFileAtomically(folder / "novel/read.json", "[\"kashi_main_001\"]", error));
    makePlayer();
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("店の扉のベルが鳴った。"));
    // The engine is still paused from the first restart, so the pause is lifted first to make the
    // next call a real change.
    harness->engine().setPaused(false);
    harness->engine().setPaused(true);
    EXPECT_EQ(test::readFile(folder / "novel/read.json.damaged-1"), "[\"kashi_main_001\"]");
    EXPECT_NE(test::readFile(folder / "novel/read.json").find("kashi_main_001"), std::string::npos);
}

}
}

namespace qm::testing {
namespace {

TEST_F(NovelSaveTest, QuickSaveAndQuickLoadBringBackTheBacklogAlsoAfterARestart)
{
    // Joins speaker and text of each line, so that two backlogs can be compared as plain lists of
    // strings.
    auto const backlog = [this] {
        std::vector<std::string> lines;
        for (NovelBacklogEntry const& line : player->backlog())
            lines.push_back(line.speaker + ":" + line.text);
        return lines;
    };
    // With nothing saved yet, quick load has to report failure instead of opening an empty slot.
    EXPECT_FALSE(player->quickLoad());
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"));
    std::vector<std::string> const read = backlog();
    ASSERT_EQ(read.size(), 5u);
    ASSERT_TRUE(player->quickSave());
    // Reads on past the quick save, so that the line and the backlog found later can only come
    // from the saved slot.
    ASSERT_TRUE(advanceTo("店の扉のベルが鳴った。"));
    makePlayer();
    EXPECT_EQ(player->saves().slot(NovelSaveManager::kQuickSlot).type, NovelSaveType::Quick);
    ASSERT_TRUE(player->quickLoad());
    EXPECT_EQ(player->currentText(), "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」");
    EXPECT_EQ(backlog(), read);
    // The lines before are there to roll back to, with their stage.
    ASSERT_TRUE(player->rollback());
    EXPECT_EQ(player->currentText(), "「……柚月、コーヒー。濃いやつ」");
    EXPECT_EQ(player->stage().state().sprites.size(), 2u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
