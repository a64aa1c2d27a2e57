/*
 * Turns character and pair numbers into label strings by table lookup; the range check comes
 * before the subtraction, so 0 or a negative number gives "NONE" instead of indexing outside the
 * table.
 */
#include "content/Const.h"

namespace qm::Const {

std::string GetCharaName(int index)
{
    static constexpr std::array<std::string_view, 8> names{
        "CHAR_ID_YUZUKI", "CHAR_ID_HAZUKI", "CHAR_ID_TOKIWA", "CHAR_ID_KUZUHA",
        "CHAR_ID_RAIZO", "CHAR_ID_MUTSUKI", "CHAR_ID_OSWIN", "CHAR_ID_KYOMA"};
    if (index < 1 || index > 8)
        return "NONE";
    return std::string(names[index - 1]);
}

std::string GetPairName(int index)
{
    static constexpr std::array<std::string_view, 5> names{
        "PAIR_KASHI", "PAIR_TOSHO", "PAIR_KAMI", "PAIR_SHITATE", "PAIR_MAX"};
    if (index < 1 || index > 5)
        return "NONE";
    return std::string(names[index - 1]);
}

}
