/*
 * Turns a save record into the texts that go online and takes a downloaded set back in. On the way
 * up, reading positions are blanked and the mail and password left out. On the way down,
 * applyDownload() collects and checks the texts, tries them on a scratch record and only then
 * writes to the real one, so a refused download changes nothing. recordKey() gives the name the
 * record is stored under.
 */
#include "data/OnlineRecord.h"

#include "content/Const.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/PasswordHash.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace qm::online_record {
namespace {

// Used in both directions: uploads set these to "-1", and downloads must hold a number in the
// position range for them.
constexpr std::array kEmptyAutosavePositions{Const::SAVE_ADV_AUTO_PAIR, Const::SAVE_ADV_AUTO_KAN,
    Const::SAVE_ADV_AUTO_SHO, Const::SAVE_ADV_AUTO_KBN, Const::SAVE_ADV_AUTO_PAIR_SUB, Const::SAVE_ADV_AUTO_KAN_SUB,
    Const::SAVE_ADV_AUTO_SHO_SUB, Const::SAVE_ADV_AUTO_KBN_SUB};

// The keys taken from a download as they are, in the order written.
constexpr std::array kTakenKeys{Const::SAVE_LAST_TIME, Const::SAVE_SCENARIO,
    Const::SAVE_SELECT_PAIR, Const::SAVE_KASHI_MAIN, Const::SAVE_TOSYO_MAIN, Const::SAVE_KAMI_MAIN,
    Const::SAVE_SHITATE_MAIN, Const::SAVE_KASHI_SUB, Const::SAVE_TOSYO_SUB, Const::SAVE_KAMI_SUB,
    Const::SAVE_SHITATE_SUB, Const::SAVE_SHOP_YUZUKI, Const::SAVE_SHOP_HAZUKI, Const::SAVE_SHOP_KUZUHA,
    Const::SAVE_SHOP_TOKIWA, Const::SAVE_SHOP_MUTSUKI, Const::SAVE_SHOP_RAIZO, Const::SAVE_SHOP_KYOMA,
    Const::SAVE_SHOP_OSWIN, Const::SAVE_SHOP_KABEGAMI, Const::SAVE_SHOP_PET, Const::SAVE_SHOP_FRIEND,
    Const::SAVE_SHOP_INTERIOR, Const::SAVE_KISEKAE, Const::SAVE_ADV_SAVE, Const::SAVE_ADV_OKINI, Const::SAVE_ADV_AUTO,
    Const::SAVE_ADV_AUTO_PAIR, Const::SAVE_ADV_AUTO_KAN, Const::SAVE_ADV_AUTO_SHO, Const::SAVE_ADV_AUTO_KBN,
    Const::SAVE_ADV_AUTO_SUB, Const::SAVE_ADV_AUTO_PAIR_SUB, Const::SAVE_ADV_AUTO_KAN_SUB,
    Const::SAVE_ADV_AUTO_SHO_SUB, Const::SAVE_ADV_AUTO_KBN_SUB};

// Two rows of three cells give "-1,-1,-1,;-1,-1,-1,;". The comma before each semicolon leaves an
// empty cell, which downloadedTextProblem() skips.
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

struct KeyValue {
    // A view, not a copy: it must refer to text that outlives the list, as the Const keys do.
    std::string_view key;
    std::string text;
};

bool isOneOf(std::string_view key, auto const& keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

// The whole text must be one number: "", "12a", " 5" and "+5" are refused, and so is a value too
// large for 64 bits.
std::optional<int64_t> integer(std::string_view text)
{
    int64_t value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// What applying writes to the store besides the account, in order; nothing when the download
// lacks a key or holds a text the game cannot use.
std::optional<std::vector<KeyValue>> writes(Downloaded const& downloaded)
{
    std::vector<KeyValue> out;
    // Stops at the first missing or unusable key, so the caller gets a full list or none.
    for (std::string_view key : kTakenKeys) {
        auto text = downloaded(key);
        if (!text) {
            log::error("Loading database: the downloaded record has no " + std::string(key));
            return std::nullopt;
        }
        if (auto problem = downloadedTextProblem(key, *text)) {
            log::error("Loading database: the downloaded " + std::string(key) + " " + *problem);
            return std::nullopt;
        }
        out.push_back({key, std::move(*text)});
        // The points are set to zero, not taken: whatever the download holds for them is not read.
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
    // A rehearsal in memory: the same init() that loads the real record runs on throwaway stores,
    // which leaves the player's data untouched.
    MemoryPreferenceStore scratch_store;
    MemoryProtectedStore scratch_secrets;
    // The present texts go in first and the changes over them, so keys the download does not
    // replace are tested with their current values.
    for (auto const& [key, text] : record.storedTexts())
        scratch_store.set(key, text);
    // Read from the store itself, so the scratch record starts with the same mark as the real one,
    // or with none.
    if (auto init = store.get(Const::SAVE_INIT))
        scratch_store.set(Const::SAVE_INIT, *init);
    for (auto const& [key, text] : changes)
        scratch_store.set(key, text);
    SaveData scratch(scratch_store, scratch_secrets, SavePlatform{record.os, [] { return std::string(); }, {}});
    scratch.init();
    return scratch.damagedKeys().empty();
}

}

std::vector<SaveData::KeyText> uploadContent(SaveData const& record)
{
    // A copy, so blanking the texts below does not reach the record on the device.
    std::vector<SaveData::KeyText> content = record.storedTexts();
    for (auto& [key, text] : content) {
        if (key == Const::SAVE_ADV_SAVE)
            text = emptyRows(SaveData::ADV_SAVE_ROWS, 5);
        else if (key == Const::SAVE_ADV_OKINI)
            text = emptyRows(SaveData::ADV_OKINI_ROWS, 3);
        else if (key == Const::SAVE_ADV_AUTO || key == Const::SAVE_ADV_AUTO_SUB)
            text = "0";
        else if (std::find(kEmptyAutosavePositions.begin(), kEmptyAutosavePositions.end(), key) != kEmptyAutosavePositions.end())
            text = "-1";
    }
    // The mail and password are not stored as texts; they count only through recordKey().
    std::erase_if(content, [](SaveData::KeyText const& entry) {
        return entry.key == Const::SAVE_MAIL || entry.key == Const::SAVE_PASS;
    });
    return content;
}

// Mail "ab" with password "c" gives "2:abc", while "a" with "bc" gives "1:abc". Nullopt when
// slowKey() gives no key, and the caller must then not touch the database.
std::optional<std::string> recordKey(std::string_view id, std::string_view mail, std::string_view password)
{
    // The mail's length first, so that no other split of the same characters gives the same key.
    return slowKey(id, std::to_string(mail.size()) + ":" + std::string(mail) + std::string(password));
}

// Nullopt means usable. Otherwise the words returned finish the log line that writes() begins with
// the key's name. Keys holding a single number are settled by range and return early; the rest are
// checked by character, and the two position grids also cell by cell.
std::optional<std::string> downloadedTextProblem(std::string_view key, std::string_view text)
{
    // An empty text fails here too, since integer() refuses it; "2" for a 0 to 1 key gives "is not
    // a number from 0 to 1".
    auto const inRange = [&text](int64_t low, int64_t high) -> std::optional<std::string> {
        auto const value = integer(text);
        if (value && *value >= low && *value <= high)
            return std::nullopt;
        return "is not a number from " + std::to_string(low) + " to " + std::to_string(high);
    };
    if (key == Const::SAVE_SCENARIO || key == Const::SAVE_ADV_AUTO || key == Const::SAVE_ADV_AUTO_SUB)
        return inRange(0, 1);
    if (key == Const::SAVE_SELECT_PAIR)
        return inRange(1, Const::PAIR_MAX);
    // Seconds of the server clock: never negative, and far from the end of a 64-bit number.
    if (key == Const::SAVE_LAST_TIME)
        return inRange(0, 999'999'999'999'999'999);
    // A story position: none (-1) or a pair, kind, volume or chapter of the story tables.
    if (isOneOf(key, kEmptyAutosavePositions))
        return inRange(-1, SaveData::SUB_STORY_SIZE);
    bool const positions = key == Const::SAVE_ADV_SAVE || key == Const::SAVE_ADV_OKINI;
    // Lists, grids and outfit cells hold item ids ("sss_212", "yuzuki-face-normal", "non"), flags
    // and positions, joined by the stored texts' separators.
    for (char c : text) {
        // The cast matters: isdigit() and isalnum() are undefined for negative values, which bytes
        // beyond ASCII can be where char is signed.
        bool const allowed = positions ? (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == ',' || c == ';')
                                       : (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_-.,;!").find(c) != std::string_view::npos);
        if (!allowed)
            return "holds a character no stored value of the game holds";
    }
    if (positions) {
        // For "-1,5;" the cells are "-1" (0 to 2) and "5" (3 to 4), and start then reaches 5, the
        // size. A last cell with no separator gets npos, and substr() cuts it at the end of the
        // text.
        for (size_t start = 0; start < text.size();) {
            size_t const end = text.find_first_of(",;", start);
            std::string_view const cell = text.substr(start, end - start);
            if (!cell.empty()) {
                // The character test lets "5-3" or a lone "-" through; reading the cell as a
                // number refuses them.
                auto const value = integer(cell);
                if (!value || *value < -1 || *value > SaveData::SUB_STORY_SIZE)
                    return "holds a position out of the story tables";
            }
            start = end == std::string_view::npos ? text.size() : end + 1;
        }
    }
    return std::nullopt;
}

// True only when everything was written. All refusals come before the first write, and that order
// must stay, or a bad download could leave a half-replaced record.
bool applyDownload(SaveData& record, PreferenceStore& store, Downloaded const& downloaded, std::string_view id,
    std::string_view mail, std::string_view password)
{
    if (id.empty())
        return false;
    auto const changes = writes(downloaded);
    if (!changes)
        return false;
    if (!loadsCompletely(record, store, *changes)) {
        log::error("Loading database: the downloaded record does not load; nothing was changed");
        return false;
    }
    // Texts first, then the account, and init() last, so the record in memory is loaded again from
    // what was just stored.
    for (auto const& [key, text] : *changes)
        record.setStringKey(key, text);
    record.setAccount(id, mail, password);
    record.init();
    return true;
}

}
