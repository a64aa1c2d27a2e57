/*
 * Loads the lists into one context, runs the checks of the chosen scope over it and returns the
 * problems gathered there, those from loading first.
 */
#include "ContentCheck.h"

#include "Checks.h"
#include "Tables.h"

namespace qm::content_check {

std::string format(Problem const& problem)
{
    return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::vector<Problem> checkContent(std::filesystem::path const& root, Scope scope)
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
    }
    if (scope != Scope::Tables)
        checkBooks(context);
    // A member of a local is not moved implicitly on return, so without std::move the vector would
    // be copied.
    return std::move(context.problems);
}

}
