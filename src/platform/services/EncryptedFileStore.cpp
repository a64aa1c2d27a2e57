/*
 * Keeps the secrets in a map in memory, backed by one encrypted file. get(), set(), erase() and
 * all() first call open(), which reads and decrypts the file once. Lookups are then answered from
 * memory, while a change is made on a copy of the map that replace() adopts only after write() has
 * put it on disk. key_loaded_ records that key_ holds a usable key, read or newly made. Unusable
 * content leads to an empty store, whereas a file that cannot be read for now makes the call fail.
 */
#include "platform/services/EncryptedFileStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {
namespace {

constexpr std::string_view kMagic{"QMSECRT\x1a", 8};
constexpr size_t kNonceSize = crypto_secretbox_NONCEBYTES;
static_assert(crypto_secretbox_KEYBYTES == 32);

// Wipes a string that held a secret before its memory is given back.
struct Wiped {
    std::string bytes;
    ~Wiped() { sodium_memzero(bytes.data(), bytes.size()); }
};

// Overwrites the values in place and leaves the entries standing, so the map is of no use
// afterwards except to be destroyed.
void wipe(PreferenceMap& values)
{
    for (auto& [key, value] : values)
        sodium_memzero(value.data(), value.size());
}

void setAside(std::filesystem::path const& file, std::string const& why)
{
    std::string error;
    auto aside = setFileAside(file, error);
    if (aside.empty())
        log::error("protected store " + file.string() + ": " + why + "; it cannot be moved aside either (" + error + ")");
    else
        log::error("protected store " + file.string() + ": " + why + "; kept as " + aside.string() + ", starting empty");
}

}

EncryptedFileStore::EncryptedFileStore(std::filesystem::path secrets_file, std::filesystem::path key_file)
    : secrets_file_(std::move(secrets_file)), key_file_(std::move(key_file))
{
}

EncryptedFileStore::~EncryptedFileStore()
{
    sodium_memzero(key_.data(), key_.size());
    wipe(values_);
}

// Missing also covers a damaged or wrongly sized key file, which is set aside first, so the caller
// may make a new key. Failed means the file may still be whole, so no caller goes on to replace
// it.
EncryptedFileStore::KeyRead EncryptedFileStore::readKey()
{
    auto read = readWholeFile(key_file_, kStoreFileLimit, FileLinks::Refuse);
    Wiped bytes{std::move(read.bytes)};
    if (read.status == FileRead::Status::Failed) {
        log::error("protected store: " + read.error);
        return KeyRead::Failed;
    }
    if (read.status == FileRead::Status::Missing)
        return KeyRead::Missing;
    if (read.status == FileRead::Status::Damaged) {
        setAside(key_file_, read.error);
        return KeyRead::Missing;
    }
    if (bytes.bytes.size() != key_.size()) {
        setAside(key_file_, "the key file has the wrong size");
        return KeyRead::Missing;
    }
    // The size check above makes this exactly 32 bytes, so the copy fills key_ without running
    // past it.
    std::copy(bytes.bytes.begin(), bytes.bytes.end(), key_.begin());
    key_loaded_ = true;
    struct stat info{};
    // 077 selects the group and other permission bits: 0644 & 077 is 044 and triggers the repair,
    // 0600 & 077 is 0.
    if (::stat(key_file_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        // Older builds made it readable by others until this repair.
        log::warning("protected store: the key file could be read by others; made owner-only");
        ::chmod(key_file_.c_str(), 0600);
    }
    return KeyRead::Ok;
}

// The key must be on disk before a secret is encrypted with it, or the next run could not decrypt
// the file. When the write fails the key is therefore wiped and key_loaded_ stays false.
bool EncryptedFileStore::createKey()
{
    crypto_secretbox_keygen(key_.data());
    std::string error;
    std::string_view key_bytes(reinterpret_cast<char const*>(key_.data()), key_.size());
    if (!writeFileAtomically(key_file_, key_bytes, error, 0600)) {
        log::error("protected store: cannot write the key: " + error);
        sodium_memzero(key_.data(), key_.size());
        return false;
    }
    key_loaded_ = true;
    return true;
}

bool EncryptedFileStore::open()
{
    if (opened_)
        return true;
    if (sodium_init() < 0) {
        log::error("protected store: libsodium cannot start");
        return false;
    }
    auto read = readWholeFile(secrets_file_, kStoreFileLimit, FileLinks::Refuse);
    // opened_ stays false here, so the next call tries again, and until a read succeeds set() and
    // erase() fail instead of replacing a file that may be whole.
    if (read.status == FileRead::Status::Failed) {
        log::error("protected store: " + read.error);
        return false;
    }
    if (read.status == FileRead::Status::Missing) {
        // The key is made with the first secret, so a store nobody wrote leaves no files.
        opened_ = true;
        return true;
    }
    if (read.status == FileRead::Status::Damaged) {
        opened_ = true;
        setAside(secrets_file_, read.error);
        return true;
    }
    auto key = readKey();
    if (key == KeyRead::Failed)
        return false;
    // The outcome is settled from here on: whichever check below fails, the store counts as open
    // with an empty map.
    opened_ = true;
    if (key == KeyRead::Missing) {
        setAside(secrets_file_, "its key file is missing, so its secrets cannot be read");
        return true;
    }

    std::string_view box(read.bytes);
    if (box.size() < kMagic.size() || box.substr(0, kMagic.size()) != kMagic) {
        setAside(secrets_file_, "not a secrets file");
        return true;
    }
    box.remove_prefix(kMagic.size());
    // At least 24 nonce bytes and 16 authenticator bytes must remain, or the subtractions below
    // would wrap around. A file of 148 bytes leaves 140 after the magic, so cipher_size is 116 and
    // the plaintext is 100 bytes.
    if (box.size() < kNonceSize + crypto_secretbox_MACBYTES) {
        setAside(secrets_file_, "the file is truncated");
        return true;
    }
    auto const* nonce = reinterpret_cast<unsigned char const*>(box.data());
    auto const* cipher = nonce + kNonceSize;
    size_t cipher_size = box.size() - kNonceSize;
    Wiped plain{std::string(cipher_size - crypto_secretbox_MACBYTES, '\0')};
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.bytes.data()), cipher, cipher_size, nonce,
            key_.data()) != 0) {
        setAside(secrets_file_, "the file does not decrypt with its key (changed, or another key)");
        return true;
    }
    auto decoded = decodePreferences(plain.bytes);
    if (decoded.status != DecodedPreferences::Status::Ok) {
        setAside(secrets_file_, decoded.problem);
        return true;
    }
    values_ = std::move(decoded.values);
    return true;
}

