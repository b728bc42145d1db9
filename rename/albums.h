#pragma once
// The albums of a run, from the files alone: the files with the same album
// and album artist tags (compared in NFC, case-folded; an empty album artist
// counts as a value) in one folder, or in the disc folders of one parent
// ("CD1", "Disc 2 - Title"), are an album. A file without an album tag is a
// single. Of each album the book knows its discs, its tracks a disc, whether
// it is a compilation, its album artist, its artists, and how to tell it from
// another album of the same name.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tags/tag_values.h"
#include "text/text.h"

// What a file's album says of it.
struct AlbumFacts {
  bool single = false;  // no album tag
  bool compilation = false;
  Text disc;         // the tag's number, else its disc folder's
  Text discTotal;    // the tag's total, else the highest disc number
  Text trackTotal;   // the tag's total, else its disc's in another track's tag, else the highest track number of its disc; two digits
  Text albumArtist;  // the tag, else "Various Artists" for a compilation, else the artist of most tracks
  bool severalDiscs = false;
  bool severalArtists = false;
  Text bracket;  // where other albums of the run share its album artist and name: " [2001]", " [2]" ...
};

// The disc number a folder's name says: "CD1", "CD 2", "Disc 1", "Disk2",
// "Disc 1 - Title", any letter case.
std::optional<int> DiscOfFolderName(std::string_view name);

// The artist as albums compare it: in NFC, case-folded, without what follows
// " feat. ", " ft. " or " featuring ".
Text ArtistKey(const Text& artist);

class AlbumBook {
 public:
  explicit AlbumBook(Text various = "Various Artists") : various_(std::move(various)) {}

  // The next file of the run, in list order: its folder (ending in
  // separator) and its tags as read.
  void Add(std::string_view folder, char separator, const TagValues& tags);
  // Once every file is added: the derived facts of each album.
  void Finish();
  // The facts of the i-th file added.
  AlbumFacts FactsOf(std::size_t i) const;
  std::size_t size() const { return files_.size(); }

 private:
  struct Artist {
    Text name;  // as the first track has it
    int tracks = 0;
  };
  struct Album {
    Text nameKey;
    Text taggedArtist;  // the album artist tag, as the first track has it
    std::map<Text, Artist> artists;
    int tracks = 0;
    bool flagged = false;
    int highestDisc = 0;
    int taggedDiscTotal = 0;
    struct Disc {
      int highestTrack = 0;
      int taggedTotal = 0;  // the highest total a track of it has in its tag
    };
    std::map<int, Disc> discs;
    std::array<Text, 4> tellers;      // year, label, catalog number, release type of its first track
    // Finish:
    bool compilation = false;
    Text albumArtist;
    Text bracket;
  };
  struct File {
    std::uint32_t album;  // kSingle for a single
    std::uint16_t disc;   // 0: none known
    std::uint16_t discTotal;
    std::uint16_t trackTotal;  // the tag's, 0: none
  };
  static constexpr std::uint32_t kSingle = UINT32_MAX;

  Text various_;
  std::vector<File> files_;
  std::vector<Album> albums_;
  std::unordered_map<Text, std::uint32_t> index_;  // by album, album artist and folder
};
