#!/usr/bin/env bash
# The --compose pictures of docs/screenshots/compose: every character in its first-start outfit,
# and in a full outfit in a furnished room with a visitor. Run from anywhere after a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${QM_BUILD_DIR:-$root/build}/src/app/quillmere
out=${1:-$root/docs/screenshots/compose}
mkdir -p "$out"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
keys=(yuzuki hazuki tokiwa kuzuha raizo mutsuki oswin kyoma)
# Wallpaper, large item, room slots and visitor of each full outfit: partners visit the odd
# characters, friends the even ones; kuzuha and kyoma wear a set-up.
walls=(111 112 113 114 115 116 117 118)
large=(I604 P404 I605 I602 P408 I604 I605 P404)
slots=(P401.non.P403.non.T601.non P405.P406.non.T603.non.T606 non.P402.non.T607.non.T608
       P407.non.P401.non.T609.non non.non.non.T606.non.T601 P402.non.P406.non.T603.non
       P403.P405.P407.non.T608.non non.P401.non.T609.non.T607)
visitors=(2 501 4 502 6 503 8 504)
for chara in 1 2 3 4 5 6 7 8; do
  i=$((chara - 1))
  key=${keys[$i]}
  # Tokiwa's and Mutsuki's items are numbered from 301, everybody else's from 201.
  p=2; [ "$chara" = 3 ] || [ "$chara" = 6 ] && p=3
  setup=non; [ "$chara" = 4 ] || [ "$chara" = 8 ] && setup=${p}01
  outfit="${p}02,${p}03,${p}04,${p}02,${p}05.${p}01.${p}03,$key-face-2,non,${walls[$i]},${large[$i]},${slots[$i]},non,non,non,non,${visitors[$i]},$setup"
  "$game" --headless --frames 1 --data-dir "$profile" --compose "$chara" --screenshot "$out/$chara-$key-default.png"
  "$game" --headless --frames 1 --data-dir "$profile" --compose "$chara" --outfit "$outfit" --screenshot "$out/$chara-$key-full.png"
  echo "$chara-$key-full: $outfit"
done
sheet=${QM_BUILD_DIR:-$root/build}/tools/contact_sheet/contact_sheet
"$sheet" "$out/sheet-default.png" 4 3 "$out"/?-*-default.png
"$sheet" "$out/sheet-full.png" 4 3 "$out"/?-*-full.png
