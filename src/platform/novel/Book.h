#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// A scenario book: ordered, named sheets of rows of text cells. A sheet's name is the scenario
// label it holds; row 0 of every sheet is its column header.
using BookRow = std::vector<std::string>;

struct BookSheet {
    std::string name;
    std::vector<BookRow> rows;
};

// The bundled form, version 1, all integers unsigned 32-bit little-endian:
//
//   header     "QMBK", version, file size, CRC-32 of every byte after the header, sheet count
//   directory  per sheet: name offset, name size, rows offset, rows size, row count
//   data       sheet names; per sheet its rows: cell count, then per cell its size and bytes
//
// Offsets count from the start of the file. Every text is UTF-8.
//
// Opening checks the whole file (size, checksum, every offset and count, UTF-8), so a book is
// either whole or refused with a reason; a sheet is read from the checked bytes on demand.
class Book {
public:
    static constexpr uint32_t format_version = 1;

    static std::optional<Book> parse(std::string bytes, std::string* error = nullptr);
    // As loaded by Resources::bytes(path, "book").
    static std::optional<Book> parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Book> readFile(const std::filesystem::path& file, std::string* error = nullptr);

    // The bundler's side. Fails (with a reason) only when a text is not UTF-8 or the book would
    // not fit the format's 32-bit sizes.
    static std::optional<std::string> encode(const std::vector<BookSheet>& sheets, std::string* error = nullptr);

    // The CRC-32 (IEEE) that the header stores for the bytes after it.
    static uint32_t checksum(std::string_view body);
    static constexpr std::size_t header_size = 20;

    std::size_t sheetCount() const { return sheets_.size(); }
    std::string_view sheetName(std::size_t index) const;
    // The first sheet of that name.
    std::optional<std::size_t> findSheet(std::string_view name) const;
    // Index must be below sheetCount().
    BookSheet sheet(std::size_t index) const;

private:
    struct SheetEntry {
        uint32_t name_offset;
        uint32_t name_size;
        uint32_t rows_offset;
        uint32_t rows_size;
        uint32_t row_count;
    };

    explicit Book(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string bytes_;
    std::vector<SheetEntry> sheets_;
};

}
