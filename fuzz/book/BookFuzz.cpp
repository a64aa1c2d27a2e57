// Any bytes given to the book reader are either refused or read whole, sheet by sheet. Each input
// is tried as it is and once more with its size and checksum made right, so that mutations reach
// the checks behind the checksum.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/novel/Book.h"

namespace {

void setU32(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

void readWhole(const std::string& bytes)
{
    auto book = qm::Book::parse(bytes);
    if (!book)
        return;
    for (std::size_t i = 0; i < book->sheetCount(); ++i) {
        auto sheet = book->sheet(i);
        if (book->findSheet(sheet.name) > i)
            __builtin_trap();
        std::size_t size = 0;
        for (const auto& row : sheet.rows)
            for (const auto& cell : row)
                size += cell.size();
        // Every cell is stored in the input, so together they can never be larger than it.
        if (size > bytes.size())
            __builtin_trap();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    readWhole(bytes);
    if (bytes.size() >= qm::Book::header_size) {
        setU32(bytes, 8, static_cast<uint32_t>(bytes.size()));
        setU32(bytes, 12, qm::Book::checksum(std::string_view(bytes).substr(qm::Book::header_size)));
        readWhole(bytes);
    }
    return 0;
}
