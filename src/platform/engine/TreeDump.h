#pragma once

#include <string>

#include "platform/engine/Object.h"

namespace qm {

// The tree below `top` as text, one line per object, depth first:
//     Home/Bg [on] a=1.00 (0,0 750x1334) "label text"
// The path, the active flag ("on"/"off"), the effective opacity, the world rect (rounded to
// 0.1) and, for labels, the plain text (markup removed, line breaks as \n). `top` itself is
// not listed when it is the engine's root.
struct DumpOptions {
    bool include_inactive = true;  // false skips subtrees whose object is not active
};

std::string dumpTree(Object const& top, DumpOptions options = {});

}
