#!/usr/bin/env bash
# Builds the libraries of the browser build once, from Debian's source packages, into a cache
# outside the clone, and prints the folder (include/, lib/, share/). Quick when the folder for these
# source versions is there already. Nothing is taken from outside Debian's archive: Emscripten's
# own "ports" download from elsewhere and are not used.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/web-deps

# The source versions the build is keyed by. When the archive no longer has one (a point release
# replaced it), the current version is taken and the build says so.
sources=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  libsodium=1.0.18-1+deb12u1
  icu=72.1-3+deb12u1
  sqlite3=3.40.1-2+deb12u2
)
# sed reads the whole version text: head would stop reading, and emcc's broken pipe would end
# this script (pipefail).
key=$({ printf '%s\n' "${sources[@]}"; cat "$root/cmake/web-deps/CMakeLists.txt" "$0"; emcc --version | sed -n 1p; } |
  sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building the browser build's libraries into $prefix (once)" >&2
work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"
trap 'rm -rf "$work"' EXIT

# A deb-src list of our own, read by apt through options: the system's sources are not touched.
cat > "$work/apt/sources/bookworm-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
: > "$work/apt/empty.list"
apt=(-o "Dir::Etc::SourceList=$work/apt/empty.list" -o "Dir::Etc::SourceParts=$work/apt/sources"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1 -qq)
apt-get "${apt[@]}" update >&2
cd "$work/src"
for source in "${sources[@]}"; do
  if ! apt-get "${apt[@]}" source "$source" > /dev/null 2>&1; then
    echo "web-deps: $source is no longer in the archive; taking its current version" >&2
    apt-get "${apt[@]}" source "${source%%=*}" > /dev/null
  fi
done
dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# SQLite's single-file form is generated from its tree by its own makefile (host compiler, tclsh).
(cd "$(dir sqlite3)" && ./configure --disable-tcl > /dev/null && make sqlite3.c > /dev/null)

cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DZLIB_DIR="$(dir zlib)" -DLIBPNG_DIR="$(dir libpng1.6)" -DFREETYPE_DIR="$(dir freetype)"
  -DHARFBUZZ_DIR="$(dir harfbuzz)" -DSDL2_DIR="$(dir libsdl2)" -DSDL2_TTF_DIR="$(dir libsdl2-ttf)"
  -DSDL2_IMAGE_DIR="$(dir libsdl2-image)" -DSDL2_MIXER_DIR="$(dir libsdl2-mixer)" -DOGG_DIR="$(dir libogg)"
  -DVORBIS_DIR="$(dir libvorbis)" -DSODIUM_DIR="$(dir libsodium)" -DICU_DIR="$(dir icu)"
  -DSQLITE_DIR="$(dir sqlite3)")
emcmake cmake -S "$root/cmake/web-deps" -B "$work/build" "${cmake_args[@]}" > "$work/configure.log" ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" > "$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > /dev/null

# ICU's data: the line and character break rules alone (no dictionaries: Japanese line breaking
# needs none), as a package file read at run time.
icu_data=$(find "$(dir icu)/source/data/in" -name 'icudt*l.dat' | head -n 1)
icupkg -l "$icu_data" | grep -E '^brkitr/((root|ja|res_index)\.res|(char|line[a-z_]*)\.brk)$' > "$work/icu.txt"
mkdir -p "$work/icu" "$prefix/share/icu"
icupkg -d "$work/icu" -x "$work/icu.txt" "$icu_data"
icupkg --ignore-deps -s "$work/icu" -a "$work/icu.txt" new "$prefix/share/icu/$(basename "$icu_data")"

# nlohmann-json is headers alone: the Debian package's (installed by setup.sh) serve as they are.
cp -r /usr/include/nlohmann "$prefix/include/"

printf '%s\n' "${sources[@]}" > "$prefix/done"
echo "$prefix"
