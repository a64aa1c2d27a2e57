#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/headless/Harness.h"

namespace qm::test {

// Records what happened to it into a log shared by every copy, so that tests can read the order
// of events across objects.
class Recorder : public BehaviourOf<Recorder> {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    // Handler calls.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    // onEnable, onDisable and start.
    static std::vector<std::string>& lifecycle()
    {
        static std::vector<std::string> entries;
        return entries;
    }

    int count = 0;
    std::string word;
    ObjectRef target;
    ObjectPtr tmpl;

    void declare() override
    {
        handle("hit", [this](HandlerCall const& call) { log().push_back(tag() + "hit:" + call.arg); });
        handle("destroySender", [this](HandlerCall const& call) {
            log().push_back(tag() + "destroySender");
            destroy(*call.sender);
        });
        handle("detachSender", [this](HandlerCall const& call) {
            log().push_back(tag() + "detachSender");
            call.sender->detach();  // dropped: nobody owns it any more
        });
        handle("toggled", [this](HandlerCall const& call) { log().push_back(tag() + "toggled:" + (call.value ? "1" : "0")); });
        field("count", count);
        field("word", word);
        field("target", target);
        field("tmpl", tmpl);
    }
    void onEnable() override { lifecycle().push_back(tag() + "enable"); }
    void onDisable() override { lifecycle().push_back(tag() + "disable"); }
    void start() override { lifecycle().push_back(tag() + "start"); }

    std::string tag() const { return object().name() + "."; }
};

inline HarnessOptions fixtureOptions()
{
    HarnessOptions options;
    options.resource_root = std::string(QM_SOURCE_DIR) + "/tests/engine/fixtures";
    return options;
}

// A harness over the fixture folder with the test behaviours registered and the log cleared.
inline std::unique_ptr<Harness> makeHarness()
{
    auto harness = std::make_unique<Harness>(fixtureOptions());
    harness->behaviours().add<Recorder>("Recorder");
    Recorder::log().clear();
    Recorder::lifecycle().clear();
    return harness;
}

// An object with a size at a position (local, from the parent's centre).
inline Object& addBox(Object& parent, std::string name, Rect local)
{
    Object& box = parent.addChild(Object::create(std::move(name)));
    box.rect().size = {local.w, local.h};
    box.rect().position = {local.x, local.y};
    return box;
}

}
