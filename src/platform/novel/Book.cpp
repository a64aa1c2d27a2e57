/*
 * Packs sheets of text into one checked byte string and reads them back. encode() lays out header,
 * directory and data; parse() verifies such a string and keeps it whole, with the directory
 * decoded into sheets_. Cell texts stay in bytes_ until sheet() copies them out. walkRows() serves
 * both steps of reading: parse() runs it without an output to prove each sheet well formed, and
 * sheet() relies on that proof when it runs it again to copy.
 */
#include "platform/novel/Book.h"

#include <fstream>
#include <iterator>
#include <limits>

#include <zlib.h>

#include "platform/base/Utf8.h"

namespace qm {

namespace {

constexpr std::string_view magic = "QMBK";
constexpr std::size_t entry_size = 20;

}

// crc32_z takes its length as a size_t, where plain crc32 takes an unsigned int that could cut a
// long input short.
uint32_t Book::checksum(std::string_view bytes)
{
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<Bytef const*>(bytes.data()), bytes.size()));
}

namespace {

// The caller must have checked that four bytes remain at `at`. Going through unsigned char keeps a
// byte such as 0xE9 from being sign-extended, which would set all the higher bits of the result.
uint32_t readU32(std::string_view bytes, std::size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]))
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16
        | static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Lowest byte first, whatever the machine's own byte order: 300 (0x12C) becomes 2C 01 00 00.
void appendU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putU32(std::string& out, std::size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Walks the rows of one sheet; with `rows` it also copies them out. The bytes were bounds-checked
// as a whole, but every count and size inside is checked again against what is left.
bool walkRows(std::string_view blob, uint32_t row_count, std::vector<BookRow>* rows, std::string& why)
{
    std::size_t at = 0;
    // `at` moves only past bytes already checked, so it stays at or below blob.size() and this
    // subtraction cannot wrap.
    auto left = [&] { return blob.size() - at; };
    if (rows)
        rows->reserve(row_count);
    for (uint32_t r = 0; r < row_count; ++r) {
        if (left() < 4) {
            why = "row " + std::to_string(r) + " is cut off";
            return false;
        }
        uint32_t cells = readU32(blob, at);
        at += 4;
        // Each cell needs at least its 4-byte size, so 12 bytes left allow 3 cells at most. This
        // also bounds the reserve below, and the division avoids an overflow in cells * 4.
        if (cells > left() / 4) {
            why = "row " + std::to_string(r) + " claims more cells than the sheet holds";
            return false;
        }
        BookRow* row = nullptr;
        if (rows) {
            row = &rows->emplace_back();
            row->reserve(cells);
        }
        for (uint32_t c = 0; c < cells; ++c) {
            if (left() < 4) {
                why = "row " + std::to_string(r) + " is cut off";
                return false;
            }
            uint32_t size = readU32(blob, at);
            at += 4;
            if (size > left()) {
                why = "cell " + std::to_string(c) + " of row " + std::to_string(r) + " runs past the sheet";
                return false;
            }
            std::string_view cell = blob.substr(at, size);
            at += size;
            // Only the checking pass tests the encoding; the copying pass sees the same bytes.
            if (row) {
                row->emplace_back(cell);
            } else if (!utf8::isValid(cell)) {
                why = "cell " + std::to_string(c) + " of row " + std::to_string(r) + " is not UTF-8";
                return false;
            }
        }
    }
    // The rows must fill the sheet exactly: one row of "a" and "bc" takes 4 + (4 + 1) + (4 + 2) =
    // 15 bytes, so a rows_size of 16 is refused.
    if (at != blob.size()) {
        why = "the sheet has bytes after its last row";
        return false;
    }
    return true;
}

bool fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

}

std::optional<Book> Book::parse(std::string bytes, std::string* error)
{
    // The bytes move into the book before any view is taken, so `all` looks at the storage that is
    // then checked and kept.
    Book book(std::move(bytes));
    std::string_view all = book.bytes_;
    auto refuse = [&](std::string message) -> std::optional<Book> {
        fail(error, "not a readable scenario book: " + std::move(message));
        return std::nullopt;
    };

    // The length test comes first: it covers the fixed reads at offsets 4 to 16 that follow.
    if (all.size() < header_size || all.substr(0, 4) != magic)
        return refuse("it does not start with the book header");
    uint32_t version = readU32(all, 4);
    if (version != format_version)
        return refuse("format version " + std::to_string(version) + ", this reader knows version "
            + std::to_string(format_version));
    // Comparing sizes before the checksum lets a truncated file be reported as such instead of as
    // damage.
    if (readU32(all, 8) != all.size())
        return refuse("its size is " + std::to_string(all.size()) + " bytes, its header says "
            + std::to_string(readU32(all, 8)));
    if (readU32(all, 12) != checksum(all.substr(header_size)))
        return refuse("its checksum does not match (the file is damaged)");

    // The count is part of the header, which the checksum leaves out, so it is bounded by the
    // space after the header: a 60-byte file has room for (60 - 20) / 20 = 2 entries.
    uint32_t count = readU32(all, 16);
    if (count > (all.size() - header_size) / entry_size)
        return refuse("the sheet directory runs past the end of the file");
    book.sheets_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::size_t at = header_size + std::size_t(i) * entry_size;
        SheetEntry entry {readU32(all, at), readU32(all, at + 4), readU32(all, at + 8),
            readU32(all, at + 12), readU32(all, at + 16)};
        auto inside = [&](uint32_t offset, uint32_t size) {
            // Written without offset + size, which could wrap in 32 bits; the first test keeps the
            // subtraction from going below zero.
            return offset <= all.size() && size <= all.size() - offset;
        };
        std::string sheet = "sheet " + std::to_string(i);
        if (!inside(entry.name_offset, entry.name_size) || !inside(entry.rows_offset, entry.rows_size))
            return refuse(sheet + " lies outside the file");
        if (!utf8::isValid(all.substr(entry.name_offset, entry.name_size)))
            return refuse("the name of " + sheet + " is not UTF-8");
        std::string why;
        if (!walkRows(all.substr(entry.rows_offset, entry.rows_size), entry.row_count, nullptr, why))
            return refuse(sheet + " (" + std::string(all.substr(entry.name_offset, entry.name_size)) + "): " + why);
        // Entries hold offsets, not views, so they stay right when the book and its string are
        // moved.
        book.sheets_.push_back(entry);
    }
    return book;
}

