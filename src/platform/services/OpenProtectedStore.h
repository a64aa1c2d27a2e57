#pragma once

#include <chrono>
#include <memory>

#include "platform/services/DataFolder.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

enum class ProtectedStoreBackend { Automatic, FileOnly };

// The Secret Service when one answers within `probe_timeout`, else the encrypted file store in
// the data folder ("secrets.dat", key in "secrets.key"). With the Secret Service, secrets left in
// the file by a run without it are moved into it, and a secret the service refuses to store is
// kept in the file instead.
std::unique_ptr<ProtectedStore> openProtectedStore(DataFolder const& folder,
    ProtectedStoreBackend backend = ProtectedStoreBackend::Automatic,
    std::chrono::milliseconds probe_timeout = std::chrono::milliseconds(500));

}
