/*
 * Ties a character's picture fields to objects and hands out their images. declare() offers each
 * field by name, and bind() fills those without a live object by searching the tree below this
 * one. Both build the layer names from the same two tables. The getters follow the reference at
 * each call, so they give null once an object is gone.
 */
#include "room/MainCharacter.h"

#include <string>

namespace qm {
namespace {

struct Group {
    std::string_view name;
    int kind;
};

// The number is what groupOf switches on. A group added here needs a case there, since declare()
// and bind() use its result without a null test.
constexpr std::array<Group, 7> groups{{
    {"Outer", 0}, {"Tops", 1}, {"Bottoms", 2}, {"Shoes", 3}, {"Acces1", 104}, {"Acces2", 105}, {"Acces3", 106},
}};
// The position is the layer index: "Tops" with layer 3 makes "Tops_b2".
constexpr std::array<std::string_view, MainCharacter::LAYERS> layer_suffixes{"_f", "_f2", "_b", "_b2"};

// Searches depth first, a child's whole subtree before its next sibling, and takes the first
// match; the root's own name is not tested.
Object* findBelow(Object const& root, std::string_view name)
{
    for (auto const& child : root.children()) {
        if (child->name() == name)
            return child.get();
        if (auto* found = findBelow(*child, name))
            return found;
    }
    return nullptr;
}

Image* imageOf(ObjectRef const& ref)
{
    auto* object = ref.get();
    return object ? object->get<Image>() : nullptr;
}

// A template so that const and non-const callers share one switch; the returned pointer is const
// when Self is.
template <class Self>
auto groupOf(Self& self, int kind) -> decltype(&self.tops)
{
    switch (kind) {
    case 0: return &self.outers;
    case 1: return &self.tops;
    case 2: return &self.bottoms;
    case 3: return &self.shoes;
    case 104: return &self.access1;
    case 105: return &self.access2;
    case 106: return &self.access3;
    default: return nullptr;
    }
}

void bindByName(Object const& root, ObjectRef& ref, std::string_view name)
{
    // A live reference stays, so an object chosen by the layout wins and bind() can be called
    // again.
    if (ref.alive())
        return;
    if (auto* found = findBelow(root, name))
        ref = *found;
}

}

void MainCharacter::declare()
{
    field("bodyImg", bodyImg);
    field("faceImg", faceImg);
    for (auto const& g : groups)
        for (int layer = 0; layer < LAYERS; ++layer)
            field(std::string(g.name) + std::string(layer_suffixes[static_cast<size_t>(layer)]),
                (*groupOf(*this, g.kind))[static_cast<size_t>(layer)]);
}

void MainCharacter::bind()
{
    auto const& root = object();
    bindByName(root, bodyImg, "Body");
    bindByName(root, faceImg, "Face");
    for (auto const& g : groups)
        for (int layer = 0; layer < LAYERS; ++layer)
            bindByName(root, (*groupOf(*this, g.kind))[static_cast<size_t>(layer)],
                std::string(g.name) + std::string(layer_suffixes[static_cast<size_t>(layer)]));
}

Image* MainCharacter::body() const { return imageOf(bodyImg); }

Image* MainCharacter::face() const { return imageOf(faceImg); }

Image* MainCharacter::GetPartImage(int kind, int layer) const
{
    auto const* layers = groupOf(*this, kind);
    if (!layers || layer < 0 || layer >= LAYERS)
        return nullptr;
    return imageOf((*layers)[static_cast<size_t>(layer)]);
}

}
