/*
 * Holds the table that turns layout JSON into components: each type name maps to a factory and to
 * setters keyed by property name. A caller finds a kind with findComponentKind, makes the
 * component, then hands each JSON value to the setter of that property, which checks the JSON type
 * and range and either stores the value or returns an error text. The other two functions look at
 * a finished component: bindingsOf lists its handler bindings, and checkReferences resolves the
 * object paths it stores. That check needs the objects around the component in place, since it
 * walks the tree.
 */
#include "platform/engine/LayoutComponents.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Object.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"

namespace qm {

using nlohmann::json;
using Error = std::optional<std::string>;

namespace {

// Like the other setters for plain values below, this leaves the target as it was when it refuses
// the value, so a default set by the component survives a bad property. Numbers such as 0 and 1
// are not taken for booleans.
Error setBool(bool& target, json const& v)
{
    if (!v.is_boolean())
        return "expected true or false";
    target = v.get<bool>();
    return std::nullopt;
}

// Accepts whole and fractional JSON numbers alike, so both 4 and 4.5 work, and negative ones too.
Error setFloat(float& target, json const& v)
{
    if (!v.is_number())
        return "expected a number";
    target = v.get<float>();
    return std::nullopt;
}

// The type test must come first: get<double> throws on a value that is neither a number nor a
// boolean, and the || stops before it is reached.
Error setNonNegative(float& target, json const& v)
{
    if (!v.is_number() || v.get<double>() < 0)
        return "expected a number of at least 0";
    target = v.get<float>();
    return std::nullopt;
}

// Both ends are allowed, so 0 and 1 pass and 1.01 is refused rather than clamped.
Error setFraction(float& target, json const& v)
{
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
        return "expected a number from 0 to 1";
    target = v.get<float>();
    return std::nullopt;
}

Error setString(std::string& target, json const& v)
{
    if (!v.is_string())
        return "expected a string";
    target = v.get<std::string>();
    return std::nullopt;
}

// Returns -1 for anything that is not a hex digit, which setColor relies on to tell a bad
// character from the value 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses two hex digits per channel into the range 0 to 1. "#FF8000" gives 255, 128 and 0, stored
// as 1, about 0.502 and 0, and alpha stays at its preset 1.
Error setColor(Color& target, json const& v)
{
    Error bad = "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!v.is_string())
        return bad;
    std::string s = v.get<std::string>();
    // Only these two lengths get through, so the loop below can read digits in pairs without
    // running past the end. The size test also guards s[0] against an empty string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return bad;
    float parts[4] = {1, 1, 1, 1};
    // With 7 characters the loop runs for i = 0 to 2 and leaves parts[3] alone; with 9 it also
    // runs for i = 3 and reads the alpha digits at positions 7 and 8.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]);
        int lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return bad;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only after each pair has been read, so a bad digit late in the text does not leave
    // a half-changed colour.
    target = {parts[0], parts[1], parts[2], parts[3]};
    return std::nullopt;
}

// Takes the short form, a bare handler name with an empty arg, or the object form with an optional
// arg. An empty handler name is an error in both.
Error setBinding(HandlerBinding& target, json const& v)
{
    Error bad = "expected a handler name or {\"handler\": name, \"arg\": text}";
    if (v.is_string()) {
        target = {v.get<std::string>(), {}};
        return target.name.empty() ? Error("handler name is empty") : std::nullopt;
    }
    // The contains test has to precede v["handler"], because indexing a const json object with a
    // missing key is undefined behaviour.
    if (!v.is_object() || !v.contains("handler") || !v["handler"].is_string())
        return bad;
    // The object form is gathered in a local, so an unknown key or a bad arg returns without
    // touching the target.
    HandlerBinding b{v["handler"].get<std::string>(), {}};
    for (auto const& [key, value] : v.items()) {
        if (key == "handler")
            continue;
        // Unknown keys are reported instead of skipped, so a misspelt "arg" shows up as a problem
        // and not as a handler called without its argument.
        if (key != "arg")
            return "unknown key \"" + key + "\" in a handler binding";
        // Integers are kept as decimal text, so 3 and "3" give the same arg. Fractions, booleans
        // and null fall through to the error.
        if (value.is_string())
            b.arg = value.get<std::string>();
        else if (value.is_number_integer())
            b.arg = std::to_string(value.get<int64_t>());
        else
            return "the arg of a handler binding is a string or an integer";
    }
    if (b.name.empty())
        return "handler name is empty";
    target = std::move(b);
    return std::nullopt;
}

// Wraps a setter for the concrete type T as one that takes a Component. The static_cast is
// unchecked, so a setter may only be applied to a component made by the same table entry, or at
// least to one that really is a T.
template <class T, class F>
ComponentKind::Setter prop(F member_setter)
{
    return [member_setter](Component& c, json const& v) { return member_setter(static_cast<T&>(c), v); };
}

// Expands to one property entry, the JSON key with a setter that passes the named member to one of
// the helpers above. It suits plain members; properties that must go through a method of the
// component are written out as lambdas.
#define QM_PROP(T, name, setter, member) \
    {name, prop<T>([](T& c, json const& v) { return setter(c.member, v); })}

// Builds the whole table. To add a property, add an entry under its kind; a new handler property
// also needs a line in bindingsOf, and a new path property needs a check in checkReferences, as
// neither function reads this table.
std::map<std::string, ComponentKind, std::less<>> makeKinds()
{
    std::map<std::string, ComponentKind, std::less<>> kinds;

    kinds["OpacityGroup"] = {[] { return std::make_unique<OpacityGroup>(); },
        {QM_PROP(OpacityGroup, "alpha", setFraction, alpha),
            QM_PROP(OpacityGroup, "interactable", setBool, interactable),
            QM_PROP(OpacityGroup, "blocksRaycasts", setBool, blocks_raycasts)}};

    kinds["Image"] = {[] { return std::make_unique<Image>(); },
        {{"sprite", prop<Image>([](Image& c, json const& v) -> Error {
              // The value is checked into a local first, so setSprite is only called with a real
              // string.
              std::string path;
              if (auto e = setString(path, v))
                  return e;
              c.setSprite(path);
              return std::nullopt;
          })},
            QM_PROP(Image, "color", setColor, color),
            QM_PROP(Image, "preserveAspect", setBool, preserve_aspect),
            QM_PROP(Image, "raycast", setBool, raycast),
            QM_PROP(Image, "stream", setBool, stream)}};

    kinds["RawImage"] = {[] { return std::make_unique<RawImage>(); },
        {QM_PROP(RawImage, "color", setColor, color), QM_PROP(RawImage, "raycast", setBool, raycast)}};

    kinds["Label"] = {[] { return std::make_unique<Label>(); },
        {{"text", prop<Label>([](Label& c, json const& v) -> Error {
              std::string text;
              if (auto e = setString(text, v))
                  return e;
              c.setText(std::move(text));
              return std::nullopt;
          })},
            {"fontSize", prop<Label>([](Label& c, json const& v) -> Error {
                 // Zero is refused here, unlike in setNonNegative, so a font size is strictly
                 // positive.
                 if (!v.is_number() || v.get<double>() <= 0)
                     return "expected a number above 0";
                 c.setFontSize(v.get<float>());
                 return std::nullopt;
             })},
            {"color", prop<Label>([](Label& c, json const& v) { return setColor(c.editStyle().color, v); })},
            {"bold", prop<Label>([](Label& c, json const& v) { return setBool(c.editStyle().bold, v); })},
            {"italic", prop<Label>([](Label& c, json const& v) { return setBool(c.editStyle().italic, v); })},
            {"lineSpacing", prop<Label>([](Label& c, json const& v) { return setNonNegative(c.editStyle().line_spacing, v); })},
            {"wrap", prop<Label>([](Label& c, json const& v) -> Error {
                 // The style holds an enum and not a bool, so the flag is read into a local and
                 // then translated.
                 bool wrap = true;
                 if (auto e = setBool(wrap, v))
                     return e;
                 c.editStyle().wrap = wrap ? TextWrap::Wrap : TextWrap::NoWrap;
                 return std::nullopt;
             })},
            {"align", prop<Label>([](Label& c, json const& v) -> Error {
                 // A value that is not a string becomes an empty one, matches no branch and so
                 // ends in the same error as an unknown word. The comparison is case-sensitive.
                 std::string s = v.is_string() ? v.get<std::string>() : "";
                 if (s == "left")
                     c.editStyle().align = TextAlign::Left;
                 else if (s == "center")
                     c.editStyle().align = TextAlign::Center;
                 else if (s == "right")
                     c.editStyle().align = TextAlign::Right;
                 else
                     return "expected \"left\", \"center\" or \"right\"";
                 return std::nullopt;
             })},
            {"verticalAlign", prop<Label>([](Label& c, json const& v) -> Error {
                 std::string s = v.is_string() ? v.get<std::string>() : "";
                 if (s == "top")
                     c.editStyle().vertical_align = TextVerticalAlign::Top;
                 else if (s == "middle")
                     c.editStyle().vertical_align = TextVerticalAlign::Middle;
                 else if (s == "bottom")
                     c.editStyle().vertical_align = TextVerticalAlign::Bottom;
                 else
                     return "expected \"top\", \"middle\" or \"bottom\"";
                 return std::nullopt;
             })},
            QM_PROP(Label, "raycast", setBool, raycast)}};

    kinds["Button"] = {[] { return std::make_unique<Button>(); },
        {QM_PROP(Button, "interactable", setBool, interactable), QM_PROP(Button, "onClick", setBinding, on_click),
            QM_PROP(Button, "onDown", setBinding, on_down), QM_PROP(Button, "onUp", setBinding, on_up)}};

    // "isOn" writes the is_on_ member directly, without going through a method of Toggle.
    kinds["Toggle"] = {[] { return std::make_unique<Toggle>(); },
        {QM_PROP(Toggle, "isOn", setBool, is_on_), QM_PROP(Toggle, "interactable", setBool, interactable),
            QM_PROP(Toggle, "grouped", setBool, grouped), QM_PROP(Toggle, "onChange", setBinding, on_change)}};

    kinds["ToggleGroup"] = {[] { return std::make_unique<ToggleGroup>(); },
        {QM_PROP(ToggleGroup, "allowSwitchOff", setBool, allow_switch_off)}};

    kinds["InputField"] = {[] { return std::make_unique<InputField>(); },
        {{"text", prop<InputField>([](InputField& c, json const& v) -> Error {
              std::string text;
              if (auto e = setString(text, v))
                  return e;
              c.setText(std::move(text));
              return std::nullopt;
          })},
            {"characterLimit", prop<InputField>([](InputField& c, json const& v) -> Error {
                 // The range is checked on the 64-bit value before it is narrowed, so a large
                 // number is refused instead of wrapping when read as int. A number written as
                 // 10.0 is a float to the JSON library and is refused too.
                 if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000)
                     return "expected an integer from 0 (no limit) to 1000000";
                 c.character_limit = v.get<int>();
                 return std::nullopt;
             })},
            {"contentType", prop<InputField>([](InputField& c, json const& v) -> Error {
                 std::string s = v.is_string() ? v.get<std::string>() : "";
                 if (s == "standard")
                     c.content_type = InputField::ContentType::Standard;
                 else if (s == "password")
                     c.content_type = InputField::ContentType::Password;
                 else
                     return "expected \"standard\" or \"password\"";
                 return std::nullopt;
             })},
            QM_PROP(InputField, "interactable", setBool, interactable),
            QM_PROP(InputField, "textPath", setString, text_path),
            QM_PROP(InputField, "placeholderPath", setString, placeholder_path),
            QM_PROP(InputField, "onChange", setBinding, on_change),
            QM_PROP(InputField, "onSubmit", setBinding, on_submit),
            QM_PROP(InputField, "onEndEdit", setBinding, on_end_edit)}};

