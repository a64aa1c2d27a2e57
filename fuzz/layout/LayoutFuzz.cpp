// Layout text from anywhere must give a tree or problems, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/TreeDump.h"

namespace {

class Probe : public qm::BehaviourOf<Probe> {
public:
    static constexpr std::string_view kTypeName = "Probe";
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string word;
    qm::ObjectRef target;
    qm::ObjectPtr tmpl;

    void declare() override
    {
        handle("tap", [] {});
        field("count", count);
        field("speed", speed);
        field("flag", flag);
        field("word", word);
        field("target", target);
        field("tmpl", tmpl);
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One engine for every input: building trees, laying them out and drawing them is what is
    // tried; fonts and pictures are opened once.
    static qm::Engine* engine = [] {
        qm::EngineConfig config;
        config.resource_root = QM_FUZZ_RESOURCE_ROOT;
        auto* e = new qm::Engine(config);
        e->behaviours().add<Probe>("Probe");
        return e;
    }();
    // Templates resolve against the engine tests' fixture layouts, so references can succeed.
    qm::LayoutLoader loader(QM_FUZZ_RESOURCE_ROOT "/layouts", engine->behaviours(), nullptr);
    auto result = loader.parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.json");
    if (result.root) {
        (void)qm::dumpTree(*result.root->clone());
        qm::Object& attached = engine->root().addChild(result.root);
        engine->frame(qm::Time::kFixedStep);
        qm::DrawList list;
        engine->draw(list);
        engine->endFrame();
        qm::destroy(attached);
        engine->frame(qm::Time::kFixedStep);
    }
    return 0;
}
