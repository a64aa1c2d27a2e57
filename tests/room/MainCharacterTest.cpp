/*
 * Checks that a character finds its pictures by the names of the objects around it, and that a
 * clone finds those in its own tree. Both tests build the same object tree in code and call bind
 * once it is complete. The first then asks for single layers by kind and layer number, while the
 * second binds only the original and puts its questions to the clone.
 */
#include "room/MainCharacter.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A character template as the room screens have it: layer pictures nested in groups.
ObjectPtr characterTemplate()
{
    auto root = Object::create("Chara");
    root->add<MainCharacter>();
    auto& body = root->addChild(Object::create("Body"));
    body.add<Image>();
    root->addChild(Object::create("Face")).add<Image>();
    for (std::string_view group : {"Outer", "Tops", "Bottoms", "Shoes", "Acces1", "Acces2", "Acces3"}) {
        auto& holder = body.addChild(Object::create(std::string(group)));
        for (std::string_view layer : {"_f", "_f2", "_b", "_b2"})
            holder.addChild(Object::create(std::string(group) + std::string(layer))).add<Image>();
    }
    return root;
}

TEST(MainCharacter, FindsLayersByTheTemplateNames)
{
    auto root = characterTemplate();
    auto& chara = root->need<MainCharacter>();
    chara.bind();

    struct Case {
        int kind, layer;
        std::string_view object;
    };
    // Kinds 0 to 3 lead to the garment groups and 104 to 106 to the three accessory groups. Layers
    // 0 to 3 are the endings _f, _f2, _b and _b2, so kind 105 with layer 3 gives Acces2_b2.
    Case const cases[] = {
        {0, 0, "Outer_f"}, {1, 1, "Tops_f2"}, {2, 2, "Bottoms_b"}, {3, 3, "Shoes_b2"},
        {104, 0, "Acces1_f"}, {105, 3, "Acces2_b2"}, {106, 2, "Acces3_b"},
    };
    for (auto const& c : cases) {
        auto* image = chara.GetPartImage(c.kind, c.layer);
        ASSERT_NE(image, nullptr) << c.object;
        EXPECT_EQ(image->object().name(), c.object);
    }
    // Each pair lies just outside a valid range: 4 follows the last garment group, 103 precedes
    // the first accessory group, and -1 and 4 enclose the four layers. They must give null, not a
    // neighbour's picture.
    for (auto const& [kind, layer] : {std::pair{4, 0}, std::pair{5, 0}, std::pair{103, 0}, std::pair{1, 4}, std::pair{1, -1}})
        EXPECT_EQ(chara.GetPartImage(kind, layer), nullptr) << kind << "/" << layer;
    ASSERT_NE(chara.body(), nullptr);
    EXPECT_EQ(chara.body()->object().name(), "Body");
    EXPECT_EQ(chara.face()->object().name(), "Face");
}

TEST(MainCharacter, CopyPointsAtItsOwnPictures)
{
    auto original = characterTemplate();
    original->need<MainCharacter>().bind();
    auto copy = original->clone();
    auto& chara = copy->need<MainCharacter>();
    auto* tops = chara.GetPartImage(1, 0);
    ASSERT_NE(tops, nullptr);
    // Addresses are compared because the names would prove nothing: the original has a Tops_f too.
    EXPECT_EQ(&tops->object(), copy->find("Body/Tops/Tops_f"));
    EXPECT_EQ(&chara.body()->object(), copy->find("Body"));
}

}
}
