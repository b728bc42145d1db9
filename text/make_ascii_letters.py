#!/usr/bin/env python3
"""Writes ascii_letters.inc beside this script: for each character beyond
ASCII that has an ASCII form, that form. Letters with marks give their base
letters (the compatibility decomposition without its marks: "é" e, "ﬁ" fi),
the special letters and ligatures are spelt out, Cyrillic is transliterated
as ICAO Doc 9303 does it and Greek as ELOT 743 does it letter by letter.

Run it again only to follow a newer Unicode database: python3 make_ascii_letters.py
"""
import os
import unicodedata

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


def rows():
    found = []
    for code in range(0x80, 0x110000):
        ch = chr(code)
        if unicodedata.category(ch) in ("Cn", "Cs", "Co", "Cc"):
            continue
        spelling = ascii_of(ch)
        if spelling is not None and spelling != ch:
            found.append((code, spelling))
    return found


def main():
    out = ["// Written by make_ascii_letters.py from Unicode "
           + unicodedata.unidata_version + "; do not edit.", ""]
    out.append("// The characters beyond ASCII that have an ASCII form, with that form.")
    out.append("constexpr AsciiRow kAsciiForms[] = {")
    for code, spelling in rows():
        out.append('    {0x%04X, "%s"},' % (code, spelling.replace("\\", "\\\\").replace('"', '\\"')))
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ascii_letters.inc")
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
