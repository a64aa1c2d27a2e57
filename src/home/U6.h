#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The news screen: every news item of the online database, newest first as the database keys
// them, with its date and body. Reached from the home screen; its back leads there.
class U6 : public SceneOf<U6>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U6";

    ObjectRef listView;
    // Shown while there is no news.
    ObjectRef emptyText;

    void declare() override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void commonScene() override;
    void backButton() override;
    void UpdateText() override;

    void ShowNewsList();
};

}
