#pragma once

#include "data/SaveData.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm::kisekae {

// The character key ("yuzuki"), or "character N" for an id outside 1..8, for log lines.
std::string charaName(int chara);

// Logs one line about a damaged part of a character's outfit record.
void logDamage(int chara, int column, std::string_view what);

// One character's outfit record as the composition reads it: a missing row or column reads as
// its empty value, so a damaged record draws what it can.
class OutfitRecord {
public:
    enum class Report { ShortRow, Silent };

    // With Report::ShortRow a row of fewer than 16 columns is logged once.
    OutfitRecord(StringGrid const& kisekae, int chara, Report report = Report::Silent);

    std::string_view operator[](int column) const;

private:
    StringList const* row_ = nullptr;
};

// The parts of a text between any of the separators, empty ones included: "" gives one empty
// part, "a." two.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view separators);
// The entries of a "."-separated list.
inline std::vector<std::string_view> splitEntries(std::string_view list) { return splitAt(list, "."); }

// True for "non" and for an empty text, after trimming.
bool isEmptyEntry(std::string_view entry);

}
