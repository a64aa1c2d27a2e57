/*
 * Fills the shared table of display texts from a JSON object and reports what it could not use.
 * StringTable::load first resets the table to its defaults, then passes each field to a Reader,
 * which looks up the member, converts it and overwrites the field only on success. Failures gather
 * in one list that load returns, so one bad value does not stop the rest.
 */
#include "content/StringTable.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>

namespace qm {

using nlohmann::json;

namespace {

class Reader {
public:
    Reader(json const& values, std::vector<std::string>& problems) : values_(values), problems_(problems) {}

    // `optional` silences only the report of an absent value; one that is present but malformed is
    // still reported. Either way the target keeps what it held.
    void text(char const* name, LocalizeString& target, bool optional = false)
    {
        auto const* value = member(name);
        if (!value) {
            if (!optional)
                problem(name, "missing");
            return;
        }
        if (auto read = readText(*value))
            target = std::move(*read);
        else
            problem(name, "expected {\"ja\": text, \"en\": text}");
    }

    // A wrong length is reported, yet the entries both sides have are still read: with 9 targets,
    // `first` 1 and a list of 5, entries 1 to 4 are filled and 5 to 8 keep their defaults. Entries
    // below `first` are neither read nor checked.
    void texts(char const* name, std::span<LocalizeString> target, size_t first)
    {
        auto const* value = member(name);
        if (!value) {
            problem(name, "missing");
            return;
        }
        if (!value->is_array()) {
            problem(name, "expected a list of " + std::to_string(target.size()) + " texts");
            return;
        }
        if (value->size() != target.size())
            problem(name, "has " + std::to_string(value->size()) + " texts instead of " + std::to_string(target.size()));
        for (size_t i = first; i < target.size() && i < value->size(); ++i) {
            if (auto read = readText((*value)[i]))
                target[i] = std::move(*read);
            else
                problem(std::string(name) + "[" + std::to_string(i) + "]", "expected {\"ja\": text, \"en\": text}");
        }
    }

private:
    json const* member(char const* name) const
    {
        if (!values_.is_object())
            return nullptr;
        auto it = values_.find(name);
        return it != values_.end() ? &*it : nullptr;
    }

    // One language is enough, but a non-string value under either key rejects the whole text. An
    // empty string counts as an entry, so it does not fall back to the other language.
    static std::optional<LocalizeString> readText(json const& value)
    {
        if (!value.is_object())
            return std::nullopt;
        LocalizeString text;
        // Japanese is stored first whatever the order in the JSON, as GetString falls back to the
        // first entry.
        for (auto [key, language] : {std::pair{"ja", LanguageType::Japanese}, std::pair{"en", LanguageType::English}}) {
            auto it = value.find(key);
            if (it == value.end())
                continue;
            if (!it->is_string())
                return std::nullopt;
            text.localStrings.push_back({language, it->get<std::string>()});
        }
        if (text.localStrings.empty())
            return std::nullopt;
        return text;
    }

    void problem(std::string const& name, std::string const& what)
    {
        problems_.push_back("stringTable." + name + ": " + what);
    }

    // Both are references, so the JSON and the problem list must outlive the reader.
    json const& values_;
    std::vector<std::string>& problems_;
};

}

StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

std::vector<std::string> StringTable::load(json const& values)
{
    *this = StringTable();
    std::vector<std::string> problems;
    if (!values.is_object()) {
        problems.push_back("stringTable: expected an object of texts");
        return problems;
    }
    Reader read(values, problems);
    // Entry 0 of the arrays by character and by pair is never read.
    read.texts("charaNames", charaNames, 1);
    read.texts("charaFullNames", charaFullNames, 1);
    read.texts("itemNames", itemNames, 0);
    read.texts("pairNames", pairNames, 1);
    read.texts("pairNicks", pairNicks, 1);
    read.texts("pairDescriptions", pairDescriptions, 1);
    read.text("mainStoryTitle", mainStoryTitle);
    read.text("subStoryTitle", subStoryTitle);
    read.text("roomTitle", roomTitle);
    read.text("shopTitle", shopTitle);
    read.text("shopTitlePostFix", shopTitlePostFix);
    read.text("newsListTitle", newsListTitle, true);
    return problems;
}

// Throws std::out_of_range for a pair above 4. Only ASCII letters change, so the bytes of a
// Japanese fallback name pass through intact.
std::string StringTable::pairNameOrnament(size_t pair) const
{
    std::string name = pairNames.at(pair).GetString(LanguageType::English);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

}
