#pragma once

#include "Tables.h"

#include <string>
#include <vector>

namespace qm::content_check {

// The economy of the reading rewards (assets/content/Rewards.csv) against the prices of the
// lists: what reading everything once gives, what the catalogue costs, and how many chapters
// (reading the first pair from its first chapter, with one daily bonus) or days (the daily bonus
// alone) a first garment, a first paid side story and a first room item take. A table with
// faults, or amounts with which a reader cannot buy a garment within the first volume, is
// reported. The lines to print.
std::vector<std::string> checkEconomy(Context& context);

}
