#pragma once

#include "content/LocalizeString.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/gfx/Texture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The photo pop-up: the photo just taken, with the way to keep it as a favourite (mode 1, a
// photo only) or to see the favourites (mode 2, kept), and to share it.
class U5_Okini_Popup : public BehaviourOf<U5_Okini_Popup> {
public:
    static constexpr std::string_view kTypeName = "U5_Okini_Popup";
    static inline const LocalizeString pictureSavedStr{
        "写真を保存しました！;ギャラリーアプリなどでご確認ください", "Picture saved!;Check at gallery appli, etc."};
    static inline const LocalizeString favCodeSaveStr{"お気に入りコーデ保存", "Save Favorite"};
    static inline const LocalizeString favCodeSaveSuccessStr{"お気に入りコーデに保存しました！", "Saved as favorite cloth!"};
    static inline const LocalizeString favCodeSeeStr{"お気に入りを見る", "See Favorite"};
    static inline const LocalizeString galleryFailedStr{
        "写真をギャラリーに保存できませんでした", "The picture could not be saved to the gallery"};
    static inline const LocalizeString shareFailedStr{"写真を共有できませんでした", "The picture could not be shared"};

    int mode = 1;
    bool flg = false;
    TexturePtr screenshot;
    ObjectRef image;
    ObjectRef okiniImage;
    ObjectRef okiniImage2;
    ObjectRef imageText;
    ObjectRef okiniText;
    // The copy of the photo in the device's gallery, once there is one.
    std::optional<std::filesystem::path> gallery_file;

    void declare() override;
    void init(int mode, TexturePtr photo);
    void okini();
    void sns();
    void close();

    // The text shared with a photo, in the display language; `site` is the game's web site.
    static std::string shareText(std::string_view site, int gengo);

private:
    void show(int mode);
};

}
