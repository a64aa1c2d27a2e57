#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
cd "${QM_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee ctest.log | grep -E -v '^ *([0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed|Start +[0-9]+:)' || true
grep -q '^100% tests passed' ctest.log
