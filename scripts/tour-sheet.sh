#!/usr/bin/env bash
# The tour's pictures (tests/whole/TourTest.cpp plays docs/screenshots/tour/*.script) into
# docs/screenshots/tour/, and their contact sheet, every screen labelled with its file name:
# Japanese first, then English. Run from anywhere after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QM_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots/tour}
mkdir -p "$out"
rm -f "$out"/ja-*.png "$out"/en-*.png
QM_TOUR_SHOTS="$out" "$build/tests/whole/tour_tests" --gtest_filter='Tour.EveryScreen*' >/dev/null
# The labels in the font the game itself finds (fontconfig).
montage -label '%t' -font "$(fc-match -f '%{file}' sans-serif)" -pointsize 16 -geometry 188x334+6+6 -tile 8x -background white \
  "$out"/ja-*.png "$out"/en-*.png -quality 85 "$out/contact-sheet.jpg"
echo "$(ls "$out"/ja-*.png "$out"/en-*.png | wc -l) screens in $out/contact-sheet.jpg"
