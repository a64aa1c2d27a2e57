/*
 * Queues each upload on a worker thread, which swaps the typed password for its hash and then
 * passes the record to the database client.
 */
#include "core/RecordUploader.h"

#include "content/Const.h"
#include "platform/services/PasswordHash.h"

namespace qm {

void RecordUploader::upload(DbReference save, std::string id, nlohmann::json content, Database::Done done)
{
    // The arguments are moved into the task, so nothing of the caller's is needed later.
    thread_.post([this, save = std::move(save), id = std::move(id), content = std::move(content),
                     done = std::move(done)](bool canceled) mutable {
        if (canceled)
            return done({DbStatus::Canceled, "the upload was dropped as the game closed"});
        auto& pass = content[std::string(Const::SAVE_PASS)];
        std::string const password = pass.is_string() ? pass.get<std::string>() : std::string();
        if (!password.empty()) {
            // Hashing is skipped while the password stays the same; the empty test covers the
            // first upload.
            if (password != hashed_password_ || hash_.empty()) {
                auto hash = hashPassword(password);
                if (!hash)
                    return done({DbStatus::Unavailable, "the password could not be hashed"});
                // Stored only after success, so a failed hash leaves the previous pair matching.
                hashed_password_ = password;
                hash_ = std::move(*hash);
            }
            pass = hash_;
        }
        nlohmann::json children = nlohmann::json::object();
        children[id] = std::move(content);
        save.updateChildren(std::move(children), std::move(done));
    });
}

}
