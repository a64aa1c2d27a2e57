#!/usr/bin/env bash
# Shared set-up of ./run.sh and ./test.sh: installs missing Debian packages, configures and builds.
# Quick when nothing changed: the package check is one dpkg query and the build is incremental.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QM_BUILD_DIR:-$root/build}

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libicu-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-noto-cjk
  libcurl4-openssl-dev zlib1g-dev libsodium-dev libsecret-1-dev nlohmann-json3-dev libsqlite3-dev
  librsvg2-bin
  libsdl2-mixer-dev abcmidi fluidsynth fluid-soundfont-gm vorbis-tools sox
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  xvfb xauth xdotool imagemagick
  dbus-daemon gnome-keyring
  ccache
)

source "$root/scripts/packages.sh"
ensure_packages "${packages[@]}"

# Every option is passed either way, so that a value left in the cache by an earlier run (warnings
# as errors after a CI run, say) never carries over.
werror=OFF; [ "${QM_CI:-0}" = 1 ] && werror=ON
sanitize=OFF; [ "${QM_SANITIZE:-0}" = 1 ] && sanitize=ON
# The benchmarks measure the ordinary build; built with the sanitizers they would only take time.
bench=ON; [ "$sanitize" = ON ] && bench=OFF
resources_from=${QM_RESOURCES_FROM:-}
build_type=${QM_BUILD_TYPE:-RelWithDebInfo}
cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DQM_WERROR="$werror" -DQM_SANITIZE="$sanitize"
  -DQM_BENCH="$bench" -DQM_RESOURCES_FROM="$resources_from")
# Compiled objects are kept outside the clone (ccache's folder under ~/.cache), so that a fresh
# clone, and the sanitizer pass of CI, build again only what changed.
[ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null &&
  cmake_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" 2>/dev/null; }
if [ ! -f "$build_dir/build.ninja" ] || [ "$root/CMakeLists.txt" -nt "$build_dir/build.ninja" ] || [ "${QM_CI:-0}" = 1 ] ||
  [ "$(cached QM_WERROR)" != "$werror" ] || [ "$(cached QM_SANITIZE)" != "$sanitize" ] ||
  [ "$(cached CMAKE_BUILD_TYPE)" != "$build_type" ] || [ "$(cached QM_BENCH)" != "$bench" ] ||
  [ "$(cached QM_RESOURCES_FROM)" != "$resources_from" ]; then
  cmake -S "$root" -B "$build_dir" "${cmake_args[@]}" >/dev/null
fi
if ! cmake --build "$build_dir" > "$build_dir/build.log" 2>&1; then
  grep -v '^\[' "$build_dir/build.log" | tail -n 80
  echo "setup: the build failed; the whole log is $build_dir/build.log" >&2
  exit 1
fi
