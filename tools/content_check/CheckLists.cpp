/*
 * Checks the text, story and item lists for missing entries, for values out of range and for
 * disagreement between lists that repeat or point to each other. The four public checks can run
 * separately and share no state beyond the context, which supplies the lists and takes the
 * reports. Most rules are applied row by row and a broken one does not stop the rest, except where
 * later rules need the value that was wrong. Links between lists are followed in both directions,
 * so changing one side means changing the other.
 */
#include "Checks.h"
#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "data/SaveText.h"

#include <map>
#include <set>

namespace qm::content_check {
namespace {

std::string threeDigits(int n) { return formatThreeDigits(n); }

void requireIds(Context& context, std::string_view list_name, std::vector<std::string> const& ids)
{
    List const& list = context.list(list_name);
    for (auto const& id : ids)
        if (!list.find(id))
            context.report("assets/content/Str/" + std::string(list_name) + ".csv", 0, "no row " + id);
}

// substr shortens the count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}

void checkScreenTexts(Context& context)
{
    for (auto const& [name, list] : context.lists) {
        std::set<std::string> seen;
        // In the Item lists an id has to be unique within its kind only, so the key is kind and id
        // together: 1/5 and 2/5 may both exist.
        bool const by_kind = startsWith(name, "Item");
        for (auto const& row : list.rows) {
            // Rows without an ID are left out of the duplicate check, otherwise the second one
            // would also be reported as a repeat.
            if (trim(row[ID]).empty()) {
                context.report(list.file, row.line, "the row has no ID");
                continue;
            }
            std::string const key = by_kind ? std::string(trim(row[PARA1])) + "/" + row[ID] : row[ID];
            // The first row with a key passes; later ones are reported.
            if (!seen.insert(key).second)
                context.report(list, row, by_kind ? "the id appears twice in one kind" : "the id appears twice");
            if (row[JP].empty() || row[ENG].empty())
                context.report(list, row, "the text is missing in Japanese or English");
        }
    }
    requireIds(context, "UI", {"STR_UI_POINT", "1"});
    requireIds(context, "U0", {"2", "3", "5", "6", "7", "8", "10", "11", "12", "13", "14", "15"});
    std::vector<std::string> u4;
    // The kinds are written out because the numbers have gaps: 6 and 10 to 13 need no name here.
    for (int kind : {0, 1, 2, 3, 4, 5, 7, 8, 9, 14, 15})
        u4.push_back("STR_U4_ITEM_KBN_" + std::to_string(kind));
    for (int chara = 1; chara <= Const::CHARA_CNT; ++chara)
        u4.push_back(std::to_string(chara));
    requireIds(context, "U4", u4);
    requireIds(context, "U7", {"1", "2"});
    // In this list the second text columns hold the document's body, which the general check above
    // does not look at.
    for (auto const& row : context.list("U7").rows)
        if (row[JP2].empty() || row[ENG2].empty())
            context.report(context.list("U7"), row, "the document has no body in Japanese or English");
    std::vector<std::string> pair_names;
    for (auto const& pair : Const::PAIRS)
        pair_names.push_back("PAIR_NAME_" + std::string(pair.name_key));
    requireIds(context, "Chara", pair_names);
}

// Builds the full set of chapter ids from the volume tables and holds Story against it in both
// directions, then does the same between Story and its index StoryId.
void checkStories(Context& context)
{
    List const& story = context.list("Story");
    std::map<std::string, int> expected;  // chapter id -> pair
    // Chapters are numbered through the volumes of a pair: the id's number is the volume's first
    // number plus the chapter minus 1. The pair is kept with the id because the row itself does
    // not state it.
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair)
        for (int volume = 1; volume <= 6; ++volume)
            for (int chapter = 1; chapter <= Util::getShoLastNo(pair, volume); ++chapter)
                expected.emplace(Util::getStoryFileName(pair, Const::STORY_KBN_MAIN,
                                     Util::getStoryFirstNo(pair, volume) + chapter - 1), pair);
    std::map<std::pair<int, std::string>, std::pair<std::string, std::string>> volume_titles;
    for (auto const& row : story.rows) {
        auto const found = expected.find(row[ID]);
        if (found == expected.end()) {
            context.report(story, row, "is no chapter of the volume tables");
            // The remaining rules need the pair, which an unknown id does not give.
            continue;
        }
        int const pair = found->second;
        auto const& info = Const::PAIRS[static_cast<size_t>(pair - 1)];
        int const number = parseInt(row[ID].substr(row[ID].size() - 3)).value_or(0);
        auto const volume = parseInt(row[PARA1]);
        auto const chapter = parseInt(row[PARA2]);
        // The volume's range is tested before the volume tables are asked about it. The upper
        // limit on the chapter is needed as well: if volume 1 had ten chapters, chapter 11 of it
        // would give the same number as chapter 1 of volume 2.
        if (!volume || !chapter || *volume < 1 || *volume > 6 ||
            Util::getStoryFirstNo(pair, *volume) + *chapter - 1 != number || *chapter < 1 ||
            *chapter > Util::getShoLastNo(pair, *volume))
            context.report(story, row, "volume and chapter (PARA1, PARA2) do not give chapter " + threeDigits(number));
        // The length is counted in code points, not bytes, because Japanese characters take
        // several bytes in UTF-8. A title that consists of the tag alone is reported.
        if (!startsWith(row[JP], info.title_tag) || codePointCount(row[JP]) <= static_cast<size_t>(info.title_tag_length))
            context.report(story, row, "the Japanese volume title does not start with " + std::string(info.title_tag) + " and a title");
        if (row[JP2].empty() || row[ENG2].empty())
            context.report(story, row, "the chapter title is missing in Japanese or English");
        if (volume) {
            auto const key = std::make_pair(pair, std::to_string(*volume));
            // The first row met for a pair and volume sets the title pair, and later rows of that
            // volume must repeat it exactly in both languages.
            auto const [title, fresh] = volume_titles.emplace(key, std::make_pair(row[JP], row[ENG]));
            if (!fresh && title->second != std::make_pair(row[JP], row[ENG]))
                context.report(story, row, "the volume title differs from the volume's first chapter");
        }
    }
    for (auto const& [id, pair] : expected)
        if (!story.find(id))
            context.report(story.file, 0, "no row for chapter " + id);

