/*
 * Builds a red bar with one centred line of text, in English or Japanese, and hands it to the
 * engine's root.
 */
#include "app/SavingRefusedNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"

namespace qm {

void showSavingRefusedNotice(Engine& engine, bool english)
{
    auto bar = Object::create("SavingRefused");
    bar->rect().anchor_min = {0, 1};
    bar->rect().anchor_max = {1, 1};
    bar->rect().pivot = {0.5f, 1};
    // The anchors span the parent's width, so a width of 0 adds nothing to it; the bar is 72 high
    // and hangs from the top edge.
    bar->rect().size = {0, 72};
    auto& background = bar->add<Image>();
    background.color = {0.55f, 0.08f, 0.08f, 1};
    background.raycast = false;

    auto text = Object::create("Text");
    text->rect().anchor_min = {0, 0};
    text->rect().anchor_max = {1, 1};
    // Taken off the stretched width, so the text is 32 narrower than the bar.
    text->rect().size = {-32, 0};
    auto& label = text->add<Label>();
    TextStyle& style = label.editStyle();
    style.font_size = 24;
    style.color = {1, 1, 1, 1};
    style.align = TextAlign::Center;
    style.vertical_align = TextVerticalAlign::Middle;
    label.setText(english ? "Your saved game cannot be opened: nothing is saved this time."
                          : "保存データを開けないため、今回の記録は保存されません。");
    // Ownership moves to the bar here and then to the root, so the text is styled and filled
    // beforehand.
    bar->addChild(std::move(text));
    // Last under the root, so that it is drawn over every screen.
    engine.root().addChild(std::move(bar));
}

}
