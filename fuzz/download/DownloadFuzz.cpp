// An arbitrary answer of the online database to the read of a record, through the download's
// checks and LoadDatabase's application to a player record.
//
// What must hold: nothing crashes or hangs; a
// download that is not applied changes nothing; an applied one loads completely, with the id
// written and both balances 0.
#include "content/Const.h"
#include "data/OnlineRecord.h"
#include "platform/base/Log.h"
#include "platform/db/Database.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qm::log::setStderrEnabled(false);
    nlohmann::json answer = nlohmann::json::parse(std::string_view(reinterpret_cast<char const*>(data), size), nullptr, false);
    if (answer.is_discarded())
        return 0;
    qm::DbSnapshot const record("0f1e2d3c-4b5a-4968", std::move(answer));
    for (qm::DbSnapshot const& child : record.children())
        (void)child.text();

    qm::MemoryPreferenceStore store;
    qm::MemoryProtectedStore secrets;
    qm::SaveData save(store, secrets, {"Other", [] { return std::string("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"); }, {}});
    save.init();
    save.point_buy = 40;
    save.saveAll();
    auto const before = store.values();
    bool const applied = qm::online_record::applyDownload(save, store,
        [&record](std::string_view key) { return record.child(key).text(); }, record.key(), "reader@quillmere.example", "Quill42");
    if (!applied) {
        if (store.values() != before)
            std::abort();
        return 0;
    }
    if (!save.initialized || !save.damagedKeys().empty() || save.point_buy != 0 || save.point_free != 0
        || store.get(qm::Const::SAVE_USER_ID) != record.key() || save.pass != "Quill42")
        std::abort();
    return 0;
}
