#pragma once

#include "content/LocalizeString.h"
#include "core/HomeScene.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

// The choice between favourites and bookmarks: "U2" from inside a story (save there), "U9"
// from the menu (read from there). Its buttons act only once it has faded in.
class U9_SioriPopUp : public BehaviourOf<U9_SioriPopUp>, public SioriPopUpView {
public:
    static constexpr std::string_view kTypeName = "U9_SioriPopUp";

    std::string str;
    bool flg = false;
    LocalizeString favoriteSaveStr{"お気に入りストーリーに保存", "Save as Favorite"};
    LocalizeString bookmarkSaveStr{"しおりをはさむ", "Bookmark"};
    LocalizeString favoriteStoryStr{"お気に入りストーリー", "Favorites"};
    LocalizeString bookmarkStr{"しおり", "Bookmark"};

    void declare() override;

    void init(std::string const& kind, bool fromReading) override;
    void goSiori();
    void goOkiniiri();
    void close();

private:
    // A list opened from the menu: the screen under it is where its back returns.
    void enterList();
};

}
