/*
 * Turns JSON layouts into object trees, and scenes into lists of such trees, gathering problems
 * along the way where it can go on. Parsing builds the tree recursively, then resolves object
 * references by path, then checks handlers and references on the finished tree. Templates go
 * through the same route, are cached by name and are cloned where a layout places a copy; a stack
 * of the names being built catches a copy that would contain itself. A scene is loaded in steps,
 * the first reading the scene file and each later one loading a layout, so a caller can show
 * progress in between.
 */
#include "platform/engine/Layout.h"

#include <fstream>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutComponents.h"
#include "platform/media/Resources.h"

namespace qm {

using nlohmann::json;

namespace {

// A layout with more objects than this (templates expanded) or nested deeper is refused: it is
// either a mistake or hostile input.
constexpr size_t kMaxObjects = 20000;
// The root is at depth 0, so the deepest object accepted in one file has 63 ancestors there.
constexpr int kMaxDepth = 64;

std::set<std::string, std::less<>> const kObjectKeys{
    "name", "active", "rect", "components", "behaviour", "children", "template", "handlersFromParent"};
// A template copy takes its components, behaviours and children from the template, so just these
// keys may stand beside "template".
std::set<std::string, std::less<>> const kTemplateUseKeys{"template", "name", "active", "rect"};

}

// An empty path means the problem concerns the file as a whole and prints as "(file)", as in
// "menu.json: (file): not valid JSON".
std::string LayoutProblem::toString() const
{
    return file + ": " + (path.empty() ? std::string("(file)") : path) + ": " + message;
}

namespace {

std::string joinProblems(std::vector<LayoutProblem> const& problems)
{
    std::string out;
    for (auto const& p : problems)
        out += p.toString() + "\n";
    return out;
}

}

std::string LayoutResult::report() const { return joinProblems(problems); }
std::string SceneResult::report() const { return joinProblems(problems); }

// State of one parse, passed down the recursion. `problems` and `stack` are references: messages
// land directly in the result being filled, and the stack is the loader's own, so the nested parse
// of a template sees the names of the layouts that led to it.
struct LayoutLoader::Context {
    std::string file;
    std::vector<LayoutProblem>& problems;
    std::vector<std::string>& stack;
    // Starts at 0 for each parse; the size of a template's tree is added when it is copied.
    size_t objects = 0;
    bool too_many = false;
    int depth = 0;

    // An object reference waiting for the tree to be complete. `target` points into a behaviour
    // held by `owner`, so it may be written only while the weak pointer still locks.
    struct PendingField {
        std::weak_ptr<Object> owner;
        ObjectRef* target;
        std::string value;
        std::string label;
    };
    std::vector<PendingField> pending;

