#!/usr/bin/env bash
# Sets up, builds and starts the game. Flags go to the game: ./run.sh --help lists them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
exec "${QM_BUILD_DIR:-$root/build}/src/app/quillmere" --assets "$root/assets" --resources "${QM_BUILD_DIR:-$root/build}/resources" "$@"
