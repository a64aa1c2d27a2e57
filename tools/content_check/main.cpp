// Checks the game's content: content lists, default outfits, scene settings, online seed,
// pictures and scenario books. Prints every problem as file:line: message.
#include "ContentCheck.h"

#include <cstdio>
#include <cstring>
#include <string>

// The exit status tells scripts the outcome: 0 for no problems, 1 for at least one, 2 for a wrong
// command line.
int main(int argc, char** argv)
{
    using namespace qm::content_check;
    std::filesystem::path root = ".";
    Scope scope = Scope::All;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        // A --root without a directory after it fails this test and ends in the usage message.
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--tables") {
            // Each scope option overwrites the one before, so the last one given wins.
            scope = Scope::Tables;
        } else if (arg == "--books") {
            scope = Scope::Books;
        } else {
            std::fprintf(stderr, "usage: content_check [--root DIR] [--tables | --books]\n");
            return 2;
        }
    }
    std::vector<std::string> economy;
    auto const problems = checkContent(root, scope, &economy);
    // With --books this stays empty, since the economy is worked out only alongside the tables.
    for (auto const& line : economy)
        std::printf("%s\n", line.c_str());
    for (auto const& problem : problems)
        std::printf("%s\n", format(problem).c_str());
    std::printf("content check: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