    void problem(std::string const& path, std::string message) { problems.push_back({file, path, std::move(message)}); }
};

LayoutLoader::LayoutLoader(std::filesystem::path layout_root, BehaviourRegistry const& behaviours, Resources* resources)
    : root_(std::move(layout_root))
    , behaviours_(behaviours)
    , resources_(resources)
{
}

LayoutLoader::~LayoutLoader() = default;

namespace {

size_t countObjects(Object const& object)
{
    size_t n = 1;
    for (auto const& child : object.children())
        n += countObjects(*child);
    return n;
}

// Keeps the first of the problems that print alike and preserves their order. Repeats are normal:
// a template's stored problems are added again at each use, so three copies of a faulty template
// would report its fault three times.
void removeDuplicates(std::vector<LayoutProblem>& problems)
{
    std::set<std::string> seen;
    std::vector<LayoutProblem> kept;
    for (auto& p : problems)
        if (seen.insert(p.toString()).second)
            kept.push_back(std::move(p));
    problems = std::move(kept);
}

std::string childPath(std::string const& parent, std::string const& name)
{
    return parent.empty() ? name : parent + "/" + name;
}

std::optional<Vec2> readVec2(json const& v)
{
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return std::nullopt;
    return Vec2{v[0].get<float>(), v[1].get<float>()};
}

void applyRect(json const& rect, RectTransform& r, std::function<void(std::string)> const& problem)
{
    if (!rect.is_object()) {
        problem("bad value for rect: expected an object");
        return;
    }
    for (auto const& [key, value] : rect.items()) {
        // Only the members named in the JSON are written. A template copy that gives just
        // "position" therefore keeps the template's anchors, pivot, size and scale.
        Vec2* target = key == "anchorMin" ? &r.anchor_min
            : key == "anchorMax"          ? &r.anchor_max
            : key == "pivot"              ? &r.pivot
            : key == "position"           ? &r.position
            : key == "size"               ? &r.size
            : key == "scale"              ? &r.scale
                                          : nullptr;
        if (!target) {
            problem("unknown property \"" + key + "\" of rect");
            continue;
        }
        if (auto v = readVec2(value))
            *target = *v;
        else
            problem("bad value for rect." + key + ": expected [x, y]");
    }
}

}

// Makes one object and then, unless it is a template copy, its components, behaviours and children
// in that order. Null means the node could give no object at all: it is not a JSON object, a limit
// is reached, or its template is unusable. Lesser faults are reported and the rest is still built,
// so one pass shows as many problems as it can.
ObjectPtr LayoutLoader::build(json const& node, Context& context, std::string const& parent_path)
{
    auto problem = [&](std::string const& path, std::string message) { context.problem(path, std::move(message)); };
    if (!node.is_object()) {
        problem(parent_path, "bad object: expected a JSON object");
        return nullptr;
    }
    if (context.objects >= kMaxObjects) {
        // Each remaining sibling also ends up here, so the flag keeps the message to one per
        // parse.
        if (!context.too_many)
            problem(parent_path, "too many objects (more than " + std::to_string(kMaxObjects) + ")");
        context.too_many = true;
        return nullptr;
    }
    ++context.objects;
    if (context.depth >= kMaxDepth) {
        problem(parent_path, "objects nested too deeply (more than " + std::to_string(kMaxDepth) + ")");
        return nullptr;
    }

    // Read before anything else because the messages below need it for their paths.
    std::string name;
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string())
            name = it->get<std::string>();
        else
            problem(parent_path, "bad value for name: expected a string");
    }

    ObjectPtr object;
    bool from_template = node.contains("template");
    if (from_template) {
        auto const& t = node["template"];
        if (!t.is_string()) {
            problem(childPath(parent_path, name), "bad value for template: expected a layout file name");
            return nullptr;
        }
        std::string template_name = t.get<std::string>();
        ObjectPtr source;
        // The stack holds the layouts now being built, outermost first. If "a" copies "b" and "b"
        // copies "a", the second use of "a" finds it there and reports "a -> b -> a" instead of
        // recursing without end.
        if (std::find(context.stack.begin(), context.stack.end(), template_name) != context.stack.end()) {
            std::string chain;
            for (auto const& s : context.stack)
                chain += s + " -> ";
            problem(childPath(parent_path, name), "template cycle: " + chain + template_name);
        } else {
            source = templateOf(template_name, context.problems);
            if (!source)
                problem(childPath(parent_path, name), "missing template \"" + template_name + "\"");
        }
        if (!source)
            return nullptr;
        // The expanded size counts toward the limit, so a short file that repeats a large template
        // reaches it as well, at the next node built.
        context.objects += countObjects(*source);
        // The source is the cached tree shared by all users of the template. Name, active state
        // and rect are changed below, so this must be a copy.
        object = source->clone();
        // A copy without a name of its own takes that of the template's root.
        if (name.empty())
            name = object->name();
        object->setName(name);
        for (auto const& [key, value] : node.items())
            if (!kTemplateUseKeys.count(key))
                problem(childPath(parent_path, name), "\"" + key + "\" cannot be set on a template copy (only name, active, rect)");
    } else {
        object = Object::create(name);
        for (auto const& [key, value] : node.items())
            if (!kObjectKeys.count(key))
                problem(childPath(parent_path, name), "unknown key \"" + key + "\"");
    }
    if (name.empty())
        problem(childPath(parent_path, "?"), "object without a name");
    else if (name.find('/') != std::string::npos || name == "..")
        problem(childPath(parent_path, name), "bad name: \"/\" and \"..\" would make paths to it impossible");
    // "?" stands in for a missing name so that messages about this object and its children still
    // have a path.
    std::string path = childPath(parent_path, name.empty() ? "?" : name);

    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            object->setActive(it->get<bool>());
        else
            problem(path, "bad value for active: expected true or false");
    }
    if (auto it = node.find("rect"); it != node.end())
        applyRect(*it, object->rect(), [&](std::string m) { problem(path, std::move(m)); });
    // A copy is finished here: its contents came with the clone, and any other key was reported
    // above.
    if (from_template)
        return object;

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_object()) {
            problem(path, "bad value for components: expected an object of component types");
        } else {
            for (auto const& [type, props] : it->items()) {
                auto const* kind = findComponentKind(type);
                if (!kind) {
                    problem(path, "unknown component \"" + type + "\"");
                    continue;
                }
                if (!props.is_object()) {
                    problem(path, "bad value for " + type + ": expected an object of properties");
                    continue;
                }
                Component& component = object->addComponent(kind->make());
                for (auto const& [prop, value] : props.items()) {
                    auto setter = kind->properties.find(prop);
                    if (setter == kind->properties.end()) {
                        problem(path, "unknown property \"" + prop + "\" of " + type);
                        continue;
                    }
                    // A setter returns a message when it rejects a value. The component stays on
                    // the object, and its remaining properties are still applied.
                    if (auto error = setter->second(component, value))
                        problem(path, "bad value for " + type + "." + prop + ": " + *error);
                }
                // A loader made without resources skips this check. A missing picture is reported,
                // but the image keeps its path.
                if (resources_)
                    if (auto* image = dynamic_cast<Image*>(&component); image && !image->sprite().empty())
                        if (!resources_->locatePicture(image->sprite()))
                            problem(path, "missing image resource \"" + image->sprite() + "\"");
            }
        }
    }

    if (auto it = node.find("behaviour"); it != node.end()) {
        // One behaviour and a list of them are brought to the same form. The pointers refer into
        // `node`, which outlives the loop.
        std::vector<json const*> entries;
        if (it->is_array())
            for (auto const& e : *it)
                entries.push_back(&e);
        else
            entries.push_back(&*it);
        for (json const* entry : entries) {
            json const* fields = nullptr;
            std::string type;
            // The short form, a bare type name, leaves `fields` null, so the behaviour keeps its
            // default values.
            if (entry->is_string()) {
                type = entry->get<std::string>();
            } else if (entry->is_object() && entry->contains("type") && (*entry)["type"].is_string()) {
                type = (*entry)["type"].get<std::string>();
                fields = entry;
            } else {
                problem(path, "bad value for behaviour: expected a type name or {\"type\": name, fields...}");
                continue;
            }
            auto behaviour = behaviours_.create(type);
            if (!behaviour) {
                problem(path, "unknown behaviour \"" + type + "\"");
                continue;
            }
            Behaviour& added = static_cast<Behaviour&>(object->addComponent(std::move(behaviour)));
            if (fields)
                for (auto const& [key, value] : fields->items()) {
                    if (key == "type")
                        continue;
                    auto field = added.fields().find(key);
                    if (field == added.fields().end()) {
                        problem(path, "unknown field \"" + key + "\" of behaviour " + type);
                        continue;
                    }
                    std::string label = type + "." + key;
                    auto const& f = field->second;
                    using Kind = Behaviour::Field::Kind;
                    // `kind` says what type the untyped `target` really points to. Each cast must
                    // match what the behaviour registered; a new kind needs its own case here.
                    switch (f.kind) {
                    case Kind::Bool:
                        if (value.is_boolean())
                            *static_cast<bool*>(f.target) = value.get<bool>();
                        else
                            problem(path, "bad value for " + label + ": expected true or false");
                        break;
                    case Kind::Int:
                        if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX)
                            *static_cast<int*>(f.target) = value.get<int>();
                        else
                            problem(path, "bad value for " + label + ": expected a 32-bit integer");
                        break;
                    case Kind::Float:
                        if (value.is_number())
                            *static_cast<float*>(f.target) = value.get<float>();
                        else
                            problem(path, "bad value for " + label + ": expected a number");
                        break;
                    case Kind::String:
                        if (value.is_string())
                            *static_cast<std::string*>(f.target) = value.get<std::string>();
                        else
                            problem(path, "bad value for " + label + ": expected a string");
                        break;
                    case Kind::Object:
                        // Only noted, not looked up: the path leads below this object, and its
                        // children are built after its behaviours.
                        if (value.is_string())
                            context.pending.push_back({object, static_cast<ObjectRef*>(f.target), value.get<std::string>(), label});
                        else
                            problem(path, "bad value for " + label + ": expected an object path");
                        break;
                    case Kind::ObjectList: {
                        bool const paths = value.is_array()
                            && std::all_of(value.begin(), value.end(), [](auto const& item) { return item.is_string(); });
                        if (!paths) {
                            problem(path, "bad value for " + label + ": expected a list of object paths");
                            break;
                        }
                        auto& list = *static_cast<std::vector<ObjectRef>*>(f.target);
                        // The list gets its full size before any element's address is taken.
                        // Growing it with push_back would move the elements and leave the targets
                        // already noted dangling.
                        list.assign(value.size(), ObjectRef());
                        for (size_t i = 0; i < value.size(); ++i)
                            context.pending.push_back(
                                {object, &list[i], value[i].get<std::string>(), label + "[" + std::to_string(i) + "]"});
                        break;
                    }
                    // The behaviour receives the cached tree itself, not a clone. It is shared
                    // with other users of that template, so it has to be cloned before anything in
                    // it is changed.
                    case Kind::Template:
                        if (!value.is_string()) {
                            problem(path, "bad value for " + label + ": expected a layout file name");
                        } else if (auto t = templateOf(value.get<std::string>(), context.problems)) {
                            *static_cast<ObjectPtr*>(f.target) = t;
                        } else {
                            problem(path, "missing template \"" + value.get<std::string>() + "\" for " + label);
                        }
                        break;
                    }
                }
        }
    }

    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            problem(path, "bad value for children: expected an array of objects");
        } else {
            // Raised once around the loop, so siblings share a depth, and lowered again before
            // returning to the parent's level.
            ++context.depth;
            std::set<std::string, std::less<>> names;
            for (auto const& child_node : *it) {
                ObjectPtr child = build(child_node, context, path);
                if (!child)
                    continue;
                if (!names.insert(child->name()).second)
                    problem(childPath(path, child->name()), "two children named \"" + child->name() + "\": paths to the second cannot reach it");
                // A child with a repeated name is still added after the report, so the tree keeps
                // the shape the file describes.
                object->addChild(std::move(child));
            }
            --context.depth;
        }
    }
    return object;
}

