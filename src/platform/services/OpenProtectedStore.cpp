/*
 * Chooses where secrets are kept and returns that choice behind one interface. The encrypted file
 * store is always built; when the backend is Automatic and the service connects, both are wrapped
 * in a store that asks the service first and the file second. Secrets already in the file are
 * offered to the service before the wrapper is returned.
 */
#include "platform/services/OpenProtectedStore.h"

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/SecretServiceStore.h"

namespace qm {
namespace {

// A Secret Service can answer and still refuse to store (a locked keyring with nobody to unlock
// it): the secret then goes to the encrypted file rather than being lost, and is read from there.
class ServiceWithFileFallback final : public ProtectedStore {
public:
    ServiceWithFileFallback(std::unique_ptr<SecretServiceStore> service, std::unique_ptr<EncryptedFileStore> file)
        : service_(std::move(service)), file_(std::move(file))
    {
    }

    std::optional<std::string> get(std::string_view key) override
    {
        if (auto secret = service_->get(key))
            return secret;
        return file_->get(key);
    }

    bool set(std::string_view key, std::string_view secret) override
    {
        if (service_->set(key, secret)) {
            // Once the service holds the new secret, an older copy in the file must go, or get()
            // could fall back to it later.
            file_->erase(key);
            return true;
        }
        log::warning("protected store: keeping the secret in the encrypted file instead");
        return file_->set(key, secret);
    }

    bool erase(std::string_view key) override
    {
        // Both erases run before the results are combined; joining the calls with && would skip
        // the file whenever the service failed.
        bool from_service = service_->erase(key);
        bool from_file = file_->erase(key);
        return from_service && from_file;
    }

    void moveFileSecretsIntoService()
    {
        // The keys are collected first, so that no erase happens while all() is being iterated.
        std::vector<std::string> keys;
        for (auto const& [key, value] : file_->all())
            keys.push_back(key);
        for (auto const& key : keys) {
            // The file's copy goes only after the service has accepted the secret, so a refusal
            // leaves it readable there.
            if (auto secret = file_->get(key); secret && service_->set(key, *secret))
                file_->erase(key);
        }
        if (!keys.empty())
            log::info("protected store: secrets of the encrypted file moved into the Secret Service");
    }

private:
    std::unique_ptr<SecretServiceStore> service_;
    std::unique_ptr<EncryptedFileStore> file_;
};

}

std::unique_ptr<ProtectedStore> openProtectedStore(DataFolder const& folder, ProtectedStoreBackend backend,
    std::chrono::milliseconds probe_timeout)
{
    folder.ensure();
    auto file = std::make_unique<EncryptedFileStore>(folder.root() / "secrets.dat", folder.root() / "secrets.key");
    if (backend == ProtectedStoreBackend::Automatic) {
        if (auto service = SecretServiceStore::connect(probe_timeout)) {
            auto store = std::make_unique<ServiceWithFileFallback>(std::move(service), std::move(file));
            store->moveFileSecretsIntoService();
            return store;
        }
    }
    return file;
}

}
