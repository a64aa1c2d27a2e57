#pragma once

#include "content/LocalizeString.h"

namespace qm::testing {

// The player's language for one test: `gengo` is read at every lookup, as the record's is.
class GengoScope {
public:
    explicit GengoScope(int value = 0) : gengo(value) { setGengoSource([this] { return gengo; }); }
    ~GengoScope() { setGengoSource(nullptr); }
    GengoScope(GengoScope const&) = delete;
    GengoScope& operator=(GengoScope const&) = delete;

    int gengo;
};

}
