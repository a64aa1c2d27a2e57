#pragma once

#include "content/NewsData.h"
#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string_view>

namespace qm {

// One news entry: a date and the title (home screen) or the body (news screen) in the
// player's language. Tapping an entry without a date or an address opens the news screen.
class NewsItem : public BehaviourOf<NewsItem>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "NewsItem";

    std::optional<NewsData> newsData;
    ObjectRef dateText;
    ObjectRef contentText;
    bool titleFlag = true;

    void declare() override;
    void onEnable() override { UpdateText(); }

    void SetInfo(NewsData const& data);
    void SetMainInfo(NewsData const& data);
    void UpdateText() override;
    void OnGoButtonClicked();

private:
    void show(NewsData const& data, bool title);
};

}
