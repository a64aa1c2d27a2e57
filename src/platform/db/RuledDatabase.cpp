/*
 * Puts a rules check in front of another database. Allowed calls are handed on with their
 * callback, so the inner database completes them; denied ones complete here, before the call
 * returns. readRulesFile() supplies the rules and falls back to default-built ones on failure.
 */
#include "platform/db/RuledDatabase.h"

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {
namespace {

DbResult denied() { return {DbStatus::Denied, "Permission denied"}; }

// At the root the key stands alone, since a leading slash would make a different path.
std::string childPath(std::string const& path, std::string const& key) { return path.empty() ? key : path + "/" + key; }

}

void RuledDatabase::updateChildren(std::string path, nlohmann::json children, Done done)
{
    // A value that is not an object names no children to check, so the inner database decides what
    // to answer.
    if (children.is_object()) {
        for (auto const& [key, value] : children.items())
            if (!rules_.canWrite(childPath(path, key), value))
                return done(denied());
    }
    inner_->updateChildren(std::move(path), std::move(children), std::move(done));
}

void RuledDatabase::getOrderedByKey(std::string path, Got done)
{
    if (!rules_.canRead(path))
        return done(denied(), {});
    inner_->getOrderedByKey(std::move(path), std::move(done));
}

DbRules readRulesFile(std::filesystem::path const& file)
{
    FileRead const read = readWholeFile(file);
    if (read.status != FileRead::Status::Ok) {
        log::error("Online database: cannot read the rules " + file.string() + ": " + read.error + "; nothing is allowed");
        return {};
    }
    auto parsed = DbRules::parse(read.bytes);
    // The parse result holds either a problem text or the rules.
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        log::error("Online database: the rules " + file.string() + " are refused (" + *problem + "); nothing is allowed");
        return {};
    }
    return std::move(std::get<DbRules>(parsed));
}

}
