#pragma once

#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

class U9;

// One favourite slot of U9, named by its number: the story its record remembers (pair, volume
// of the main story or side story, its title), or "Non" when empty.
class U9_SaveLoadItemOne2 : public BehaviourOf<U9_SaveLoadItemOne2> {
public:
    static constexpr std::string_view kTypeName = "U9_SaveLoadItemOne2";

    std::string sp1;
    std::string sp2;
    bool save = false;
    int no = 0;

    void declare() override;

    void init(int no, bool save);
    // Saving: asks whether to keep the story being read here. Reading: asks whether to read the
    // slot's story; an empty slot does nothing.
    void select();
    // The story being read into this slot, kept in the player record.
    void saveAction();

private:
    void redraw();
    U9& screen() const;
};

}
