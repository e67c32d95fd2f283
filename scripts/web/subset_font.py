#!/usr/bin/env python3
"""Cuts the CJK face down to what the page needs, so that it loads fast, in
two forms:
  - the first: printable ASCII and every character the game's sources write
    (its texts), which every player needs;
  - the wide one: those and all of GB 2312 (the 6763 common hanzi and its
    symbols), fetched only when a player types a name with characters the
    first lacks, so that it still shows.

usage: subset_font.py FONT SOURCE_DIR FIRST.ttf WIDE.ttf"""

import pathlib
import sys

from fontTools import subset


def game_characters(source_dir):
    found = set()
    for path in pathlib.Path(source_dir).rglob("*"):
        if path.suffix in (".cpp", ".h") and path.is_file():
            found.update(ch for ch in path.read_text(encoding="utf-8") if ord(ch) > 0x7E)
    return found


def gb2312_characters():
    found = set()
    for high in range(0xA1, 0xF8):
        for low in range(0xA1, 0xFF):
            try:
                found.add(bytes([high, low]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return found


def cut(font_path, text, out):
    options = subset.Options()
    options.font_number = 0  # the proportional face of the collection
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(text)))
    subsetter.subset(font)
    subset.save_font(font, out, options)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    font_path, source_dir, first_out, wide_out = sys.argv[1:]
    first = {chr(c) for c in range(0x20, 0x7F)} | game_characters(source_dir)
    cut(font_path, first, first_out)
    cut(font_path, first | gb2312_characters(), wide_out)


if __name__ == "__main__":
    main()
