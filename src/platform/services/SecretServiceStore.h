#pragma once

#include <chrono>
#include <memory>

#include "platform/services/PreferenceStore.h"

namespace qm {

// The protected store on the desktop's Secret Service (the login keyring) through libsecret.
// Each secret is an item with the attributes application = "Quillmere" and key = the key.
//
// What it protects against: the secrets are encrypted at rest by the keyring under the user's
// login and are not part of the game's data folder, so a copied save or backup holds none.
// What it does not: any program running as the same user while the keyring is unlocked can read
// them.
//
// Every call is bounded by a timeout, so a keyring that waits for an unlock prompt nobody
// answers fails the call instead of hanging the game.
class SecretServiceStore final : public ProtectedStore {
public:
    // Null when no Secret Service answers within the timeout.
    static std::unique_ptr<SecretServiceStore> connect(std::chrono::milliseconds timeout);

    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view secret) override;
    bool erase(std::string_view key) override;

private:
    explicit SecretServiceStore(std::chrono::milliseconds timeout) : timeout_(timeout) { }
    // Unused in the browser, which has no Secret Service.
    [[maybe_unused]] std::chrono::milliseconds timeout_;
};

}
