// The game controller's news and release lists: the three reads of the online database after
// its start, their hand-over to the main thread, and the queries the screens ask for NEW marks.

#include "core/GameController.h"

#include "content/ReleaseDate.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "core/HomeScene.h"
#include "core/NewsInbox.h"
#include "platform/base/Log.h"
#include "platform/services/Clock.h"
#include "room/UtilKisekae.h"

#include <algorithm>

namespace qm {
namespace {

using Delivery = NewsInbox::Delivery;

// Days within which an item keeps its NEW mark.
constexpr int kItemNewDays = 16;

// A missing key or a value that is not text gives an empty string, so callers get a usable string
// for each field and must themselves decide whether empty is acceptable.
std::string textOf(DbSnapshot const& entry, std::string_view key) { return entry.child(key).text().value_or(""); }

// Keeps the database's child order and drops nothing: an entry lacking a field still becomes news
// with that text empty. readReleases is stricter, because a release without a date or id could not
// be compared later.
std::vector<NewsData> readNews(DbSnapshot const& branch)
{
    std::vector<NewsData> news;
    for (DbSnapshot const& entry : branch.children())
        news.emplace_back(textOf(entry, "Date"), LocalizeString(textOf(entry, "JP"), textOf(entry, "EN")),
            LocalizeString(textOf(entry, "JP2"), textOf(entry, "EN2")), textOf(entry, "Url"));
    return news;
}

// The entries of a release branch whose date parses, owner and kind taken from the id. Stories
// start as kind -1, items as 0.
std::vector<ItemReleaseData> readReleases(DbSnapshot const& branch, bool stories)
{
    std::vector<ItemReleaseData> releases;
    for (DbSnapshot const& entry : branch.children()) {
        auto const date = parseReleaseDate(textOf(entry, "Date"));
        // One bad entry must not cost the rest of the branch, so an unreadable date, like an empty
        // id below, is logged and skipped.
        if (!date) {
            log::error("Date Parse Error");
            continue;
        }
        ItemReleaseData release;
        release.date = *date;
        // Trimmed because the later lookups compare ids with plain ==, where a stray blank would
        // make a release unfindable. An id of blanks alone becomes empty and is rejected.
        release.id = trim(textOf(entry, "ID"));
        if (release.id.empty()) {
            log::error("Release " + entry.key() + " has no ID; it is skipped");
            continue;
        }
        // Must come before the target is applied: value_or below falls back to the type already in
        // the release, so a story whose id yields no kind stays -1, while one that yields 3
        // becomes 3.
        if (stories)
            release.type = -1;
        auto const target = Util::getReleaseTarget(release.id);
        release.owner_id = target.owner_id.value_or(release.owner_id);
        release.type = target.type.value_or(release.type);
        releases.push_back(std::move(release));
    }
    return releases;
}

// Reads `path` once and hands what `read` makes of it to the inbox. A canceled read hands
// nothing; a failed one writes `failed`.
template <class Read>
void readBranch(DbReference const& root, std::string_view path, std::string failed,
    std::shared_ptr<NewsInbox> const& inbox, Read read)
{
    // The continuation holds the inbox by shared pointer and nothing of the controller, so an
    // answer arriving late still has somewhere to go. The branch is converted here, in the
    // continuation; the controller's own lists are touched by update alone once it takes the
    // delivery.
    root.child(path).getOrderedByKey(
        [failed = std::move(failed), inbox, read](DbResult result, DbSnapshot branch) {
            // Tested before ok(), since a cancellation is not a success either and would otherwise
            // be logged as a failure.
            if (result.status == DbStatus::Canceled)
                return;
            if (!result.ok()) {
                log::error(failed);
                return;
            }
            inbox->push(read(branch));
        });
}

}

// Needs saveDb set, which savedb does just before calling this and its two siblings. The three
// reads are independent: each pushes its own delivery, so they may arrive in any order and one
// failing does not hold back the others.
void GameController::setInfo()
{
    log::info("Trying to getting news data");
    readBranch(saveDb, "Info/Information", "Getting Data failed", inbox_, [](DbSnapshot const& branch) {
        log::info("Getting Data Success!");
        return Delivery{Delivery::Kind::News, readNews(branch), {}};
    });
}

void GameController::setReleaseStories()
{
    log::info("Trying to get story info");
    readBranch(saveDb, "NewReleasedStories", "NewReleasedStories data failed", inbox_, [](DbSnapshot const& branch) {
        return Delivery{Delivery::Kind::Stories, {}, readReleases(branch, true)};
    });
}

void GameController::setReleaseItems()
{
    log::info("Trying to get item info");
    readBranch(saveDb, "NewReleasedItems", "NewReleasedItems data failed", inbox_, [](DbSnapshot const& branch) {
        return Delivery{Delivery::Kind::Items, {}, readReleases(branch, false)};
    });
}

// Empties the inbox into the lists the screens query. Everything is moved out of the deliveries,
// so the game's lists change here on the main thread and not inside a database continuation.
void GameController::update(float)
{
    if (!inbox_)
        return;
    for (Delivery& delivery : inbox_->take()) {
        switch (delivery.kind) {
        case Delivery::Kind::News:
            // Appends rather than replaces; savedb clears newsList before it starts a new read,
            // which keeps a restart from showing entries twice.
            std::move(delivery.news.begin(), delivery.news.end(), std::back_inserter(newsList));
            // Set even if the branch held no entries, so it means the read succeeded, not that
            // there is news. A failed or canceled read pushes nothing and leaves it as it was.
            news_received = true;
            log::info("received news info");
            break;
        case Delivery::Kind::Stories:
            std::move(delivery.releases.begin(), delivery.releases.end(), std::back_inserter(releasedStoryList));
            break;
        case Delivery::Kind::Items:
            for (ItemReleaseData& release : delivery.releases) {
                // The item row is looked up by owner, kind and id together, so a release of kind
                // -1 has nothing to look up. When no row matches, the release keeps its default
                // item and still goes on to the purchase test.
                if (release.type != -1)
                    if (StrItem const* row = StrManager::getItemStrItemWithPara4(*str_list, release.owner_id, release.type, release.id))
                        release.item = *row;
                // Tested after the row is filled in, because the whole release is handed over.
                // Items already bought never enter the list and so can give no NEW mark.
                if (!save_data->WasItemPurchased(release))
                    releasedItemList.push_back(std::move(release));
            }
            break;
        }
    }
}

// Uses the environment's clock when one is set, so a run can be given its own time, and the system
// clock otherwise. The result is wall-clock time without a zone: 13:05:00 becomes the day's
// midnight plus 46800 + 300 + 0 = 47100 seconds.
std::chrono::local_seconds GameController::localNow() const
{
    SystemClock const system;
    LocalDateTime const now = (environment_->clock ? *environment_->clock : static_cast<Clock const&>(system)).localNow();
    std::chrono::year_month_day const day{std::chrono::year(now.year), std::chrono::month(static_cast<unsigned>(now.month)),
        std::chrono::day(static_cast<unsigned>(now.day))};
    return std::chrono::local_days(day) + std::chrono::hours(now.hour) + std::chrono::minutes(now.minute)
        + std::chrono::seconds(now.second);
}

int GameController::dayDifference(ItemReleaseData const& release) const
{
    return releaseDayDifference(release.date, localNow());
}

// Null means the pair and number are not listed. Otherwise the result points into the list itself,
// so use it at once rather than keep it across a change to the list.
MainStoryReleaseInfo const* GameController::IsInReleaseList(int32_t pair, int32_t number) const
{
    for (MainStoryReleaseInfo const& info : mainStoryReleaseInfos)
        if (static_cast<int32_t>(info.pair) == pair && info.number == number)
            return &info;
    return nullptr;
}

// Matches by id alone and ignores the date, so the caller has to judge the age, for example with
// dayDifference. The result points into releasedStoryList, which update appends to; do not keep it
// between frames.
ItemReleaseData const* GameController::CheckStoryReleasedNewly(std::string_view id) const
{
    for (ItemReleaseData const& release : releasedStoryList)
        if (release.id == id)
            return &release;
    return nullptr;
}

std::optional<std::string> GameController::CheckCharaItemRelease(std::string_view id) const
{
    auto const now = localNow();
    // An entry that is too old does not end the search, so a second entry with the same id can
    // still match. The limit is inclusive: a difference of 16 days gives the date text, 17 does
    // not.
    for (ItemReleaseData const& release : releasedItemList)
        if (release.id == id && releaseDayDifference(release.date, now) <= kItemNewDays)
            return releaseDateText(release.date);
    return std::nullopt;
}

// Shared search behind the owner and room queries. Among accepted entries the smallest day
// difference wins: with differences 20, 9, 3 and 3, the 20 is out of range, 9 is taken first, the
// first 3 replaces it, and the second 3 does not because the comparison is strict. Nothing
// accepted gives nullopt.
std::optional<std::string> GameController::newestRelease(std::function<bool(ItemReleaseData const&)> const& matches) const
{
    // Read once, so that all entries are measured against the same moment even if midnight passes
    // during the loop.
    auto const now = localNow();
    ItemReleaseData const* newest = nullptr;
    int newest_days = 0;
    for (ItemReleaseData const& release : releasedItemList) {
        int const days = releaseDayDifference(release.date, now);
        // Both ends count as in range, 1 and 16 included. The caller's test comes last and sees
        // just the entries that pass the day check.
        if (days < 1 || days > kItemNewDays || !matches(release))
            continue;
        if (!newest || days < newest_days) {
            newest = &release;
            newest_days = days;
        }
    }
    if (!newest)
        return std::nullopt;
    return releaseDateText(newest->date);
}

std::optional<std::string> GameController::CheckCharaItemRelease(int32_t chara_id) const
{
    return newestRelease([chara_id](ItemReleaseData const& release) { return release.owner_id == chara_id; });
}

std::optional<std::string> GameController::CheckCharaItemRelease(int32_t chara_id, int32_t type) const
{
    return newestRelease([chara_id, type](ItemReleaseData const& release) {
        return release.owner_id == chara_id && release.type == type;
    });
}

// Room goods belong to no character, which the list expresses as owner -1; the kind must also lie
// between the two shop constants, both included. This relies on the constants between them staying
// contiguous in meaning.
std::optional<std::string> GameController::CheckCharaRoomItemRelease() const
{
    return newestRelease([](ItemReleaseData const& release) {
        return release.owner_id == -1 && release.type >= Const::SHOP_KBN_KABEGAMI && release.type <= Const::SHOP_KBN_FRIEND;
    });
}

// Accepts an image name as well as a bare id: "abc.png" and "abc" both remove "abc". The first
// match is erased and an unknown id is ignored; since the NEW queries read this same list, the
// mark goes with the entry.
void GameController::RemoveReleaseItem(std::string_view id4)
{
    std::string const id = replaceAll(id4, ".png", "");
    auto const found = std::find_if(releasedItemList.begin(), releasedItemList.end(),
        [&id](ItemReleaseData const& release) { return release.id == id; });
    if (found != releasedItemList.end())
        releasedItemList.erase(found);
}

void GameController::goU1ToU6()
{
    // The U1 panel may be a plain Scene that does not implement HomeScene. The cast then gives
    // null and the call does nothing.
    if (auto* home = dynamic_cast<HomeScene*>(&GetScene(SCENE_ID::U1)))
        home->goU6();
}

}
