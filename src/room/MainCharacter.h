#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Image.h"

#include <array>
#include <string_view>

namespace qm {

// One main character as drawn in the room and the shop: body, face and four pictures for each
// of seven layer groups (0 front "-f", 1 second front "-f2", 2 back "-b", 3 second back "-b2").
// A layout may point each field at an object; any left unset is found below this object by the
// character template's names: "Body", "Face", and the group name with the layer ("Tops_f",
// "Acces2_b2").
class MainCharacter : public BehaviourOf<MainCharacter> {
public:
    static constexpr std::string_view kTypeName = "MainCharacter";
    static constexpr int LAYERS = 4;
    using Layers = std::array<ObjectRef, LAYERS>;

    ObjectRef bodyImg;
    ObjectRef faceImg;
    Layers tops, bottoms, outers, access1, access2, access3, shoes;

    void declare() override;
    void start() override { bind(); }
    // Fills every unset or gone field from the template's names.
    void bind();

    Image* body() const;
    Image* face() const;
    // The picture of a layer: kinds 0 outer, 1 tops, 2 bottoms, 3 shoes, 104..106 the three
    // accessory groups; null for any other kind or layer, or when the picture is missing.
    Image* GetPartImage(int kind, int layer) const;
};

// Marks where a visiting friend is shown; it holds nothing of its own.
class SubCharacter : public BehaviourOf<SubCharacter> {
public:
    static constexpr std::string_view kTypeName = "SubCharacter";
};

}
