#!/usr/bin/env python3
"""Writes base_letters.inc beside this script: the tables with which the tag
decoders write letters that code page 1252 lacks as their base letter; and
ascii_letters.inc: for each character beyond ASCII that has an ASCII form,
that form. Letters with marks give their base letters (the compatibility
decomposition without its marks: "é" e, "ﬁ" fi), the special letters and
ligatures are spelt out, Cyrillic is transliterated as ICAO Doc 9303 does it
and Greek as ELOT 743 does it letter by letter.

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


SPECIAL = {
    "ß": "ss", "ẞ": "SS", "Æ": "AE", "æ": "ae", "Ø": "O", "ø": "o", "Ł": "L", "ł": "l",
    "Đ": "D", "đ": "d", "Ð": "D", "ð": "d", "Þ": "Th", "þ": "th", "Œ": "OE", "œ": "oe",
    "ı": "i", "Ħ": "H", "ħ": "h", "Ŧ": "T", "ŧ": "t", "Ŋ": "NG", "ŋ": "ng", "ĸ": "q",
    "ƒ": "f", "Ə": "E", "ə": "e",
    "‘": "'", "’": "'", "‚": ",", "‛": "'", "“": '"', "”": '"', "„": '"', "‟": '"',
    "′": "'", "″": '"', "‹": "<", "›": ">", "«": "<<", "»": ">>",
    "‐": "-", "‑": "-", "‒": "-", "–": "-", "—": "-", "―": "-", "−": "-",
    "•": "*", "·": ".", "×": "x", "÷": "/", "©": "(C)", "®": "(R)", "°": "o",
}

# ICAO Doc 9303, in lower case; the capitals begin their spelling with one.
CYRILLIC = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "e", "ж": "zh", "з": "z",
    "и": "i", "й": "i", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r",
    "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts", "ч": "ch", "ш": "sh",
    "щ": "shch", "ъ": "ie", "ы": "y", "ь": "", "э": "e", "ю": "iu", "я": "ia",
    "є": "ie", "і": "i", "ї": "i", "ґ": "g", "ў": "u", "ђ": "d", "ј": "j", "љ": "lj",
    "њ": "nj", "ћ": "c", "џ": "dz", "ѓ": "g", "ќ": "k", "ѕ": "dz",
}

# ELOT 743, letter by letter, in lower case.
GREEK = {
    "α": "a", "β": "v", "γ": "g", "δ": "d", "ε": "e", "ζ": "z", "η": "i", "θ": "th",
    "ι": "i", "κ": "k", "λ": "l", "μ": "m", "ν": "n", "ξ": "x", "ο": "o", "π": "p",
    "ρ": "r", "σ": "s", "ς": "s", "τ": "t", "υ": "y", "φ": "f", "χ": "ch", "ψ": "ps", "ω": "o",
}


def spelt(table):
    rows = dict(table)
    for lower, spelling in table.items():
        upper = lower.upper()
        if len(upper) == 1 and upper != lower:
            rows[upper] = spelling[:1].upper() + spelling[1:]
    return rows


WHOLE = {**SPECIAL, **spelt(CYRILLIC), **spelt(GREEK)}


def ascii_of(ch):
    if ch in WHOLE:
        return WHOLE[ch]
    out = ""
    for part in unicodedata.normalize("NFKD", ch):
        if unicodedata.category(part).startswith("M"):
            continue
        if " " <= part <= "~":
            out += part
        elif part in WHOLE:
            out += WHOLE[part]
        else:
            return None
    return out or None


def ascii_forms():
    found = []
    for code in range(0x80, 0x110000):
        ch = chr(code)
        if unicodedata.category(ch) in ("Cn", "Cs", "Co", "Cc"):
            continue
        spelling = ascii_of(ch)
        if spelling is not None and spelling != ch:
            found.append((code, spelling))
    return found


def write(name, lines):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def ascii_letters_inc():
    out = ["// Written by make_base_letters.py from Unicode " + unicodedata.unidata_version + "; do not edit.", ""]
    out.append("// The characters beyond ASCII that have an ASCII form, with that form.")
    out.append("constexpr AsciiRow kAsciiForms[] = {")
    for code, spelling in ascii_forms():
        out.append('    {0x%04X, "%s"},' % (code, spelling.replace("\\", "\\\\").replace('"', '\\"')))
    out.append("};")
    return out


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
    write("base_letters.inc", out)
    write("ascii_letters.inc", ascii_letters_inc())


main()
