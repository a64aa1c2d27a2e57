/*
 * Puts the room stage into the engine with its characters dressed from a table of outfits. The
 * constructor fills that table with the defaults and may replace one row. A later load() builds
 * the stage and applies the table to it.
 */
#include "app/ComposePreview.h"

#include "content/TextParse.h"
#include "data/SaveText.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layout.h"
#include "room/MainCharacter.h"
#include "room/RoomBehaviours.h"
#include "room/UtilKisekae.h"

namespace qm {

StringList ComposePreview::parseOutfit(std::string_view text)
{
    text = trim(text);
    // One closing semicolon is dropped, so "a,b;" and "a,b" both give a and b.
    if (text.ends_with(';'))
        text.remove_suffix(1);
    auto const columns = save_text::split(text, ',');
    return {columns.begin(), columns.end()};
}

ComposePreview::ComposePreview(int chara, std::optional<StringList> outfit) : chara_(chara), kisekae_(defaultKisekae())
{
    // Characters count from 1 and rows from 0: chara 1 replaces row 0.
    if (outfit)
        kisekae_[static_cast<size_t>(chara - 1)] = std::move(*outfit);
}

bool ComposePreview::load(Engine& engine, LayoutLoader& loader, std::filesystem::path const& assets)
{
    for (std::string const& problem : str_.loadFolder(assets / "content" / "Str"))
        log::error(problem);
    registerRoomBehaviours(engine.behaviours());
    LayoutResult stage = loader.load("Room/Stage");
    // Only a missing root stops the load; other problems are logged and the stage is still used.
    if (!stage.root) {
        log::error(stage.report());
        return false;
    }
    for (LayoutProblem const& problem : stage.problems)
        log::error(problem.toString());
    Object& room = engine.root().addChild(std::move(stage.root));
    auto& host = room.require<MainCharacter>("Chara");
    auto& guest = room.require<MainCharacter>("Guest");
    host.bind();
    guest.bind();
    Util::kisekaeRoom(str_, kisekae_, chara_,
                      {host, guest, room.require<SubCharacter>("Friend"), room, room.require<RawImage>("Bg")});
    return true;
}

}
