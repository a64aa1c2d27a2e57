#pragma once

#include "platform/db/Database.h"
#include "platform/services/SerialWorker.h"

#include <string>

namespace qm {

// Sends the online copy of the record, one upload after the other, from a thread of its own:
// the record's "pass" child is replaced by an Argon2id hash of the password first, which takes
// too long for a frame. The hash of the last password is kept, so automatic uploads hash once.
class RecordUploader {
public:
    // Waits for the upload being hashed; uploads still queued end as Canceled.
    ~RecordUploader() { thread_.stop(); }

    // Sends {id: content} as an update of the children of `save`; `content` holds the password as
    // typed under "pass". `done` runs on the database client's thread, or on the uploader's when
    // the upload ends before it reaches the database.
    void upload(DbReference save, std::string id, nlohmann::json content, Database::Done done);

private:
    // Only the uploader's thread reads and writes these.
    std::string hashed_password_;
    std::string hash_;
    SerialWorker thread_;
};

}
