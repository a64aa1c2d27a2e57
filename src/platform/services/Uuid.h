#pragma once

#include <string>

namespace qm {

// A random version-4 UUID, lower-case 8-4-4-4-12 ("3f2b8c1e-9d4a-4e7b-a1c3-5f6e7d8c9b0a").
std::string randomUuid();

}