    // Builds the properties that both scroll kinds share. The argument only carries the type: T is
    // deduced from the pointer, which is null and never dereferenced. Each call gives a separate
    // map whose setters cast to that T.
    auto scrollProps = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        std::map<std::string, ComponentKind::Setter, std::less<>> p{
            QM_PROP(T, "horizontal", setBool, horizontal),
            QM_PROP(T, "vertical", setBool, vertical),
            QM_PROP(T, "inertia", setBool, inertia),
            QM_PROP(T, "decelerationRate", setFraction, deceleration_rate),
            QM_PROP(T, "content", setString, content_path),
            QM_PROP(T, "viewport", setString, viewport_path),
            QM_PROP(T, "onValueChanged", setBinding, on_value_changed)};
        return p;
    };
    kinds["ScrollView"] = {[] { return std::make_unique<ScrollView>(); }, scrollProps(static_cast<ScrollView*>(nullptr))};
    auto page = scrollProps(static_cast<PageScrollView*>(nullptr));
    // The paged view does not offer the two axis switches, so they are taken out of its own copy;
    // ScrollView's entry keeps them.
    page.erase("horizontal");
    page.erase("vertical");
    // insert does not replace an entry that already exists, so a key added here must differ from
    // those in scrollProps.
    page.insert(QM_PROP(PageScrollView, "flickSpeed", setNonNegative, flick_speed));
    page.insert(QM_PROP(PageScrollView, "snapTime", setNonNegative, snap_time));
    page.insert(QM_PROP(PageScrollView, "onPageChanged", setBinding, on_page_changed));
    kinds["PageScrollView"] = {[] { return std::make_unique<PageScrollView>(); }, std::move(page)};

