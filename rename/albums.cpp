/*
 * Groups the files of a run into albums and works out the facts of each file from its own tags and
 * its album's. Add takes one file at a time, finds or opens its album by a key of tags and folder,
 * and keeps running maxima and artist counts there. Finish then settles what needs the whole run:
 * compilation, album artist and brackets. FactsOf combines a file's numbers with its album's, so
 * it has to come after Finish; before that, those three are still unset.
 */
#include "rename/albums.h"

#include <algorithm>
#include <array>

#include "rename/named_values.h"
#include "text/case_folding.h"
#include "text/unicode_normalization.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Normalized before folding, so that a composed and a decomposed "é" give the same key.
Text Folded(const Text& value) { return SimpleFoldedCase(IsNfc(value) ? value : NfcText(value)); }

// A number of at most four digits, else 0.
int SmallNumber(const Text& value) {
  // The limit of four digits keeps std::stoi from throwing and the result, at most 9999, within
  // the 16-bit fields of File.
  if (value.empty() || value.size() > 4 || !std::ranges::all_of(value, IsDigit)) return 0;
  return std::stoi(value);
}

// What follows the "/" of "3/12".
Text TotalOf(const Text& value) {
  const std::size_t slash = value.find('/');
  return slash == Text::npos ? Text() : DiscOfValue(value.substr(slash + 1));
}

Text TwoDigits(int n) {
  Text digits = std::to_string(n);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return digits;
}

bool SaysVarious(const Text& albumArtist) {
  const Text folded = Folded(albumArtist);
  return folded == "various artists" || folded == "various" || folded == "va";
}

}  // namespace

std::optional<int> DiscOfFolderName(std::string_view name) {
  Text lower;
  for (const char c : name) lower += AsciiLower(c);
  std::size_t at = 0;
  for (const std::string_view word : {"disc", "disk", "cd"})
    if (std::string_view(lower).starts_with(word)) {
      at = word.size();
      break;
    }
  if (at == 0) return std::nullopt;
  while (at < lower.size() && lower[at] == ' ') ++at;
  const std::size_t digits = at;
  while (at < lower.size() && IsDigit(lower[at])) ++at;
  // At most three digits: "CD2001" is no disc folder, and std::stoi cannot overflow.
  if (at == digits || at - digits > 3) return std::nullopt;
  const int number = std::stoi(lower.substr(digits, at - digits));
  // Nothing more, or a title after a dash.
  const std::size_t rest = lower.find_first_not_of(' ', at);
  if (rest != Text::npos && lower[rest] != '-') return std::nullopt;
  if (rest != Text::npos && rest == at) return std::nullopt;  // "CD1-2": no disc folder
  return number;
}

// The marks are cut one after another from what is left, so the earliest one in the text decides:
// "A ft. B feat. C" becomes "a ft. b", then "a". Folding first lets the lower-case marks match any
// letter case.
Text ArtistKey(const Text& artist) {
  Text key = Folded(artist);
  for (const std::string_view guest : {" feat. ", " ft. ", " featuring "})
    if (const std::size_t at = key.find(guest); at != Text::npos) key.resize(at);
  return key;
}

void AlbumBook::Add(std::string_view folder, char separator, const TagValues& tags) {
  File file{kSingle, 0, 0, 0};
  const Text& discTag = tags[TagField::disc];
  // Stays 0 when the tag gives no usable number; the disc folder's number may then fill it below.
  file.disc = static_cast<std::uint16_t>(SmallNumber(DiscOfValue(FirstValue(discTag))));
  Text trackTotal = TotalOf(FirstValue(tags[TagField::track]));
  if (trackTotal.empty()) trackTotal = FirstValue(tags[TagField::trackTotal]);
  file.trackTotal = static_cast<std::uint16_t>(SmallNumber(trackTotal));
  Text discTotal = TotalOf(FirstValue(discTag));
  if (discTotal.empty()) discTotal = FirstValue(tags[TagField::discTotal]);
  file.discTotal = static_cast<std::uint16_t>(SmallNumber(discTotal));

  // The album's folder: the parent of a disc folder.
  std::string_view own = folder.substr(0, folder.empty() ? 0 : folder.size() - 1);
  const std::string_view name = own.substr(own.find_last_of(separator) == std::string_view::npos
                                               ? 0
                                               : own.find_last_of(separator) + 1);
  std::string_view albumFolder = folder;
  if (const std::optional<int> disc = DiscOfFolderName(name)) {
    if (file.disc == 0) file.disc = static_cast<std::uint16_t>(std::min(*disc, 9999));
    // Drops the name and its separator but keeps the one before: "Music/X/CD1/" becomes
    // "Music/X/", so that all discs of X share one key.
    albumFolder = folder.substr(0, folder.size() - name.size() - 1);
  }
  const Text& albumTag = tags[TagField::album];
  if (!albumTag.empty()) {
    const Text nameKey = Folded(albumTag);
    // The folder goes in as it is, without folding: two spellings of its path make two albums.
    Text key = nameKey + '\0' + Folded(tags[TagField::albumArtist]) + '\0' + Text(albumFolder);
    // The index is taken before the album is appended, so it is the place push_back fills just
    // below.
    const auto [at, added] = index_.try_emplace(std::move(key), static_cast<std::uint32_t>(albums_.size()));
    if (added) {
      albums_.push_back({});
      Album& album = albums_.back();
      album.nameKey = nameKey;
      // Only the file that opens the album sets its artist and tellers; later tracks with other
      // values do not change them.
      album.taggedArtist = FirstValue(tags[TagField::albumArtist]);
      album.tellers = {YearOfValue(FirstValue(tags[TagField::date])), FirstValue(tags[TagField::label]),
                       FirstValue(tags[TagField::catalogNumber]), FirstValue(tags[TagField::releaseType])};
    }
    file.album = at->second;
    Album& album = albums_[file.album];
    ++album.tracks;
    const Text& artist = tags[TagField::artist];
    Artist& counted = album.artists[ArtistKey(artist)];
    if (counted.tracks++ == 0) counted.name = FirstValue(artist);
    if (FirstValue(tags[TagField::compilation]) == "1") album.flagged = true;
    album.highestDisc = std::max<int>(album.highestDisc, file.disc);
    album.taggedDiscTotal = std::max<int>(album.taggedDiscTotal, file.discTotal);
    // Tracks without a known disc number gather under disc 0, where FactsOf looks them up again.
    Album::Disc& disc = album.discs[file.disc];
    disc.highestTrack = std::max(disc.highestTrack, SmallNumber(DiscOfValue(FirstValue(tags[TagField::track]))));
    disc.taggedTotal = std::max<int>(disc.taggedTotal, file.trackTotal);
  }
  // Singles are stored too, so that the position in files_ matches the order of the Add calls.
  files_.push_back(file);
}

