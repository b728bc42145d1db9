#!/usr/bin/env python3
"""Writes normalization.inc, simple_folding.inc and simple_case.inc beside
this script: the tables of the canonical composition (NFC), of the simple case
folding and of the simple case mappings to upper and lower case.

They are made from the Unicode Character Database files of Debian's
unicode-data package, by default in /usr/share/unicode, whose version is the
one libutf8proc knows, against which the tests check the tables. Run it
again only to follow a newer Unicode version:
    python3 make_unicode_tables.py [FOLDER]
"""
import os
import re
import sys

FOLDER = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
HERE = os.path.dirname(os.path.abspath(__file__))

# Hangul syllables compose and decompose by arithmetic, not by table.
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def data_lines(name):
    with open(os.path.join(FOLDER, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def version():
    with open(os.path.join(FOLDER, "DerivedNormalizationProps.txt"), encoding="utf-8") as f:
        return re.search(r"-(\d+\.\d+\.\d+)\.txt", f.readline()).group(1)


def code_range(field):
    first, _, last = field.partition("..")
    return range(int(first, 16), int(last or first, 16) + 1)


def unicode_data():
    """The combining class and the canonical decomposition of each character
    that has one; ranges such as the CJK ideographs have neither."""
    classes, decompositions = {}, {}
    for fields in data_lines("UnicodeData.txt"):
        code = int(fields[0], 16)
        if fields[3] != "0":
            classes[code] = int(fields[3])
        if fields[5] and not fields[5].startswith("<"):
            decompositions[code] = [int(part, 16) for part in fields[5].split()]
    return classes, decompositions


def derived_property(name, value=None):
    codes = set()
    for fields in data_lines("DerivedNormalizationProps.txt"):
        if fields[1] == name and (value is None or fields[2] == value):
            codes.update(code_range(fields[0]))
    return codes


def compositions(classes, decompositions):
    """The pairs that compose: the decompositions into two characters but for
    the exclusions of CompositionExclusions.txt and those into a first
    character that is no starter. Checked against the derived property."""
    excluded = set()
    for fields in data_lines("CompositionExclusions.txt"):
        excluded.update(code_range(fields[0]))
    pairs = {}
    for code, parts in decompositions.items():
        if len(parts) == 2 and code not in excluded and classes.get(parts[0], 0) == 0 and classes.get(code, 0) == 0:
            pairs[code] = parts
    full_exclusion = derived_property("Full_Composition_Exclusion")
    assert set(pairs) == set(decompositions) - full_exclusion, "composition exclusions disagree"
    return pairs


def quick_check_not_yes(decompositions, pairs):
    """Characters that cannot stand as they are in NFC text (NFC_QC No) and
    those that may compose with the character before them (NFC_QC Maybe)."""
    no = set(decompositions) - set(pairs)
    maybe = {parts[1] for parts in pairs.values()}
    maybe.update(range(0x1161, 0x1176))  # Hangul vowels after a leading consonant
    maybe.update(range(0x11A8, 0x11C3))  # and trailing consonants after a syllable without one
    assert no == derived_property("NFC_QC", "N"), "NFC_QC No disagrees"
    assert maybe == derived_property("NFC_QC", "M"), "NFC_QC Maybe disagrees"
    return no | maybe


def two_level(values, default):
    """The values of all characters as blocks: the block number of each
    stretch up to the last block that is not all default, and the blocks."""
    last = max(values)
    best = None
    for shift in range(5, 10):
        size = 1 << shift
        count = (last >> shift) + 1
        blocks, index = [], {}
        for b in range(count):
            block = tuple(values.get((b << shift) + i, default) for i in range(size))
            if block not in index:
                index[block] = len(blocks)
                blocks.append(block)
        numbers = [index[tuple(values.get((b << shift) + i, default) for i in range(size))] for b in range(count)]
        if len(blocks) > 256:
            continue
        cost = count + len(blocks) * size
        if best is None or cost < best[0]:
            best = (cost, shift, numbers, blocks)
    return best[1:]


def hex_rows(values, per_row, width):
    rows = []
    for i in range(0, len(values), per_row):
        rows.append("    " + " ".join("0x%0*X," % (width, v) for v in values[i:i + per_row]))
    return rows


def normalization_inc():
    classes, decompositions = unicode_data()
    pairs = compositions(classes, decompositions)
    not_yes = quick_check_not_yes(decompositions, pairs)
    # Each character's class: its combining class and whether NFC text may
    # hold it as it is; Hangul and unlisted characters are of class 0.
    kinds = sorted({(classes.get(c, 0), c not in not_yes) for c in set(classes) | not_yes} | {(0, True)},
                   key=lambda k: (k != (0, True), k))
    kind_of = {c: kinds.index((classes.get(c, 0), c not in not_yes)) for c in set(classes) | not_yes}
    shift, numbers, blocks = two_level(kind_of, 0)
    rows = sorted(decompositions.items())
    row_of = {code: i for i, (code, _) in enumerate(rows)}
    composing = sorted(pairs, key=lambda code: pairs[code])

    out = ["// Written by make_unicode_tables.py from Unicode %s; do not edit." % version(), ""]
    out.append("// The combining class of a character and whether it is sure to stand as it")
    out.append("// is in NFC text (NFC_QC Yes); the first is that of every other character.")
    out.append("constexpr NormalClass kNormalClasses[] = {")
    out += ["    {%d, %s}," % (ccc, "true" if yes else "false") for ccc, yes in kinds]
    out.append("};")
    out.append("")
    out.append("// Characters from U+%04X on are of class 0." % (len(numbers) << shift))
    out.append("constexpr int kNormalBlockShift = %d;" % shift)
    out.append("")
    out.append("// The block of classes of each %d characters." % (1 << shift))
    out.append("constexpr std::uint8_t kNormalBlocks[] = {")
    out += hex_rows(numbers, 16, 2)
    out.append("};")
    out.append("")
    out.append("// The blocks: the class of each character.")
    out.append("constexpr std::uint8_t kNormalClassOf[] = {")
    out += hex_rows([v for block in blocks for v in block], 16, 2)
    out.append("};")
    out.append("")
    out.append("// The canonical decompositions, one level deep, by character; a single")
    out.append("// character has 0 as its second.")
    out.append("constexpr Decomposition kDecompositions[] = {")
    for code, parts in rows:
        out.append("    {0x%04X, 0x%04X, 0x%04X}," % (code, parts[0], parts[1] if len(parts) > 1 else 0))
    out.append("};")
    out.append("")
    out.append("// The rows of kDecompositions that compose, in the order of their two characters.")
    out.append("constexpr std::uint16_t kCompositions[] = {")
    out += ["    " + " ".join("%d," % row_of[c] for c in composing[i:i + 12]) for i in range(0, len(composing), 12)]
    out.append("};")
    return out


def folding_runs():
    """The C and S rows of CaseFolding.txt as runs of characters, each every
    step-th character from first to last, that fold by the same distance."""
    return runs_of(sorted((int(f[0], 16), int(f[2], 16)) for f in data_lines("CaseFolding.txt") if f[1] in ("C", "S")))


def runs_of(mappings):
    """Mappings of characters as runs, each every step-th character from
    first to last, that map by the same distance."""
    runs = []
    for code, folded in mappings:
        delta = folded - code
        if runs:
            run = runs[-1]
            step = run["step"] or code - run["last"]
            if run["delta"] == delta and step in (1, 2) and code - run["last"] == step:
                run["last"], run["step"] = code, step
                continue
        runs.append({"first": code, "last": code, "delta": delta, "step": 0})
    return runs


def simple_folding_inc():
    out = ["// Written by make_unicode_tables.py from Unicode %s; do not edit." % version(), ""]
    out.append("// The simple case folding (the C and S rows of CaseFolding.txt): every step-th")
    out.append("// character from first to last folds to itself plus delta.")
    out.append("constexpr FoldingRun kFoldingRuns[] = {")
    for run in folding_runs():
        out.append("    {0x%04X, 0x%04X, %d, %d}," % (run["first"], run["last"], run["delta"], run["step"] or 1))
    out.append("};")
    return out


def case_runs(field):
    """The simple mapping of UnicodeData.txt's field (12 upper, 13 lower)."""
    return runs_of(sorted((int(f[0], 16), int(f[field], 16)) for f in data_lines("UnicodeData.txt") if f[field]))


def simple_case_inc():
    out = ["// Written by make_unicode_tables.py from Unicode %s; do not edit." % version(), ""]
    for name, field, what in (("kUpperRuns", 12, "upper"), ("kLowerRuns", 13, "lower")):
        out.append("// The simple mapping to %s case (UnicodeData.txt): every step-th" % what)
        out.append("// character from first to last maps to itself plus delta.")
        out.append("constexpr FoldingRun %s[] = {" % name)
        for run in case_runs(field):
            out.append("    {0x%04X, 0x%04X, %d, %d}," % (run["first"], run["last"], run["delta"], run["step"] or 1))
        out.append("};")
        out.append("")
    return out[:-1]


def write(name, lines):
    with open(os.path.join(HERE, name), "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


write("normalization.inc", normalization_inc())
write("simple_folding.inc", simple_folding_inc())
write("simple_case.inc", simple_case_inc())
