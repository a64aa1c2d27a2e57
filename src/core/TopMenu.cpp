/*
 * Drives the shared header: which parts show, their fades, the titles, and the ways into the
 * common menu and the settings. The methods that change the parts call findParts() first, so they
 * work even before start() has run. Button presses arrive through the handlers named in declare()
 * and go on to the current screen, a new menu copy or a settings panel.
 */
#include "core/TopMenu.h"

#include "core/Flick.h"
#include "core/GameController.h"
#include "core/Kyotu.h"
#include "core/PointBalance.h"
#include "core/PointsAdvice.h"
#include "core/ListViewController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"

namespace qm {

namespace {

// Where the subtitle's parts meet in Japanese, as the layout places them.
constexpr float kSubTitleSplitJapanese = 0.34f;
// The right edge of the second part, as a share of the subtitle's width.
constexpr float kSubTitleThirdJapanese = 0.6f;

}

// Only the settings and the story link are copied. The part pointers and parts_found_ keep their
// defaults, so a copy looks up its own parts instead of pointing into the header it came from.
TopMenu::TopMenu(TopMenu const& other)
    : BehaviourOf<TopMenu>(other)
    , kyotu(other.kyotu)
    , u7Reading(other.u7Reading)
    , story(other.story)
{
}

// The quoted names are what layouts refer to; renaming one here breaks the layouts that use it.
void TopMenu::declare()
{
    field("kyotu", kyotu);
    field("u7Reading", u7Reading);
    handle("backButton", [this] { backButton(); });
    handle("showKyotu", [this] { showKyotu(); });
    handle("showU7", [this] { showU7(); });
}

void TopMenu::start()
{
    findParts();
    // The novel layer's own settings panel lives in another layout file than the header.
    if (!u7Reading)
        if (Object* reading = engine()->root().find("NovelLayer/U7"))
            u7Reading = *reading;
}

void TopMenu::findParts()
{
    if (parts_found_)
        return;
    Object& self = object();
    textCgp = &self.require<OpacityGroup>("SceneTitle/Text");
    backCgp = &self.require<OpacityGroup>("SceneTitle/Back");
    infoCgp = &self.require<OpacityGroup>("SceneTitle/Info");
    // The result is not kept, since fades reach the title picture by its path.
    self.require<OpacityGroup>("SceneTitle/Title");
    subTitleObj = self.require("SubTitle");
    subTitleObj->need<OpacityGroup>();
    // Set last, so a lookup that throws leaves the flag false and the next call searches again.
    parts_found_ = true;
}

// Switches objects on and off but leaves opacity alone: a part faded out stays transparent when it
// is made active again.
void TopMenu::showTopMenu(bool flg, bool back, bool info)
{
    findParts();
    object().setActive(flg);
    backCgp->object().setActive(back);
    infoCgp->object().setActive(info);
}

void TopMenu::showSubTitle(bool flg)
{
    findParts();
    subTitleObj->setActive(flg);
}

void TopMenu::fadePart(std::string_view path, float f, float t)
{
    Object& part = object().require(path);
    TweenManager& tweens = engine()->tweens();
    // The latest request wins: a fade-in asked for while a fade-out runs must not be undone by it.
    killTweens(tweens, part);
    fadeOpacity(tweens, part, f, t);
}

void TopMenu::fadeMenu(bool text, bool back, bool info, float f, float t)
{
    findParts();
    // The text and the picture fade together, so it does not matter which of them setMenuTitle()
    // made active.
    if (text) {
        fadePart("SceneTitle/Text", f, t);
        fadePart("SceneTitle/Title", f, t);
    }
    if (back)
        fadePart("SceneTitle/Back", f, t);
    if (info)
        fadePart("SceneTitle/Info", f, t);
}

void TopMenu::fadeSubTitle(float f, float t)
{
    findParts();
    fadePart("SubTitle", f, t);
}

// Exactly one of text and picture is active afterwards. The label is emptied for the picture, so
// no old title remains in it.
void TopMenu::setMenuTitle(std::string const& str)
{
    findParts();
    Object& text = textCgp->object();
    Object& picture = object().require("SceneTitle/Title");
    bool const showPicture = str == "@";
    text.need<Label>().setText(showPicture ? std::string() : str);
    text.setActive(!showPicture);
    picture.setActive(showPicture);
}

// In Japanese the first part ends at 0.34 and the second runs from 0.34 to 0.6; otherwise they
// meet at 0.5 and the second runs to 1. Every call sets these edges and the visibility both ways,
// so calling it again after a language switch corrects the layout.
void TopMenu::setSubTitle(std::string const& str1, std::string const& str2, std::string const& str3)
{
    findParts();
    Object& block = *subTitleObj;
    block.require<Label>("Text1").setText(str1);
    block.require<Label>("Text2").setText(str2);
    block.require<Label>("Text3").setText(str3);
    bool const japanese = currentGengo() == 0;
    block.require("Text3").setActive(japanese);
    block.require("Line").setActive(japanese);
    // Two parts share the width that three share in Japanese.
    float const split = japanese ? kSubTitleSplitJapanese : 0.5f;
    block.require("Text1").rect().anchor_max.x = split;
    block.require("Text2").rect().anchor_min.x = split;
    block.require("Text2").rect().anchor_max.x = japanese ? kSubTitleThirdJapanese : 1.f;
}

void TopMenu::backButton() { GameController::Instance->GetCurrentScene().backButton(); }

// Each call makes a new copy under `parent`; an open one is not looked for. Without a template it
// throws LookupError before anything is created.
Object& TopMenu::openKyotu(Object& parent, bool fromReading)
{
    if (!kyotu)
        throw LookupError("the header has no common menu template (kyotu)");
    Object& copy = instantiate(*kyotu, parent);
    copy.need<Kyotu>().open(fromReading);
    return copy;
}

Object& TopMenu::showKyotu() { return openKyotu(*GameController::Instance->pop_up_layer, false); }

Object& TopMenu::ShowKyotuNovelLayer() { return openKyotu(*GameController::Instance->save_window, true); }

// Finds the panel's behaviour by the SettingsScene interface, so this code need not know either
// panel's class. The first match is used; a null panel or one without a match only logs an error.
void TopMenu::initSettings(Object* panel, std::string_view what)
{
    if (panel) {
        for (auto const& component : panel->components()) {
            if (auto* settings = dynamic_cast<SettingsScene*>(component.get())) {
                settings->init();
                return;
            }
        }
    }
    log::error(std::string(what) + " cannot be opened: no settings panel there");
}

void TopMenu::showU7() { initSettings(&GameController::Instance->GetScene(SCENE_ID::U7).object(), "The settings"); }

// u7Reading may still be empty if start() found no such panel; initSettings() then logs it.
void TopMenu::showU7FromReading() { initSettings(u7Reading.get(), "The settings of the novel layer"); }

// Must run before a layout that uses one of these names is built, or the name has no type behind
// it.
void registerMenuBehaviours(BehaviourRegistry& registry)
{
    registry.add<TopMenu>(std::string(TopMenu::kTypeName));
    registry.add<Kyotu>(std::string(Kyotu::kTypeName));
    registry.add<PointsAdvice>(std::string(PointsAdvice::kTypeName));
    registry.add<PointBalance>(std::string(PointBalance::kTypeName));
    registry.add<ListViewController>(std::string(ListViewController::kTypeName));
    registry.add<Flick>(std::string(Flick::kTypeName));
}

// Does nothing until the story layer has set `story`.
void TopMenu::showAutoSaveButton(bool visible)
{
    if (story)
        story->ShowAutoSaveButton(visible);
}

}
