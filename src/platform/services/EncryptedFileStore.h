#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "platform/services/PreferenceFile.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

// The fallback protected store: every secret in one file, encrypted and authenticated with
// crypto_secretbox under a fresh random nonce at each write, replaced atomically. The 32-byte
// key lives in a separate owner-only (0600) file beside it, made with the first secret.
//
// What it protects against: someone reading a copied save or backup of the secrets file alone
// sees no secret, and any change to the file is detected (the store then starts empty and keeps
// the damaged file aside). What it does not: anyone who can read the key file as well (the same
// user account, root, a backup that copied the whole data folder) can decrypt the secrets.
class EncryptedFileStore final : public ProtectedStore {
public:
    EncryptedFileStore(std::filesystem::path secrets_file, std::filesystem::path key_file);
    ~EncryptedFileStore() override;

    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view secret) override;
    bool erase(std::string_view key) override;

    // Every key held, for moving the secrets into another store.
    PreferenceMap const& all();

private:
    enum class KeyRead { Ok, Missing, Failed };

    bool open();
    KeyRead readKey();
    bool createKey();
    bool write(PreferenceMap const& values);
    bool replace(PreferenceMap next);

    std::filesystem::path secrets_file_;
    std::filesystem::path key_file_;
    std::array<unsigned char, 32> key_{};
    bool key_loaded_ = false;
    bool opened_ = false;
    PreferenceMap values_;
};

}
