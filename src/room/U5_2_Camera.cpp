// The room's camera and favourites: photographing the room, keeping the outfit as a favourite
// with its photo, and the way into the favourites panel.

#include "room/U5_2.h"

#include "core/LoadingScreen.h"
#include "core/PopUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoGallery.h"
#include "platform/services/DataFolder.h"
#include "platform/services/PreferenceStore.h"
#include "room/Favourites.h"
#include "room/PhotoCapture.h"
#include "room/RoomScreenParts.h"
#include "room/U5_2_2.h"
#include "room/U5_OkiniDialogs.h"
#include "room/U5_Okini_Popup.h"
#include "room/UtilKisekae.h"

#include <ctime>
#include <system_error>

namespace qm {

using room::game;

namespace {

const LocalizeString kPhotoNotKeptStr{"写真を保存できませんでした。;空き容量と保存先をご確認ください",
    "The photo could not be saved.;Please check the free space and the data folder."};

// The screen is read as 24-bit colour: what the capture holds of transparency is dropped.
void makeOpaque(Texture& picture)
{
    uint8_t* pixel = picture.pixels();
    for (size_t i = 0, n = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()); i < n; ++i)
        pixel[i * 4 + 3] = 255;
    picture.markChanged();
}

}

std::string room::todaysGalleryName()
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Util::galleryFileName(local);
}

void U5_2::startCamera()
{
    // A tap during a running capture is ignored, because two captures would hide and show the same
    // room parts out of turn.
    if (!capturing_)
        engine()->routines().start(object().weak_from_this(), "U5_2.capture", capture(kPhoto));
}

void U5_2::startCamera2()
{
    if (!capturing_)
        engine()->routines().start(object().weak_from_this(), "U5_2.capture", capture(kSaveFavourite));
}

void U5_2::reOkiniSave()
{
    // The slot to overwrite must already be in select_aki_no, which setSyasin reads once the photo
    // is written. capturing_ is tested after the pause rather than before it, since another
    // capture may begin in the meantime.
    engine()->routines().start(object().weak_from_this(), "U5_2.reOkiniSave", [](U5_2& room) -> Routine {
        co_await seconds(0.1);
        if (!room.capturing_)
            co_await room.capture(kOverwrite);
    }(*this));
}

void U5_2::showRoomParts(bool shown)
{
    for (ObjectRef const& part : {cameraBtnObj, menuObj, namePlateObj, backObj})
        if (Object* o = part.get())
            o->setActive(shown);
    // The frame is the reverse of the other parts: it appears only while they are hidden.
    if (Object* frame = wakuObj.get())
        frame->setActive(!shown);
}

Routine U5_2::capture(int mode)
{
    // The order decides what the photo contains. The buttons, menu and name plate are hidden and
    // the frame is shown before the frame ends, the screen is read after that, and the loading
    // overlay comes up only once the picture is taken.
    capturing_ = true;
    showRoomParts(false);
    co_await endOfFrame();
    TexturePtr shot = engine()->captureScreen();
    game().playSound("camera");
    co_await nextFrame();

    LoadingScreen::Instance().Show(false);
    GameController& gc = game();
    // The number is taken once and passed on to setSyasin, so the file name, the log lines and the
    // comparison with the replaced photo all speak of the same picture.
    std::string const no = std::to_string(gc.save_data->kisekae_okini_no);
    DataFolder const* data = gc.environment().data;
    auto const file = data ? Util::GetScreenShotPath(*data, no) : std::nullopt;
    TexturePtr crop;
    std::string error = shot ? "" : "the screen could not be read";
    bool written = false;
    if (shot) {
        makeOpaque(*shot);
        // Two sizes come from one shot: the scaled copy goes into the data folder, and the
        // full-size crop is kept for the gallery.
        crop = Util::getCenterClippedTexture(*shot);
        TexturePtr const photo = Util::ScaleTexture(*crop, Util::kPhotoWidth, Util::kPhotoHeight);
        // Each failing branch leaves written false and puts its reason into error, which is logged
        // at the end.
        if (!file)
            error = "there is no data folder";
        else if (data->ensure())
            written = writePngFile(*photo, *file, &error);
        else
            error = "the data folder cannot be made";
    }
    std::optional<std::filesystem::path> gallery_copy;
    if (written) {
        screenShotPath = *file;
        // Only a plain photo is copied to the gallery. A failed copy is logged and leaves
        // gallery_copy empty, but the photo in the data folder still counts as written.
        if (mode == kPhoto) {
            std::string gallery_error;
            if (PhotoGallery* gallery = gc.environment().gallery)
                gallery_copy = gallery->save(*crop, room::todaysGalleryName(), gallery_error);
            if (!gallery_copy)
                log::warning("The photo was not copied into the gallery: " + gallery_error);
        }
    }
    // Locals of a coroutine live on across its suspensions, so the large textures are released
    // here instead of at the end.
    shot.reset();
    crop.reset();
    showRoomParts(true);
    LoadingScreen::Instance().Hide();
    co_await nextFrame();
    // Cleared ahead of the failure return, so that a photo that could not be written does not
    // block the camera afterwards.
    capturing_ = false;
    if (!written) {
        log::error("The photo " + no + " could not be saved: " + error);
        showNotice(kPhotoNotKeptStr.GetString());
        co_return;
    }
    setSyasin(no, mode, gallery_copy);
}

