#pragma once

#include "platform/db/Database.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qm {

// Sends the online copy of the record, one upload after the other, from a thread of its own:
// the record's "pass" child is replaced by an Argon2id hash of the password first, which takes
// too long for a frame. The hash of the last password is kept, so automatic uploads hash once.
class RecordUploader {
public:
    RecordUploader();
    // Waits for the upload being hashed; uploads still queued are dropped (never completed).
    ~RecordUploader();
    RecordUploader(RecordUploader const&) = delete;
    RecordUploader& operator=(RecordUploader const&) = delete;

    // Sends {id: content} as an update of the children of `save`; `content` holds the password as
    // typed under "pass". `done` runs on the database client's thread (or on the uploader's when
    // the password cannot be hashed).
    void upload(DbReference save, std::string id, nlohmann::json content, Database::Done done);

private:
    struct Job {
        DbReference save;
        std::string id;
        nlohmann::json content;
        Database::Done done;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::string hashed_password_;
    std::string hash_;
    std::thread thread_;
};

}
