#pragma once

#include "platform/db/Database.h"
#include "platform/services/SerialWorker.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace qm {

// The requests of the online record, one after the other, from a thread of its own: each first
// derives the record's key below "Save/" from the id, the mail and the password, which takes too
// long for a frame. The last key is kept, so automatic uploads derive it once.
class RecordUploader {
public:
    struct Account {
        std::string id, mail, pass;
    };

    // Waits for the request being derived; requests still queued end as Canceled.
    ~RecordUploader() { thread_.stop(); }

    // Sends `content` as the record of `account`, in one update of the children of `save` that
    // also deletes the record of `moved_from` (the account before a change of mail or password).
    // Once per run, after the first upload that succeeds, the record an earlier version kept under
    // the bare id is deleted. `done` runs on the database client's thread, or on the uploader's
    // when the upload ends before it reaches the database.
    void upload(DbReference save, Account account, std::optional<Account> moved_from, nlohmann::json content,
        Database::Done done);
    // Reads the record of `account` below `save`.
    void fetch(DbReference save, Account account, Database::Got done);

private:
    // The key of an account; only the uploader's thread calls it.
    std::optional<std::string> keyOf(Account const& account);

    // Only the uploader's thread reads and writes these.
    std::string derived_for_;
    std::string key_;
    // Shared with the completions, which may run after the uploader is gone.
    std::shared_ptr<std::atomic<bool>> bare_id_deleted_ = std::make_shared<std::atomic<bool>>(false);
    SerialWorker thread_;
};

}
