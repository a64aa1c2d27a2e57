#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The bar over the novel player while a story is read, with the story's title.
class NovelPlayLayer : public BehaviourOf<NovelPlayLayer> {
public:
    static constexpr std::string_view kTypeName = "NovelPlayLayer";

    ObjectRef titleText;

    void declare() override { field("titleText", titleText); }
};

}
