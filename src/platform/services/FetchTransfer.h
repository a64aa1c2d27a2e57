#pragma once

#include "platform/services/WebClient.h"

namespace qm {

// One request through the browser's fetch, waited for: only on a worker thread (the page's main
// thread must never block). Bounded in time and size like every WebClient request; the answer's
// status, code and body as WebClient reports them, never an exception.
WebResponse fetchNow(WebRequest const& request);

}
