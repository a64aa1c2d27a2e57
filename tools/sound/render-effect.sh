#!/usr/bin/env bash
# Makes one sound effect: the effect file holds sox's synthesis and effects chain (one line, no
# shell syntax), played from silence into a mono 44.1 kHz file, then encoded by oggenc.
set -euo pipefail
effect=$1 out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set -f
# shellcheck disable=SC2207 # the words of the chain, split as sox takes them
chain=($(grep -v '^#' "$effect"))
set +f
sox -n -r 44100 -c 1 -b 16 -e signed-integer "$work/effect.wav" "${chain[@]}"
oggenc -Q -q 2 -o "$out" "$work/effect.wav"
