#pragma once

#include <string>

namespace qm::StrManager {

// "kashi_sub_", "tosyo_sub_", "kami_sub_" or "shitate_sub_" for pairs 1..4 (nothing for other
// pairs), then `cnt` in at least three digits: (3, 4) gives "kami_sub_004".
std::string calcSubStoryID(int pair, int cnt);

}
