#pragma once

// The standard library's coroutine support under one name, qm::co. Older libc++ (Emscripten's)
// has it only as <experimental/coroutine>, in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace qm::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}
#else
#include <experimental/coroutine>
namespace qm::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif
