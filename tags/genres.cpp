/*
 * Turns a genre number into its name by using the number as an index into a fixed table. An
 * entry's position is its number, so inserting, removing or reordering names would shift the
 * meaning of the numbers after the change. The table is constant and the lookup keeps no state, so
 * calls may come in any order.
 */
#include "tags/genres.h"

#include <array>
#include <string_view>

namespace {

// clang-format off
constexpr std::array<std::string_view, 192> kGenres{{
    // 0-79: the original ID3v1 list.
    /*   0 */ "Blues", "Classic Rock", "Country", "Dance", "Disco",
    /*   5 */ "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    /*  10 */ "New Age", "Oldies", "Other", "Pop", "R&B",
    /*  15 */ "Rap", "Reggae", "Rock", "Techno", "Industrial",
    /*  20 */ "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack",
    /*  25 */ "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    /*  30 */ "Fusion", "Trance", "Classical", "Instrumental", "Acid",
    /*  35 */ "House", "Game", "Sound Clip", "Gospel", "Noise",
    /*  40 */ "Alternative Rock", "Bass", "Soul", "Punk", "Space",
    /*  45 */ "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    /*  50 */ "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
    /*  55 */ "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    /*  60 */ "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    /*  65 */ "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes",
    /*  70 */ "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    /*  75 */ "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // 80-125: Winamp's first extensions.
    /*  80 */ "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion",
    /*  85 */ "Bebop", "Latin", "Revival", "Celtic", "Bluegrass",
    /*  90 */ "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    /*  95 */ "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    /* 100 */ "Humour", "Speech", "Chanson", "Opera", "Chamber Music",
    /* 105 */ "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
    /* 110 */ "Satire", "Slow Jam", "Club", "Tango", "Samba",
    /* 115 */ "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle",
    /* 120 */ "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House",
    /* 125 */ "Dance Hall",
    // 126-147: the later Winamp ones.
    /* 126 */ "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror",
    /* 131 */ "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat",
    /* 136 */ "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    /* 141 */ "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    /* 146 */ "JPop", "Synthpop",
    // 148-191: Winamp 5.6's.
    /* 148 */ "Abstract", "Art Rock", "Baroque", "Bhangra", "Big Beat",
    /* 153 */ "Breakbeat", "Chillout", "Downtempo", "Dub", "EBM",
    /* 158 */ "Eclectic", "Electro", "Electroclash", "Emo", "Experimental",
    /* 163 */ "Garage", "Global", "IDM", "Illbient", "Industro-Goth",
    /* 168 */ "Jam Band", "Krautrock", "Leftfield", "Lounge", "Math Rock",
    /* 173 */ "New Romantic", "Nu-Breakz", "Post-Punk", "Post-Rock", "Psytrance",
    /* 178 */ "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical",
    /* 183 */ "Audiobook", "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock",
    /* 188 */ "G-Funk", "Dubstep", "Garage Rock", "Psybient",
}};
// clang-format on

}  // namespace

// Takes the zero-based number. The MP4 reader's gnre values are one higher, so it subtracts one
// before calling: a stored 18 arrives as 17 and gives "Rock". That reader also has its own limit,
// kGenreNumbers, which has to grow along with kGenres if names are added, or the new ones stay out
// of its reach.
Text GenreName(int index) {
  // The sign is tested while index is still an int, since the cast would turn a negative number
  // into a huge unsigned one. The upper bound comes from the table itself: 191 passes and 192
  // gives an empty text, which callers can treat as no genre.
  if (index < 0 || static_cast<std::size_t>(index) >= kGenres.size()) return Text();
  // The array's operator[] does not check its index, so this line relies on the range test above.
  return Text(kGenres[static_cast<std::size_t>(index)]);
}
