/*
 * Ties each story screen, popup and list item to a name in the registry, so that it can be looked
 * up by that name. Each call gives a class as the template argument and the same class's kTypeName
 * as the key; the function keeps no state of its own and opens no screen. A new story behaviour
 * needs its header among the includes and its own line here.
 */
#include "story/StoryScreens.h"

#include "platform/engine/Behaviour.h"
#include "story/AdvController.h"
#include "story/AutoSaveButton.h"
#include "story/NovelPlayLayer.h"
#include "story/NovelUi.h"
#include "story/StoryLaunch.h"
#include "story/U2_1.h"
#include "story/U2_2.h"
#include "story/U2_2_story.h"
#include "story/TextStoryPage.h"
#include "story/U2_3.h"
#include "story/U2_3_LogStory.h"
#include "story/U3_2_LogStory.h"
#include "story/U3_1.h"
#include "story/U3_2.h"
#include "story/U3_2_Story.h"
#include "story/U3_PopUpBuyTan.h"
#include "story/U5_3_PopUpBuy.h"
#include "story/U9_LoadPopUp.h"
#include "story/U9_SioriPopUp2.h"
#include "story/NovelSaveLoadItem.h"
#include "story/NovelSaveLoadView.h"
#include "story/U9.h"
#include "story/U9_SaveLoadItemOne2.h"
#include "story/U9_SioriPopUp.h"

#include <string>

namespace qm {

// The class and the name in a line must belong together. The compiler would accept one class
// paired with another's kTypeName, so a copied line has to be changed in both places.
void registerStoryScreens(BehaviourRegistry& registry)
{
    // The names are held as string_view constants, as in TextStoryPage, and C++ does not turn a
    // string_view into a std::string implicitly, hence the explicit conversion.
    registry.add<StoryLaunch>(std::string(StoryLaunch::kTypeName));
    registry.add<NovelUi>(std::string(NovelUi::kTypeName));
    registry.add<NovelPlayLayer>(std::string(NovelPlayLayer::kTypeName));
    registry.add<AdvController>(std::string(AdvController::kTypeName));
    registry.add<U2_1>(std::string(U2_1::kTypeName));
    registry.add<U2_2>(std::string(U2_2::kTypeName));
    registry.add<U2_2_story>(std::string(U2_2_story::kTypeName));
    registry.add<U2_3>(std::string(U2_3::kTypeName));
    registry.add<U2_3_LogStory>(std::string(U2_3_LogStory::kTypeName));
    registry.add<U3_2_LogStory>(std::string(U3_2_LogStory::kTypeName));
    registry.add<TextStoryPage>(std::string(TextStoryPage::kTypeName));
    registry.add<AutoSaveButton>(std::string(AutoSaveButton::kTypeName));
    registry.add<U3_1>(std::string(U3_1::kTypeName));
    // U3_1Item has no include named after it and comes in through another story header, as does
    // U3_PopUpPointNo below.
    registry.add<U3_1Item>(std::string(U3_1Item::kTypeName));
    registry.add<U3_2>(std::string(U3_2::kTypeName));
    registry.add<U3_2_Story>(std::string(U3_2_Story::kTypeName));
    registry.add<U3_PopUpBuyTan>(std::string(U3_PopUpBuyTan::kTypeName));
    registry.add<U5_3_PopUpBuy>(std::string(U5_3_PopUpBuy::kTypeName));
    registry.add<U3_PopUpPointNo>(std::string(U3_PopUpPointNo::kTypeName));
    registry.add<U9_LoadPopUp>(std::string(U9_LoadPopUp::kTypeName));
    registry.add<U9_SioriPopUp2>(std::string(U9_SioriPopUp2::kTypeName));
    registry.add<U9_SioriPopUp>(std::string(U9_SioriPopUp::kTypeName));
    registry.add<U9>(std::string(U9::kTypeName));
    registry.add<U9_SaveLoadItemOne2>(std::string(U9_SaveLoadItemOne2::kTypeName));
    registry.add<NovelSaveLoadView>(std::string(NovelSaveLoadView::kTypeName));
    registry.add<NovelSaveLoadItem>(std::string(NovelSaveLoadItem::kTypeName));
}

}