namespace {

// Needs the finished tree, since a handler may sit on any object above the one that names it. An
// empty binding is not a fault. With `handlers_from_parent` an unresolved handler is let through,
// which suits a template whose handlers belong to the layout around it; its copies are checked
// again as part of that layout's tree. References are checked either way.
void checkTree(Object& object, std::string const& file, bool handlers_from_parent, std::vector<LayoutProblem>& problems)
{
    std::string path = object.path();
    for (auto const& component : object.components()) {
        for (auto const& [label, binding] : bindingsOf(*component)) {
            if (binding->empty() || resolveHandler(object, binding->name) || handlers_from_parent)
                continue;
            problems.push_back({file, path,
                "missing handler \"" + binding->name + "\" (" + std::string(component->typeName()) + "." + label
                    + "): no behaviour on this object or above has it"});
        }
        for (auto const& message : checkReferences(*component))
            problems.push_back({file, path, message});
    }
    for (auto const& child : object.children())
        checkTree(*child, file, handlers_from_parent, problems);
}

}

LayoutResult LayoutLoader::loadFile(std::string const& name)
{
    LayoutResult result;
    std::string file = name + ".json";
    // Tested before the name is joined to root_, because an absolute right-hand operand of "/"
    // replaces the left-hand path altogether.
    if (!isSafeResourcePath(name)) {
        result.problems.push_back({file, "", "bad layout name: expected a relative path without \"..\""});
        return result;
    }
    std::ifstream in(root_ / file, std::ios::binary);
    if (!in) {
        result.problems.push_back({file, "", "layout file not found under " + root_.string()});
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file);
}

