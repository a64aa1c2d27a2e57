#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class LocalizeString;

// The question before reading: a save-list slot, or a volume or side story that has an
// autosave. `kbn` says what yes does:
//   1 the favourite `no` from its start, 2 the bookmark in `item`, 3 the main autosave over
//   the pair screen, 4 the side autosave over the side-story pairs, 20 the volume `no` from its
//   start, 30 the side story `no` (`w_name`, titled `w_str`) from its start; any other closes.
// Its buttons act only once it has faded in and until it begins to close.
class U9_LoadPopUp : public BehaviourOf<U9_LoadPopUp> {
public:
    static constexpr std::string_view kTypeName = "U9_LoadPopUp";

    U9_LoadPopUp() = default;
    U9_LoadPopUp(U9_LoadPopUp const& other) : BehaviourOf<U9_LoadPopUp>(other) {}

    int kbn = 0;
    int no = 0;
    std::string w_str;
    std::string w_name;
    size_t item = 0;
    bool flg = false;

    void declare() override;

    // A copy of the template under `parent`; null, with a log line, without one.
    static U9_LoadPopUp* open(ObjectPtr const& source, Object& parent);

    // The favourite slot `no`.
    void init(int no);
    // The save-list item `index`.
    void init(size_t index);
    // A volume tap while the main story has an autosave.
    void initU2(int no);
    // A side-story tap while side stories have an autosave.
    void initU3(int no, std::string name, std::string str);

    // Reads on from the autosave of the selected kind.
    void autoSave();
    // The bookmark's question becomes whether to delete it.
    void askDelete();
    void ok();
    void close();

private:
    void setText(LocalizeString const& text, std::vector<std::string> args = {});
    void readFavourite();
    void deleteBookmark();
};

}
