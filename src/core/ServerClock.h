#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"

namespace qm {

class WebClient;

// The address of the server-time page on the game's web server: host (a setting, with or
// without its scheme) + the server-time path. Empty when no host is configured.
std::string serverTimeUrl(std::string host);

// Asks the server for its time once and keeps the highest time seen in `last_time` (the player
// record's field). Gives up silently on a network failure or an answer of the wrong shape; with
// no address it logs that once and ends. The routine must be owned by the record's owner.
// `accepted`, when given, receives the server's time of an accepted answer.
Routine fetchServerTime(WebClient& web, std::string url, std::string& last_time, std::optional<int64_t>* accepted = nullptr);

}
