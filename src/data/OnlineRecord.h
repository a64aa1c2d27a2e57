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
// positions -1). "mail" and "pass" are the record's as typed.
std::vector<SaveData::KeyText> uploadContent(SaveData const& record);

// A downloaded record's text under a key; nothing when the key is absent or not a text.
using Downloaded = std::function<std::optional<std::string>(std::string_view key)>;

// Applies a downloaded record fetched under `id` whose password was checked against `password`:
// writes the id, the downloaded keys (the password as typed into the protected store, both point
// balances 0), forces the store to disk and loads the record again. The device keeps its own
// "os", "gengo", the favourite outfits, "fukidashi" and "init_kbn". The result is first loaded into
// a scratch record: a download that lacks a key or does not load completely changes nothing and
// gives false, as does an empty id.
bool applyDownload(SaveData& record, PreferenceStore& store, Downloaded const& downloaded, std::string_view id,
    std::string_view password);

}
}
