/*
 * Runs the favourites panel and its slot tiles. init sets the mode and redraws, and a routine then
 * adds one tile at a time, waiting for its loaded flag before the next, with the loading overlay
 * up until the last is done. A tapped tile looks the panel up by name and hands over its slot
 * number, and the panel opens the dialog that fits the mode. flg is true only between the end of
 * the fade in and the start of closing, so taps outside that time do nothing.
 */
#include "room/U5_2_2.h"

#include "core/LoadingScreen.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ScrollView.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "room/Favourites.h"
#include "room/RoomScreenParts.h"
#include "room/U5_OkiniDialogs.h"
#include "room/UtilKisekae.h"

#include <span>
#include <system_error>

namespace qm {

using room::game;

namespace {

int character() { return game().select_char_no; }

}

void U5_2_2::declare()
{
    field("okini", okini);
    field("load_popup", load_popup);
    field("buy_popup", buy_popup);
    field("buy_max", buy_max);
    field("save_kakunin", save_kakunin);
    field("contentTransform", contentTransform);
    field("scroll", scroll);
    field("titleObj", titleObj);
    field("closeObj", closeObj);
    field("backObj", backObj);
    handle("close", [this] { close(); });
    handle("addSlot", [this] { addSlot(); });
}

U5_2_2* U5_2_2::find()
{
    // leave renames a panel before fading it out, so a closing panel is no longer found here.
    Object* panel = game().pop_up_layer->find(kObjectName);
    return panel ? panel->get<U5_2_2>() : nullptr;
}

void U5_2_2::init(int mode_)
{
    mode = mode_;
    Object& self = object();
    self.setName(std::string(kObjectName));
    self.setActive(true);
    if (Object* o = titleObj.get())
        o->setActive(mode == 2);
    if (Object* o = closeObj.get())
        o->setActive(mode == 2);
    if (Object* o = backObj.get())
        o->setActive(mode != 2);
    showTiles();
    fadeInThenTakeTaps(*this);
}

void U5_2_2::reInit() { showTiles(); }

void U5_2_2::showTiles()
{
    // Redrawing starts from nothing: an earlier load still under way is stopped too, or two
    // routines would fill the same content.
    clearTiles();
    LoadingScreen::Instance().Show(true);
    if (Object* view = scroll.get()) {
        ScrollView& list = view->need<ScrollView>();
        list.stopMovement();
        list.setVerticalNormalizedPosition(1);
    }
    // The division rounds up so that a part-filled row still gets its height: 10 slots give (10 +
    // 2) / 3 = 4 rows, and the content becomes 16 + 4 * 420 = 1696 high.
    int const rows = (Util::okiniSlotCount(*game().save_data, character()) + kColumns - 1) / kColumns;
    if (Object* content = contentTransform.get())
        content->setSize({content->size().x, kTilesTop + static_cast<float>(rows) * kTileStepY});
    loading_ = engine()->routines().start(object().weak_from_this(), "U5_2_2.loadTiles", loadTiles());
}

Routine U5_2_2::loadTiles()
{
    int const count = Util::okiniSlotCount(*game().save_data, character());
    // The tile template and the content are tested again on each turn, because the routine is
    // suspended between tiles and the content may be gone when it resumes.
    for (int slot = 0; slot < count && okini && contentTransform; ++slot) {
        Object& tile = instantiate(*okini, *contentTransform);
        tile.setName(std::to_string(slot));
        // Columns are centred on x 0. Slot 4 falls in column 1 of row 1, so it sits at x 0 and y
        // -16 - 420 = -436.
        float const column = static_cast<float>(slot % kColumns) - 1;
        tile.setLocalPosition({column * kTileStepX, -kTilesTop - static_cast<float>(slot / kColumns) * kTileStepY});
        auto& one = tile.need<U5_OkiniOne>();
        one.StartInit(slot, mode);
        // The wait holds a reference that can go empty, and a tile destroyed meanwhile counts as
        // finished; otherwise the routine would wait for a flag nobody can set.
        auto done = until([ref = ComponentRef<U5_OkiniOne>(one)] {
            U5_OkiniOne* loading = ref.get();
            return !loading || loading->loaded;
        });
        co_await std::move(done);
    }
    LoadingScreen::Instance().Hide();
}

void U5_2_2::clearTiles()
{
    // The routine is stopped before the tiles go, or it would carry on adding tiles to the emptied
    // content.
    engine()->routines().stop(loading_);
    if (Object* content = contentTransform.get())
        for (ObjectPtr const& tile : content->children())
            destroy(*tile);
}

void U5_2_2::close() { leave(true); }
void U5_2_2::closeWithoutLoading() { leave(false); }

void U5_2_2::leave(bool overlay)
{
    // closeDialog tests flg as well, but the tiles are cleared and the panel renamed before that
    // call, so the test has to come first here.
    if (!flg)
        return;
    if (overlay)
        LoadingScreen::Instance().Show(true);
    clearTiles();
    // A panel opened again while this one fades out is a new one.
    object().setName(std::string(kObjectName) + "-closed");
    closeDialog(*this, [overlay] {
        if (overlay)
            LoadingScreen::Instance().Hide();
    });
}

void U5_2_2::addSlot()
{
    if (!flg)
        return;
    Object& layer = *game().pop_up_layer;
    // Below the maximum the purchase dialog opens; at the maximum only the limit notice does.
    if (Util::okiniSlotCount(*game().save_data, character()) < Util::kOkiniSlotsMax) {
        if (auto* buy = openPopUp<U5_OkiniBuy>(buy_popup, layer, "favourite slots purchase"))
            buy->init();
    } else if (auto* limit = openPopUp<U5_OkiniBuyKakunin>(buy_max, layer, "favourite slot limit")) {
        limit->init3();
    }
}

void U5_2_2::selectOkini(int slot)
{
    if (!flg)
        return;
    Object& layer = *game().pop_up_layer;
    // Overwriting accepts whichever slot is tapped, whereas browsing ignores a slot without a
    // photo number because there is nothing to put on.
    if (mode == 2) {
        if (auto* check = openPopUp<U5_SaveKakunin>(save_kakunin, layer, "overwrite check"))
            check->init(slot);
    } else if (!Util::okiniPhotoNo(*game().save_data, character(), slot).empty()) {
        if (auto* load = openPopUp<U5_OkiniLoadPopUp>(load_popup, layer, "put-on check"))
            load->init(slot);
    }
}

void U5_OkiniOne::declare()
{
    field("thumb", thumb);
    handle("selectOkini", [this] { selectOkini(); });
}

void U5_OkiniOne::StartInit(int slot, int mode_)
{
    no = slot;
    mode = mode_;
    loaded = false;
    GameController& gc = game();
    std::string const photo_no = Util::okiniPhotoNo(*gc.save_data, character(), slot);
    DataFolder const* data = gc.environment().data;
    // No path results from an empty slot, a missing data folder or a number that yields no path;
    // these cases and an absent file share the branch below, and only a slot that names a photo
    // logs a warning.
    auto const file = photo_no.empty() || !data ? std::nullopt : Util::GetScreenShotPath(*data, photo_no);
    std::error_code ec;
    if (!file || !std::filesystem::exists(*file, ec)) {
        if (!photo_no.empty())
            log::warning("The photo " + photo_no + " of favourite " + std::to_string(slot + 1) + " is missing");
        // The flag is raised one frame later. The tile is passed as a parameter because the
        // coroutine frame keeps its parameters, while captures would vanish with the temporary
        // lambda at the first suspension.
        engine()->routines().start(object().weak_from_this(), "U5_OkiniOne.empty", [](U5_OkiniOne& one) -> Routine {
            co_await nextFrame();
            one.loaded = true;
        }(*this));
        return;
    }
    // The photo is read as the stores read their files: a pipe or a device in its place is
    // refused at once instead of holding the game.
    FileRead const read = readWholeFile(*file, kPhotoBytesLimit);
    std::string error = read.error;
    TexturePtr photo = read.status == FileRead::Status::Ok
        ? decodeImage(std::span(reinterpret_cast<uint8_t const*>(read.bytes.data()), read.bytes.size()), &error)
        : nullptr;
    // Null covers both a failed read and bytes that do not decode. Either way showPhoto still runs
    // with null, so the tile shows its empty label and the panel's routine can move on.
    if (!photo) {
        log::error("The photo " + photo_no + " cannot be shown: " + error);
        // A photo of ours that is no picture, or not a file at all, is kept aside as the stores
        // keep a damaged file, so that it is looked at no more.
        if (read.status == FileRead::Status::Ok || read.status == FileRead::Status::Damaged) {
            std::string aside_error;
            // An empty result means the file could not be moved; that is only logged, and the tile
            // is still completed.
            if (setFileAside(*file, aside_error).empty())
                log::warning("The damaged photo " + photo_no + " could not be set aside: " + aside_error);
        }
    }
    showPhoto(std::move(photo));
}

void U5_OkiniOne::showPhoto(TexturePtr photo)
{
    texture = std::move(photo);
    if (Object* shown = thumb.get()) {
        shown->need<RawImage>().texture = texture;
        shown->setActive(texture != nullptr);
    }
    if (Object* empty = object().find("Text"))
        empty->setActive(texture == nullptr);
    // Set even without a picture, since the panel waits for this flag before it makes the next
    // tile.
    loaded = true;
}

void U5_OkiniOne::selectOkini()
{
    if (U5_2_2* panel = U5_2_2::find())
        panel->selectOkini(no);
}

}
