/*
 * Builds small books of CSV sheets in a temporary folder and checks which of them readBookSource
 * accepts, and which complaint it gives for the rest. A test first creates the folder with its
 * three reference lists, then writes the sheets, then reads the references, and passes these to
 * the book reader, which checks speakers, textures and layers against them. Problems from both
 * steps gather in one vector, so a test has to rule out reference problems before it can blame the
 * book. Two further tests cover the order and cells of a good book and the checks on the reference
 * lists themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include <unistd.h>

#include "tools/book_bundler/BookSource.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Japanese sheets have eight columns and English sheets add the translation as a ninth. The row
// texts below count their commas against these headers, so a changed column here shifts the cells
// of the rows below.
constexpr const char* jp_header = "Command,Arg1,Arg2,Arg3,Arg4,Arg5,Arg6,Text\n";
constexpr const char* en_header = "Command,Arg1,Arg2,Arg3,Arg4,Arg5,Arg6,Text,English\n";

// Creates missing parent folders first, so callers may name a book folder that does not exist yet.
// Binary mode writes line ends and the byte order mark exactly as given, which the CRLF case
// depends on. The stream is a temporary that closes at the end of its statement, so the file is
// complete on return.
void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Owns one temporary folder for the length of a test body and removes it on destruction. It is a
// plain local object, not a GoogleTest fixture class, so the parameterized and the simple tests
// can both use it.
class BookSourceFixture {
public:
    BookSourceFixture()
    {
        // current_test_info() is null outside a running test, so the object has to be constructed
        // inside a test body.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterized test names contain a slash, as in ChecksTheAuthoringRules/GapInOrder,
        // which would otherwise turn the name into nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("qm_book_source_" + std::to_string(::getpid()) + "_" + name);
        // Files left by an aborted run with the same process id and test name would otherwise be
        // read as extra sheets.
        fs::remove_all(root_);
        // The second key is padded with spaces on purpose: the well-formed volume uses 葉月 without
        // them as a speaker and must still read cleanly.
        writeFile(root_ / "CHARA_LIST.csv", "Key,Japanese,English\n柚月,柚月,Yuzuki\n 葉月 ,葉月,Hazuki\n");
        // One label of each kind, so that a known label used for the wrong kind can be told apart
        // from an unknown label.
        writeFile(root_ / "textures.csv",
            "Label,Kind,Path,Description\nbg_shop,Background,Novel/Texture/BG/shop,\nyuzuki_smile,Sprite,Novel/Texture/Chara/yuzuki_smile,\n");
        // The lists must mark exactly one background layer and one sprite layer as default, here
        // BG and Chara. Front is a second sprite layer that rows can only reach by naming it.
        writeFile(root_ / "layers.csv", "Name,Kind,Order,Default\nBG,Background,0,1\nChara,Sprite,10,1\nFront,Sprite,11,0\n");
    }
    ~BookSourceFixture() { fs::remove_all(root_); }

    // Reads the three files anew on each call, so a test may overwrite one of them between
    // construction and this call.
    BookReferences references(std::vector<BookProblem>& problems) const
    {
        return readBookReferences(root_ / "CHARA_LIST.csv", root_ / "textures.csv", root_ / "layers.csv", problems);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// One book and the outcome expected of it. The book's name is its folder name, and files maps file
// names to complete file texts.
struct SourceCase {
    const char* name;
    const char* book;
    std::map<std::string, std::string> files;
    const char* problem; // empty: the book reads cleanly
};

class BookSource : public testing::TestWithParam<SourceCase> {};

// A case with an empty problem must yield sheets. Otherwise the result must be empty and the
// joined problem texts must contain the given fragment, so the rest of the wording is free to
// change.
TEST_P(BookSource, ChecksTheAuthoringRules)
{
    BookSourceFixture fixture;
    const auto& c = GetParam();
    fs::path folder = fixture.root() / "kashi" / c.book;
    // The EmptyBook case writes no file, so without this line it would test a missing folder
    // instead of an empty one.
    fs::create_directories(folder);
    for (const auto& [name, text] : c.files)
        writeFile(folder / name, text);

    std::vector<BookProblem> problems;
    auto references = fixture.references(problems);
    // Stops here if the reference lists are at fault, since their problems would mix with those of
    // the book.
    ASSERT_TRUE(problems.empty()) << problems.front().describe();
    auto sheets = readBookSource(folder, references, problems);
    std::string all;
    for (const auto& p : problems)
        all += p.describe() + "\n";
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(sheets) << all;
    } else {
        EXPECT_FALSE(sheets);
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

// Shortest good sheets, reused where a case is about names or headers and not about rows. In the
// English one the tripled quotes are CSV quoting: the outer pair encloses the field and each
// doubled pair stands for one quote, giving "Hello." with its quotes.
const std::string jp_line = std::string(jp_header) + ",柚月,,,,,,「こんにちは」\n";
const std::string en_line = std::string(en_header) + ",柚月,,,,,,「こんにちは」,\"\"\"Hello.\"\"\"\n";

// Refused cases aim at one rule each. ChaptersOutOfSequence has file numbers 01 and 02 without a
// gap, but its chapters go 001, 003, hence "expected 2". SideStoryInWrongGroup puts story 011 in
// group 1, while ten stories to a group place it in (11 - 1) / 10 + 1 = 2. UnterminatedQuote looks
// for ":2:", the line after the header. The CRLF case also shows that a row may stop after its
// last filled cell. The lambda makes the case name part of the test name, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Books, BookSource,
    testing::Values(
        SourceCase {"WellFormedMainVolume", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,bg_shop,,,,,0.5,\nSprite,yuzuki,yuzuki_smile,Front,-180,,,\n"
                    + ",葉月,,,,,,「おはよう」\n,,,,,,,// note\n,,,,,,,@wait 1\nFadeOut,,,,,,1,（フェードアウト）\n"
                    + "Wait,1.5,,,,,,\nRemoveSprite,yuzuki,,,,,0.3,\nJump,kashi_main_002,,,,,,\n"},
                {"02_kashi_main_002.csv", jp_line}},
            ""},
        SourceCase {"WellFormedEnglish", "kashi_sub_002_en",
            {{"01_kashi_sub_011_en.csv", en_line + ",,,,,,,// 注,// note\n,,,,,,,@clear,\n"}}, ""},
        SourceCase {"SpreadsheetExportWithBomAndCrlf", "kashi_main_001",
            {{"01_kashi_main_001.csv", "\xEF\xBB\xBF" "Command,Arg1,Arg2,Arg3,Arg4,Arg5,Arg6,Text\r\n,柚月,,,,,,\"「a,b」\"\r\nBackground,bg_shop\r\n"}},
            ""},
        SourceCase {"GapInOrder", "kashi_main_001", {{"01_kashi_main_001.csv", jp_line}, {"03_kashi_main_002.csv", jp_line}},
            "without gaps"},
        SourceCase {"ChaptersOutOfSequence", "kashi_main_001",
            {{"01_kashi_main_001.csv", jp_line}, {"02_kashi_main_003.csv", jp_line}}, "expected 2"},
        SourceCase {"SheetOfAnotherBook", "kashi_main_001", {{"01_god_main_001.csv", jp_line}}, "is named kashi_main_"},
        SourceCase {"JapaneseSheetInEnglishBook", "kashi_main_001_en", {{"01_kashi_main_001.csv", en_line}}, "_en"},
        SourceCase {"SideStoryInWrongGroup", "kashi_sub_001", {{"01_kashi_sub_011.csv", jp_line}}, "belongs in group 2"},
        SourceCase {"BadFileName", "kashi_main_001", {{"kashi_main_001.csv", jp_line}}, "<NN>_<sheet>.csv"},
        SourceCase {"WrongHeader", "kashi_main_001", {{"01_kashi_main_001.csv", "Cmd,A,B\n"}}, "header must be"},
        SourceCase {"EnglishHeaderInJapaneseBook", "kashi_main_001", {{"01_kashi_main_001.csv", en_line}}, "header must be"},
        SourceCase {"UnterminatedQuote", "kashi_main_001", {{"01_kashi_main_001.csv", std::string(jp_header) + ",柚月,,,,,,\"open\n"}},
            ":2:"},
        SourceCase {"UnknownSpeaker", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + ",柚子,,,,,,「はい」\n"}}, "'柚子' is not in CHARA_LIST"},
        SourceCase {"UnknownTexture", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,bg_park,,,,,,\n"}}, "'bg_park' is not in the texture"},
        SourceCase {"SpriteTextureAsBackground", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,yuzuki_smile,,,,,,\n"}}, "is not a background"},
        SourceCase {"SpriteNameIsTheDefaultTexture", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Sprite,yuzuki,,,,,,\n"}}, "'yuzuki' is not in the texture"},
        SourceCase {"SpriteLayerForBackground", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,bg_shop,,Chara,,,,\n"}}, "layer 'Chara'"},
        SourceCase {"FadeTimeNotANumber", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "FadeIn,,,,,,slow,\n"}}, "fade time"},
        SourceCase {"CommandWithText", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,bg_shop,,,,,,店の中\n"}}, "must leave Text"},
        SourceCase {"WaitWithoutSeconds", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Wait,soon,,,,,,\n"}}, "Wait needs a time"},
        SourceCase {"RemoveSpriteWithoutName", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "RemoveSprite,,,,,,,\n"}}, "needs a sprite name"},
        SourceCase {"BackgroundOffsetNotANumber", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Background,bg_shop,,,left,,,\n"}}, "Arg4 is an offset"},
        SourceCase {"MusicAndVoiceRows", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Music,tension,,,,,,\nVoice,yuzuki/morning,,,,,,\n"
                                           ",柚月,,,,,,「はい」\nMusic,none,,,,,,\n"}}, ""},
        SourceCase {"MusicWithoutTrack", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Music,,,,,,,\n"}}, "Music needs a track or none"},
        SourceCase {"VoiceWithoutClip", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Voice,,,,,,,\n"}}, "Voice needs a clip name"},
        SourceCase {"UnknownCommand", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + "Backgruond,bg_shop,,,,,,\n"}}, "unknown command"},
        SourceCase {"TooManyFields", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + ",柚月,,,,,,「はい」,Yes\n"}}, "9 fields"},
        SourceCase {"TextInTheWrongColumn", "kashi_main_001",
            {{"01_kashi_main_001.csv", std::string(jp_header) + ",,,,,,// note,\n"}}, "wrong column"},
        SourceCase {"UntranslatedLine", "kashi_main_001_en",
            {{"01_kashi_main_001_en.csv", std::string(en_header) + ",柚月,,,,,,「はい」,\n"}}, "no English translation"},
        SourceCase {"TranslationWithoutOriginal", "kashi_main_001_en",
            {{"01_kashi_main_001_en.csv", std::string(en_header) + ",柚月,,,,,,　,\"Yes.\"\n"}}, "no Japanese original"},
        SourceCase {"EmptyBook", "kashi_main_001", {}, "no sheets"},
        SourceCase {"BadBookName", "kashi_volume_1", {{"01_kashi_main_001.csv", jp_line}}, "book folder is named"}),
    [](const testing::TestParamInfo<SourceCase>& param) { return param.param.name; });

// Checks the returned data itself, where the cases above only ask whether a book is accepted.
TEST(BookSourceOrder, SheetsFollowTheirNumbersAndKeepEveryCell)
{
    BookSourceFixture fixture;
    fs::path folder = fixture.root() / "kashi" / "kashi_main_001";
    // Written in shuffled order, so a reader that merely kept creation order would fail.
    for (int n : {3, 10, 1, 7, 2, 9, 4, 8, 6, 5}) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d_kashi_main_%03d.csv", n, n);
        // The number makes each sheet's text distinct, and the quoted comma would split the cell
        // if quoting were ignored.
        writeFile(folder / name, std::string(jp_header) + ",葉月,,,,,,\"「" + std::to_string(n) + ", では」\"\n");
    }
    std::vector<BookProblem> problems;
    auto references = fixture.references(problems);
    auto sheets = readBookSource(folder, references, problems);
    ASSERT_TRUE(sheets) << (problems.empty() ? "" : problems.front().describe());
    // Fatal, because the loop below indexes ten sheets.
    ASSERT_EQ(sheets->size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        const auto& sheet = (*sheets)[n - 1];
        char label[32];
        // A sheet's name is its file name without order number and extension:
        // 03_kashi_main_003.csv becomes kashi_main_003.
        std::snprintf(label, sizeof label, "kashi_main_%03d", n);
        EXPECT_EQ(sheet.name, label);
        // The header stays in the result as row 0, so the spoken line is row 1.
        ASSERT_EQ(sheet.rows.size(), 2u);
        EXPECT_EQ(sheet.rows[0].size(), 8u);
        // Blank cells are kept, which leaves the text in the eighth cell, now without its CSV
        // quotes.
        EXPECT_EQ(sheet.rows[1], (BookRow {"", "葉月", "", "", "", "", "", "「" + std::to_string(n) + ", では」"}));
    }
}

TEST(BookReferences, ReportsBadSettingsRows)
{
    BookSourceFixture fixture;
    writeFile(fixture.root() / "textures.csv",
        "Label,Kind,Path,Description\nbg_a,Background,../secret,\nbg_b,Picture,Novel/Texture/BG/b,\nbg_c,Background,Novel/Texture/BG/c,\n"
        "bg_c,Background,Novel/Texture/BG/c2,\n");
    // Breaks the default-layer rule twice over: two default backgrounds and no sprite layer.
    writeFile(fixture.root() / "layers.csv", "Name,Kind,Order,Default\nBG,Background,0,1\nBG2,Background,1,1\n");
    std::vector<BookProblem> problems;
    // Only the problems matter here, so the returned references are dropped. The four checks below
    // need reading to go on after the first bad row.
    fixture.references(problems);
    std::string all;
    for (const auto& p : problems)
        all += p.describe() + "\n";
    EXPECT_NE(all.find("textures.csv:2: Path must be a resource path"), std::string::npos) << all;
    EXPECT_NE(all.find("textures.csv:3: Kind must be"), std::string::npos) << all;
    EXPECT_NE(all.find("textures.csv:5: texture label 'bg_c' is listed twice"), std::string::npos) << all;
    EXPECT_NE(all.find("exactly one background layer and one sprite layer"), std::string::npos) << all;
}

}
}
