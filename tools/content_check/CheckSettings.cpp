/*
 * Checks the scene settings and the online seed against the loaded lists and the volume tables.
 * Both entry points read their file through readJson and stop early if it is unusable; later
 * faults are reported one by one while checking goes on with whatever can still be judged. The
 * lists must already be in the context, or the ids looked up in them count as unknown. In the
 * scene settings the ending list is gathered first, since the announced volumes are tested against
 * it.
 */
#include "Checks.h"
#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>

namespace qm::content_check {
namespace {

using nlohmann::json;

// An empty result means that the fault has already been reported, so the caller only has to
// return.
std::optional<json> readJson(Context& context, std::string const& file)
{
    std::ifstream in(context.root / file, std::ios::binary);
    if (!in) {
        context.report(file, 0, "the file is missing");
        return std::nullopt;
    }
    // The last argument turns exceptions off: bad syntax then gives a discarded value, which is
    // tested below.
    json value = json::parse(in, nullptr, false);
    if (value.is_discarded()) {
        context.report(file, 0, "the file is not valid JSON");
        return std::nullopt;
    }
    return value;
}

// The order of the tests matters: indexing a const object with an absent key is undefined in
// nlohmann::json, so contains comes before the type test. Callers rely on a true result to read
// the text directly.
bool isText(json const& value, char const* key)
{
    return value.is_object() && value.contains(key) && value[key].is_string();
}

// A two-language text {"ja", "en"} with both texts present.
bool isLocalized(json const& value)
{
    return isText(value, "ja") && isText(value, "en") && !value["ja"].get<std::string>().empty() &&
           !value["en"].get<std::string>().empty();
}

// Gives 0 for a pair outside 1..4, so testing a volume against 1..volumesOf(pair) rejects an
// unknown pair as well.
int volumesOf(int pair)
{
    static constexpr int counts[] = {Const::KASHI_MAIN_STORY_CNT, Const::TOSHO_MAIN_STORY_CNT,
                                     Const::KAMI_MAIN_STORY_CNT, Const::SHITATE_MAIN_STORY_CNT};
    return pair >= 1 && pair <= 4 ? counts[pair - 1] : 0;
}

// The chapter number is the volume's first number plus what getShoLastNo gives, less one: 5 and 4
// give 8. Pair and volume are not tested here.
std::string lastChapterOf(int pair, int volume)
{
    return Util::getStoryFileName(pair, Const::STORY_KBN_MAIN, Util::getStoryFirstNo(pair, volume) + Util::getShoLastNo(pair, volume) - 1);
}

void checkStringTable(Context& context, std::string const& file, json const& table)
{
    if (!table.is_object()) {
        context.report(file, 0, "settings.stringTable is missing");
        return;
    }
    // The size must match exactly, and a mismatch ends the check of this list, so the indices in
    // `used` stay within the array. Places outside `used` may be blank: itemNames needs 16
    // entries, but 10 to 13 are not looked at.
    auto checkArray = [&](char const* key, size_t size, std::set<size_t> const& used) {
        if (!table.contains(key) || !table[key].is_array() || table[key].size() != size) {
            context.report(file, 0, std::string("stringTable.") + key + " is not a list of " + std::to_string(size) + " texts");
            return;
        }
        for (size_t i : used)
            if (!isLocalized(table[key][i]))
                context.report(file, 0, std::string("stringTable.") + key + "[" + std::to_string(i) + "] lacks its Japanese or English text");
    };
    // Ids count from 1 and index the arrays directly, so place 0 must exist but needs no text.
    std::set<size_t> const characters = {1, 2, 3, 4, 5, 6, 7, 8};
    std::set<size_t> const pairs = {1, 2, 3, 4};
    checkArray("charaNames", 9, characters);
    checkArray("charaFullNames", 9, characters);
    checkArray("itemNames", 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15});
    checkArray("pairNames", 5, pairs);
    checkArray("pairNicks", 5, pairs);
    checkArray("pairDescriptions", 5, pairs);
    for (char const* key : {"mainStoryTitle", "subStoryTitle", "roomTitle", "shopTitle", "shopTitlePostFix", "newsListTitle"})
        if (!table.contains(key) || !isLocalized(table[key]))
            context.report(file, 0, std::string("stringTable.") + key + " lacks its Japanese or English text");
}

// "yyyy/MM/dd" or "yyyy/M/dd", with a real day.
bool validReleaseDate(std::string const& text)
{
    // The digit counts bound each number, so the conversions below can neither fail nor overflow.
    static std::regex const form(R"((\d{4})/(\d{1,2})/(\d{2}))");
    std::smatch match;
    if (!std::regex_match(text, match, form))
        return false;
    int const month = std::stoi(match[2]);
    int const day = std::stoi(match[3]);
    int const year = std::stoi(match[1]);
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes days. For 2023/2/29 the limit is 28 and the date
    // fails; 2024/2/29 passes with the table's 29.
    return month >= 1 && month <= 12 && day >= 1 && day <= (month == 2 && !leap ? 28 : days[month - 1]);
}

}