std::optional<Book> Book::parse(std::span<const uint8_t> bytes, std::string* error)
{
    return parse(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::optional<Book> Book::readFile(const std::filesystem::path& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(error, "cannot open " + file.string());
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    std::string why;
    auto book = parse(std::move(bytes), &why);
    if (!book)
        fail(error, file.string() + ": " + why);
    return book;
}

std::optional<std::string> Book::encode(const std::vector<BookSheet>& sheets, std::string* error)
{
    constexpr std::size_t limit = std::numeric_limits<uint32_t>::max();
    if (sheets.size() > (limit - header_size) / entry_size) {
        fail(error, "too many sheets");
        return std::nullopt;
    }

    std::string data;
    std::vector<SheetEntry> entries;
    // Offsets count from the file start, so the directory's size must be known up front: with 2
    // sheets the data begins at 20 + 2 * 20 = 60.
    std::size_t data_start = header_size + sheets.size() * entry_size;
    for (const auto& sheet : sheets) {
        if (!utf8::isValid(sheet.name)) {
            fail(error, "sheet name is not UTF-8");
            return std::nullopt;
        }
        SheetEntry entry {};
        entry.name_offset = static_cast<uint32_t>(data_start + data.size());
        entry.name_size = static_cast<uint32_t>(sheet.name.size());
        data += sheet.name;
        std::size_t rows_start = data.size();
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            appendU32(data, static_cast<uint32_t>(sheet.rows[r].size()));
            for (const auto& cell : sheet.rows[r]) {
                if (!utf8::isValid(cell)) {
                    fail(error, "sheet " + sheet.name + ", row " + std::to_string(r) + ": a cell is not UTF-8");
                    return std::nullopt;
                }
                appendU32(data, static_cast<uint32_t>(cell.size()));
                data += cell;
            }
            // Checked after each row, so sizes narrowed to 32 bits above are discarded with the
            // whole result once the limit is passed.
            if (data_start + data.size() > limit) {
                fail(error, "the book would pass 4 GiB");
                return std::nullopt;
            }
        }
        entry.rows_offset = static_cast<uint32_t>(data_start + rows_start);
        entry.rows_size = static_cast<uint32_t>(data.size() - rows_start);
        entry.row_count = static_cast<uint32_t>(sheet.rows.size());
        entries.push_back(entry);
    }

    std::string out(magic);
    appendU32(out, format_version);
    // Placeholders for file size and checksum, at offsets 8 and 12; both are known only when the
    // rest is in place.
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& entry : entries) {
        appendU32(out, entry.name_offset);
        appendU32(out, entry.name_size);
        appendU32(out, entry.rows_offset);
        appendU32(out, entry.rows_size);
        appendU32(out, entry.row_count);
    }
    out += data;
    putU32(out, 8, static_cast<uint32_t>(out.size()));
    putU32(out, 12, checksum(std::string_view(out).substr(header_size)));
    return out;
}

// The view points into bytes_ and must not outlive the book; an index out of range throws
// std::out_of_range.
std::string_view Book::sheetName(std::size_t index) const
{
    const auto& entry = sheets_.at(index);
    return std::string_view(bytes_).substr(entry.name_offset, entry.name_size);
}

std::optional<std::size_t> Book::findSheet(std::string_view name) const
{
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheetName(i) == name)
            return i;
    return std::nullopt;
}

BookSheet Book::sheet(std::size_t index) const
{
    const auto& entry = sheets_.at(index);
    BookSheet out {std::string(sheetName(index)), {}};
    std::string why;
    // Cannot fail: parse() walked these very bytes.
    walkRows(std::string_view(bytes_).substr(entry.rows_offset, entry.rows_size), entry.row_count, &out.rows, why);
    return out;
}

}
