#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm::content_check {

// One fault of the content: the file (relative to the root checked), the line of the row it is
// on (0 for the file as a whole) and what is wrong.
struct Problem {
    std::string file;
    int line = 0;
    std::string message;

    bool operator==(Problem const&) const = default;
};

// "file:line: message".
std::string format(Problem const& problem);

enum class Scope {
    Tables,  // content lists, default outfits, scene settings, online seed, pictures
    Books,   // scenario sheets: one per chapter and side story in both languages, speakers, textures
    All,
};

// Checks the content below `root` (the repository root: assets/content, assets/books,
// assets/scene.json, assets/online/seed.json, assets/art). Never throws on bad content.
// `economy`, when given, receives the lines of the economy of the reading rewards (tables only).
std::vector<Problem> checkContent(std::filesystem::path const& root, Scope scope, std::vector<std::string>* economy = nullptr);

}
