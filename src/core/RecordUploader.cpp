/*
 * Keeps one player's record in the online database under a key derived from the account. Upload
 * and fetch both post a job to one worker thread, which derives the key through keyOf and then
 * hands the request to the database. Each path of a job ends in `done`, with Canceled or
 * Unavailable when the database is not reached. The kept key needs no lock because only that
 * thread touches it.
 */
#include "core/RecordUploader.h"

#include "data/OnlineRecord.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

DbResult notDerived() { return {DbStatus::Unavailable, "the record's key could not be derived"}; }

}

// For id "ab", mail "c" and password "d" the compared text is "2:ab1:cd". A failed derivation
// returns before the kept pair is changed, so the earlier key stays usable.
std::optional<std::string> RecordUploader::keyOf(Account const& account)
{
    // Lengths first, so that no two accounts share the text the last key was kept for.
    std::string const inputs = std::to_string(account.id.size()) + ":" + account.id + std::to_string(account.mail.size())
        + ":" + account.mail + account.pass;
    if (inputs == derived_for_ && !key_.empty())
        return key_;
    auto key = online_record::recordKey(account.id, account.mail, account.pass);
    if (!key)
        return std::nullopt;
    derived_for_ = inputs;
    key_ = *key;
    return key;
}

void RecordUploader::upload(DbReference save, Account account, std::optional<Account> moved_from,
    nlohmann::json content, Database::Done done)
{
    thread_.post([this, save = std::move(save), account = std::move(account), moved_from = std::move(moved_from),
                     content = std::move(content), done = std::move(done)](bool canceled) mutable {
        if (canceled)
            return done({DbStatus::Canceled, "the upload was dropped as the game closed"});
        nlohmann::json children = nlohmann::json::object();
        if (moved_from) {
            // The old account goes first, so the one kept key ends up being the current account's
            // and the next upload need not derive it again.
            auto const old_key = keyOf(*moved_from);
            if (!old_key)
                return done(notDerived());
            children[*old_key] = nullptr;
        }
        auto const key = keyOf(account);
        if (!key)
            return done(notDerived());
        // Set after the null above: if both accounts give the same key, the content replaces the
        // deletion.
        children[*key] = std::move(content);
        save.updateChildren(std::move(children), [deleted_once = bare_id_deleted_, save, id = account.id,
                                                     done = std::move(done)](DbResult result) {
            // ok() is tested first, so a failed upload leaves the flag unset for a later one.
            if (result.ok() && !deleted_once->exchange(true)) {
                // Written first, deleted after: a kill between leaves both, and the next run deletes again.
                save.updateChildren({{id, nullptr}}, [](DbResult deleted) {
                    if (!deleted.ok())
                        log::warning("Online save: the record under the bare id could not be deleted: "
                            + std::string(dbStatusName(deleted.status)));
                });
            }
            done(std::move(result));
        });
    });
}

void RecordUploader::fetch(DbReference save, Account account, Database::Got done)
{
    thread_.post([this, save = std::move(save), account = std::move(account), done = std::move(done)](bool canceled) {
        if (canceled)
            return done({DbStatus::Canceled, "the download was dropped as the game closed"}, {});
        auto const key = keyOf(account);
        if (!key)
            return done(notDerived(), {});
        save.child(*key).getOrderedByKey(done);
    });
}

}
