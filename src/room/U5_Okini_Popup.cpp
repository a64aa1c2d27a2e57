/*
 * Presents a photo just taken and lets the player keep the outfit as a favourite, go to the
 * favourites or share the picture. The mode drives both the visible parts and what the okini
 * button does: saving in mode 1, and opening the favourites once a successful save has switched to
 * mode 2. Sharing works in either mode and reuses gallery_file, so the photo is stored in the
 * gallery at most once per pop-up.
 */
#include "room/U5_Okini_Popup.h"

#include "core/PopUp.h"
#include "home/U7.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/media/PhotoGallery.h"
#include "room/RoomScreenParts.h"
#include "room/U5_2.h"

namespace qm {

using room::game;

namespace {

// A size of 0 leaves the label's font size untouched.
void setLabel(ObjectRef const& label, std::string text, float size = 0)
{
    if (Object* o = label.get()) {
        Label& text_label = o->need<Label>();
        text_label.setText(std::move(text));
        if (size > 0)
            text_label.setFontSize(size);
    }
}

}

void U5_Okini_Popup::declare()
{
    field("image", image);
    field("okiniImage", okiniImage);
    field("okiniImage2", okiniImage2);
    field("imageText", imageText);
    field("okiniText", okiniText);
    handle("okini", [this] { okini(); });
    handle("sns", [this] { sns(); });
    handle("close", [this] { close(); });
}

void U5_Okini_Popup::init(int mode_, TexturePtr photo)
{
    screenshot = std::move(photo);
    if (Object* shown = image.get())
        shown->need<RawImage>().texture = screenshot;
    show(mode_);
    fadeInThenTakeTaps(*this);
}

// Outside mode 2 the upper text depends on gallery_file, so a copy already in the gallery must be
// recorded there before init is called, or the failure text appears.
void U5_Okini_Popup::show(int mode_)
{
    mode = mode_;
    if (Object* o = okiniImage.get())
        o->setActive(mode == 2);
    if (Object* o = okiniImage2.get())
        o->setActive(mode != 2);
    if (mode == 2) {
        setLabel(imageText, favCodeSaveSuccessStr.GetString());
        setLabel(okiniText, favCodeSeeStr.GetString());
    } else {
        setLabel(imageText, (gallery_file ? pictureSavedStr : galleryFailedStr).GetString());
        setLabel(okiniText, favCodeSaveStr.GetString(), 24);
    }
}

void U5_Okini_Popup::okini()
{
    if (!flg)
        return;
    if (mode == 2) {
        U5_2::current().goOkini();
        close();
        return;
    }
    AnalyticsManager::LogEvent("U_5_2", "Room_SaveFavoriteOutfit", "Save");
    // A successful save keeps the pop-up open and turns the same button into the way to the
    // favourites; a failed one closes it.
    if (U5_2::current().saveOkini())
        show(2);
    else
        close();
}

void U5_Okini_Popup::sns()
{
    if (!flg)
        return;
    AnalyticsManager::LogEvent("U_5_2", "Room_ShareSNS", "Share");
    GameEnvironment const& environment = game().environment();
    PhotoGallery* gallery = environment.gallery;
    std::string error = gallery ? "" : "there is no gallery";
    // Storing is tried only while there is no copy yet, so a second tap shares the existing file,
    // and a failed attempt is repeated on the next tap.
    if (gallery && !gallery_file && screenshot)
        gallery_file = gallery->save(*screenshot, room::todaysGalleryName(), error);
    // Sharing needs the stored file, so a failed save ends in the same log line and message as a
    // failed share.
    if (gallery && gallery_file && gallery->share(*gallery_file, shareText(environment.site_root, game().getGengo()), error))
        return;
    log::warning("The photo was not shared: " + error);
    setLabel(imageText, shareFailedStr.GetString());
}

void U5_Okini_Popup::close() { closeDialog(*this); }

std::string U5_Okini_Popup::shareText(std::string_view site, int gengo)
{
    // The site's top page, below en/ in English.
    std::string const address = webPageUrl(site, 8, gengo);
    // Language 1 gets the English text; any other value falls through to the Japanese one.
    if (gengo == 1)
        return "Enjoy a change of clothes for the detectives on Quillmere! " + address + "\u3000#羽街 #qmTWN";
    return "探偵たちの洋服の着替えを楽しもう！ " + address + "\u3000#羽街 #羽根ペンの街";
}

}
