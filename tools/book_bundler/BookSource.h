#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/novel/Book.h"

namespace qm {

// What a scenario row may refer to: speaker keys of the name table, texture labels and layers of
// the novel player's settings.
struct BookReferences {
    enum class Kind { Background, Sprite };

    std::set<std::string> speakers;
    std::map<std::string, Kind> textures;
    std::map<std::string, Kind> layers;
};

// A problem in an authored file, with the 1-based line of the record (0: the file itself).
struct BookProblem {
    std::filesystem::path file;
    int line = 0;
    std::string message;

    std::string describe() const;
};

// Reads assets/content/CHARA_LIST.csv, assets/content/novel/textures.csv and layers.csv.
BookReferences readBookReferences(const std::filesystem::path& chara_list, const std::filesystem::path& textures,
    const std::filesystem::path& layers, std::vector<BookProblem>& problems);

// Reads one book folder (<folder>/<file>/<NN>_<sheet>.csv) into its sheets in order and checks
// every row against the authoring rules; nothing is returned when any problem was found.
std::optional<std::vector<BookSheet>> readBookSource(const std::filesystem::path& book_folder,
    const BookReferences& references, std::vector<BookProblem>& problems);

}
