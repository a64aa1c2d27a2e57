#pragma once

#include "content/LocalizeString.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

// One behaviour, three uses: the question whether to save a bookmark (init) or a favourite
// (init2(no)); the done notice after it (init2(okini), from the template popup3), which closes
// after 2 s or by its button and goes back to the story; and the toast the controller shows (a
// message that goes by itself after 2 s and then runs `postAction`). Its buttons act only once it
// has faded in and until it begins to close.
class U9_SioriPopUp2 : public BehaviourOf<U9_SioriPopUp2>, public ToastView {
public:
    static constexpr std::string_view kTypeName = "U9_SioriPopUp2";
    // How long the toast and the done notice stay.
    static constexpr double kShowSeconds = 2;

    bool okini_flg = false;
    int no = 0;
    size_t item = 0;
    bool flg = false;
    ObjectPtr popup3;
    std::function<void()> postAction;
    LocalizeString favoriteSavChkStr{"お気に入りストーリーに;保存しますか？", "Save as Favorite?"};
    LocalizeString bookmarkSavChkStr{"しおりをはさみますか？", "Use Book Mark?"};
    LocalizeString favoriteSavedStr{"保存しました！", "Saved!"};
    LocalizeString bookmarkSavdStr{"しおりをはさみました！", "Inserted book mark!"};

    void declare() override;

    // The bookmark question for the save-list item `index`; the favourite question for slot `no`.
    void init(size_t index);
    void init2(int no);
    // Saves, then shows the done notice.
    void ok();
    // The done notice of a favourite (`okini`) or a bookmark.
    void init2(bool okini);

    void ShowToast(LocalizeString const& message, std::function<void()> postAction) override;
    void ng() { close(); }
    // Runs `postAction` and fades out.
    void close();
    // The done notice's close: back to the story from the favourites or the bookmark list.
    void close2();

private:
    void show(std::string const& text, std::function<void()> after);
};

}
