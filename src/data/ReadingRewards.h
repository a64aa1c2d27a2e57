#pragma once

#include "data/RewardTable.h"
#include "data/SaveData.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm::rewards {

// Points for reading, given into point_free once per claim. A claim is the id of what was read:
// a main chapter's id ("kashi_main_003"), a side story's ("kami_sub_004"), a volume's
// ("kashi_main_volume_1"). Each grant records its claim in the record and saves the record at
// once, so that the points and the claim reach the disk in the same write.

std::string chapterClaim(int pair, int volume, int chapter);
std::string volumeClaim(int pair, int volume);
bool isClaimed(SaveData const& save, std::string_view claim);

struct ChapterReward {
    int chapter = 0;  // points for the chapter; 0 when it was read before
    int volume = 0;   // points for its volume, when this chapter was the volume's last unread one
    int total() const { return chapter + volume; }
};
// A main-story chapter read to its end (chapter numbers count from 1 within the volume).
ChapterReward rewardMainChapter(SaveData& save, RewardTable const& table, int pair, int volume, int chapter);
// A side story read to its end; the points given, 0 when it was read before.
int rewardSideStory(SaveData& save, RewardTable const& table, std::string_view id);
// The daily bonus for `day` (yyyymmdd); 0 when that day, or a later one, was rewarded already,
// so that a clock set back never pays a day twice.
int rewardDay(SaveData& save, RewardTable const& table, int day);

// What the record tells about reading, for the marks on the lists.
bool chapterRead(SaveData const& save, int pair, int volume, int chapter);
int chaptersRead(SaveData const& save, int pair, int volume);
// The first chapter of the volume not read yet; nothing when all are read.
std::optional<int> nextChapter(SaveData const& save, int pair, int volume);

}
