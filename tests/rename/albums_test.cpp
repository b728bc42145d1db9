// What the book of a run's albums makes of folder names, artists and the
// tags of each album's tracks.
#include "rename/albums.h"

#include <gtest/gtest.h>

namespace {

TEST(Albums, DiscFoldersAndArtists) {
  const struct {
    const char* name;
    std::optional<int> disc;
  } folders[] = {
      {"CD1", 1},     {"cd 2", 2},     {"Disc 1", 1},  {"DISK2", 2},  {"Disc 1 - The Beginning", 1},
      {"CD", {}},     {"CD1-2", {}},   {"CDs", {}},    {"Discography", {}}, {"Disc 1x", {}},
  };
  for (const auto& f : folders) EXPECT_EQ(DiscOfFolderName(f.name), f.disc) << f.name;
  EXPECT_EQ(ArtistKey("Band feat. Guest"), "band");
  EXPECT_EQ(ArtistKey("BAND ft. Guest"), "band");
  EXPECT_EQ(ArtistKey("Band featuring Guest"), "band");
  EXPECT_EQ(ArtistKey("Featherweight"), "featherweight");
}

TagValues Tags(std::initializer_list<std::pair<TagField, Text>> values) {
  TagValues tags;
  for (const auto& [field, value] : values) tags[field] = value;
  return tags;
}

TEST(Albums, WhatEachAlbumSays) {
  using F = TagField;
  AlbumBook book("VA");
  // 0, 1: "VA" as the album artist, in any case: a compilation.
  book.Add("/m/a/", '/', Tags({{F::album, "A"}, {F::albumArtist, "va"}, {F::artist, "X"}, {F::track, "1"}}));
  book.Add("/m/a/", '/', Tags({{F::album, "a"}, {F::albumArtist, "VA"}, {F::artist, "X"}, {F::track, "7"}}));
  // 2, 3, 4: several values of one tag are one artist, who has most tracks.
  const Text both = Text("P") + '\0' + "Q";
  book.Add("/m/b/", '/', Tags({{F::album, "B"}, {F::artist, both}, {F::disc, "1"}}));
  book.Add("/m/b/", '/', Tags({{F::album, "B"}, {F::artist, both}, {F::disc, "3"}}));
  book.Add("/m/b/", '/', Tags({{F::album, "B"}, {F::artist, "R"}}));
  // 5: a single.
  book.Add("/m/", '/', Tags({{F::title, "S"}, {F::artist, "X"}}));
  // 6, 7: half the tracks each: no artist has more than half.
  book.Add("/m/c/", '/', Tags({{F::album, "C"}, {F::artist, "X"}}));
  book.Add("/m/c/", '/', Tags({{F::album, "C"}, {F::artist, "Y"}}));
  book.Finish();
  EXPECT_TRUE(book.FactsOf(0).compilation);
  EXPECT_EQ(book.FactsOf(0).albumArtist, "va");  // the tag
  EXPECT_EQ(book.FactsOf(0).trackTotal, "07");
  const AlbumFacts b = book.FactsOf(2);
  EXPECT_FALSE(b.compilation);
  EXPECT_EQ(b.albumArtist, "P");
  EXPECT_TRUE(b.severalArtists);
  EXPECT_EQ(b.discTotal, "3");
  EXPECT_TRUE(b.severalDiscs);
  EXPECT_TRUE(book.FactsOf(5).single);
  EXPECT_TRUE(book.FactsOf(6).compilation);
  EXPECT_EQ(book.FactsOf(6).albumArtist, "VA");  // the configuration's
  EXPECT_EQ(book.FactsOf(6).bracket, "");
}

TEST(Albums, AlbumsOfOneNameAreToldApartByTheFirstFactTheyAllDifferIn) {
  using F = TagField;
  AlbumBook book;
  // The same year: the labels tell them apart.
  book.Add("/m/1/", '/', Tags({{F::album, "Hits"}, {F::artist, "X"}, {F::date, "2001"}, {F::label, "One"}}));
  book.Add("/m/2/", '/', Tags({{F::album, "HITS"}, {F::artist, "x"}, {F::date, "2001-02"}, {F::label, "Two"}}));
  // Another album artist: another album, no bracket.
  book.Add("/m/3/", '/', Tags({{F::album, "Hits"}, {F::artist, "Y"}}));
  book.Finish();
  EXPECT_EQ(book.FactsOf(0).bracket, " [One]");
  EXPECT_EQ(book.FactsOf(1).bracket, " [Two]");
  EXPECT_EQ(book.FactsOf(2).bracket, "");
}

}  // namespace