LayoutResult LayoutLoader::load(std::string_view name)
{
    return loadFile(std::string(name));
}

// Problems do not imply a null root: a tree with faults is still returned beside its report, so
// callers have to look at both.
LayoutResult LayoutLoader::parse(std::string_view text, std::string_view file)
{
    LayoutResult result;
    json document;
    try {
        document = json::parse(text);
    } catch (json::exception const& e) {
        result.problems.push_back({std::string(file), "", std::string("not valid JSON: ") + e.what()});
        return result;
    }
    // The stack must hold names in the form that "template" uses, or the cycle test would never
    // match: "shop/card.json" is kept as "shop/card". The length test leaves a bare ".json" as it
    // is.
    std::string name(file);
    if (name.size() > 5 && name.ends_with(".json"))
        name.resize(name.size() - 5);
    // On the stack for as long as build() runs, which is when nested templates are loaded and
    // compared with it.
    loading_.push_back(name);
    Context context{std::string(file), result.problems, loading_};
    result.root = build(document, context, "");
    loading_.pop_back();
    if (!result.root)
        return result;
    // With the tree complete, paths can reach children made after the behaviour that names them.
    // Each is searched from the object that owns the behaviour, not from the root, and one that
    // leads nowhere leaves its field as it was.
    for (auto const& pending : context.pending) {
        auto owner = pending.owner.lock();
        if (!owner)
            continue;
        if (Object* target = owner->find(pending.value))
            *pending.target = ObjectRef(*target);
        else
            context.problem(owner->path(), "no object \"" + pending.value + "\" below \"" + owner->path() + "\" for " + pending.label);
    }
    bool handlers_from_parent = document.is_object() && document.value("handlersFromParent", false) == true;
    checkTree(*result.root, std::string(file), handlers_from_parent, result.problems);
    removeDuplicates(result.problems);
    return result;
}

