/*
 * Gives the shop's dialogs their shared steps: removing a pop-up by name, selecting a side story,
 * handing it to the BoughtStoryReader on the controller's object, and building a point text.
 * Everything goes through GameController::Instance, which must already exist.
 */
#include "shop/ShopDialog.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "data/SaveText.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

BoughtStoryReader* storyReader() { return game().object().get<BoughtStoryReader>(); }

}

void destroyPopUp(std::string_view name)
{
    if (Object* layer = game().pop_up_layer.get())
        if (Object* popup = layer->child(name))
            destroy(*popup);
}

bool sideStoryReadable()
{
    BoughtStoryReader const* reader = storyReader();
    return reader && reader->sideStoryReadable();
}

std::string selectSideStory(std::string const& story)
{
    GameController& g = game();
    auto const parts = save_text::split(story, '_');
    // Must come before select_char_no is overwritten below, or the character to return to is lost.
    g.last_char_no = g.select_char_no;
    g.load_flg = true;
    g.select_story_kbn = Const::STORY_KBN_SUB;
    g.select_char_no = Util::getPairFromSubStory(story);
    // The number is the third part, so "a_b_3" gives 3; a shorter id or a part that is no number
    // gives 0.
    g.select_story_no = parts.size() > 2 ? parseInt(parts[2]).value_or(0) : 0;
    return Util::getIdToSubStoryName(*g.str_list, story, g.getGengo());
}

void readSideStoryFromShop(std::string const& story)
{
    GameController& g = game();
    // This test also covers a missing reader, so storyReader() can be used directly below.
    if (!sideStoryReadable()) {
        log::error("The side story " + story + " cannot be read from the shop: no way to read it");
        return;
    }
    storyReader()->readBoughtSideStory(story, SCENE_ID::U4_3);
    g.CloseWindow(SCENE_ID::U4_3);
}

std::string priceLabel(std::string const& price)
{
    return "<size=24>" + price + " <size=20>" + StrManager::getUiStr(*game().str_list, "STR_UI_POINT");
}

}