    List const& index = context.list("StoryId");
    for (auto const& row : index.rows) {
        Row const* chapter = story.find(row[ID]);
        if (!chapter) {
            context.report(index, row, "is not a chapter of Story");
            continue;
        }
        auto const pair = expected.at(row[ID]);
        auto const& info = Const::PAIRS[static_cast<size_t>(pair - 1)];
        std::string const book = std::string(info.sub_word) + "/" + std::string(info.main_word) + "_main_" +
                                 threeDigits(parseInt((*chapter)[PARA1]).value_or(0));
        // An index row repeats its chapter: pair, volume, chapter number and book in PARA1 to
        // PARA4, and the chapter's own titles, which Story keeps in JP2 and ENG2. The comparison
        // is by text, so 01 and 1 count as different.
        if (row[PARA1] != std::to_string(pair) || row[PARA2] != (*chapter)[PARA1] || row[PARA3] != (*chapter)[PARA2] ||
            row[JP] != (*chapter)[JP2] || row[ENG] != (*chapter)[ENG2] || row[PARA4] != book)
            context.report(index, row, "does not agree with its Story row");
    }
    // Rows with an unknown id were reported above and are not asked for again here.
    for (auto const& row : story.rows)
        if (expected.count(row[ID]) && !index.find(row[ID]))
            context.report(index.file, 0, "no row for chapter " + row[ID]);
}

// Checks the rows of Sub singly, gathers the ones with a valid id by pair, and then compares these
// groups with the per-pair lists that mirror them.
void checkSideStories(Context& context)
{
    List const& sub = context.list("Sub");
    static std::set<std::string> const categories = {"日常", "お出掛け", "シリアス"};
    std::map<int, std::vector<Row const*>> by_pair;
    for (auto const& row : sub.rows) {
        int const pair = Util::getPairFromSubStory(row[ID]);
        std::string const prefix = pair > 0 ? Util::getStoryTop(pair, Const::STORY_KBN_SUB) : "";
        auto const number = pair > 0 && startsWith(row[ID], prefix) ? parseInt(row[ID].substr(prefix.size())) : std::nullopt;
        // Building the name again from the parsed number catches other spellings: kashi_sub_7
        // parses as 7, but the proper id is kashi_sub_007.
        if (!number || *number < 1 || *number > 99 || row[ID] != Util::getStoryFileName(pair, Const::STORY_KBN_SUB, *number)) {
            context.report(sub, row, "is not a side-story id (kashi_sub_001 … shitate_sub_099)");
            continue;
        }
        // Keeps pointers to the rows inside Sub in list order, which the comparison with the
        // mirrors relies on. Rows with a bad id do not get this far.
        by_pair[pair].push_back(&row);
        auto const& info = Const::PAIRS[static_cast<size_t>(pair - 1)];
        if (!startsWith(row[JP], info.title_tag) || codePointCount(row[JP]) <= static_cast<size_t>(info.title_tag_length))
            context.report(sub, row, "the Japanese title does not start with " + std::string(info.title_tag) + " and a title");
        if (!categories.count(row[PARA1]))
            context.report(sub, row, "the category (PARA1) is not 日常, お出掛け or シリアス");
        if (!validPrice(row[PARA5]))
            context.report(sub, row, "the price (PARA5) is not a number of points");
        if (!validCondition(context, row[PARA4]))
            context.report(sub, row, "the release condition (PARA4) is not a chapter id");
        bool const has_item = !trim(row[PARA2]).empty();
        bool const has_price = !trim(row[PARA3]).empty();
        // A side story is sold as a set with both cells filled, or without a set with both empty.
        if (has_item != has_price) {
            context.report(sub, row, "a set needs both the item (PARA2) and the set price (PARA3)");
        } else if (has_item) {
            if (!validPrice(row[PARA3]))
                context.report(sub, row, "the set price (PARA3) is not a number of points");
            // The link has to close: the item found by the image name in PARA2 must name this side
            // story in its own PARA3. checkItems follows the same link from the item's side.
            Found const item = findSetItem(context, row[PARA2]);
            if (!item.row)
                context.report(sub, row, "the set item " + row[PARA2] + " is not found by its image name");
            else if (trim((*item.row)[PARA3]) != row[ID])
                context.report(sub, row, "the set item " + row[PARA2] + " of " + std::string(item.list) +
                                             " names another side story (" + (*item.row)[PARA3] + ")");
        }
    }
    // The order is that of the pair numbers, since the entry is picked by pair - 1.
    static std::array<std::string_view, 4> const mirrors = {"SubKashi", "SubTosyo", "SubKami", "SubShitate"};
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair) {
        List const& mirror = context.list(mirrors[static_cast<size_t>(pair - 1)]);
        auto const& rows = by_pair[pair];
        // Runs to the longer of the two lists and compares by position, so one missing row shifts
        // those after it. With a, b, c in Sub and a, c in the mirror, the second place is reported
        // as differing and c as having no row.
        for (size_t i = 0; i < std::max(rows.size(), mirror.rows.size()); ++i) {
            if (i >= mirror.rows.size()) {
                context.report(mirror.file, 0, "no row for " + (*rows[i])[ID]);
            } else if (i >= rows.size() || mirror.rows[i].cells != rows[i]->cells) {
                context.report(mirror, mirror.rows[i], "differs from the pair's rows of Sub, in their order");
            }
        }
    }
}

