#pragma once

#include "content/NewsData.h"
#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string_view>

namespace qm {

// One news entry: a date and the title (home screen) or the body (news screen) in the
// player's language. On the home screen an entry without a date and an address leads to the
// news screen; a dated entry is information only, and its button takes no taps.
class NewsItem : public BehaviourOf<NewsItem>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "NewsItem";

    std::optional<NewsData> newsData;
    ObjectRef dateText;
    ObjectRef contentText;
    bool titleFlag = true;
    // The entry grows to its text: the content label to the text's height and the entry to the
    // label's bottom plus this padding. Negative: the entry keeps the layout's height.
    float fitPadding = -1;

    void declare() override;
    void onEnable() override { UpdateText(); }

    void SetInfo(NewsData const& data);
    void SetMainInfo(NewsData const& data);
    void UpdateText() override;
    void OnGoButtonClicked();

private:
    void showContent(std::string const& text);
};

}
