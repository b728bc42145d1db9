#pragma once
// Names in the order in which the window program's sorted list box holds
// them, as observed under Wine 8.0 (code page 1252 literals). The native test
// sorts them with ListBoxCompare; the Windows test checks this order against
// lstrcmpiA and a real list box. No two of them compare equal.
#include <string_view>

inline constexpr std::string_view kListBoxOrder[] = {
    ".hidden.mp3",  // punctuation before digits, digits before letters
    "01 Intro.mp3",
    "02 Song.mp3",
    "1 Intro.mp3",  // digits one by one, not as numbers
    "10 Outro.mp3",
    "2 Song.mp3",
    "a.mp3",
    "a.ogg",
    "Abba - SOS.mp3",  // case counts not at all
    "ABBA - Waterloo.mp3",
    "abba-sos.mp3",  // the hyphen counts only where all else is equal
    "Æon.mp3",       // Æ as "ae"
    "Aeon.ogg",
    "Ångström.mp3",  // accents count only after the letters
    "Apfel.mp3",
    "Äpfel.mp3",
    "apfel2.mp3",
    "b.mp3",
    "b52s.mp3",
    "B-52s.mp3",
    "Björk - Jóga.mp3",
    "Bjork - Joga.ogg",
    "Björk.mp3",
    "Ca.mp3",
    "Ça.mp3",
    "–dash.mp3",  // the en dash weighs as the hyphen does
    "Eric.mp3",
    "Éric.mp3",
    "Ève.mp3",
    "file name.mp3",  // the space first of all punctuation
    "file!.mp3",
    "file#.mp3",
    "file$.mp3",
    "file%.mp3",
    "file&.mp3",
    "file(1).mp3",
    "file,.mp3",
    "file'.mp3",  // "file.mp3" to the letters, then by the weight of the apostrophe,
    "file–.mp3",  // the en dash
    "file—.mp3",  // and the em dash
    "file.name.mp3",
    "file;.mp3",
    "file@.mp3",
    "file[1].mp3",
    "file^.mp3",
    "file_name.mp3",
    "file{.mp3",
    "file~.mp3",
    "file+.mp3",  // mathematical signs after the other punctuation
    "file=.mp3",
    "filename.mp3",
    "file-name.mp3",
    "it s.mp3",
    "its.mp3",
    "it's.mp3",
    "it''s.mp3",
    "it-s.mp3",
    "its2.mp3",
    "Œuvre.mp3",  // Œ as "oe"
    "Oeuvre.ogg",
    "Ørsted.mp3",
    "Sigur Ros - Hoppípolla.mp3",
    "Sigur Rós.mp3",
    "silence 44 s.mp3",
    "silence_44_s.mp3",
    "silence44s.mp3",
    "silence-44-s.mp3",
    "silence44s-v1.mp3",  // a hyphen further back comes first
    "silence-44-s-v1.mp3",
    "Strass.mp3",
    "Straße.mp3",  // ß as "ss"
    "Strasse.ogg",
    "Track1.mp3",
    "Track¹.mp3",  // superscripts after their digit
    "Track².mp3",
    "Z:\\m\\a b.mp3",  // whole paths: the separator is punctuation too
    "Z:\\m\\a.b\\c.mp3",
    "Z:\\m\\a;x.mp3",
    "Z:\\m\\a\\x.mp3",
    "Z:\\m\\ab\\c.mp3",
    "Z:\\m\\a-b\\c.mp3",
    "Zoë.mp3",
    "Zoe.ogg",
};