    kinds["VerticalLayout"] = {[] { return std::make_unique<VerticalLayout>(); },
        {QM_PROP(VerticalLayout, "spacing", setFloat, spacing),
            QM_PROP(VerticalLayout, "paddingTop", setFloat, padding_top),
            QM_PROP(VerticalLayout, "paddingBottom", setFloat, padding_bottom),
            QM_PROP(VerticalLayout, "paddingLeft", setFloat, padding_left),
            QM_PROP(VerticalLayout, "paddingRight", setFloat, padding_right),
            QM_PROP(VerticalLayout, "stretchWidth", setBool, stretch_width),
            QM_PROP(VerticalLayout, "fitHeight", setBool, fit_height)}};
    return kinds;
}

#undef QM_PROP

// The table is built on first use and kept for the life of the program. It is const, so pointers
// into it stay valid.
std::map<std::string, ComponentKind, std::less<>> const& kinds()
{
    static auto const table = makeKinds();
    return table;
}

}

// Returns null for an unknown type name. The match is exact and case-sensitive, and the
// transparent comparator lets the string_view be looked up without building a string.
ComponentKind const* findComponentKind(std::string_view type)
{
    auto it = kinds().find(type);
    return it == kinds().end() ? nullptr : &it->second;
}

// The pointers lead into the component itself, so they are good only while it lives. Bindings that
// were never set are listed as well, and a component of a kind not tested here gives an empty
// list.
std::vector<std::pair<std::string, HandlerBinding const*>> bindingsOf(Component const& component)
{
    if (auto* b = dynamic_cast<Button const*>(&component))
        return {{"onClick", &b->on_click}, {"onDown", &b->on_down}, {"onUp", &b->on_up}};
    if (auto* t = dynamic_cast<Toggle const*>(&component))
        return {{"onChange", &t->on_change}};
    if (auto* f = dynamic_cast<InputField const*>(&component))
        return {{"onChange", &f->on_change}, {"onSubmit", &f->on_submit}, {"onEndEdit", &f->on_end_edit}};
    // Must be tested before ScrollView: a paged view that also passes the ScrollView cast would
    // otherwise return there and lose onPageChanged.
    if (auto* p = dynamic_cast<PageScrollView const*>(&component))
        return {{"onValueChanged", &p->on_value_changed}, {"onPageChanged", &p->on_page_changed}};
    if (auto* s = dynamic_cast<ScrollView const*>(&component))
        return {{"onValueChanged", &s->on_value_changed}};
    return {};
}

