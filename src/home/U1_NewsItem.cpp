#include "home/U1_NewsItem.h"

#include "core/GameController.h"
#include "home/U1.h"
#include "platform/engine/Label.h"

namespace qm {

void NewsItem::declare()
{
    field("dateText", dateText);
    field("contentText", contentText);
    field("titleFlag", titleFlag);
    handle("OnGoButtonClicked", [this] { OnGoButtonClicked(); });
}

void NewsItem::show(NewsData const& data, bool title)
{
    newsData = data;
    dateText->need<Label>().setText(data.date);
    contentText->need<Label>().setText((title ? data.titleStr : data.mainStr).GetString());
}

void NewsItem::SetInfo(NewsData const& data) { show(data, true); }

void NewsItem::SetMainInfo(NewsData const& data) { show(data, false); }

void NewsItem::UpdateText()
{
    if (newsData)
        contentText->need<Label>().setText((titleFlag ? newsData->titleStr : newsData->mainStr).GetString());
}

void NewsItem::OnGoButtonClicked()
{
    if (newsData && !(newsData->url.empty() && newsData->date.empty()))
        return;
    if (auto* home = dynamic_cast<U1*>(&GameController::Instance->GetScene(SCENE_ID::U1)))
        home->goU6();
}

}
