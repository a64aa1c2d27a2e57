/*
 * Shows one document of the content list in a scrolling view. init fills in title and body, sizes
 * the body to its text and the content to the body, then fades in and scrolls to the top. Either
 * way of closing needs the fade-in to have ended: close destroys the viewer, closeNotDestroy only
 * hides it.
 */
#include "home/U7_View.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"

#include <string>

namespace qm {

namespace {

// Drops the slash before each "<", so "/<b>" becomes "<b>". The search goes on behind the restored
// bracket, so "//<" ends as "/<" and is not reduced again.
std::string unescapeMarkup(std::string text)
{
    for (size_t at = text.find("/<"); at != std::string::npos; at = text.find("/<", at + 1))
        text.erase(at, 1);
    return text;
}

}

void U7_View::declare()
{
    handle("close", [this] { close(); });
    handle("closeNotDestroy", [this] { closeNotDestroy(); });
}

void U7_View::init(int no)
{
    Object& self = object();
    StrList const& documents = GameController::Instance->str_list->U7;
    std::string const id = std::to_string(no);
    self.require<Label>("Bg/Image/Text").setText(StrManager::getPara(documents, id, 1));
    Object& body = self.require("Bg/ListView/Content/Text1");
    Label& text = body.need<Label>();
    // The text must be set before preferredHeight is read, as the height depends on it.
    text.setText(unescapeMarkup(StrManager::getPara(documents, id, 3)));
    // The body is as tall as its text, so that the list scrolls over all of it.
    body.setSize({body.size().x, text.preferredHeight()});
    Object& content = self.require("Bg/ListView/Content");
    // Adds the body's vertical offset twice, once for each end: a body 500 high at y -20 gives 500
    // + 40 = 540.
    content.setSize({content.size().x, body.size().y - body.localPosition().y * 2});
    flg = false;
    fadeInFromTransparent(self, [this] { flg = true; });
    self.require<ScrollView>("Bg/ListView").setVerticalNormalizedPosition(1);
}

void U7_View::close()
{
    if (!flg)
        return;
    flg = false;
    fadeOutAndDestroy(object());
}

void U7_View::closeNotDestroy()
{
    if (!flg)
        return;
    flg = false;
    // The viewer may be gone when the fade ends, so the callback holds a reference it can test
    // instead of using this.
    fadeOutThen(object(), [ref = ObjectRef(object())] {
        if (Object* viewer = ref.get())
            viewer->setActive(false);
    });
}

U7_View* openDocumentViewer(ObjectPtr const& view_popup, Object& parent, int no)
{
    U7_View* viewer = openPopUp<U7_View>(view_popup, parent, "document viewer");
    if (viewer)
        viewer->init(no);
    return viewer;
}

}