// Collects every problem it finds instead of stopping at the first, and returns an empty list when
// the paths resolve.
std::vector<std::string> checkReferences(Component const& component)
{
    std::vector<std::string> problems;
    if (auto* s = dynamic_cast<ScrollView const*>(&component)) {
        Object const* viewport = s->viewport();
        if (!viewport)
            problems.push_back(std::string(s->typeName()) + ": no viewport object \"" + s->viewport_path + "\"");
        // The parent test needs both objects, so with the viewport missing only that is reported.
        // The content must be a direct child; a grandchild of the viewport is a problem too.
        Object const* content = s->content();
        if (!content)
            problems.push_back(std::string(s->typeName()) + ": no content object \"" + s->content_path + "\"");
        else if (viewport && content->parent() != viewport)
            problems.push_back(std::string(s->typeName()) + ": the content \"" + s->content_path + "\" must be a child of the viewport");
    }
    if (auto* f = dynamic_cast<InputField const*>(&component)) {
        // An empty text_path resolves to the field's own object, which then has to carry the Label
        // itself.
        Object const* text = f->object().find(f->text_path);
        if (!text || !text->get<Label>())
            problems.push_back("InputField: no label at \"" + f->text_path + "\"");
        // The placeholder is optional, so an empty path is fine. A path that is given must lead to
        // an object, but unlike the text it needs no Label.
        if (!f->placeholder_path.empty() && !f->object().find(f->placeholder_path))
            problems.push_back("InputField: no placeholder object \"" + f->placeholder_path + "\"");
    }
    return problems;
}

}
