/*
 * Turns a small set of sheets into bytes, parses them back and compares, then damages the bytes
 * and expects a fitting reason for each refusal. sampleSheets feeds both sides: encoded makes the
 * bytes from it, and expectSampleSheets checks a parsed book against it. u32At and setU32 read and
 * patch fields by offset, and resealed makes size and checksum fit again after a patch. The damage
 * offsets and the pinned fixture both rest on the sample's exact layout, so a changed sample needs
 * new ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/novel/Book.h"

namespace qm {
namespace {

std::vector<BookSheet> sampleSheets()
{
    // The first sheet's rows have 3, 3, 0 and 2 cells and the second sheet has no rows, so a
    // reader that pads rows or drops empty ones fails. A row without cells also has to stay
    // distinct from the row of three empty cells.
    return {
        {"kashi_main_001", {{"Command", "Arg1", "Text"}, {"", "柚月", "「おはよう」"}, {}, {"Background", "bg_kashi_shop"}}},
        {"empty", {}},
        {"kashi_main_002", {{"", "", ""}, {"a,b", "\"quoted\"\nline"}}},
    };
}

std::string encoded()
{
    return *Book::encode(sampleSheets());
}

void expectSampleSheets(Book const& book)
{
    auto sheets = sampleSheets();
    // A fatal failure here leaves this helper, not the calling test; it keeps the loop from asking
    // for sheets the book lacks.
    ASSERT_EQ(book.sheetCount(), sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        EXPECT_EQ(book.sheetName(i), sheets[i].name);
        auto sheet = book.sheet(i);
        EXPECT_EQ(sheet.name, sheets[i].name);
        EXPECT_EQ(sheet.rows, sheets[i].rows) << "sheet " << i;
    }
    EXPECT_EQ(book.findSheet("kashi_main_002"), 2u);
    EXPECT_EQ(book.findSheet("kashi_main_003"), std::nullopt);
}

TEST(BookFormat, ReadsBackWhatWasWritten)
{
    std::string error;
    auto book = Book::parse(encoded(), &error);
    ASSERT_TRUE(book) << error;
    expectSampleSheets(*book);
}

// The sample sheets as bytes written once apart from the program, after the format described in
// Book.h: a change to the format (a field, an order, the checksum) shows here even when the
// writer and the reader change together.
TEST(BookFormat, KeepsThePinnedBytes)
{
    auto const file = std::filesystem::path(QM_SOURCE_DIR) / "tests/novel_book/fixtures/sample.book";
    std::ifstream in(file, std::ios::binary);
    std::string const pinned((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing fixture reads as an empty string and stops the test here with size 0.
    ASSERT_EQ(pinned.size(), 267u);
    EXPECT_TRUE(encoded() == pinned) << "the writer no longer writes the pinned bytes";
    std::string error;
    auto book = Book::readFile(file, &error);
    ASSERT_TRUE(book) << error;
    expectSampleSheets(*book);
}

TEST(BookFormat, ReadsTheBytesOfAResource)
{
    std::string text = encoded();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto book = Book::parse(std::span<const uint8_t>(bytes));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet(0).rows, sampleSheets()[0].rows);
}

TEST(BookFormat, EmptyBookIsABook)
{
    auto book = Book::parse(*Book::encode({}));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheetCount(), 0u);
}

TEST(BookFormat, WriterRefusesTextThatIsNotUtf8)
{
    std::string error;
    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The bad text sits in a
    // cell here and in a sheet name below.
    EXPECT_FALSE(Book::encode({{"ok", {{"\xC3\x28"}}}}, &error));
    EXPECT_NE(error.find("UTF-8"), std::string::npos);
    EXPECT_FALSE(Book::encode({{"\xFF", {}}}));
}

uint32_t u32At(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    // Goes from the highest byte down, so 0B 01 00 00 gives 0x10B, the sample's 267 bytes. The
    // unsigned cast stops a byte above 0x7F from being sign-extended over the higher bits.
    for (int k = 3; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

void setU32(std::string& bytes, std::size_t at, uint32_t value)
{
    std::string little(4, '\0');
    for (int k = 0; k < 4; ++k)
        little[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    bytes.replace(at, 4, little);
}

// A damaged file whose size and checksum are made right again, so that the reader's deeper
// checks are the ones that must catch it.
std::string resealed(std::string bytes)
{
    setU32(bytes, 8, static_cast<uint32_t>(bytes.size()));
    setU32(bytes, 12, Book::checksum(std::string_view(bytes).substr(Book::header_size)));
    return bytes;
}

// Offsets into the sample: sheet 0's directory entry starts at 20.
constexpr std::size_t sheet0_rows_size = 20 + 12;
// The entry fields used here are the name's offset at +0, the offset of the rows at +8, their size
// at +12 and the row count at +16.
constexpr std::size_t sheet0_row_count = 20 + 16;

struct Damage {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* reason;
};

class DamagedBook : public testing::TestWithParam<Damage> {};

TEST_P(DamagedBook, IsRefusedWithAReason)
{
    std::string error;
    auto book = Book::parse(GetParam().damage(encoded()), &error);
    EXPECT_FALSE(book);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Cases that do not go through resealed stop at the header, version, size or checksum. The others
// are resealed, as the checksum would otherwise be reported first. Sheet 0 has four rows, so a
// count of 5 runs out of data and a count of 1 leaves data over.
INSTANTIATE_TEST_SUITE_P(Book, DamagedBook,
    testing::Values(
        Damage {"Empty", [](std::string) { return std::string(); }, "header"},
        Damage {"NotABook", [](std::string) { return std::string("Command,Arg1\n,柚月,「はい」\n"); }, "header"},
        Damage {"NewerVersion", [](std::string b) { setU32(b, 4, 2); return b; }, "version 2"},
        Damage {"Truncated", [](std::string b) { b.resize(b.size() - 3); return b; }, "size"},
        Damage {"Extended", [](std::string b) { return b + "x"; }, "size"},
        Damage {"FlippedTextByte", [](std::string b) { b[b.size() - 2] ^= 0x20; return b; }, "checksum"},
        Damage {"TooManySheets", [](std::string b) { setU32(b, 16, 0x7FFFFFFF); return resealed(b); }, "directory"},
        Damage {"SheetOutsideFile", [](std::string b) { setU32(b, sheet0_rows_size, 0xFFFFFF00u); return resealed(b); },
            "outside"},
        Damage {"MoreRowsThanStored", [](std::string b) { setU32(b, sheet0_row_count, u32At(b, sheet0_row_count) + 1); return resealed(b); },
            "cut off"},
        Damage {"FewerRowsThanStored", [](std::string b) { setU32(b, sheet0_row_count, 1); return resealed(b); },
            "after its last row"},
        Damage {"CellPastSheet",
            [](std::string b) {
                // First cell size of sheet 0's first row sits 4 bytes into its rows.
                std::size_t rows = u32At(b, 20 + 8);
                setU32(b, rows + 4, 100000);
                return resealed(b);
            },
            "runs past"},
        Damage {"CellNotUtf8",
            [](std::string b) {
                std::size_t rows = u32At(b, 20 + 8);
                // The first cell is Command; its first letter is overwritten while its stored size
                // stays true.
                b[rows + 8] = '\xFF';
                return resealed(b);
            },
            "not UTF-8"},
        Damage {"NameNotUtf8",
            [](std::string b) {
                b[u32At(b, 20)] = '\xC0';
                return resealed(b);
            },
            "name of sheet 0"}),
    [](const testing::TestParamInfo<Damage>& param) { return param.param.name; });

}
}
