// Layout text from anywhere must give a tree or problems, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Behaviour.h"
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
    static qm::BehaviourRegistry* registry = [] {
        auto* r = new qm::BehaviourRegistry;
        r->add<Probe>("Probe");
        return r;
    }();
    // Templates resolve against the engine tests' fixture layouts, so references can succeed.
    qm::LayoutLoader loader(QM_FUZZ_LAYOUT_ROOT, *registry, nullptr);
    auto result = loader.parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.json");
    if (result.root) {
        auto copy = result.root->clone();
        (void)qm::dumpTree(*copy);
    }
    return 0;
}