bool EncryptedFileStore::write(PreferenceMap const& values)
{
    // If open() found no secrets file, the key has not been looked for yet. A key file that is
    // already there is reused, and a new key is made only on Missing.
    if (!key_loaded_) {
        auto key = readKey();
        if (key == KeyRead::Failed || (key == KeyRead::Missing && !createKey()))
            return false;
    }
    Wiped plain{encodePreferences(values)};
    std::string out(kMagic);
    // The layout is magic, nonce, authenticator, then ciphertext as long as the plaintext. The
    // string gets its full size before `nonce` is taken, because a later resize could move the
    // buffer and leave that pointer dangling.
    out.resize(kMagic.size() + kNonceSize + crypto_secretbox_MACBYTES + plain.bytes.size());
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + kMagic.size());
    randombytes_buf(nonce, kNonceSize);
    crypto_secretbox_easy(nonce + kNonceSize, reinterpret_cast<unsigned char const*>(plain.bytes.data()),
        plain.bytes.size(), nonce, key_.data());
    std::string error;
    if (!writeFileAtomically(secrets_file_, out, error, 0600)) {
        log::error("protected store: " + error);
        return false;
    }
    return true;
}

std::optional<std::string> EncryptedFileStore::get(std::string_view key)
{
    if (!open())
        return std::nullopt;
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

// After a successful write the swap leaves the old values in `next`; after a failed one `next`
// still holds the rejected values. Either way the set that is not kept is wiped, and values_
// matches the last successful write.
bool EncryptedFileStore::replace(PreferenceMap next)
{
    bool ok = write(next);
    if (ok)
        values_.swap(next);
    wipe(next);
    return ok;
}

bool EncryptedFileStore::set(std::string_view key, std::string_view secret)
{
    if (!open())
        return false;
    auto next = values_;
    next.insert_or_assign(std::string(key), std::string(secret));
    return replace(std::move(next));
}

bool EncryptedFileStore::erase(std::string_view key)
{
    if (!open())
        return false;
    // Erasing an absent key succeeds without rewriting the file.
    if (values_.find(key) == values_.end())
        return true;
    auto next = values_;
    next.erase(next.find(key));
    return replace(std::move(next));
}

// Empty when open() fails. The reference is to the live map, so a later set() or erase() changes
// what the caller sees.
PreferenceMap const& EncryptedFileStore::all()
{
    open();
    return values_;
}

}
