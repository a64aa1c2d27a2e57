#pragma once

#include "content/HitStrItem.h"
#include "content/ItemReleaseData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class PreferenceStore;
class ProtectedStore;

using StringList = std::vector<std::string>;
using StringGrid = std::vector<StringList>;

// The outfit records of a first start, one row of 16 columns per character.
StringGrid defaultKisekae();

// What the record needs from the platform.
struct SavePlatform {
    std::string os;  // "Android", "iOS" or "Other"
    std::function<std::string()> new_uuid;  // a random UUID, lower-case 8-4-4-4-12
    // Analytics event (view, event, value); may be empty while there is no analytics.
    std::function<void(std::string_view, std::string_view, std::string_view)> log_event;
    // The automatic online save (an upload only once the record is registered); may be empty.
    std::function<void()> upload;
    // The language of a record that has none yet (0 Japanese, 1 English): the system's.
    int32_t first_gengo = 0;
};

// The player record. Every field is kept as text under its own key of the preference store;
// the transfer password under the same key in the protected store, with the id and mail of its
// account.
class SaveData {
public:
    static constexpr int MAIN_STORY_SIZE = 20;
    static constexpr int SUB_STORY_SIZE = 100;
    static constexpr int SHOP_KIND_ROWS = 16;
    static constexpr int ROOM_LIST_SIZE = 100;
    static constexpr int KISEKAE_COLUMNS = 16;
    static constexpr int OKINI_SLOTS = 30;
    static constexpr int OKINI_CELLS = 17;
    static constexpr int OKINI_CNT_DEFAULT = 5;
    static constexpr int ADV_SAVE_ROWS = 5;
    static constexpr int ADV_OKINI_ROWS = 10;
    static constexpr std::string_view LAST_TIME_DEFAULT = "1000000";

    SaveData(PreferenceStore& store, ProtectedStore& secrets, SavePlatform platform);

    std::string user_id;
    std::string mail;
    std::string pass;
    std::string os;
    std::string last_time;
    int32_t gengo = 0;
    int32_t scenario_type = 0;
    int32_t point_free = 0;
    int32_t point_buy = 0;
    int32_t select_pair = 0;
    StringList kashi_main, tosyo_main, kami_main, shitate_main;
    StringList kashi_sub, tosyo_sub, kami_sub, shitate_sub;
    StringGrid shop_yuzuki, shop_hazuki, shop_kuzuha, shop_tokiwa, shop_mutsuki, shop_raizo, shop_kyoma, shop_oswin;
    StringList shop_kabegami, shop_pet, shop_friend, shop_interior;
    StringGrid kisekae;
    int32_t kisekae_okini_no = 0;
    std::array<int32_t, 8> kisekae_okini_cnt{};
    std::vector<StringGrid> kisekae_okini;
    std::array<std::array<int32_t, 5>, ADV_SAVE_ROWS> adv_save{};
    std::array<std::array<int32_t, 3>, ADV_OKINI_ROWS> adv_okini{};
    bool adv_auto = false;
    int32_t adv_auto_pair = 0, adv_auto_kan = 0, adv_auto_sho = 0, adv_auto_kbn = 0;
    bool adv_auto_sub = false;
    int32_t adv_auto_pair_sub = 0, adv_auto_kan_sub = 0, adv_auto_sho_sub = 0, adv_auto_kbn_sub = 0;
    bool fukidashi = false;
    int32_t init_kbn = 0;
    // Reading rewards (data/ReadingRewards.h): the claims given on this device, in the order
    // given, and the last day (yyyymmdd) whose daily bonus was given, 0 before the first.
    StringList reward_claims;
    int32_t reward_day = 0;
    StringList kaihou_item;
    bool initialized = false;

    // Loads every field, defaults for absent keys, then saves. A stored list, grid or
    // three-level value with fewer parts than its field is kept aside under "<key>.damaged"
    // (or "<key>.damaged-2", … beside an earlier one), with one warning line, and that field
    // alone takes its default.
    void init();
    // The keys whose stored text the last init kept aside, in load order.
    std::vector<std::string> const& damagedKeys() const { return damaged_keys_; }
    // Writes every field but "user_id" and "init_kbn"; does nothing until loaded completely.
    // The reward claims go in the same write as the points they gave.
    void saveAll();
    // What saveAll writes and the online copy holds: every key with its stored text, in the
    // order written. The keys kept on this device alone (deviceTexts) follow them in saveAll.
    struct KeyText {
        std::string_view key;
        std::string text;
    };
    std::vector<KeyText> storedTexts() const;
    std::vector<KeyText> deviceTexts() const;

    bool isKey(std::string_view key) const;
    std::string getStringKey(std::string_view key) const;
    // Writes one key ("pass" into the protected store). Failures are logged, not reported.
    void setStringKey(std::string_view key, std::string_view value);
    // The record takes the transfer account: id and mail written and the store forced to disk
    // first, then the password into the protected store with the account it belongs to. A kill
    // between the two leaves the record's account with another account's password, which the next
    // init finds, logs and drops (the record's account is kept, unregistered).
    void setAccount(std::string_view id, std::string_view mail, std::string_view pass);
    // The first 18 characters of a new UUID.
    std::string getUserId() const;
    void setSelectPair(int no);
    void setFukidashi(bool flag);

    // Ownership. The returned slot of addShopItem is -1 when nothing could be recorded; an id
    // holding a separator of the stored texts ("," ";" "!") is refused with an error line.
    int addShopItem(int character, int kind, std::string_view id, bool set);
    // Marks the side story owned, saves the record and uploads it (once it is registered).
    void addSubStory(std::string_view id);
    // Marks the side story owned in memory only; false, with nothing changed, for an id that
    // names no side-story slot.
    bool markSubStory(std::string_view id);
    bool WasSubStoryPurchased(std::string_view id) const;
    bool WasItemPurchased(const ItemReleaseData& entry) const;
    bool WasItemPurchased(const HitStrItem& hit) const;
    bool WasRoomItemPurchased(const ItemReleaseData& entry) const;
    bool WasRoomItemPurchased(const HitStrItem& hit) const;
    // Released exactly when the trimmed condition is empty.
    bool checkKaihou(std::string_view id, std::string_view condition) const;
    void addRelease(std::string_view id);

    // Story bookmarks (rows 0..4) and favourite stories (rows 0..9); other rows are ignored.
    void advSave(int no, int pair, int kind, int volume, int chapter);
    // `selected_pair` and `selected_kind` are the controller's current selection, which name
    // a main-story favourite in the analytics event.
    void advOkini(int no, int pair, int kind, int volume, int selected_pair, int selected_kind);

    // Owned-item grid of a character 1..8, or null.
    StringGrid* shopGrid(int character);
    const StringGrid* shopGrid(int character) const;
    // Shared list of a room kind (7, 8, 9, 14), or null.
    StringList* roomList(int kind);
    const StringList* roomList(int kind) const;
    // Side-story ownership array of a pair 1..4, or null.
    StringList* subStoryList(int pair);
    const StringList* subStoryList(int pair) const;

private:
    PreferenceStore& store_;
    ProtectedStore& secrets_;
    SavePlatform platform_;
    // The protected value as the store holds it (the password with its account), so that an
    // unchanged one is not written again at every save.
    std::string stored_secret_;
    std::vector<std::string> damaged_keys_;

    void loadPassword();
    void keepAside(std::string_view key, std::string_view text);
    void writePassword(std::string_view value);
};

}
