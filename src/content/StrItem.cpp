/*
 * Gives numbered access to the named fields of a row through a table of member pointers.
 */
#include "content/StrItem.h"

#include <array>
#include <cassert>

namespace qm {
namespace {

// The position is the column number, so index 3 reaches JP2. Reordering entries changes what every
// numbered lookup reads.
constexpr std::array<std::string StrItem::*, StrItem::COLUMN_COUNT> columns{
    &StrItem::ID, &StrItem::JP, &StrItem::ENG, &StrItem::JP2, &StrItem::ENG2, &StrItem::PARA1,
    &StrItem::PARA2, &StrItem::PARA3, &StrItem::PARA4, &StrItem::PARA5, &StrItem::PARA6};

}

const std::string& StrItem::column(int index) const
{
    assert(index >= 0 && index < COLUMN_COUNT);
    return this->*columns.at(static_cast<size_t>(index));
}

std::string& StrItem::column(int index)
{
    assert(index >= 0 && index < COLUMN_COUNT);
    return this->*columns.at(static_cast<size_t>(index));
}

}