void U5_2::setSyasin(std::string const& no, int mode, std::optional<std::filesystem::path> gallery_copy)
{
    GameController& gc = game();
    SaveData& save = *gc.save_data;
    std::string error;
    // The pop-up gets the picture as read back from the file, not the one in memory. A failed read
    // is logged and does not stop the steps below.
    TexturePtr photo = readImageFile(screenShotPath, &error);
    if (!photo)
        log::error("The photo " + no + " just written cannot be read back: " + error);
    if (mode == kOverwrite) {
        // The old number has to be read before saveOkini2 replaces the slot's entry. When old and
        // new numbers are equal the file is the one just written, so removing it would delete the
        // new photo.
        std::string const old = Util::okiniPhotoNo(save, current_char_no, select_aki_no);
        if (!saveOkini2(select_aki_no))
            return;
        if (!old.empty() && old != no)
            removeReplacedPhoto(old);
    } else if (mode == kSaveFavourite) {
        // With no empty slot saveOkini has already opened the overwrite list, so the photo pop-up
        // must not follow.
        if (!saveOkini())
            return;
    }
    if (auto* popup = openPopUp<U5_Okini_Popup>(syasin, *gc.pop_up_layer, "photo pop-up")) {
        popup->gallery_file = gallery_copy;
        popup->init(mode == kPhoto ? 1 : 2, photo);
    }
    AnalyticsManager::LogEvent("U_5_2", "Room_SaveFavoriteOutfit", "Save");
}

// The photo a favourite no longer names goes only once the record naming its new photo is on
// disk: killed before that, the game starts again on the old record, which still needs it.
void U5_2::removeReplacedPhoto(std::string const& no)
{
    GameEnvironment const& environment = game().environment();
    if (!environment.data)
        return;
    if (!environment.preferences.flush()) {
        log::warning("The replaced photo " + no + " is kept: the record naming its successor is not on disk");
        return;
    }
    if (auto file = Util::GetScreenShotPath(*environment.data, no)) {
        // The error code keeps a failed removal from throwing; such a photo simply stays behind
        // with no favourite naming it.
        std::error_code ec;
        std::filesystem::remove(*file, ec);
    }
}

bool U5_2::deleteOkini(int slot)
{
    SaveData& save = *game().save_data;
    // clearOkini hands back the photo number the slot held. An empty one means there was no
    // favourite, and nothing is saved or removed.
    std::string const photo = Util::clearOkini(save, current_char_no, slot);
    if (photo.empty()) {
        log::error("No favourite " + std::to_string(slot) + " of character " + std::to_string(current_char_no) + " to delete");
        return false;
    }
    // The record without this favourite is saved first, so that the flush inside
    // removeReplacedPhoto covers it before the file goes.
    save.saveAll();
    removeReplacedPhoto(photo);
    AnalyticsManager::LogEvent("U_5_2", "Room_DeleteFavoriteOutfit", photo);
    return true;
}

bool U5_2::checkAki() const { return Util::checkAki(*game().save_data, current_char_no); }

bool U5_2::saveOkini()
{
    SaveData& save = *game().save_data;
    // The result is optional because 0 is a valid slot and must not be mistaken for none.
    auto const slot = Util::firstEmptyOkini(save, current_char_no);
    if (!slot) {
        okiniMax();
        return false;
    }
    return saveOkini2(*slot);
}

bool U5_2::saveOkini2(int slot)
{
    SaveData& save = *game().save_data;
    // A refused slot returns before saveAll, and the false result keeps setSyasin from removing
    // the old photo.
    if (!Util::saveOkiniInto(save, current_char_no, slot)) {
        log::error("No favourite slot " + std::to_string(slot) + " for character " + std::to_string(current_char_no));
        return false;
    }
    save.saveAll();
    return true;
}

void U5_2::goOkini() { openLibrary(1); }
void U5_2::okiniMax() { openLibrary(2); }

void U5_2::openLibrary(int mode)
{
    GameController& gc = game();
    // An open panel is reused and set to the new mode instead of a second one being stacked on it.
    // A panel that is fading out has another name, so a fresh one opens in that case.
    Object* panel = gc.pop_up_layer->find(U5_2_2::kObjectName);
    if (!panel) {
        if (auto* opened = openPopUp<U5_2_2>(library, *gc.pop_up_layer, "favourites panel"))
            panel = &opened->object();
    }
    if (panel)
        panel->need<U5_2_2>().init(mode);
}

void U5_2::showNotice(std::string const& text)
{
    if (auto* dialog = openPopUp<U5_OkiniBuyKakunin>(notice, *game().pop_up_layer, "photo notice"))
        dialog->initNotice(text);
}

}
