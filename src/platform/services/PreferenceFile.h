#pragma once

#include <map>
#include <string>
#include <string_view>

namespace qm {

using PreferenceMap = std::map<std::string, std::string, std::less<>>;

// The preference file: a magic and version header, the entries as length-prefixed key and
// value bytes, and a checksum over everything before it. Any byte may appear in keys and values.
std::string encodePreferences(PreferenceMap const& values);

struct DecodedPreferences {
    enum class Status { Ok, NotOurs, Damaged, NewerVersion };
    Status status = Status::Damaged;
    std::string problem;  // for the log; empty when Ok
    PreferenceMap values; // empty unless Ok
};

// Never throws; a file that is not whole and ours in every byte is refused.
DecodedPreferences decodePreferences(std::string_view bytes);

}
