/*
 * Fills one news row and keeps a copy of its data, so that a language refresh can redraw it
 * without the caller. Both setters and the refresh end in showContent, which can also fit the
 * row's height to its text.
 */
#include "home/U1_NewsItem.h"

#include "core/GameController.h"
#include "platform/engine/Label.h"

namespace qm {

void NewsItem::declare()
{
    field("dateText", dateText);
    field("contentText", contentText);
    field("titleFlag", titleFlag);
    field("fitPadding", fitPadding);
    handle("OnGoButtonClicked", [this] { OnGoButtonClicked(); });
}

void NewsItem::SetInfo(NewsData const& data)
{
    newsData = data;
    dateText->need<Label>().setText(data.date);
    showContent(data.titleStr.GetString());
}

void NewsItem::SetMainInfo(NewsData const& data)
{
    newsData = data;
    dateText->need<Label>().setText(data.date);
    showContent(data.mainStr.GetString());
}

void NewsItem::UpdateText()
{
    // Empty until a setter has run. titleFlag must agree with the setter used, or a refresh swaps
    // title and body.
    if (newsData)
        showContent((titleFlag ? newsData->titleStr : newsData->mainStr).GetString());
}

void NewsItem::showContent(std::string const& text)
{
    Object& content = *contentText;
    Label& label = content.need<Label>();
    label.setText(text);
    if (fitPadding < 0)
        return;
    content.setSize({content.size().x, label.preferredHeight()});
    // Local y runs downwards as negative: a label at -40, 100 high, with padding 10 gives a row of
    // 40 + 100 + 10 = 150.
    float const top = -content.localPosition().y;
    object().setSize({object().size().x, top + content.size().y + fitPadding});
}

void NewsItem::OnGoButtonClicked()
{
    // A row of the home screen's news opens the news screen, where each entry is read whole.
    GameController& game = *GameController::Instance;
    if (game.getNowSceneID() == SCENE_ID::U1)
        game.goU1ToU6();
}

}
