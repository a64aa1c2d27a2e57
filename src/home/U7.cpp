/*
 * Runs the settings screen and opens its pop-ups, panels and web pages. init starts the fade-in,
 * and flg turns true only when that fade ends; until then, and again once closing begins, the menu
 * actions return without effect. The pop-ups are built from templates under the parent that
 * fromReading selects, so the same code serves the settings over the screens and those inside the
 * novel layer. Closing hides the object instead of destroying it, which is why init resets the
 * panels and the buttons.
 */
#include "home/U7.h"

#include "core/GameController.h"
#include "core/PopUp.h"
#include "home/U7_GengopopUp.h"
#include "home/U7_Hikitugi_Setting.h"
#include "home/U7_Hikitugi_popUp.h"
#include "home/U7_View.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/services/SystemServices.h"

namespace qm {

// Joins root, language folder and page folder. With root "r", number 9 and language 1 give
// "r/en/contact/"; number 8 and language 0 give "r/", as the top page has no folder of its own.
std::string webPageUrl(std::string_view site_root, int no, int gengo)
{
    // This check must come first: it keeps no - 7 within the three entries of kPages, and back()
    // below needs a string that is not empty.
    if (site_root.empty() || no < 7 || no > 9)
        return {};
    static constexpr std::string_view kPages[] = {"about/", "", "contact/"};
    std::string url(site_root);
    if (url.back() != '/')
        url += '/';
    if (gengo != 0)
        url += "en/";
    url += kPages[no - 7];
    return url;
}

void U7::declare()
{
    field("gengo_popup", gengo_popup);
    field("hikitugi_popup", hikitugi_popup);
    field("view_popup", view_popup);
    field("speciallawview_popup", speciallawview_popup);
    field("credits_popup", credits_popup);
    field("fromReading", fromReading);
    handle("backButton", [this] { backButton(); });
    handle("select", [this](HandlerCall const& call) { select(call.intArg()); });
    handle("hikitugi", [this] { hikitugi(); });
    handle("view", [this](HandlerCall const& call) { view(call.intArg()); });
    handle("readingPrefs", [this] { readingPrefs(); });
    handle("ShowSpecialLaw", [this](HandlerCall const& call) { ShowSpecialLaw(call.intArg() != 0); });
    handle("ShowCredits", [this](HandlerCall const& call) { ShowCredits(call.intArg() != 0); });
}

void U7::init()
{
    flg = false;
    Object& self = object();
    // Above the reading screen, which the novel player built after the panel.
    if (fromReading)
        self.setAsLastSibling();
    // The object outlives a close, so a panel left open last time would still be showing without
    // these two calls.
    ShowSpecialLaw(false);
    ShowCredits(false);
    if (Object* setting = self.find("Body/Menu/Setting")) {
        setting->need<Button>().interactable = !fromReading;
        // Shown faded while it cannot be pressed.
        setting->need<Image>().color.a = fromReading ? 0.45f : 1.f;
    }
    // Without a site root webPageUrl returns an empty address for every number, so the links are
    // hidden.
    self.require("Body/Links").setActive(!environment_->site_root.empty());
    fadeInFromTransparent(self, [this] { flg = true; });
}

void U7::backButton()
{
    if (!flg)
        return;
    flg = false;
    // flg is already false here, so a second press during the fade cannot start another one.
    fadeOutThen(object(), [this] { object().setActive(false); });
}

void U7::onBack()
{
    // Closes one layer per press: the legal notice is looked at first, then the credits, and the
    // settings close only when neither is active.
    for (ObjectRef const* panel : {&speciallawview_popup, &credits_popup}) {
        if (Object* shown = panel->get(); shown && shown->activeSelf()) {
            shown->setActive(false);
            return;
        }
    }
    backButton();
}

Object& U7::popUpParent() const { return qm::popUpParent(fromReading); }

void U7::select(int no)
{
    if (!flg)
        return;
    // Number 1 is the language pop-up. The rest go to webPageUrl, so 7 to 9 open a page and a
    // number such as 2 ends at the empty address without a log line.
    if (no == 1) {
        openLanguagePopUp(gengo_popup, popUpParent());
        return;
    }
    std::string const url = webPageUrl(environment_->site_root, no, GameController::Instance->getGengo());
    if (url.empty())
        return;
    log::info("Opening " + url);
    // The system services may be absent, so the pointer is tested before the call; both cases end
    // in the same warning.
    if (!environment_->system || !environment_->system->openUrl(url))
        log::warning("The web page could not be opened");
}

void U7::hikitugi()
{
    if (!flg)
        return;
    if (auto* screen = openPopUp<U7_Hikitugi_Setting>(hikitugi_popup, popUpParent(), "data-transfer screen"))
        screen->init();
}

void U7::view(int no)
{
    if (flg)
        openDocumentViewer(view_popup, popUpParent(), no);
}

void U7::readingPrefs()
{
    if (!flg)
        return;
    if (NovelPlayer* player = GameController::Instance->novelPlayer())
        player->openPrefs(popUpParent());
    else
        log::error("The reading preferences cannot be opened: no novel player");
}

void U7::ShowSpecialLaw(bool visible)
{
    if (Object* panel = speciallawview_popup.get())
        panel->setActive(visible);
}

void U7::ShowCredits(bool visible)
{
    if (Object* panel = credits_popup.get())
        panel->setActive(visible);
}

// The factories hold the environment by reference and run later, whenever a behaviour is created
// by name, so the environment must outlive the registry's use of them. The types added without a
// lambda take no environment.
void registerSettingsScreens(BehaviourRegistry& registry, GameEnvironment& environment)
{
    registry.add(std::string(U7::kTypeName), [&environment] { return std::make_unique<U7>(environment); });
    registry.add(std::string(U7_GengopopUp::kTypeName),
        [&environment] { return std::make_unique<U7_GengopopUp>(environment); });
    registry.add<U7_View>(std::string(U7_View::kTypeName));
    registry.add(std::string(U7_Hikitugi_Setting::kTypeName),
        [&environment] { return std::make_unique<U7_Hikitugi_Setting>(environment); });
    registry.add<U7_Hikitugi_popUp>(std::string(U7_Hikitugi_popUp::kTypeName));
}

}
