/*
 * Runs one volume's button in the volume list: it shows either a coming-soon month or the reading
 * progress, and handles the tap. The volume number comes from the object's name, so the button
 * must be named before its state is set or it is tapped. A tap either opens the autosave question
 * or stores the selection in the game controller and lets the list screen move on.
 */
#include "story/U2_2_story.h"

#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "data/ReadingRewards.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "story/U2_2.h"
#include "story/U9_LoadPopUp.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

const LocalizeString comingSoon{"Coming Soon {0}年{1}月公開予定！", "Coming Soon {0}/{1}"};
const LocalizeString comingSoonUnknown{"Coming Soon -年-月公開予定！", "Coming Soon --/--"};
// The placeholders are chapters read, total, next chapter and its title. Both languages must keep
// this numbering, because showProgress passes the values in that order.
const LocalizeString progressStr{"{0}/{1}章 読了・次は{2}「{3}」", "{0}/{1} read · Next: {2} {3}"};
const LocalizeString finishedStr{"全{0}章 読了", "All {0} chapters read"};

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}

void U2_2_story::declare()
{
    field("normal", normal);
    field("hikassei", hikassei);
    handle("goU2_3", [this] { goU2_3(); });
}

// A name that does not parse as a number gives volume 0.
int U2_2_story::volume() const { return parseInt(object().name()).value_or(0); }

// Takes a four-digit year, a slash and a month of one or two digits: "2024/5" gives 2024 and 5.
// "2024/13" fails the month range, and "2024/5/1" fails because everything after the first slash
// counts as the month.
std::optional<U2_2_story::YearMonth> U2_2_story::parseReleaseDate(std::string_view date)
{
    size_t const slash = date.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view const year = date.substr(0, slash);
    std::string_view const month = date.substr(slash + 1);
    if (year.size() != 4 || !allDigits(year) || month.empty() || month.size() > 2 || !allDigits(month))
        return std::nullopt;
    // The checks above leave at most four digits, so the values fit an int and can be dereferenced
    // directly.
    int const y = *parseInt(year);
    int const m = *parseInt(month);
    if (y < 1 || m < 1 || m > 12)
        return std::nullopt;
    return YearMonth{y, m};
}

void U2_2_story::SetReleaseInfo()
{
    MainStoryReleaseInfo const* info = game().IsInReleaseList(game().select_char_no, volume());
    Button& button = object().need<Button>();
    Image& image = object().need<Image>();
    Label& label = object().require<Label>("Text");
    // Both conditions are needed: a volume on the release list stays an ordinary button while
    // isDistributed is false. Each branch sets the same properties, so a later call can switch the
    // button either way.
    if (info && game().isDistributed) {
        if (auto date = parseReleaseDate(info->date))
            label.setText(StrManager::format(comingSoon.GetString(), {std::to_string(date->year), std::to_string(date->month)}));
        else
            label.setText(comingSoonUnknown.GetString());
        button.interactable = false;
        image.setSprite(hikassei);
        label.setColor(hikasseiTextColor);
        showProgress(false);
    } else {
        button.interactable = true;
        image.setSprite(normal);
        label.setColor(normalTextColor);
        showProgress(true);
    }
}

void U2_2_story::showProgress(bool shown)
{
    // The progress part is optional; a button without one skips all of this.
    Object* progress = object().find("Progress");
    if (!progress)
        return;
    progress->setActive(shown);
    if (!shown)
        return;
    GameController const& g = game();
    int const pair = g.select_char_no;
    int const v = volume();
    int const chapters = Util::getShoLastNo(pair, v);
    int const read = rewards::chaptersRead(*g.save_data, pair, v);
    std::optional<int> const next = rewards::nextChapter(*g.save_data, pair, v);
    std::string text;
    // Having no next chapter is what selects the finished text; the count of chapters read is not
    // compared with the total.
    if (!next) {
        text = StrManager::format(finishedStr.GetString(), {std::to_string(chapters)});
    } else {
        StrItem const* row = Util::getIdToStrItem(g.str_list->Story, rewards::chapterClaim(pair, v, *next));
        // Without a matching row the title stays empty and the rest of the line is still shown.
        std::string const title = row ? (g.getGengo() == 1 ? row->ENG2 : row->JP2) : std::string();
        text = StrManager::format(progressStr.GetString(),
            {std::to_string(read), std::to_string(chapters), StrManager::getShouStr(*next), title});
    }
    progress->need<Label>().setText(text);
}

void U2_2_story::goU2_3()
{
    int const v = volume();
    U2_2& list = game().GetScene(SCENE_ID::U2_2).object().need<U2_2>();
    // Text mode reads from the volume's start: the autosave is the novel player's.
    if (game().save_data->adv_auto && game().save_data->scenario_type == 0) {
        // Once the question is up, the tap ends here with the selection below left unwritten. If
        // no question could be opened, the tap goes on as if there were no autosave.
        if (U9_LoadPopUp* question = U9_LoadPopUp::open(list.loadpopup, *game().pop_up_layer)) {
            question->initU2(v);
            return;
        }
    }
    // Both fields are set before the list moves on, so the selection is in place when goU2_3 runs.
    game().story_go_kbn = -1;
    game().select_story_no = v;
    list.goU2_3(v);
}

}
