#include "content/StrManager.h"

#include "content/Const.h"
#include "content/TextParse.h"

namespace qm::StrManager {

std::string calcSubStoryID(int pair, int cnt)
{
    std::string id;
    if (pair >= 1 && pair <= Const::PAIR_MAX) {
        id = Const::PAIRS[static_cast<size_t>(pair - 1)].sub_word;
        id += "_sub_";
    }
    return id + formatThreeDigits(cnt);
}

}
