#pragma once

#include "content/LocalizeString.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace qm {

// The shared display strings of the game scene: names, titles and pair texts in both
// languages. The values come from the scene settings ("stringTable" in assets/scene.json).
// Arrays by character id or pair number leave entry 0 unused.
class StringTable {
public:
    // The one table of the process; its values stay when the scene is replaced.
    static StringTable& Instance();

    std::array<LocalizeString, 9> charaNames;
    std::array<LocalizeString, 9> charaFullNames;
    std::array<LocalizeString, 16> itemNames;  // by item kind
    std::array<LocalizeString, 5> pairNames;
    std::array<LocalizeString, 5> pairNicks;
    std::array<LocalizeString, 5> pairDescriptions;
    LocalizeString mainStoryTitle;
    LocalizeString subStoryTitle;
    LocalizeString roomTitle;
    LocalizeString shopTitle;
    LocalizeString shopTitlePostFix;  // after a character's short name: that character's shop
    LocalizeString newsListTitle{"お知らせ一覧", "News"};

    static inline const LocalizeString bookmarkStr{"しおり", "Bookmark"};
    static inline const LocalizeString buySuccessStr{"購入しました！", "You purchased!"};
    static inline const LocalizeString storyEndStr{"～ 完 ～", "-- END --"};

    // Replaces every value with those of `values`, the settings' "stringTable" object. A text is
    // {"ja": …, "en": …} (either may be left out; the other is then shown in both languages).
    // A value that is missing or unusable keeps its default (empty; the news title its own) and
    // is returned as a problem "stringTable.<name>[<index>]: <what>".
    std::vector<std::string> load(nlohmann::json const& values);

    // The English pair name the Japanese screens set beside the pair's name: in capitals, an
    // ornament in the accent colour rather than a line of English among the Japanese.
    std::string pairNameOrnament(size_t pair) const;
};

}
