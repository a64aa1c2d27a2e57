/*
 * Runs the checks one after another over a single Context: the lists are loaded into it first, the
 * checks chosen by scope read them and add their problems to it, and the collected problems go
 * back to the caller.
 */
#include "ContentCheck.h"

#include "Checks.h"
#include "Economy.h"
#include "Tables.h"

namespace qm::content_check {

std::string format(Problem const& problem)
{
    return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::vector<Problem> checkContent(std::filesystem::path const& root, Scope scope, std::vector<std::string>* economy)
{
    Context context;
    context.root = root;
    loadLists(context);
    if (scope != Scope::Books) {
        checkScreenTexts(context);
        checkStories(context);
        checkSideStories(context);
        checkItems(context);
        checkDefaults(context);
        checkSceneSettings(context);
        checkOnlineSeed(context);
        checkPictures(context);
        checkWording(context);
        std::vector<std::string> lines = checkEconomy(context);
        if (economy)
            *economy = std::move(lines);
    }
    if (scope != Scope::Tables)
        checkBooks(context);
    // The vector is a member of a local, which a plain return would copy.
    return std::move(context.problems);
}

}
