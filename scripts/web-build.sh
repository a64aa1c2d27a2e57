#!/usr/bin/env bash
# Builds the browser version into <build>/web/page, after the desktop build (setup.sh), whose
# rasterised art and bundled books the page carries. Quick when nothing changed: the libraries come
# from the cache web-deps.sh keeps, the build is incremental.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QM_BUILD_DIR:-$root/build}
web_dir=$build_dir/web

# Emscripten and Debian's source tools for the libraries, fontTools for the fonts, Chromium and its
# driver, numpy and PIL for the browser tests.
source "$root/scripts/packages.sh"
ensure_packages emscripten dpkg-dev tcl python3-fonttools chromium chromium-driver python3-numpy python3-pil

# Emscripten's JavaScript steps need Debian's node modules (acorn), which a Node.js from elsewhere
# does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
deps=$("$root/scripts/web-deps.sh")
werror=OFF; [ "${QM_CI:-0}" = 1 ] && werror=ON
cached() { sed -n "s/^$1:[A-Z]*=//p" "$web_dir/CMakeCache.txt" 2>/dev/null; }
if [ ! -f "$web_dir/build.ninja" ] || [ "$root/CMakeLists.txt" -nt "$web_dir/build.ninja" ] || [ "${QM_CI:-0}" = 1 ] ||
  [ "$(cached QM_WEB_DEPS)" != "$deps" ] || [ "$(cached QM_WERROR)" != "$werror" ]; then
  mkdir -p "$web_dir"
  emcmake cmake -S "$root" -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR="$werror" \
    -DQM_WEB_DEPS="$deps" -DQM_HOST_BUILD="$build_dir" > "$web_dir/configure.log" 2>&1 ||
    { tail -n 40 "$web_dir/configure.log" >&2; exit 1; }
fi
if ! cmake --build "$web_dir" > "$web_dir/build.log" 2>&1; then
  grep -v '^\[' "$web_dir/build.log" | tail -n 80
  echo "web-build: the build failed; the whole log is $web_dir/build.log" >&2
  exit 1
fi