// Applies one set of row rules to the character lists and the room lists, with the owner and the
// permitted kinds passed in.
void checkItems(Context& context)
{
    // Shared by the whole run, so an image name must be unique across characters and room lists
    // alike, not just within one list.
    std::map<std::string, std::string> images;  // image name -> list, across all lists
    auto checkRow = [&](List const& list, Row const& row, int owner, std::set<int> const& kinds) {
        if (row[ID].find_first_of(save_text::kSeparators) != std::string::npos)
            context.report(list, row, "the id holds a separator of the player record (\",\" \";\" \"!\"): it could not be owned");
        // The kind is turned into a number and back, so a spelling that is understood but is not
        // the standard one is reported too. The row's other rules depend on the kind, so a wrong
        // one ends its check.
        int const kind = Util::getItemKbnStr_2(trim(row[PARA1]));
        if (!kinds.count(kind) || Util::getItemKbnStr(kind) != trim(row[PARA1])) {
            context.report(list, row, "the kind (PARA1) " + row[PARA1] + " does not belong in this list");
            return;
        }
        if (!validPrice(row[PARA2]))
            context.report(list, row, "the price (PARA2) is not a number of points");
        if (!validCondition(context, row[PARA6]))
            context.report(list, row, "the release condition (PARA6) is not a chapter id");
        std::string const image = withoutPng(trim(row[PARA4]));
        if (image.empty()) {
            context.report(list, row, "no image name (PARA4)");
            return;
        }
        // emplace keeps the first list that used the name, which the message then gives for later
        // rows.
        if (auto const [other, fresh] = images.emplace(image, list.name); !fresh)
            context.report(list, row, "the image name " + image + " is used by another row (" + other->second + ")");
        // Owner and kind are worked out from the image name and must match the list the row stands
        // in.
        auto const target = releaseTarget(image);
        if (!target || target->owner != owner || target->kind != kind)
            context.report(list, row, "the image name " + image + " does not name this list and kind");
        // PARA5 changes its meaning with the kind: a stacking number for accessories, a size
        // letter for pets and interiors.
        if (kind == Const::SHOP_KBN_ACCESSORIES && !parseInt(row[PARA5]))
            context.report(list, row, "the stacking number (PARA5) of an accessory is not a number");
        std::string_view const size = trim(row[PARA5]);
        if (kind == Const::SHOP_KBN_PET && size != "L" && size != "S")
            context.report(list, row, "the size class (PARA5) of a pet is not L or S");
        if (kind == Const::SHOP_KBN_INTERIOR && size != "L" && size != "T" && size != "S")
            context.report(list, row, "the size class (PARA5) of an interior is not L, T or S");
        // Ids that are not numbers, or are numbers above the character count, are free for
        // friends.
        if (kind == Const::SHOP_KBN_FRIEND) {
            auto const as_number = parseInt(row[ID]);
            if (as_number && *as_number >= 1 && *as_number <= Const::CHARA_CNT)
                context.report(list, row, "a friend id 1 … 8 would be taken for a main character");
        }
        std::string_view const story_id = trim(row[PARA3]);
        if (!story_id.empty()) {
            Row const* story = context.list("Sub").find(story_id);
            if (!story)
                context.report(list, row, "the set story (PARA3) " + std::string(story_id) + " is not in Sub");
            else if (withoutPng((*story)[PARA2]) != image)
                context.report(list, row, "the set story " + std::string(story_id) + " names another item (" + (*story)[PARA2] + ")");
            else if (Found const found = findSetItem(context, image); found.row != &row)
                context.report(list, row, "the set-item search does not find this row by " + image);
        }
    };
    // A character's list may mix these kinds, while a room list below holds the one kind it is
    // chosen by.
    std::set<int> const clothing = {0, 1, 2, 3, 4, 5, 15};
    for (int chara = 1; chara <= Const::CHARA_CNT; ++chara) {
        List const& list = context.list(characterList(chara));
        for (auto const& row : list.rows)
            checkRow(list, row, chara, clothing);
    }
    // Room items belong to no character, so -1 is passed as their owner.
    for (int kind : {Const::SHOP_KBN_KABEGAMI, Const::SHOP_KBN_INTERIOR, Const::SHOP_KBN_PET, Const::SHOP_KBN_FRIEND}) {
        List const& list = context.list(roomList(kind));
        for (auto const& row : list.rows)
            checkRow(list, row, -1, {kind});
    }
}

}
