#pragma once

#include "data/SaveData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class PreferenceStore;

namespace online_record {

// The online copy of the record, in upload order: every key saveAll writes with its stored text,
// but the story saves always empty (bookmark and favourite rows of -1, no autosave, autosave
// positions -1). Neither "mail" nor "pass" is uploaded: the record's path stands for both.
std::vector<SaveData::KeyText> uploadContent(SaveData const& record);

// The key of the record below "Save/": 64 hex digits derived from the id, the mail and the
// password with a slow key derivation, so that only who knows all three can find the record, and
// a wrong mail or password finds nothing. Takes about a tenth of a second: never on the main
// thread. Nothing when it could not be made.
std::optional<std::string> recordKey(std::string_view id, std::string_view mail, std::string_view password);

// Why a downloaded text cannot stand under `key` in a record that the game can use (a number out
// of its range, a character no stored value of the game holds); nothing when it can.
std::optional<std::string> downloadedTextProblem(std::string_view key, std::string_view text);

// A downloaded record's text under a key; nothing when the key is absent or not a text.
using Downloaded = std::function<std::optional<std::string>(std::string_view key)>;

// Applies a downloaded record found under the key of `id`, `mail` and `password`: writes the
// downloaded keys (both point balances 0) and the account (id, mail, and the password as typed
// into the protected store; SaveData::setAccount's order, so a kill at any moment leaves the record
// and the password of one account) and loads the record again. The device keeps its own "os",
// "gengo", the favourite outfits, "fukidashi" and "init_kbn". A download that lacks a key, holds a
// text the game cannot use (downloadedTextProblem) or does not load completely in a scratch record
// changes nothing and gives false, as does an empty id.
bool applyDownload(SaveData& record, PreferenceStore& store, Downloaded const& downloaded, std::string_view id,
    std::string_view mail, std::string_view password);

}
}
