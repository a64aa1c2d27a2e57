/*
 * Converts the save record to and from its online copy. An upload is the record's stored texts
 * with the story saves blanked. A download is applied in stages: the writes are collected in
 * memory, tried on a scratch record over memory stores, and then made on the real record, which is
 * flushed and loaded again. The real store is not touched before the first two stages succeed, so
 * a refused download leaves the device as it was.
 */
#include "data/OnlineRecord.h"

#include "content/Const.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <array>

namespace qm::online_record {
namespace {

// The position keys of both autosaves. uploadContent searches this table and writes -1 for a
// match, so a new position key has to be added here too.
constexpr std::array kEmptyAutosavePositions{Const::SAVE_ADV_AUTO_PAIR, Const::SAVE_ADV_AUTO_KAN,
    Const::SAVE_ADV_AUTO_SHO, Const::SAVE_ADV_AUTO_KBN, Const::SAVE_ADV_AUTO_PAIR_SUB, Const::SAVE_ADV_AUTO_KAN_SUB,
    Const::SAVE_ADV_AUTO_SHO_SUB, Const::SAVE_ADV_AUTO_KBN_SUB};

// The keys taken from a download as they are, in the order written.
constexpr std::array kTakenKeys{Const::SAVE_MAIL, Const::SAVE_LAST_TIME, Const::SAVE_SCENARIO,
    Const::SAVE_SELECT_PAIR, Const::SAVE_KASHI_MAIN, Const::SAVE_TOSYO_MAIN, Const::SAVE_KAMI_MAIN,
    Const::SAVE_SHITATE_MAIN, Const::SAVE_KASHI_SUB, Const::SAVE_TOSYO_SUB, Const::SAVE_KAMI_SUB,
    Const::SAVE_SHITATE_SUB, Const::SAVE_SHOP_YUZUKI, Const::SAVE_SHOP_HAZUKI, Const::SAVE_SHOP_KUZUHA,
    Const::SAVE_SHOP_TOKIWA, Const::SAVE_SHOP_MUTSUKI, Const::SAVE_SHOP_RAIZO, Const::SAVE_SHOP_KYOMA,
    Const::SAVE_SHOP_OSWIN, Const::SAVE_SHOP_KABEGAMI, Const::SAVE_SHOP_PET, Const::SAVE_SHOP_FRIEND,
    Const::SAVE_SHOP_INTERIOR, Const::SAVE_KISEKAE, Const::SAVE_ADV_SAVE, Const::SAVE_ADV_OKINI, Const::SAVE_ADV_AUTO,
    Const::SAVE_ADV_AUTO_PAIR, Const::SAVE_ADV_AUTO_KAN, Const::SAVE_ADV_AUTO_SHO, Const::SAVE_ADV_AUTO_KBN,
    Const::SAVE_ADV_AUTO_SUB, Const::SAVE_ADV_AUTO_PAIR_SUB, Const::SAVE_ADV_AUTO_KAN_SUB,
    Const::SAVE_ADV_AUTO_SHO_SUB, Const::SAVE_ADV_AUTO_KBN_SUB};

// emptyRows(2, 3) gives "-1,-1,-1,;-1,-1,-1,;". The last row is closed with ';' as well, as
// storedTexts does for its integer grids.
std::string emptyRows(int rows, int cells)
{
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cells; ++c)
            text += "-1,";
        text += ';';
    }
    return text;
}

// The key is a view and the text an owned copy, so a key must refer to storage that outlives the
// list, as the Const names do.
struct KeyValue {
    std::string_view key;
    std::string text;
};

// What applying writes, in order; nothing when the download lacks a key.
std::optional<std::vector<KeyValue>> writes(Downloaded const& downloaded, std::string_view id, std::string_view password)
{
    std::vector<KeyValue> out;
    out.push_back({Const::SAVE_USER_ID, std::string(id)});
    for (std::string_view key : kTakenKeys) {
        auto text = downloaded(key);
        if (!text) {
            log::error("Loading database: the downloaded record has no " + std::string(key));
            return std::nullopt;
        }
        out.push_back({key, std::move(*text)});
        // The password is the one passed in, not one from the download, and takes the place after
        // the mail that it has in storedTexts.
        if (key == Const::SAVE_MAIL)
            out.push_back({Const::SAVE_PASS, std::string(password)});
        if (key == Const::SAVE_SCENARIO) {
            out.push_back({Const::SAVE_POINT_FREE, "0"});
            out.push_back({Const::SAVE_POINT_BUY, "0"});
        }
    }
    return out;
}

// Whether the record as it would be after the writes loads completely: no stored value of it
// would be kept aside as damaged.
bool loadsCompletely(SaveData const& record, PreferenceStore const& store, std::vector<KeyValue> const& changes)
{
    // The current texts go in first and the changes over them, so values the download does not
    // bring, such as the favourite outfits, are checked together with the new ones.
    MemoryPreferenceStore scratch_store;
    MemoryProtectedStore scratch_secrets;
    for (auto const& [key, text] : record.storedTexts())
        scratch_store.set(key, text);
    // storedTexts leaves this key out, so it is copied from the store itself.
    if (auto init = store.get(Const::SAVE_INIT))
        scratch_store.set(Const::SAVE_INIT, *init);
    for (auto const& [key, text] : changes)
        scratch_store.set(key, text);
    // Loading also writes, and the memory stores catch those writes. The user id is among the
    // changes, so the placeholder id source is not called.
    SaveData scratch(scratch_store, scratch_secrets, SavePlatform{record.os, [] { return std::string(); }, {}});
    scratch.init();
    // A text with too few parts counts as damaged; a single number that does not parse just takes
    // its default and does not lead to a refusal.
    return scratch.damagedKeys().empty();
}

}

std::vector<SaveData::KeyText> uploadContent(SaveData const& record)
{
    std::vector<SaveData::KeyText> content = record.storedTexts();
    for (auto& [key, text] : content) {
        // The texts are replaced in place, so keys and upload order stay those of storedTexts.
        if (key == Const::SAVE_ADV_SAVE)
            text = emptyRows(SaveData::ADV_SAVE_ROWS, 5);
        else if (key == Const::SAVE_ADV_OKINI)
            text = emptyRows(SaveData::ADV_OKINI_ROWS, 3);
        else if (key == Const::SAVE_ADV_AUTO || key == Const::SAVE_ADV_AUTO_SUB)
            text = "0";
        else if (std::find(kEmptyAutosavePositions.begin(), kEmptyAutosavePositions.end(), key) != kEmptyAutosavePositions.end())
            text = "-1";
    }
    return content;
}

bool applyDownload(SaveData& record, PreferenceStore& store, Downloaded const& downloaded, std::string_view id,
    std::string_view password)
{
    if (id.empty())
        return false;
    auto const changes = writes(downloaded, id, password);
    if (!changes)
        return false;
    if (!loadsCompletely(record, store, *changes)) {
        log::error("Loading database: the downloaded record does not load; nothing was changed");
        return false;
    }
    for (auto const& [key, text] : *changes)
        record.setStringKey(key, text);
    store.flush();
    // Until this call the fields still hold the old values, and a saveAll before it would write
    // them back over the download.
    record.init();
    return true;
}

}
