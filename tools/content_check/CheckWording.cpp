#include "Checks.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <regex>

namespace qm::content_check {

namespace {

// The English glossary: one word for one thing. Each entry is a wording no English text may use
// and the one to use instead. The texts the program itself carries are not read here.
struct Retired {
    char const* pattern;
    char const* instead;
};
constexpr std::array kRetired{
    Retired{R"(\bsub[ -]?stor(y|ies)\b)", "side story"},
    Retired{R"(\bbook[ -]mark)", "bookmark"},
    Retired{R"(\bauto[ -]save)", "autosave"},
    Retired{R"(\bfavourite)", "favorite"},
    Retired{R"(\bmail address)", "email address"},
    Retired{R"(\bappli\b)", "app"},
};

void checkText(Context& context, std::string const& file, int line, std::string const& text)
{
    static std::vector<std::regex> const patterns = [] {
        std::vector<std::regex> made;
        for (Retired const& retired : kRetired)
            made.emplace_back(retired.pattern, std::regex::icase | std::regex::ECMAScript);
        return made;
    }();
    for (size_t i = 0; i < kRetired.size(); ++i) {
        std::smatch found;
        if (std::regex_search(text, found, patterns[i]))
            context.report(file, line, "\"" + found.str() + "\" in \"" + text + "\": the glossary says " + kRetired[i].instead);
    }
}

// Every "en" text of a layout or of the scene settings.
void checkEnglishOf(Context& context, std::string const& file, nlohmann::json const& node)
{
    if (node.is_object()) {
        if (auto en = node.find("en"); en != node.end() && en->is_string())
            checkText(context, file, 0, en->get<std::string>());
        for (auto const& [key, value] : node.items())
            checkEnglishOf(context, file, value);
    } else if (node.is_array()) {
        for (auto const& value : node)
            checkEnglishOf(context, file, value);
    }
}

void checkJsonFile(Context& context, std::filesystem::path const& path)
{
    std::ifstream in(path);
    nlohmann::json const document = nlohmann::json::parse(in, nullptr, false);
    // A file that does not parse is reported by the checks that read it.
    if (!document.is_discarded())
        checkEnglishOf(context, std::filesystem::relative(path, context.root).generic_string(), document);
}

}

void checkWording(Context& context)
{
    for (auto const& [name, list] : context.lists)
        for (auto const& row : list.rows)
            for (Column column : {ENG, ENG2})
                checkText(context, list.file, row.line, row[column]);
    std::error_code ec;
    if (std::filesystem::exists(context.root / "assets/scene.json", ec))
        checkJsonFile(context, context.root / "assets/scene.json");
    std::filesystem::path const layouts = context.root / "assets/layouts";
    if (!std::filesystem::is_directory(layouts, ec))
        return;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(layouts, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            checkJsonFile(context, entry.path());
}

}
