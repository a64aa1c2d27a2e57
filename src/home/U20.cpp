#include "home/U20.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "home/KiyakuPopUp.h"
#include "home/PopUp.h"
#include "home/U7_GengopopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

}

void U20::declare()
{
    field("popup", popup);
    field("kiyaku", kiyaku);
    field("gengo_popup", gengo_popup);
    handle("goStart", [this] { goStart(); });
    handle("gengo", [this] { gengo(); });
}

void U20::setU0Text(std::string_view path, std::string_view id)
{
    object().require<Label>(path).setText(StrManager::getU0Str(*game().str_list, id));
}

void U20::init()
{
    bool const english = game().getGengo() == 1;
    object().require("Bg/Title/TitleJp").setActive(!english);
    object().require("Bg/Title/TitleEn").setActive(english);
    setU0Text("Bg/Text", "2");
    setU0Text("Bg/Start/Text", "1");
    setU0Text("Bg/Gengo/Text", "4");
}

void U20::fadeInPart(std::string_view path, std::function<void()> done)
{
    fadeInFromTransparent(object().require(path), std::move(done));
}

void U20::StartScene()
{
    object().setActive(true);
    SetOpacity(1);
    fadeInPart("Bg/Title", [this] {
        fadeInPart("Bg/Text", [this] {
            fadeInPart("Bg/Gengo");
            fadeInPart("Bg/Start", [this] {
                if (game().save_data->init_kbn == 0)
                    openTerms();
                else
                    flg = true;
            });
        });
    });
}

void U20::openTerms()
{
    if (!kiyaku) {
        log::error("The terms of use cannot be shown: the title has no template for them");
        flg = true;
        return;
    }
    Object& terms = instantiate(*kiyaku, *game().pop_up_layer);
    terms.need<KiyakuPopUp>().open(*this);
}

void U20::goStart()
{
    if (!flg)
        return;
    flg = false;
    close();
}

void U20::close()
{
    fadeOutAndDestroy(object());
}

void U20::gengo()
{
    if (flg)
        openLanguagePopUp(gengo_popup, *game().pop_up_layer);
}

void registerTitleScreens(BehaviourRegistry& registry, GameEnvironment& environment)
{
    registry.add(std::string(U20::kTypeName), [&environment] { return std::make_unique<U20>(environment); });
    registry.add(std::string(KiyakuPopUp::kTypeName),
        [&environment] { return std::make_unique<KiyakuPopUp>(environment); });
}

}
