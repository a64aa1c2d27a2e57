#!/usr/bin/env python3
"""Cuts the Japanese font down for the browser build: every character of the game's text files,
plus ASCII, Latin-1, kana, the CJK punctuation and full-width forms, and JIS X 0208's non-kanji rows
and first level of kanji (the common set), so that text typed by a player draws too."""
import argparse
import concurrent.futures
import os
import subprocess
import sys

FACES = {"Regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
         "Bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"}
TEXT_SUFFIXES = {".csv", ".json", ".txt", ".tsv", ".cpp", ".h", ".md"}
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x2190, 0x21FF), (0x2460, 0x24FF),
          (0x25A0, 0x26FF), (0x3000, 0x30FF), (0xFF00, 0xFFEF)]


def jis_common():
    """JIS X 0208 rows 1-8 (symbols, kana, Latin, Greek, Cyrillic) and 16-47 (first-level kanji)."""
    chars = set()
    for row in list(range(1, 9)) + list(range(16, 48)):
        for cell in range(1, 95):
            try:
                chars.add(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return chars


def text_characters(folders):
    chars = set()
    for folder in folders:
        for base, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(f.read())
    return chars


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="folder for Regular.otf and Bold.otf")
    parser.add_argument("--text", action="append", default=[], help="a folder of text files")
    args = parser.parse_args()
    chars = text_characters(args.text) | jis_common()
    for first, last in RANGES:
        chars.update(chr(c) for c in range(first, last + 1))
    points = sorted(ord(c) for c in chars if ord(c) >= 0x20)
    os.makedirs(args.out, exist_ok=True)
    listing = os.path.join(args.out, "unicodes.txt")
    with open(listing, "w") as f:
        f.write("\n".join("%04X" % p for p in points))

    def cut(face):
        out = os.path.join(args.out, face + ".otf")
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", FACES[face], "--font-number=0", "--unicodes-file=" + listing,
                        "--output-file=" + out + ".part", "--layout-features=*", "--name-IDs=*"], check=True)
        os.replace(out + ".part", out)

    with concurrent.futures.ThreadPoolExecutor() as pool:
        for result in pool.map(cut, FACES):
            pass
    os.remove(listing)
    return 0


if __name__ == "__main__":
    sys.exit(main())
