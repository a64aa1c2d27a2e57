#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/gfx/Texture.h"

#include <string_view>

namespace qm {

// The favourites panel of the room, over the room in the pop-up layer: one tile per slot the
// character may use, loaded one after another under the loading overlay. Mode 1 browses and
// puts a favourite back on (with the back button), mode 2 chooses the slot a new photo
// overwrites (with the title and the close button). Found by its name by the dialogs it opens.
class U5_2_2 : public BehaviourOf<U5_2_2> {
public:
    static constexpr std::string_view kTypeName = "U5_2_2";
    static constexpr std::string_view kObjectName = "U5_2_2";
    // Tiles in three columns.
    static constexpr int kColumns = 3;
    static constexpr float kTileStepX = 230;
    static constexpr float kTileStepY = 420;
    static constexpr float kTilesTop = 16;

    bool flg = false;
    int mode = 1;
    ObjectPtr okini;  // the tile
    ObjectPtr load_popup;
    ObjectPtr buy_popup;
    ObjectPtr buy_max;
    ObjectPtr save_kakunin;
    ObjectRef contentTransform;
    ObjectRef scroll;
    ObjectRef titleObj;
    ObjectRef closeObj;
    ObjectRef backObj;

    void declare() override;
    void init(int mode);
    void reInit();
    void close();
    void closeWithoutLoading();
    void addSlot();
    void selectOkini(int slot);

    // The panel of the pop-up layer, or null.
    static U5_2_2* find();

private:
    RoutineHandle loading_;

    void showTiles();
    void clearTiles();
    void leave(bool overlay);
    Routine loadTiles();
};

// One slot's tile: the slot's photo, or the empty-slot label ("Text") when it has none or the
// photo cannot be read.
class U5_OkiniOne : public BehaviourOf<U5_OkiniOne> {
public:
    static constexpr std::string_view kTypeName = "U5_OkiniOne";
    static constexpr size_t kPhotoBytesLimit = 16u << 20;

    int no = 0;
    int mode = 1;
    TexturePtr texture;
    ObjectRef thumb;
    bool loaded = false;

    void declare() override;
    // Loads the slot's photo; `loaded` is set once it is shown or known to be missing.
    void StartInit(int slot, int mode);
    void selectOkini();

private:
    void showPhoto(TexturePtr photo);
};

}
