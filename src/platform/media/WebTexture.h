#pragma once

#include <chrono>
#include <string>

#include "platform/services/WebClient.h"

namespace qm {

// A web GET whose answer is decoded into a texture on the worker thread; the completion (main
// thread) gets `texture` set and an empty body, or BadContent when the answer is no picture.
void getTexture(WebClient& client, std::string url, std::chrono::milliseconds timeout, size_t max_bytes,
    WebClient::Completion done);

}