// Loads a template once and answers later requests from the cache. A failure is cached too, as a
// null tree, so a missing file is not opened again at every use. The problems are stored beside it
// and added on each request, so a layout that uses a faulty template reports it even if another
// layout loaded it first.
ObjectPtr LayoutLoader::templateOf(std::string_view name, std::vector<LayoutProblem>& problems)
{
    if (auto it = templates_.find(name); it != templates_.end()) {
        auto const& kept = template_problems_[std::string(name)];
        problems.insert(problems.end(), kept.begin(), kept.end());
        return it->second;
    }
    LayoutResult result = load(name);
    problems.insert(problems.end(), result.problems.begin(), result.problems.end());
    bool found = result.root != nullptr;
    templates_[std::string(name)] = result.root;
    template_problems_[std::string(name)] = result.problems;
    return found ? result.root : nullptr;
}

SceneLoading::SceneLoading(std::filesystem::path scene_file, LayoutLoader& loader)
    : file_(std::move(scene_file))
    , loader_(loader)
{
    // Settings start as an empty object, so the pointer is valid to read even when the scene file
    // fails to load.
    result_.settings = std::make_shared<json const>(json::object());
}

// Stays 0 until the scene file has been read, then gives the share of layouts tried. With four
// layouts it is 0 after the first step and 0.25 after the second. A scene without layout names, or
// one that failed to read, counts as complete.
float SceneLoading::progress() const
{
    if (!started_)
        return 0;
    if (names_.empty())
        return 1;
    return static_cast<float>(next_) / static_cast<float>(names_.size());
}

// The first call reads the scene file and collects the layout names without loading any; each
// further call loads one layout. An unusable scene file leaves the list of names empty, so nothing
// is loaded after it.
void SceneLoading::step()
{
    if (!started_) {
        started_ = true;
        std::string file = file_.filename().string();
        auto problem = [&](std::string message) { result_.problems.push_back({file, "", std::move(message)}); };
        std::ifstream in(file_, std::ios::binary);
        if (!in) {
            problem("scene file not found: " + file_.string());
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        json document;
        try {
            document = json::parse(text.str());
        } catch (json::exception const& e) {
            problem(std::string("not valid JSON: ") + e.what());
            return;
        }
        if (!document.is_object()) {
            problem("bad scene: expected a JSON object");
            return;
        }
        // An unknown key is reported but does not stop the scene from loading.
        for (auto const& [key, value] : document.items())
            if (key != "layouts" && key != "settings")
                problem("unknown key \"" + key + "\"");
        if (auto it = document.find("settings"); it != document.end()) {
            if (it->is_object())
                result_.settings = std::make_shared<json const>(*it);
            else
                problem("bad value for settings: expected an object");
        }
        auto layouts = document.find("layouts");
        if (layouts == document.end() || !layouts->is_array()) {
            problem("bad value for layouts: expected an array of layout file names");
            return;
        }
        for (auto const& entry : *layouts) {
            if (entry.is_string())
                names_.push_back(entry.get<std::string>());
            else
                problem("bad entry in layouts: expected a layout file name");
        }
        return;
    }
    if (done())
        return;
    // The index moves on before the outcome is known, so a layout that fails is not tried again
    // and the next one still gets its turn. It adds no panel, which means positions in `panels`
    // need not match those in the scene's list.
    LayoutResult layout = loader_.load(names_[next_++]);
    result_.problems.insert(result_.problems.end(), layout.problems.begin(), layout.problems.end());
    if (layout.root)
        result_.panels.push_back(std::move(layout.root));
    // Done once, across the whole scene: two layouts that use the same faulty template each bring
    // its problems, and the report shows them once.
    if (done())
        removeDuplicates(result_.problems);
}

SceneResult loadScene(std::filesystem::path const& scene_file, LayoutLoader& loader)
{
    SceneLoading loading(scene_file, loader);
    // The body has to run at least once, because the names of the layouts are unknown until the
    // first step has read the scene file.
    do
        loading.step();
    while (!loading.done());
    return std::move(loading.result());
}

}
