// Bundles one authored book folder into its .book file:
//   book_bundler --chara CHARA_LIST.csv --textures textures.csv --layers layers.csv <book folder> <output>
// Every problem is printed as file:line: message and nothing is written.
#include <cstdio>
#include <fstream>
#include <string_view>

#include "tools/book_bundler/BookSource.h"

namespace fs = std::filesystem;

// Exit code 2 means a bad command line, 1 a problem in the input or a failed write, 0 a written
// bundle.
int main(int argc, char** argv)
{
    fs::path chara, textures, layers;
    std::vector<fs::path> positional;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option name given as the last argument has no value to take, so it lands among the
        // positional arguments and counts towards the two expected there.
        fs::path* option = arg == "--chara" ? &chara : arg == "--textures" ? &textures : arg == "--layers" ? &layers : nullptr;
        if (option && i + 1 < argc)
            *option = argv[++i];
        else
            positional.emplace_back(argv[i]);
    }
    if (chara.empty() || textures.empty() || layers.empty() || positional.size() != 2) {
        std::fprintf(stderr, "usage: book_bundler --chara FILE --textures FILE --layers FILE BOOK_FOLDER OUTPUT\n");
        return 2;
    }

    std::vector<qm::BookProblem> problems;
    auto references = qm::readBookReferences(chara, textures, layers, problems);
    auto sheets = qm::readBookSource(positional[0], references, problems);
    std::string error;
    std::optional<std::string> bytes;
    // Problems in the reference tables block the encoding too, even when the sheets themselves
    // were read.
    if (sheets && problems.empty()) {
        bytes = qm::Book::encode(*sheets, &error);
        if (!bytes)
            problems.push_back({positional[0], 0, error});
    }
    if (!problems.empty()) {
        for (const auto& problem : problems)
            std::fprintf(stderr, "%s\n", problem.describe().c_str());
        return 1;
    }

    const fs::path& output = positional[1];
    std::error_code ec;
    // The result is not looked at here: if the folder could not be made, opening the temporary
    // file below fails and is reported.
    fs::create_directories(output.parent_path(), ec);
    fs::path temporary = output;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.string().c_str());
            return 1;
        }
    }
    // Renaming a finished file keeps a half-written bundle from appearing under the output name.
    fs::rename(temporary, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", output.string().c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
