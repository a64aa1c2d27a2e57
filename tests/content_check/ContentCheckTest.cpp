/*
 * Proves that the content checker reports faults in the right place. Each case takes a fresh copy
 * of the real content, checks it, damages it with a small edit and checks it again. Only problems
 * that the second run adds are searched, so faults already in the content cannot satisfy a case.
 * It passes when one new problem matches the expected file, line and part of the message. Two
 * suites, one for tables and pictures and one for the books, feed the same test body.
 */
#include "ContentCheck.h"

#include "../services/TempFolder.h"
#include "platform/base/Csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace qm::content_check {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are, so an edit changes nothing else. A file that cannot
// be opened gives an empty text, and replaceText then fails on its search.
std::string readText(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(fs::path const& path, std::string const& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the repository's content in a scratch folder of its own, changed by each case.
class Content {
public:
    // Copies what the scope needs: the tables, seed and music in both, then one character's
    // pictures or the books. The originals are only read, so cases cannot disturb one another.
    explicit Content(Scope scope)
    {
        fs::path const source(QM_SOURCE_DIR);
        std::vector<char const*> parts = {"assets/content", "assets/online", "assets/music"};
        // One character's pictures are enough to show the picture checks.
        parts.push_back(scope == Scope::Tables ? "assets/art/Novel/Item/yuzuki" : "assets/books");
        for (char const* part : parts) {
            fs::create_directories(root_ / part);
            fs::copy(source / part, root_ / part, fs::copy_options::recursive);
        }
        fs::copy(source / "assets/scene.json", root_ / "assets/scene.json");
    }

    fs::path const& root() const { return root_; }

    // Replaces one cell of the row with that ID ("" for the header row); column -1 removes the
    // row, column -2 drops its last cell.
    void setCell(std::string const& file, std::string const& id, int column, std::string const& value = "")
    {
        // The whole table is parsed and written again rather than patched as text, so a value such
        // as 20,2 stays one cell.
        csv::Table const table = csv::parseFile(root_ / file);
        ASSERT_TRUE(table.ok()) << table.error;
        std::string out;
        bool found = false;
        for (size_t i = 0; i < table.rows.size(); ++i) {
            // A copy, since the table is const. Columns count from 0, where 0 is the ID itself,
            // and only the first matching row is changed.
            auto fields = table.rows[i].fields;
            if (i > 0 && fields[0] == id && !found) {
                found = true;
                if (column == -1)
                    continue;
                if (column == -2)
                    fields.pop_back();
                else
                    fields[static_cast<size_t>(column)] = value;
            }
            out += csv::formatRow(fields) + "\r\n";
        }
        // An unknown ID fails the case here, before anything is written. The assertion leaves only
        // this method, so the test body still goes on.
        ASSERT_TRUE(found) << id << " in " << file;
        writeText(root_ / file, out);
    }

    void replaceText(std::string const& file, std::string const& from, std::string const& to)
    {
        std::string text = readText(root_ / file);
        // Only the first occurrence is replaced, so the search text must be long enough to hit the
        // intended place. Text that is absent fails the case instead of leaving an edit without
        // effect.
        auto const at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        writeText(root_ / file, text);
    }

    // The line on which the row with that ID starts.
    int lineOf(std::string const& file, std::string const& id) const
    {
        // Parses the file as it stands now. The parser's own line is used rather than the row
        // index, because a quoted cell may span several lines.
        csv::Table const table = csv::parseFile(root_ / file);
        for (auto const& row : table.rows)
            if (!row.fields.empty() && row.fields[0] == id)
                return row.line;
        return -1;
    }

private:
    test::TempFolder scratch_;
    // Refers to the path inside scratch_, so scratch_ must stay declared before it.
    fs::path const& root_ = scratch_.path();
};

// Works on its own copy of the later list and takes out one equal entry for each old problem, so
// repeats count: one before and two after leaves one.
std::vector<Problem> added(std::vector<Problem> const& before, std::vector<Problem> after)
{
    for (auto const& problem : before) {
        auto const same = std::find(after.begin(), after.end(), problem);
        if (same != after.end())
            after.erase(same);
    }
    return after;
}

std::string dump(std::vector<Problem> const& problems)
{
    std::string out;
    for (auto const& problem : problems)
        out += format(problem) + "\n";
    return out.empty() ? "(none)\n" : out;
}

// These paths are used twice: joined to the copy's root for the edit, and compared as text with
// the file of a reported problem. They must therefore stay relative to the root, with forward
// slashes.
constexpr char const* kStory = "assets/content/Str/Story.csv";
constexpr char const* kSub = "assets/content/Str/Sub.csv";
constexpr char const* kYuzuki = "assets/content/Str/ItemYuzuki.csv";
constexpr char const* kTokiwa = "assets/content/Str/ItemTokiwa.csv";
constexpr char const* kPet = "assets/content/Str/ItemPet.csv";
constexpr char const* kInterior = "assets/content/Str/ItemInterior.csv";
constexpr char const* kFriend = "assets/content/Str/ItemFriend.csv";
constexpr char const* kKabegami = "assets/content/Str/ItemKabegami.csv";
constexpr char const* kScene = "assets/scene.json";
constexpr char const* kSeed = "assets/online/seed.json";
constexpr char const* kTextures = "assets/content/novel/textures.csv";
constexpr char const* kLayers = "assets/content/novel/layers.csv";
constexpr char const* kCharaList = "assets/content/CHARA_LIST.csv";

struct Case {
    // Also becomes the test's name, so it may hold only letters, digits and underscores and must
    // be unique within its suite.
    char const* name;
    std::function<void(Content&)> change;
    std::string file;     // where the new problem is reported; "" for any file
    // Looked up after the change, so a case that renames an ID gives the new one, as with
    // tosho_sub_002.
    std::string row_id;   // the row it names in that file: "" for line 0, "*" for any row
    char const* message;  // a part of its message
    Scope scope = Scope::Tables;
};

// GoogleTest finds this through the namespace of Case; without it, a failing case would be printed
// as raw bytes.
void PrintTo(Case const& c, std::ostream* out) { *out << c.name; }

class ContentCheckFinds : public testing::TestWithParam<Case> {};

TEST_P(ContentCheckFinds, TheFaultWithFileAndRow)
{
    Case const& c = GetParam();
    Content content(c.scope);
    auto const before = checkContent(content.root(), c.scope);
    c.change(content);
    auto const after = checkContent(content.root(), c.scope);
    auto const fresh = added(before, after);
    int const line = c.row_id.empty() ? 0 : c.row_id == "*" ? -1 : content.lineOf(c.file, c.row_id);
    bool const found = std::any_of(fresh.begin(), fresh.end(), [&](Problem const& p) {
        // With -1 any line above 0 matches, so a problem about the whole file does not satisfy a
        // case that expects a row.
        bool const place = (c.file.empty() || p.file == c.file) && (line == -1 ? p.line > 0 : p.line == line);
        return place && p.message.find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected " << c.file << ":" << line << ": …" << c.message << "…\nnew problems:\n" << dump(fresh);
}

INSTANTIATE_TEST_SUITE_P(Tables, ContentCheckFinds, testing::Values(
    Case{"ShortRow", [](Content& c) { c.setCell(kYuzuki, "202", -2); }, kYuzuki, "*", "10 cells instead of 11"},
    Case{"UnterminatedQuote", [](Content& c) { std::ofstream(c.root() / kPet, std::ios::binary | std::ios::app) << "409,\"Lost"; }, kPet, "*", "never closed"},
    Case{"MissingList", [](Content& c) { fs::remove(c.root() / "assets/content/Str/U5.csv"); }, "assets/content/Str/U5.csv", "", "the list is missing"},
    Case{"DuplicateId", [](Content& c) { c.setCell("assets/content/Str/U1.csv", "STR_U1_SUB", 0, "STR_U1_MAIN"); }, "assets/content/Str/U1.csv", "*", "appears twice"},
    Case{"DuplicateItemInKind", [](Content& c) { c.setCell(kYuzuki, "202", 0, "201"); }, kYuzuki, "*", "appears twice in one kind"},
    Case{"MissingChapter", [](Content& c) { c.setCell(kStory, "library_main_013", -1); }, kStory, "", "no row for chapter library_main_013"},
    Case{"WrongChapterNumber", [](Content& c) { c.setCell(kStory, "god_main_015", 6, "2"); }, kStory, "god_main_015", "do not give chapter 015"},
    Case{"VolumeTitleWithoutTag", [](Content& c) { c.setCell(kStory, "tailor_main_001", 1, "針通りの仕立て屋"); }, kStory, "tailor_main_001", "does not start with 【仕立て屋探偵】"},
    Case{"StoryIdDisagrees", [](Content& c) { c.setCell("assets/content/Str/StoryId.csv", "kashi_main_005", 6, "2"); }, "assets/content/Str/StoryId.csv", "kashi_main_005", "does not agree"},
    Case{"StoryIdNamesAnotherBook", [](Content& c) { c.setCell("assets/content/Str/StoryId.csv", "god_main_020", 8, "kami/god_main_002"); }, "assets/content/Str/StoryId.csv", "god_main_020", "does not agree"},
    Case{"PairListDiffers", [](Content& c) { c.setCell("assets/content/Str/SubKami.csv", "kami_sub_003", 9, "999"); }, "assets/content/Str/SubKami.csv", "kami_sub_003", "differs from the pair's rows of Sub"},
    Case{"BadCategory", [](Content& c) { c.setCell(kSub, "kashi_sub_001", 5, "休日"); }, kSub, "kashi_sub_001", "category"},
    Case{"BadSideStoryId", [](Content& c) { c.setCell(kSub, "tosyo_sub_002", 0, "tosho_sub_002"); }, kSub, "tosho_sub_002", "is not a side-story id"},
    Case{"SetItemNotFound", [](Content& c) { c.setCell(kSub, "kashi_sub_003", 6, "yuzuki-setup-9"); }, kSub, "kashi_sub_003", "is not found by its image name"},
    Case{"SetWithoutPrice", [](Content& c) { c.setCell(kSub, "kami_sub_004", 7, ""); }, kSub, "kami_sub_004", "needs both"},
    Case{"SetItemNamesOtherStory", [](Content& c) { c.setCell(kYuzuki, "202", 7, "kashi_sub_003"); }, kYuzuki, "202", "names another item"},
    Case{"InteriorSetNotCake", [](Content& c) {
        // Both lists get the same new name. With one edit alone they would disagree, which is a
        // different fault from the one this case expects.
        c.setCell(kInterior, "601", 8, "item-stand-1");
        c.setCell(kSub, "kashi_sub_007", 6, "item-stand-1");
    }, kInterior, "601", "set-item search does not find this row"},
    Case{"ImageOfAnotherKind", [](Content& c) { c.setCell(kYuzuki, "203", 8, "yuzuki-tops-9"); }, kYuzuki, "203", "does not name this list and kind"},
    Case{"ImageUsedTwice", [](Content& c) { c.setCell(kYuzuki, "203", 8, "yuzuki-outer-2"); }, kYuzuki, "203", "used by another row"},
    Case{"AccessoryWithoutStacking", [](Content& c) { c.setCell(kYuzuki, "205", 9, "top"); }, kYuzuki, "205", "stacking number"},
    Case{"PetSizeClass", [](Content& c) { c.setCell(kPet, "403", 9, "M"); }, kPet, "403", "size class"},
    Case{"IdWithComma", [](Content& c) { c.setCell(kYuzuki, "202", 0, "20,2"); }, kYuzuki, "20,2", "holds a separator"},
    Case{"IdWithSemicolon", [](Content& c) { c.setCell(kPet, "403", 0, "40;3"); }, kPet, "40;3", "holds a separator"},
    Case{"IdWithExclamationMark", [](Content& c) { c.setCell(kKabegami, "119", 0, "119!"); }, kKabegami, "119!", "holds a separator"},
    Case{"FriendIdOfCharacter", [](Content& c) { c.setCell(kFriend, "503", 0, "3"); }, kFriend, "3", "taken for a main character"},
    Case{"WrongKindInList", [](Content& c) { c.setCell(kPet, "404", 5, "インテリア"); }, kPet, "404", "does not belong in this list"},
    Case{"BadPrice", [](Content& c) { c.setCell(kYuzuki, "202", 6, "-5"); }, kYuzuki, "202", "price"},
    Case{"UnknownReleaseCondition", [](Content& c) { c.setCell(kYuzuki, "202", 10, "someday"); }, kYuzuki, "202", "release condition"},
    Case{"DefaultNotFree", [](Content& c) { c.setCell(kTokiwa, "301", 6, "100"); }, kTokiwa, "301", "must be free"},
    Case{"DefaultHidden", [](Content& c) { c.setCell(kTokiwa, "301", 10, "library_main_040"); }, kTokiwa, "301", "must be free"},
    Case{"DefaultWallpaperMissing", [](Content& c) { c.setCell(kKabegami, "119", -1); }, kKabegami, "", "wallpaper 119 has no row"},
    Case{"DefaultFaceMissing", [](Content& c) { c.setCell("assets/content/Str/ItemMutsuki.csv", "mutsuki-face-normal", 0, "mutsuki-face-1"); }, "assets/content/Str/ItemMutsuki.csv", "", "mutsuki-face-normal has no row"},
    Case{"ScreenTextMissing", [](Content& c) { c.setCell("assets/content/Str/U0.csv", "8", -1); }, "assets/content/Str/U0.csv", "", "no row 8"},
    Case{"TextWithoutEnglish", [](Content& c) { c.setCell("assets/content/Str/U4.csv", "3", 2, ""); }, "assets/content/Str/U4.csv", "3", "missing in Japanese or English"},
    Case{"EndingListLacksLastChapter", [](Content& c) { c.replaceText(kScene, "\"god_main_042\",", ""); }, kScene, "", "lacks god_main_042"},
    Case{"EndingListUnknownChapter", [](Content& c) { c.replaceText(kScene, "\"god_main_042\"", "\"god_main_043\", \"god_main_042\""); }, kScene, "", "\"god_main_043\" is not a chapter"},
    Case{"AnnouncedVolumeChainsOn", [](Content& c) { c.replaceText(kScene, "\"tailor_main_050\",", ""); }, kScene, "", "the chapter before the announced volume"},
    Case{"AnnouncedVolumeDate", [](Content& c) { c.replaceText(kScene, "\"2027/02\"", "\"Feb 2027\""); }, kScene, "", "not yyyy/MM"},
    Case{"StringTableEntryEmpty", [](Content& c) { c.replaceText(kScene, "\"Kuzuha\"", "\"\""); }, kScene, "", "charaNames[4]"},
    Case{"SeedItemUnknown", [](Content& c) { c.replaceText(kSeed, "\"yuzuki-outer-3\"", "\"yuzuki-outer-7\""); }, kSeed, "", "yuzuki-outer-7 is no item's image name"},
    Case{"SeedDateWithOneDigitDay", [](Content& c) { c.replaceText(kSeed, "\"2026/12/12\"", "\"2026/12/2\""); }, kSeed, "", "not yyyy/MM/dd"},
    Case{"SeedStoryUnknown", [](Content& c) { c.replaceText(kSeed, "\"kami_sub_010\"", "\"kami_sub_030\""); }, kSeed, "", "not a side story"},
    Case{"SeedNewsField", [](Content& c) { c.replaceText(kSeed, "\"Url\": \"\"", "\"Url\": 3"); }, kSeed, "", "Url is not a text"},
    Case{"RetiredWordingInAList", [](Content& c) { c.setCell("assets/content/Str/U1.csv", "STR_U1_SUB", 2, "Sub Stories"); }, "assets/content/Str/U1.csv", "STR_U1_SUB", "the glossary says side story"},
    Case{"RetiredWordingInTheScene", [](Content& c) { c.replaceText(kScene, "\"Side Stories\"", "\"Book Marks\""); }, kScene, "", "the glossary says bookmark"},
    Case{"PictureMissing", [](Content& c) { fs::remove(c.root() / "assets/art/Novel/Item/yuzuki/Shop/yuzuki-outer-2.svg"); }, kYuzuki, "202", "no picture Novel/Item/yuzuki/Shop/yuzuki-outer-2"},
    Case{"PictureWithoutRow", [](Content& c) {
        fs::copy(c.root() / "assets/art/Novel/Item/yuzuki/Shop/yuzuki-tops-2.svg", c.root() / "assets/art/Novel/Item/yuzuki/Shop/yuzuki-tops-7.svg");
    }, "assets/art/Novel/Item/yuzuki/Shop/yuzuki-tops-7.svg", "", "no item row names"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

// The order of a folder is unspecified, so any of its sheets may come back; the cases that use
// this leave the file open and accept any row. Without a sheet the result is empty.
std::string firstSheet(fs::path const& root, std::string const& book)
{
    for (auto const& entry : fs::directory_iterator(root / "assets/books" / book))
        if (entry.path().extension() == ".csv")
            return fs::relative(entry.path(), root).generic_string();
    return {};
}

// Each case names Scope::Books, so that the sheets are copied and checked. A missing sheet is
// reported on its row in Story. The layer cases edit column 3, the default flag: with BG_Front set
// to 1 the Background type has two defaults, and with Chara set to 0 the Sprite type has none,
// while exactly one is required.
INSTANTIATE_TEST_SUITE_P(Books, ContentCheckFinds, testing::Values(
    Case{"SheetMissing", [](Content& c) { fs::remove(c.root() / "assets/books/kashi/kashi_main_002_en/03_kashi_main_013_en.csv"); },
         kStory, "kashi_main_013", "no scenario sheet assets/books/kashi/kashi_main_002_en/03_kashi_main_013_en.csv", Scope::Books},
    Case{"SheetOutOfOrder", [](Content& c) {
        // Only the number in front changes, from 02 to 07. The chapter in the name is still known,
        // so the checker can tell where the sheet belongs.
        fs::rename(c.root() / "assets/books/tosyo/library_main_001/02_library_main_002.csv",
                   c.root() / "assets/books/tosyo/library_main_001/07_library_main_002.csv");
    }, "assets/books/tosyo/library_main_001/07_library_main_002.csv", "", "belongs in assets/books/tosyo/library_main_001/02_library_main_002.csv", Scope::Books},
    Case{"SheetOfNoStory", [](Content& c) {
        // The contents are copied from chapter 001, so the fault lies in the new name, which gives
        // a chapter 099 that Story lacks.
        fs::copy(c.root() / "assets/books/kami/god_main_001/01_god_main_001.csv", c.root() / "assets/books/kami/god_main_001/07_god_main_099.csv");
    }, "assets/books/kami/god_main_001/07_god_main_099.csv", "", "no chapter of Story", Scope::Books},
    Case{"UnknownSpeaker", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "kashi/kashi_main_001");
        // Appended as raw text, so the rows before it keep their lines. Seven commas make eight
        // cells: no command, the unknown speaker in the second and the spoken text in the last.
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << ",名無しの探偵,,,,,,「こんにちは」\r\n";
    }, "", "*", "the speaker 名無しの探偵 is not in CHARA_LIST", Scope::Books},
    Case{"UnknownTexture", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "tosyo/library_main_001");
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << "Background,bg_moon,,,,,,\r\n";
    }, "", "*", "the texture label bg_moon", Scope::Books},
    Case{"UnknownLayer", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "kami/god_main_001");
        // BG exists, but as a Background layer. Using it for a Sprite shows that the layer's type
        // is checked, not just its name.
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << "Sprite,raizo,raizo_normal,BG,,,,\r\n";
    }, "", "*", "the layer BG is not a Sprite layer", Scope::Books},
    Case{"UnknownTrack", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "kashi/kashi_main_001");
        // Tracks are looked up in the music folder, which is why Content copies it for this scope
        // too.
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << "Music,waltz_of_nowhere,,,,,,\r\n";
    }, "", "*", "Music names no track of the music folder ('waltz_of_nowhere')", Scope::Books},
    Case{"VoiceWithoutClip", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "kami/god_main_001");
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << "Voice,,,,,,,\r\n";
    }, "", "*", "Voice needs a clip name in Arg1", Scope::Books},
    Case{"VoiceClipOutsideItsFolder", [](Content& c) {
        std::string const sheet = firstSheet(c.root(), "shitate/tailor_main_001");
        // There is a track called home, but the path leads out of the clips' own folder, so the
        // name must be refused for its form.
        std::ofstream(c.root() / sheet, std::ios::binary | std::ios::app) << "Voice,../Music/home,,,,,,\r\n";
    }, "", "*", "Voice names '../Music/home', which is not a clip name", Scope::Books},
    Case{"TextureLabelTwice", [](Content& c) { c.setCell(kTextures, "bg_kashi_kitchen", 0, "bg_kashi_shop"); },
         kTextures, "*", "the texture label bg_kashi_shop is given twice", Scope::Books},
    Case{"TwoDefaultLayers", [](Content& c) { c.setCell(kLayers, "BG_Front", 3, "1"); }, kLayers, "BG_Front",
         "2 default Background layers instead of one; rows that name no layer use BG", Scope::Books},
    Case{"NoDefaultLayer", [](Content& c) { c.setCell(kLayers, "Chara", 3, "0"); }, kLayers, "*",
         "0 default Sprite layers instead of one", Scope::Books},
    Case{"SpeakersWithoutEnglish", [](Content& c) {
        // setCell changes one row, so the list is rebuilt here. Every row, the header included, is
        // cut to its first two cells; the table stays even and the missing column is the fault
        // left to find.
        csv::Table const table = csv::parseFile(c.root() / kCharaList);
        std::string out;
        for (auto const& row : table.rows)
            out += csv::formatRow({row.fields[0], row.fields[1]}) + "\r\n";
        writeText(c.root() / kCharaList, out);
    }, kCharaList, "*", "no English column", Scope::Books}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

}
}
