#pragma once

#include "platform/db/Database.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace qm {

// The default online database: a JSON tree kept in an SQLite file in the data folder, with the
// semantics of the hosted one, so that a run without a configured database works offline. Every
// request runs on one thread of its own, in the order made, and completes there.
//
// At its start (the first request) the file is opened, or made, and the tree of the seed file is
// written under its own top-level keys whenever the seed differs from the one written last (the
// news and release lists); the records under "Save" are never touched by it. A file that is not
// a database is moved aside as "<name>.damaged-N" and a new one is made.
class EmbeddedDatabase final : public Database {
public:
    // `file`: the database file; none keeps the tree in memory. `seed`: the seed file; none seeds
    // nothing.
    EmbeddedDatabase(std::optional<std::filesystem::path> file, std::optional<std::filesystem::path> seed);
    // Requests still queued complete with Canceled.
    ~EmbeddedDatabase() override;

    void checkServices(Done done) override;
    void updateChildren(std::string path, nlohmann::json children, Done done) override;
    void getOrderedByKey(std::string path, Got done) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}
