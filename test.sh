#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
# The browser version and its tests in Chromium belong to the ordinary pass alone: the sanitizers
# have nothing to add to a WebAssembly build.
[ "${QM_SANITIZE:-0}" = 1 ] || "$root/scripts/web-build.sh"
if [ "${QM_SANITIZE:-0}" = 1 ]; then
  # Leaks inside the system libraries we call are known (see the file); anything else fails.
  # intercept_tls_get_addr=0: GCC 12's runtime takes a thread-local block of a library loaded at
  # run time (the GL driver's) that lies 16 bytes into a page for the layout of glibc before 2.25
  # and reads its bounds from the words before it; the leak checker's tracer then scans memory
  # that is not mapped and dies ("Tracer caught signal 11"). Where the blocks land depends on the
  # order of allocations, which the driver's threads (one a core) change: hence its coming with
  # some machines and not others. tests/sanitizers/ shows it.
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The kill loops look for lost data, which the ordinary pass does with its thirty kills each;
  # here a few kills are enough to run their code under the sanitizers, at a fraction of the time.
  export QM_KILLS="${QM_KILLS:-6}"
fi
cd "${QM_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee ctest.log | grep -E -v '^ *([0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed|Start +[0-9]+:)' || true
grep -q '^100% tests passed' ctest.log
