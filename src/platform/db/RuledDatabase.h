#pragma once

#include "platform/db/Database.h"
#include "platform/db/DbRules.h"

#include <filesystem>
#include <memory>

namespace qm {

// A database that answers as the hosted one does under its rules: a read or an update the rules
// do not allow fails at once with Denied and reaches nothing. An update is allowed only when
// every child it names may be written.
class RuledDatabase final : public Database {
public:
    RuledDatabase(std::unique_ptr<Database> inner, DbRules rules) : inner_(std::move(inner)), rules_(std::move(rules)) {}

    void checkServices(Done done) override { inner_->checkServices(std::move(done)); }
    void updateChildren(std::string path, nlohmann::json children, Done done) override;
    void getOrderedByKey(std::string path, Got done) override;

private:
    std::unique_ptr<Database> inner_;
    DbRules rules_;
};

// The rules of a rules file; rules that allow nothing, with an error line, when it cannot be
// read or uses what the evaluator does not know.
DbRules readRulesFile(std::filesystem::path const& file);

}
