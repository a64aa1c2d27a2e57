#include "core/RecordUploader.h"

#include "content/Const.h"
#include "platform/services/PasswordHash.h"

namespace qm {

RecordUploader::RecordUploader() : thread_([this] { run(); }) { }

RecordUploader::~RecordUploader()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RecordUploader::upload(DbReference save, std::string id, nlohmann::json content, Database::Done done)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(save), std::move(id), std::move(content), std::move(done)});
    }
    wake_.notify_one();
}

void RecordUploader::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        auto& pass = job.content[std::string(Const::SAVE_PASS)];
        std::string const password = pass.is_string() ? pass.get<std::string>() : std::string();
        if (!password.empty()) {
            // Only this thread reads and writes the kept hash.
            if (password != hashed_password_ || hash_.empty()) {
                auto hash = hashPassword(password);
                if (!hash) {
                    job.done({DbStatus::Unavailable, "the password could not be hashed"});
                    continue;
                }
                hashed_password_ = password;
                hash_ = std::move(*hash);
            }
            pass = hash_;
        }
        nlohmann::json children = nlohmann::json::object();
        children[job.id] = std::move(job.content);
        job.save.updateChildren(std::move(children), std::move(job.done));
    }
}

}
