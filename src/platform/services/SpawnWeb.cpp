// The browser form: a page cannot start programs of the machine.
#include "platform/services/Spawn.h"

namespace qm {

std::optional<std::string> runForOutput(std::vector<std::string> const&, std::chrono::milliseconds,
    std::string& error, size_t)
{
    error = "programs cannot be started from a web page";
    return std::nullopt;
}

bool startDetached(std::vector<std::string> const&, std::string& error)
{
    error = "programs cannot be started from a web page";
    return false;
}

}
