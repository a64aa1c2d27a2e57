#!/usr/bin/env bash
# Renders one score: ABC -> MIDI (abc2midi) -> audio (FluidSynth with the General MIDI sound font)
# -> Ogg Vorbis (oggenc). The score's "% loop-seconds: N" comment says where the loop ends, so the
# synthesiser's release tail is cut there and the track loops in time.
set -euo pipefail
score=$1 soundfont=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
loop=$(sed -n 's/^% *loop-seconds: *\([0-9.]*\).*/\1/p' "$score" | head -n 1)
[ -n "$loop" ] || { echo "render-track: $score has no '% loop-seconds: N' line" >&2; exit 1; }
abc2midi "$score" -o "$work/track.mid" -silent >/dev/null
fluidsynth -n -i -q -F "$work/track.wav" -r 44100 -g 0.5 "$soundfont" "$work/track.mid" </dev/null >/dev/null
sox "$work/track.wav" "$work/loop.wav" trim 0 "$loop" fade t 0.01 -0 0.05
oggenc -Q -q 1 -o "$out" "$work/loop.wav"
