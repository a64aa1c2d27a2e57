/*
 * Builds story ids and reads per-pair and per-character constants. Callers count pairs, volumes
 * and characters from 1 while the tables count from 0, so each lookup checks its range before
 * subtracting 1. Out-of-range numbers give an empty text or 0.
 */
#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"

namespace qm::Util {
namespace {

bool knownPair(int pair) { return pair >= 1 && pair <= Const::PAIR_MAX; }

// Does no check of its own: callers must have established 1..PAIR_MAX, since pair 0 would turn
// into a huge index.
const Const::PairInfo& pairInfo(int pair) { return Const::PAIRS[static_cast<size_t>(pair - 1)]; }

int volumeTable(const std::array<std::array<int, 6>, 4>& table, int pair, int no)
{
    // Pair 2 with volume 3 reads table[1][2].
    if (!knownPair(pair) || no < 1 || no > 6)
        return 0;
    return table[static_cast<size_t>(pair - 1)][static_cast<size_t>(no - 1)];
}

}

std::string getStoryTop(int pair, int type)
{
    std::string top;
    if (knownPair(pair))
        top = type == Const::STORY_KBN_MAIN ? pairInfo(pair).main_word : pairInfo(pair).sub_word;
    // The suffix is added for an unknown pair too, so pair 0 with the main type and count 7 gives
    // the file name "_main_007".
    top += type == Const::STORY_KBN_MAIN ? "_main_" : "_sub_";
    return top;
}

std::string getStoryFileName(int pair, int type, int cnt)
{
    return getStoryTop(pair, type) + formatThreeDigits(cnt);
}

int getStoryFirstNo(int pair, int no) { return volumeTable(Const::KAN_START_NO, pair, no); }

int getShoLastNo(int pair, int no) { return volumeTable(Const::SHO_CNT, pair, no); }

int getStoryTopCnt(int pair) { return knownPair(pair) ? pairInfo(pair).title_tag_length : 0; }

int getPairFromSubStory(std::string_view id)
{
    // Without an underscore find() returns npos and the whole id is taken as the word. Only
    // side-story words are compared, so an id that starts with a main-story word gives -1 unless
    // the two words are equal.
    auto const word = trim(id.substr(0, id.find('_')));
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair)
        if (word == pairInfo(pair).sub_word)
            return pair;
    return -1;
}

std::string getKyaraName(int no, int mode)
{
    if (no < 1 || no > Const::CHARA_CNT)
        return {};
    auto const& character = Const::CHARACTERS[static_cast<size_t>(no - 1)];
    if (mode == Const::KYARA_NAME_MINI_KOMOJI)
        return std::string(character.key);
    if (mode == 2)
        return std::string(character.name_jp);
    return {};
}

}
