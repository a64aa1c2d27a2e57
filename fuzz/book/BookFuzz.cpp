// Any bytes given to the book reader are either refused or read whole, sheet by sheet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/novel/Book.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    auto book = qm::Book::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!book)
        return 0;
    for (std::size_t i = 0; i < book->sheetCount(); ++i) {
        auto sheet = book->sheet(i);
        if (book->findSheet(sheet.name) > i)
            __builtin_trap();
        std::size_t bytes = 0;
        for (const auto& row : sheet.rows)
            for (const auto& cell : row)
                bytes += cell.size();
        // Every cell is stored in the input, so together they can never be larger than it.
        if (bytes > size)
            __builtin_trap();
    }
    return 0;
}
