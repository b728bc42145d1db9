#!/usr/bin/env python3
"""Writes base_letters.inc beside this script: the tables with which the tag
decoders write letters that code page 1252 lacks as their base letter.

Run it again only to follow a newer Unicode database: python3 make_base_letters.py
"""
import os
import unicodedata

# Letters without a canonical decomposition that still read as a plain letter.
EXTRA_BASES = {
    "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ı": "i",
    "ħ": "h", "Ħ": "H", "ŧ": "t", "Ŧ": "T",
}


def cp1252_byte(ch):
    try:
        encoded = ch.encode("cp1252")
    except UnicodeEncodeError:
        return None
    return encoded[0] if len(encoded) == 1 else None


def is_letter(ch):
    return unicodedata.category(ch).startswith("L")


def is_mark(ch):
    return unicodedata.category(ch).startswith("M")


def base_letters():
    rows = []
    for code in range(0x80, 0x110000):
        ch = chr(code)
        if not is_letter(ch) or cp1252_byte(ch) is not None:
            continue
        base = EXTRA_BASES.get(ch) or unicodedata.normalize("NFD", ch)[0]
        byte = cp1252_byte(base)
        if base != ch and byte is not None and is_letter(base):
            rows.append((code, byte))
    return rows


def compositions():
    rows = []
    for byte in range(0x100):
        try:
            ch = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        parts = unicodedata.normalize("NFD", ch)
        if len(parts) == 2 and is_letter(ch):
            rows.append((ord(parts[1]), parts[0].encode("cp1252")[0], byte))
    return sorted(rows)


def mark_ranges():
    ranges = []
    for code in range(0x110000):
        if is_mark(chr(code)):
            if ranges and ranges[-1][1] == code - 1:
                ranges[-1][1] = code
            else:
                ranges.append([code, code])
    return ranges


def cp1252_letters():
    letters = []
    for byte in range(0x100):
        try:
            ch = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        if is_letter(ch):
            letters.append(byte)
    return letters


def main():
    out = ["// Written by make_base_letters.py from Unicode "
           + unicodedata.unidata_version + "; do not edit.", ""]
    out.append("// Letters that code page 1252 lacks, with the byte of their base letter.")
    out.append("constexpr BaseLetter kBaseLetters[] = {")
    out += ["    {0x%04X, 0x%02X}," % row for row in base_letters()]
    out.append("};")
    out.append("")
    out.append("// A combining mark after a code page 1252 letter, and the letter they make.")
    out.append("constexpr Composition kCompositions[] = {")
    out += ["    {0x%04X, 0x%02X, 0x%02X}," % row for row in compositions()]
    out.append("};")
    out.append("")
    out.append("// The combining marks, as ranges of characters.")
    out.append("constexpr MarkRange kMarkRanges[] = {")
    out += ["    {0x%04X, 0x%04X}," % tuple(r) for r in mark_ranges()]
    out.append("};")
    out.append("")
    out.append("// The bytes of code page 1252 that are letters.")
    out.append("constexpr std::uint8_t kCp1252Letters[] = {")
    letters = cp1252_letters()
    for i in range(0, len(letters), 12):
        out.append("    " + " ".join("0x%02X," % b for b in letters[i:i + 12]))
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "base_letters.inc")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