void checkSceneSettings(Context& context)
{
    std::string const file = "assets/scene.json";
    auto const scene = readJson(context, file);
    if (!scene)
        return;
    if (!scene->is_object() || !scene->contains("settings") || !(*scene)["settings"].is_object()) {
        context.report(file, 0, "no settings object");
        return;
    }
    json const& settings = (*scene)["settings"];
    for (char const* key : {"isDebug", "isDistributed"})
        if (!settings.contains(key) || !settings[key].is_boolean())
            context.report(file, 0, std::string("settings.") + key + " is not true or false");

    // Takes in only entries that are chapters of Story. If the list itself is unusable this stays
    // empty, and an announced volume above 1 is then reported too.
    std::set<std::string> ending;
    if (!settings.contains("endingStoryList") || !settings["endingStoryList"].is_array()) {
        context.report(file, 0, "settings.endingStoryList is not a list");
    } else {
        for (auto const& entry : settings["endingStoryList"]) {
            if (!entry.is_string() || !context.list("Story").find(entry.get<std::string>())) {
                context.report(file, 0, "endingStoryList: " + entry.dump() + " is not a chapter of Story");
                continue;
            }
            ending.insert(entry.get<std::string>());
        }
        for (int pair = 1; pair <= Const::PAIR_MAX; ++pair) {
            std::string const last = lastChapterOf(pair, volumesOf(pair));
            if (!ending.count(last))
                context.report(file, 0, "endingStoryList lacks " + last + ", the last chapter of pair " + std::to_string(pair));
        }
    }

    if (!settings.contains("mainStoryReleaseInfos") || !settings["mainStoryReleaseInfos"].is_array()) {
        context.report(file, 0, "settings.mainStoryReleaseInfos is not a list");
    } else {
        static std::regex const month_form(R"(\d{4}/(0?[1-9]|1[0-2]))");
        for (auto const& info : settings["mainStoryReleaseInfos"]) {
            std::string const label = "mainStoryReleaseInfos " + info.dump();
            if (!info.is_object() || !info.contains("pair") || !info["pair"].is_number_integer() ||
                !info.contains("number") || !info["number"].is_number_integer() || !isText(info, "date")) {
                context.report(file, 0, label + ": needs pair, number and date");
                continue;
            }
            int const pair = info["pair"].get<int>();
            int const volume = info["number"].get<int>();
            // Also catches an unknown pair, for which volumesOf gives 0. It has to come before
            // lastChapterOf, which takes both numbers as given.
            if (volume < 1 || volume > volumesOf(pair)) {
                context.report(file, 0, label + ": no such volume");
                continue;
            }
            // 2024/3 and 2024/03 pass, 2024/13 does not. A bad date does not skip the ending test,
            // which needs only pair and volume.
            if (!std::regex_match(info["date"].get<std::string>(), month_form))
                context.report(file, 0, label + ": the date is not yyyy/MM");
            // Reading on from the chapter before an announced volume would open it.
            if (volume > 1 && !ending.count(lastChapterOf(pair, volume - 1)))
                context.report(file, 0, label + ": endingStoryList lacks " + lastChapterOf(pair, volume - 1) +
                                            ", the chapter before the announced volume");
        }
    }
    // A missing table is passed on as a null value, which checkStringTable reports.
    checkStringTable(context, file, settings.contains("stringTable") ? settings["stringTable"] : json());
}

void checkOnlineSeed(Context& context)
{
    std::string const file = "assets/online/seed.json";
    auto const seed = readJson(context, file);
    if (!seed)
        return;
    // Follows the path one object at a time and names the first step that is missing: with Info
    // present but no Information in it, the message is "no branch Info/Information". A null result
    // skips only the block for that branch. The pointer leads into seed, which must outlive it.
    auto branch = [&](std::initializer_list<char const*> path) -> json const* {
        json const* node = &*seed;
        std::string name;
        for (char const* part : path) {
            name += name.empty() ? part : std::string("/") + part;
            if (!node->is_object() || !node->contains(part) || !(*node)[part].is_object()) {
                context.report(file, 0, "no branch " + name);
                return nullptr;
            }
            node = &(*node)[part];
        }
        return node;
    };
    if (json const* news = branch({"Info", "Information"})) {
        for (auto const& [key, item] : news->items())
            for (char const* field : {"Date", "JP", "EN", "JP2", "EN2", "Url"})
                if (!isText(item, field))
                    context.report(file, 0, "Info/Information/" + key + ": " + field + " is not a text");
    }
    if (json const* stories = branch({"NewReleasedStories"})) {
        for (auto const& [key, entry] : stories->items()) {
            std::string const label = "NewReleasedStories/" + key;
            // validReleaseDate is reached only with a text, since converting another JSON type to
            // a string would throw.
            if (!isText(entry, "Date") || !validReleaseDate(entry["Date"]))
                context.report(file, 0, label + ": the date is not yyyy/MM/dd");
            if (!isText(entry, "ID") || !context.list("Sub").find(trim(entry["ID"].get<std::string>())))
                context.report(file, 0, label + ": the ID is not a side story of Sub");
        }
    }
    if (json const* items = branch({"NewReleasedItems"})) {
        for (auto const& [key, entry] : items->items()) {
            std::string const label = "NewReleasedItems/" + key;
            if (!isText(entry, "Date") || !validReleaseDate(entry["Date"]))
                context.report(file, 0, label + ": the date is not yyyy/MM/dd");
            std::string const id = isText(entry, "ID") ? std::string(trim(entry["ID"].get<std::string>())) : "";
            auto const target = releaseTarget(id);
            // The id serves twice: releaseTarget derives from it the owner and kind to search, and
            // it is then the image name looked for there.
            if (!target || !findItemByImage(context, target->owner, target->kind, id))
                context.report(file, 0, label + ": the ID " + id + " is no item's image name");
        }
    }
}

}
