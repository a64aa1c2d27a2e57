// The game controller's online save: starting the database client, the upload and the download
// of the record, and applying a download.

#include "core/GameController.h"

#include "content/Const.h"
#include "core/RecordUploader.h"
#include "data/OnlineRecord.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/services/PreferenceStore.h"

#include <atomic>
#include <chrono>

namespace qm {
namespace {

// Gives one line such as "Online save failed: status (message)"; the brackets are left out when
// the result carries no message.
void logFailure(std::string_view what, DbResult const& result)
{
    log::error(std::string(what) + ": " + std::string(dbStatusName(result.status))
        + (result.message.empty() ? "" : " (" + result.message + ")"));
}

}

// Written by the download's continuation, then read on the main thread once loadResult shows
// Completed under `ticket`.
struct GameController::Download {
    // Tells whether a Completed in loadResult belongs to this download: LoadDatabase takes the
    // contents only when both tickets agree.
    OnlineRequestState::Ticket ticket = 0;
    DbSnapshot snap;
    std::string id;
    std::string mail;
    std::string pass;
};


// Needs save_data to be set by the time the client has started, as the first analytics event reads
// the selected pair from it.
Routine GameController::savedb()
{
    newsList.clear();
    Database* database = environment_->database;
    if (!database) {
        log::error("Online database: none in this run; no online feature works");
        co_return;
    }
    struct Check {
        std::atomic<bool> done{false};
        DbResult result;
    };
    // Shared with the callback, so the result has a place to go even if the routine is dropped
    // while it waits.
    auto check = std::make_shared<Check>();
    database->checkServices([check](DbResult result) {
        // The result is written before the release store, and the routine polls with an acquire
        // load, so once it sees done it can read result without a lock.
        check->result = std::move(result);
        check->done.store(true, std::memory_order_release);
    });
    auto ended = until([check] { return check->done.load(std::memory_order_acquire); });
    co_await std::move(ended);
    if (!check->result.ok()) {
        logFailure("Online database: the client did not start; no online feature works in this run", check->result);
        co_return;
    }
    InitializeAnalytics();
    AnalyticsManager::LogEvent("U_1", "SelectedPair", Const::GetPairName(save_data->select_pair));
    saveDb = DbReference(*database);
    setInfo();
    setReleaseStories();
    setReleaseItems();
}

void GameController::InitializeAnalytics()
{
    analytics_->setCollectionEnabled(true);
    analytics_->setVisitTimeout(std::chrono::minutes(30));
}

void GameController::SaveOnline(bool registering)
{
    if (!registering && !environment_->preferences.has(Const::SAVE_USER_ID))
        return;
    upload(save_data->mail, save_data->pass);
}

void GameController::RegisterOnline(std::string mail, std::string pass)
{
    // The upload goes first because it compares the new account with the one still in the record,
    // and because the next line moves both strings away. It may have failed already on return; the
    // ticket still tells keepRegistration so.
    OnlineRequestState::Ticket const ticket = upload(mail, pass);
    registration_ = Registration{ticket, std::move(mail), std::move(pass)};
}

bool GameController::keepRegistration()
{
    // The registration is used up whatever the outcome, so call this only after the upload has
    // ended: an earlier call drops it and returns false. The reset is needed because a moved-from
    // optional still holds a value.
    std::optional<Registration> const registration = std::move(registration_);
    registration_.reset();
    // A later upload begins a ticket of its own, so its Completed is not mistaken for the
    // registration's.
    if (!registration || saveResult.ticket() != registration->ticket || saveResult.load() != OnlineDbResult::Completed)
        return false;
    save_data->setAccount(save_data->user_id, registration->mail, registration->pass);
    return true;
}

OnlineRequestState::Ticket GameController::upload(std::string const& mail, std::string const& pass)
{
    // Each early return below finishes this ticket first; otherwise whoever waits on saveResult
    // would wait until the time limit.
    OnlineRequestState::Ticket const ticket = saveResult.begin();
    if (!saveDb.valid()) {
        log::error("Online save: the online database has not started");
        saveResult.finish(ticket, OnlineDbResult::Falted);
        return ticket;
    }
    if (mail.empty() || pass.empty()) {
        log::error("Online save: the record has no registered mail and password");
        saveResult.finish(ticket, OnlineDbResult::Falted);
        return ticket;
    }
    nlohmann::json content = nlohmann::json::object();
    for (auto const& [key, text] : saveDataBase())
        content[std::string(key)] = text;
    // Set only when the record already has a full account and it differs from the target. With
    // mail A and password P1 in the record, an upload under A and P2 names A/P1 as the old
    // account; a plain save or a first registration leaves it empty.
    std::optional<RecordUploader::Account> moved_from;
    SaveData const& record = *save_data;
    if (!record.mail.empty() && !record.pass.empty() && (record.mail != mail || record.pass != pass))
        moved_from = RecordUploader::Account{record.user_id, record.mail, record.pass};
    // The callback captures the ticket alone and writes to the static saveResult. Keep `this` out
    // of it, as the controller may be gone when it runs.
    uploader().upload(saveDb.child("Save"), {record.user_id, mail, pass}, std::move(moved_from), std::move(content),
        [ticket](DbResult result) {
            if (!result.ok())
                logFailure("Online save failed", result);
            saveResult.finish(ticket, result.ok() ? OnlineDbResult::Completed : OnlineDbResult::Falted);
        });
    return ticket;
}

RecordUploader& GameController::uploader()
{
    // Made on first use, then shared by uploads and downloads.
    if (!uploader_)
        uploader_ = std::make_unique<RecordUploader>();
    return *uploader_;
}

std::vector<SaveData::KeyText> GameController::saveDataBase() const { return online_record::uploadContent(*save_data); }

void GameController::LoadOnline(std::string id, std::string mail, std::string pass)
{
    OnlineRequestState::Ticket const ticket = loadResult.begin();
    // A fresh object for each request: an earlier download still in flight keeps writing to its
    // own, which its callback holds, and cannot mix its account or record into this one.
    auto download = std::make_shared<Download>();
    download->ticket = ticket;
    download_ = download;
    if (!saveDb.valid()) {
        log::error("Online load: the online database has not started");
        loadResult.finish(ticket, OnlineDbResult::Falted);
        return;
    }
    // Without an id nothing can match, so the request ends without asking the database. This comes
    // after the check for a started database, so an empty id still gives Falted when there is
    // none.
    if (id.empty()) {
        loadResult.finish(ticket, OnlineDbResult::MisMatched);
        return;
    }
    // The record is found only under the key of all three: a wrong mail or password finds nothing.
    uploader().fetch(saveDb.child("Save"), {id, mail, pass},
        [ticket, download, id, mail, pass](DbResult result, DbSnapshot record) {
            if (!result.ok()) {
                logFailure("Online load failed", result);
                loadResult.finish(ticket, OnlineDbResult::Falted);
                return;
            }
            if (!record.exists()) {
                loadResult.finish(ticket, OnlineDbResult::MisMatched);
                return;
            }
            download->snap = std::move(record);
            download->id = id;
            download->mail = mail;
            download->pass = pass;
            loadResult.finish(ticket, OnlineDbResult::Completed);
        });
}

void GameController::SetSavedData(DbSnapshot snapshot, std::string id, std::string mail, std::string pass)
{
    snap = std::move(snapshot);
    w_id = std::move(id);
    w_mail_ = std::move(mail);
    w_pass_ = std::move(pass);
}

bool GameController::LoadDatabase()
{
    // A completed download replaces whatever SetSavedData kept. One that is unfinished, failed or
    // of an older ticket is passed over, and the kept one is used if there is one.
    if (download_ && loadResult.ticket() == download_->ticket && loadResult.load() == OnlineDbResult::Completed) {
        SetSavedData(std::move(download_->snap), std::move(download_->id), std::move(download_->mail),
            std::move(download_->pass));
        download_.reset();
    }
    log::info("Loading database");
    if (!snap.exists() || w_id.empty())
        return false;
    DbSnapshot const record = std::move(snap);
    bool const applied = online_record::applyDownload(*save_data, environment_->preferences,
        [&record](std::string_view key) { return record.child(key).text(); }, w_id, w_mail_, w_pass_);
    // Clears the record and its account even when applying failed, so a second call returns false
    // until a new download is kept.
    SetSavedData({}, {}, {}, {});
    return applied;
}

}
