#pragma once

#include "content/ItemReleaseData.h"
#include "content/NewsData.h"

#include <mutex>
#include <utility>
#include <vector>

namespace qm {

// What the reads of the news and release branches hand from the database client's thread to
// the main thread: each read's entries in one piece. The controller takes them once per frame,
// so no list the screens read is ever appended to from another thread.
class NewsInbox {
public:
    struct Delivery {
        enum class Kind { News, Stories, Items };
        Kind kind = Kind::News;
        std::vector<NewsData> news;
        std::vector<ItemReleaseData> releases;
    };

    void push(Delivery delivery)
    {
        std::lock_guard lock(mutex_);
        deliveries_.push_back(std::move(delivery));
    }
    std::vector<Delivery> take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(deliveries_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Delivery> deliveries_;
};

}