void AlbumBook::Finish() {
  std::map<std::pair<Text, Text>, std::vector<std::uint32_t>> byName;
  for (std::uint32_t i = 0; i < albums_.size(); ++i) {
    Album& album = albums_[i];
    const Artist* most = nullptr;
    // A tie goes to the artist whose key sorts first, as only a higher count replaces the choice.
    for (const auto& [key, artist] : album.artists)
      if (!most || artist.tracks > most->tracks) most = &artist;
    // More than half is needed: 6 of 10 tracks are enough, 5 of 10 are not, and without an album
    // artist tag the album then counts as a compilation.
    const bool oneHasMost = most && most->tracks * 2 > album.tracks;
    album.compilation = album.flagged || SaysVarious(album.taggedArtist) || (album.taggedArtist.empty() && !oneHasMost);
    album.albumArtist = !album.taggedArtist.empty() ? album.taggedArtist
                        : album.compilation        ? various_
                        : most                     ? most->name
                                                   : Text();
    // Indices go in ascending, so each group lists its albums in the order they were first met.
    byName[{Folded(album.albumArtist), album.nameKey}].push_back(i);
  }
  for (const auto& [name, albums] : byName) {
    if (albums.size() < 2) continue;
    // The first teller whose values are all there and all different.
    std::size_t teller = 0;
    for (; teller < 4; ++teller) {
      std::vector<Text> values;
      for (const std::uint32_t i : albums) values.push_back(Folded(albums_[i].tellers[teller]));
      std::ranges::sort(values);
      // After sorting, an empty value would stand in front and equal ones side by side. Two albums
      // both of 2001 but with labels "A" and "B" pass over the year and get " [A]" and " [B]".
      if (!values.front().empty() && std::ranges::adjacent_find(values) == values.end()) break;
    }
    for (std::size_t k = 0; k < albums.size(); ++k) {
      Album& album = albums_[albums[k]];
      // One teller serves the whole group; when none of the four tells all its albums apart, they
      // are numbered from 1.
      album.bracket = " [" + (teller < 4 ? album.tellers[teller] : std::to_string(k + 1)) + "]";
    }
  }
}

AlbumFacts AlbumBook::FactsOf(std::size_t i) const {
  const File& file = files_[i];
  AlbumFacts facts;
  if (file.disc > 0) facts.disc = std::to_string(file.disc);
  if (file.album == kSingle) {
    facts.single = true;
    if (file.discTotal > 0) facts.discTotal = std::to_string(file.discTotal);
    if (file.trackTotal > 0) facts.trackTotal = TwoDigits(file.trackTotal);
    facts.severalDiscs = file.discTotal > 1;
    return facts;
  }
  const Album& album = albums_[file.album];
  // The file's own total wins even if the album has a higher disc; without one, a disc 3 among the
  // tracks makes the total at least 3.
  const int discTotal = file.discTotal > 0 ? file.discTotal : std::max(album.taggedDiscTotal, album.highestDisc);
  if (discTotal > 0) facts.discTotal = std::to_string(discTotal);
  facts.severalDiscs = discTotal > 1;
  int trackTotal = file.trackTotal;
  if (trackTotal == 0)
    if (const auto disc = album.discs.find(file.disc); disc != album.discs.end())
      trackTotal = disc->second.taggedTotal > 0 ? disc->second.taggedTotal : disc->second.highestTrack;
  if (trackTotal > 0) facts.trackTotal = TwoDigits(trackTotal);
  facts.compilation = album.compilation;
  facts.albumArtist = album.albumArtist;
  facts.severalArtists = album.artists.size() > 1;
  facts.bracket = album.bracket;
  return facts;
}
