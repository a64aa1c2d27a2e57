#include "platform/services/OpenProtectedStore.h"

#include "platform/base/Log.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/SecretServiceStore.h"

namespace qm {

std::unique_ptr<ProtectedStore> openProtectedStore(DataFolder const& folder, ProtectedStoreBackend backend,
    std::chrono::milliseconds probe_timeout)
{
    folder.ensure();
    auto secrets = folder.root() / "secrets.dat";
    auto key = folder.root() / "secrets.key";
    if (backend == ProtectedStoreBackend::Automatic) {
        if (auto service = SecretServiceStore::connect(probe_timeout)) {
            std::error_code ec;
            if (std::filesystem::exists(secrets, ec)) {
                EncryptedFileStore file_store(secrets, key);
                auto left = file_store.all();
                for (auto const& [name, value] : left) {
                    if (service->set(name, value))
                        file_store.erase(name);
                }
                log::info("protected store: secrets of the file store moved into the Secret Service");
            }
            return service;
        }
    }
    return std::make_unique<EncryptedFileStore>(secrets, key);
}

}
