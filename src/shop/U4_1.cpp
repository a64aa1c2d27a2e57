/*
 * Runs the choice of character in the shop. Starting, coming back, restoring and a text update all
 * pass through commonScene, which refills the header and names, while the NEW marks are set in
 * startScene alone. A choice is stored in GameController for the next screen before the fade to it
 * begins.
 */
#include "shop/U4_1.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/GameController.h"
#include "home/CharaLocalItem.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "shop/ShopHeader.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

}

void U4_1::declare()
{
    field("charaItems", charaItems);
    handle("goU4_2", [this](HandlerCall const& call) { goU4_2(call.intArg()); });
    handle("backButton", [this] { backButton(); });
}

void U4_1::startScene()
{
    commonScene();
    for (size_t i = 0; i < charaItems.size(); ++i) {
        Object* item = charaItems[i].get();
        if (!item)
            continue;
        // Without a release the mark is switched off with an empty text, which also clears an
        // earlier one.
        auto const release = game().CheckCharaItemRelease(static_cast<int32_t>(i + 1));
        item->need<CharaLocalItem>().SetNewMark(release.has_value(), release ? *release + " NEW!" : std::string());
    }
}

void U4_1::Restore()
{
    Scene::Restore();
    commonScene();
}

void U4_1::commonScene()
{
    showShopHeader(StringTable::Instance().shopTitle.GetString());
    game().ShowBg(true);
    auto const& names = StringTable::Instance().charaNames;
    // Name 0 belongs to no button: button 0 takes name 1. The second bound stops at a short name
    // table, leaving the remaining labels as they were.
    for (size_t i = 0; i < charaItems.size() && i + 1 < names.size(); ++i)
        if (Object* item = charaItems[i].get())
            item->require<Label>("Name").setText(names[i + 1].GetString());
}

void U4_1::goU4_2(int no)
{
    // Tested before the header fades, so a refused press leaves the screen untouched.
    if (no < 1 || no > Const::CHARA_CNT || game().dialogShown())
        return;
    fadeShopHeaderOut();
    game().select_char_no = no;
    game().startFade(4142);
    AnalyticsManager::LogEvent("U_4_1", "Shop_SelectedCharacter", Const::GetCharaName(no));
}

void U4_1::backButton()
{
    fadeShopHeaderOut();
    game().changeScene(-1, SCENE_ID::U4_1, SCENE_ID::U1, -1);
}

}
