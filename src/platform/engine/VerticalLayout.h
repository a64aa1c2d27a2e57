#pragma once

#include "platform/engine/Component.h"

namespace qm {

// Stacks the active children top to bottom, `spacing` apart, inside `padding`. Children keep
// their x; with `stretch_width` they span the layout's width less the side padding. With
// `fit_height` the object's own height becomes what the children need.
//
// The engine lays out every live layout before it draws and before it hit-tests; code that
// reads positions right after changing the children calls apply().
class VerticalLayout : public ComponentOf<VerticalLayout> {
public:
    static constexpr std::string_view kTypeName = "VerticalLayout";
    static constexpr uint32_t kKindBit = ComponentKinds::VerticalLayout;

    float spacing = 0;
    float padding_top = 0;
    float padding_bottom = 0;
    float padding_left = 0;
    float padding_right = 0;
    bool stretch_width = false;
    bool fit_height = true;

    void apply();
    // Height the children need, padding included.
    float contentHeight() const;
};

}
