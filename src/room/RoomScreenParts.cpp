/*
 * Holds the steps shared by the room and its editors: drawing a stage from the save, reading and
 * changing one outfit column, sliding list panels and choosing and ordering the tiles. The save is
 * reached through GameController::Instance, which must be set before those calls. The draw
 * functions read the record at each call, so a change made by setHuku shows at the next draw.
 */
#include "room/RoomScreenParts.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/ScrollView.h"
#include "room/MainCharacter.h"
#include "room/U5_3_PopUps.h"
#include "room/UtilKisekae.h"

#include <algorithm>

namespace qm {

void room::hideHeader()
{
    TopMenu& top = header();
    top.showTopMenu(false, false, false);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
}

void room::drawRoom(Object& stage, int chara)
{
    GameController& gc = game();
    auto& host = stage.require<MainCharacter>("Chara");
    auto& guest = stage.require<MainCharacter>("Guest");
    // bind() otherwise runs from start(); calling it here fills the picture fields before they are
    // drawn into, even if start() has not run yet. Repeating it leaves live references alone.
    host.bind();
    guest.bind();
    Util::kisekaeRoom(*gc.str_list, gc.save_data->kisekae, chara,
        {host, guest, stage.require<SubCharacter>("Friend"), stage, stage.require<RawImage>("Bg")});
}

void room::drawRoomWithoutVisitor(Object& stage, int chara)
{
    GameController& gc = game();
    auto& host = stage.require<MainCharacter>("Chara");
    host.bind();
    Util::kisekaeChara(*gc.str_list, gc.save_data->kisekae, chara, host);
    Util::setRoom(*gc.str_list, gc.save_data->kisekae, chara, stage, stage.require<RawImage>("Bg"));
    // Neither visitor object is drawn here, so both are switched off to keep whatever the template
    // holds in them from showing.
    for (char const* visitor : {"Guest", "Friend"})
        stage.require(visitor).setActive(false);
}

std::string room::getHuku(int chara, int column)
{
    StringGrid const& kisekae = game().save_data->kisekae;
    // For chara 0 the -1 turns into the largest size_t, so the one test against the size below
    // also refuses ids under 1.
    auto const row = static_cast<size_t>(chara - 1);
    if (row >= kisekae.size() || column < 0 || static_cast<size_t>(column) >= kisekae[row].size())
        return "";
    return kisekae[row][static_cast<size_t>(column)];
}

void room::setHuku(int chara, int column, std::string const& value)
{
    StringGrid& kisekae = game().save_data->kisekae;
    auto const row = static_cast<size_t>(chara - 1);
    // A column the row lacks is ignored and the row does not grow, so the value is dropped without
    // a message.
    if (row < kisekae.size() && column >= 0 && static_cast<size_t>(column) < kisekae[row].size())
        kisekae[row][static_cast<size_t>(column)] = value;
}

void room::openSaveCheck(ObjectPtr const& popup)
{
    // init() runs only when openPopUp hands back a dialog.
    if (auto* check = openPopUp<U5_3_PopUpCheck>(popup, *game().pop_up_layer, "save check"))
        check->init();
}

Object* room::tileNamed(Object const& content, std::string_view id)
{
    // Hidden and destroyed tiles are passed over, so one of them cannot stand in for a shown tile
    // of the same name.
    for (ObjectPtr const& child : content.children())
        if (child->activeSelf() && !child->destroyed() && child->name() == id)
            return child.get();
    return nullptr;
}

namespace {
constexpr double kListSlideTime = 0.2;
}

void room::slideListIn(Object& panel, float x, Object& scrollView)
{
    TweenManager& tweens = panel.engine()->tweens();
    // Ends a slide still under way, for instance when a list is closed while opening; otherwise
    // two tweens would move the same panel.
    killTweens(tweens, panel);
    moveLocalX(tweens, panel, x, kListSlideTime);
    auto& scroll = scrollView.need<ScrollView>();
    // Stopped before the jump to the top, so that speed left from an earlier flick does not carry
    // the list away again.
    scroll.stopMovement();
    scroll.setVerticalNormalizedPosition(1);
}

void room::slideListOut(Object& panel, float x)
{
    TweenManager& tweens = panel.engine()->tweens();
    killTweens(tweens, panel);
    moveLocalX(tweens, panel, x, kListSlideTime);
}

std::vector<StrItem const*> room::releasedRows(StrList const& rows)
{
    SaveData const& save = *game().save_data;
    // The pointers lead into `rows`, which must outlive the result and not be resized while it is
    // in use.
    std::vector<StrItem const*> released;
    for (StrItem const& row : rows)
        if (save.checkKaihou(trim(row.ID), trim(row.PARA6)))
            released.push_back(&row);
    return released;
}

void room::listOwnedFirst(std::vector<StrItem const*> const& released, StringList const& owned,
    std::function<void(StrItem const& row, bool owned, bool set)> const& tile)
{
    SaveData const& save = *game().save_data;
    // Ids already given a tile, as views into `owned`; `tile` must therefore not change that list.
    // With b, a, b, z owned and a, b, c released, the tiles come as b, a, c: the second b is a
    // repeat and z is not released.
    std::vector<std::string_view> listed;
    auto isListed = [&listed](std::string_view id) { return std::find(listed.begin(), listed.end(), id) != listed.end(); };
    for (std::string const& cell : owned) {
        std::string_view const id = trim(cell);
        auto const row = std::find_if(released.begin(), released.end(), [id](StrItem const* r) { return trim(r->ID) == id; });
        // Skips blank cells, owned ids without a released row, and repeats.
        if (id.empty() || row == released.end() || isListed(id))
            continue;
        tile(**row, true, false);
        listed.push_back(id);
    }
    // The second pass takes what is left in table order; a released row whose id was listed above
    // does not appear twice.
    for (StrItem const* row : released) {
        if (isListed(trim(row->ID)))
            continue;
        std::string_view const story = trim(row->PARA3);
        // A row with a blank PARA3 belongs to no story, so `set` stays false without asking the
        // save.
        tile(*row, false, !story.empty() && !save.WasSubStoryPurchased(story));
    }
}

}
