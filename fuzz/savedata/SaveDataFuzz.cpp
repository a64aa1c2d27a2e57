// Arbitrary preference-store contents through SaveData::init and saveAll. The input is lines of
// "key=value"; a line without "=" is a key with an empty value.
//
// What must hold: nothing crashes; every record loads (a damaged value is kept aside and its
// field starts from its default); what it writes loads again to the very same text.
#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

qm::SavePlatform platform()
{
    return {"Other", [] { return std::string("0f1e2d3c-4b5a-4968-8776-655443322110"); }, {}};
}

void fill(qm::MemoryPreferenceStore& store, std::string_view input)
{
    while (!input.empty()) {
        size_t const end = input.find('\n');
        auto const line = input.substr(0, end);
        size_t const equals = line.find('=');
        store.set(line.substr(0, equals), equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qm::log::setStderrEnabled(false);
    qm::MemoryPreferenceStore store;
    qm::MemoryProtectedStore secrets;
    fill(store, std::string_view(reinterpret_cast<const char*>(data), size));

    qm::SaveData save(store, secrets, platform());
    save.init();
    if (!save.initialized)
        std::abort();
    save.saveAll();

    auto const written = store.values();
    qm::SaveData again(store, secrets, platform());
    again.init();
    if (store.values() != written || again.pass != save.pass)
        std::abort();
    return 0;
}
