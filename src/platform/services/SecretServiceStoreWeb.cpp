// The browser form: a page has no Secret Service, so the protected store is always the
// encrypted file (see OpenProtectedStore.cpp), kept in the browser's persistent storage.
#include "platform/services/SecretServiceStore.h"

namespace qm {

std::unique_ptr<SecretServiceStore> SecretServiceStore::connect(std::chrono::milliseconds)
{
    return nullptr;
}

std::optional<std::string> SecretServiceStore::get(std::string_view)
{
    return std::nullopt;
}

bool SecretServiceStore::set(std::string_view, std::string_view)
{
    return false;
}

bool SecretServiceStore::erase(std::string_view)
{
    return false;
}

}
