/*
 * Shows one volume for the pair and volume selected in GameController, and turns a button press
 * into a story id that it starts. commonScene copies the pair into current_char_no, while the
 * volume is read from the controller each time. goNovel and test store the id in current_story_id,
 * then readsAsText decides between the text reader on the same object and the novel player. The
 * part fields stay unset until findParts has run.
 */
#include "story/U2_3.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "story/StoryLaunch.h"
#include "story/TextStoryReader.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }

}

void U2_3::declare()
{
    handle("goNovel", [this] { goNovel(); });
    handle("test", [this](HandlerCall const& call) { test(call.intArg()); });
    handle("backTest", [this] { backTest(); });
    handle("showKyotu", [] { header().showKyotu(); });
}

void U2_3::findParts()
{
    // title1 stands for the whole set: once it is filled, repeated calls return at once.
    if (title1)
        return;
    Object& self = object();
    title1 = self.require("Body/Titles/Title1");
    title2 = self.require("Body/Titles/Title2");
    title3 = self.require("Body/Titles/Title3");
    bookObj = self.require("Body/Book");
    readButtonObj = self.require("Body/ReadButton");
    volListObj = self.require("Body/VolList");
    testObjRoot = self.require("Body/VolList/Chapters");
    // The array counts from 0 and the object names from 1: testObjs[0] is "Chapter1", testObjs[9]
    // is "Chapter10".
    for (size_t i = 0; i < testObjs.size(); ++i)
        testObjs[i] = testObjRoot->require("Chapter" + std::to_string(i + 1));
}

void U2_3::Restore()
{
    Scene::Restore();
    game().ShowBg(true);
    // The reverse of commonScene's copy: the screen's own pair goes back to the controller,
    // whatever was selected there in the meantime.
    game().select_char_no = current_char_no;
}

void U2_3::showTitles()
{
    findParts();
    int const p = current_char_no;
    // A pair outside 1 to 4 takes entry 1, which keeps both table lookups in range.
    auto const index = static_cast<size_t>(p >= 1 && p <= 4 ? p : 1);
    StringTable const& table = StringTable::Instance();
    title1->need<Label>().setText(table.pairNicks[index].GetString());
    title2->need<Label>().setText(table.pairNames[index].GetString() + " " + StrManager::getKanStr(game().select_story_no));
    title3->need<Label>().setText(StrManager::getStoryName(*game().str_list, p, 1, game().select_story_no));
}

void U2_3::commonScene()
{
    // Must come before showTitles, which reads this copy and not the controller's value.
    current_char_no = game().select_char_no;
    findParts();
    showTitles();
    header().showTopMenu(false, false, false);
    header().showSubTitle(false);
    // Hidden first, so that a volume with fewer chapters keeps no buttons from a longer one;
    // labelChapters shows those it needs.
    for (ObjectRef const& button : testObjs)
        button->setActive(false);
    game().ShowBg(true);
    // The flag counts for one pass: it is cleared here, and the next call sets up the book and
    // buttons as usual.
    if (fromSave) {
        fromSave = false;
        readButtonObj->setActive(false);
        volListObj->setActive(false);
        return;
    }
    bookObj->setActive(true);
    bookObj->need<Image>().setSprite(
        "UI/Story/book_" + std::to_string(current_char_no) + "_" + std::to_string(game().select_story_no));
    readButtonObj->setActive(!game().isDebug);
    volListObj->setActive(game().isDebug);
    if (game().isDebug)
        labelChapters();
}

void U2_3::labelChapters()
{
    int const p = current_char_no;
    int const volume = game().select_story_no;
    int const count = Util::getShoLastNo(p, volume);
    // Bounded by both counts: 12 chapters would fill the 10 buttons and stop, 0 leaves them
    // hidden.
    for (int i = 1; i <= count && static_cast<size_t>(i) <= testObjs.size(); ++i) {
        std::string const title = StrManager::getChapterTitle(*game().str_list, p, volume, i).value_or("");
        Object& button = *testObjs[static_cast<size_t>(i - 1)];
        button.setActive(true);
        button.require<Label>("Text").setText(StrManager::getShouStr2(i) + " : " + title);
    }
}

void U2_3::UpdateText()
{
    // Runs first because it also finds the parts, and volListObj is used right after.
    showTitles();
    if (volListObj->activeSelf())
        labelChapters();
}

TextStoryReader* U2_3::textReader() const
{
    // The first component that implements TextStoryReader wins. The object keeps ownership of it.
    for (auto const& component : object().components())
        if (auto* reader = dynamic_cast<TextStoryReader*>(component.get()))
            return reader;
    return nullptr;
}

bool U2_3::readsAsText() const { return game().save_data->scenario_type != 0 && textReader(); }

std::string U2_3::loggedId() const { return game().getGengo() == 1 ? current_story_id + "_en" : current_story_id; }

void U2_3::goNovel()
{
    GameController& g = game();
    int const n = Util::getStoryFirstNo(current_char_no, g.select_story_no);
    g.select_sinario_no = 1;
    current_story_id = Util::getStoryFileName(current_char_no, g.select_story_kbn, n);
    if (readsAsText())
        StartTextStory();
    else
        StoryLaunch::of(g).startStory(current_story_id);
    AnalyticsManager::LogEvent("U_2_3", "MainStory_ReadStory", loggedId());
}

void U2_3::test(int no)
{
    GameController& g = game();
    g.select_sinario_no = no;
    // `no` counts from 1 within the volume, the file number from the volume's first story: button
    // 3 of a volume starting at 11 gives 3 + 11 - 1 = 13.
    current_story_id = Util::getStoryFileName(current_char_no, g.select_story_kbn,
        no + Util::getStoryFirstNo(current_char_no, g.select_story_no) - 1);
    if (readsAsText()) {
        AnalyticsManager::LogEvent("U_2_3", "MainStory_ReadStory", loggedId());
        StartTextStory();
    } else {
        StoryLaunch::of(g).startStory(current_story_id);
        AnalyticsManager::LogEvent("U_2_3", "MainStory_ReadStory", loggedId());
    }
}

void U2_3::StartTextStory()
{
    // Reads whatever id current_story_id holds, so that must be set before; without a reader
    // nothing happens.
    if (TextStoryReader* reader = textReader())
        reader->StartTextStory(current_story_id);
}

void U2_3::backTest()
{
    // commonScene switched the menu off, so its fade is started before the change to U2_2.
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
    game().changeScene(-1, SCENE_ID::U2_3, SCENE_ID::U2_2, -1);
}

}
