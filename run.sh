#!/usr/bin/env bash
# Sets up, builds and starts the game. Flags go to the game: ./run.sh --help lists them.
# ./run.sh --web [--host ADDRESS] [--port N] builds the browser version and serves it instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
build_dir=${QM_BUILD_DIR:-$root/build}
if [ "${1:-}" = --web ]; then
  shift
  "$root/scripts/web-build.sh"
  exec python3 "$root/scripts/web-serve.py" --page "$build_dir/web/page" "$@"
fi
exec "$build_dir/src/app/quillmere" --assets "$root/assets" --resources "$build_dir/resources" "$@"
