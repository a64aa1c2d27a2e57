// Any text given to the save reader is refused or read into a save that writes back to a text
// the reader reads to the same position.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/novel/NovelSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string thumbnail;
    auto save = qm::decodeNovelSave(text, nullptr, &thumbnail);
    if (!save)
        return 0;
    auto again = qm::decodeNovelSave(qm::encodeNovelSave(*save, thumbnail));
    if (!again || again->label != save->label || again->row != save->row || again->title != save->title)
        __builtin_trap();
    return 0;
}
