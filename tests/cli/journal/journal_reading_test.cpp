// How a journal is read without holding it: its lines a block at a time,
// lines read again at their place, and marks matched to renames by a key
// of their names that pairs may share.
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/journal/block_lines.h"
#include "cli/journal/open_renames.h"
#include "tests/support/journal_text.h"

namespace {

// A text that fails every read from an offset on, and counts the reads.
class FailingText : public PieceReader {
 public:
  FailingText(const Text& text, std::uint64_t failFrom) : text_(text), failFrom_(failFrom) {}
  Result<std::size_t> ReadAt(std::uint64_t offset, std::span<char> piece) override {
    ++reads;
    if (offset >= failFrom_) return Failure{"Input/output error"};
    return text_.ReadAt(offset, piece);
  }
  int reads = 0;

 private:
  TextPieces text_;
  std::uint64_t failFrom_;
};

using Line = std::tuple<Text, std::uint64_t, bool>;

std::vector<Line> LinesOf(const Text& text, std::uint64_t from, std::size_t block) {
  TextPieces file(text);
  std::vector<Line> lines;
  const Result<> read = ForEachLineIn(
      file, from,
      [&](std::string_view line, std::uint64_t offset, bool ended) -> Result<> {
        lines.emplace_back(Text(line), offset, ended);
        return Done{};
      },
      block);
  EXPECT_TRUE(read) << read.reason();
  return lines;
}

TEST(CliBlockLines, EveryLineIsWholeWhereverTheBlocksEnd) {
  const Text longLine(300, 'x');
  const struct {
    Text text;
    std::uint64_t from;
    std::vector<Line> lines;
  } cases[] = {
      {"", 0, {}},
      {"ab\ncd", 0, {{"ab", 0, true}, {"cd", 3, false}}},
      {"ab\ncd\n", 0, {{"ab", 0, true}, {"cd", 3, true}}},
      {"\n\nx", 0, {{"", 0, true}, {"", 1, true}, {"x", 2, false}}},
      {"head\n" + longLine + "\nz", 5, {{longLine, 5, true}, {"z", 306, false}}},
      {"head\n" + longLine, 5, {{longLine, 5, false}}},
      {"head\n", 5, {}},
  };
  // Blocks of one byte, of sizes that end exactly at a line end or at the
  // file's end, and larger than the file.
  for (const auto& c : cases)
    for (const std::size_t block : {1, 2, 3, 5, 7, 64, 4096})
      EXPECT_EQ(LinesOf(c.text, c.from, block), c.lines) << c.text.substr(0, 12) << " block " << block;
}

TEST(CliBlockLines, AFailedReadOrLineStopsTheReading) {
  Text text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  FailingText failing(text, text.size() / 2);
  int lines = 0;
  auto count = [&](std::string_view, std::uint64_t, bool) -> Result<> {
    ++lines;
    return Done{};
  };
  const Result<> read = ForEachLineIn(failing, 0, count, 16);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.reason(), "Input/output error");
  EXPECT_LT(lines, 100);
  TextPieces whole(text);
  const Result<> stopped = ForEachLineIn(whole, 0, [&](std::string_view line, std::uint64_t, bool) -> Result<> {
    if (line == "line 7") return Failure{"seventh"};
    return Done{};
  });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.reason(), "seventh");
}

TEST(CliBlockLines, LinesReadAgainEitherWayCostABlockAReadNotALine) {
  Text text;
  std::vector<std::pair<std::uint64_t, std::size_t>> places;
  for (int i = 0; i < 2000; ++i) {
    // Now and then a line longer than a block.
    const Text line = "rename " + std::to_string(i) + Text(i % 500 == 7 ? 700 : i % 13, '-');
    places.emplace_back(text.size(), line.size());
    text += line + "\n";
  }
  const std::size_t block = 256;
  FailingText file(text, std::numeric_limits<std::uint64_t>::max());
  LinesAgain lines(file, block);
  auto read = [&](std::size_t i) {
    const Result<std::string_view> line = lines.Line(places[i].first, places[i].second);
    ASSERT_TRUE(line) << line.reason();
    EXPECT_EQ(*line, std::string_view(text).substr(places[i].first, places[i].second)) << i;
  };
  for (std::size_t i = places.size(); i-- > 0;) read(i);
  const int backwards = file.reads;
  for (std::size_t i = 0; i < places.size(); ++i) read(i);
  // Lines shorter than half a block: a block holds more than half a block of them.
  const int most = static_cast<int>(text.size() / (block / 2)) + 4 + 2;
  EXPECT_LE(backwards, most);
  EXPECT_LE(file.reads - backwards, most);
  // What the file no longer holds, or cannot give, is a failure.
  const Result<std::string_view> beyond = lines.Line(text.size() - 3, 10);
  ASSERT_FALSE(beyond);
  EXPECT_EQ(beyond.reason(), "the file is shorter than when it was read");
  FailingText failing(text, 1000);
  LinesAgain unreadable(failing, block);
  EXPECT_EQ(unreadable.Line(places[1500].first, places[1500].second).reason(), "Input/output error");
}

// The pairs of a journal's renames, as a mark's names are compared with
// them once read again.
struct Pairs {
  std::vector<std::pair<Text, Text>> added;
  int compared = 0;
  OpenRenames::OfThePair Of(const Text& from, const Text& to) {
    return [this, from, to](std::size_t rename) -> Result<bool> {
      ++compared;
      return added.at(rename) == std::pair{from, to};
    };
  }
};

std::uint32_t OneKey(const Text&, const Text&) { return 7; }
std::uint32_t KeyOfLength(const Text& from, const Text&) { return static_cast<std::uint32_t>(from.size()); }

TEST(CliOpenRenames, AMarkAnswersTheLatestOpenRenameOfItsOwnPairWhateverTheKeys) {
  for (const PairKey key : {KeyOfPair, OneKey}) {
    OpenRenames open(key);
    Pairs pairs;
    for (const auto& [from, to] : std::vector<std::pair<Text, Text>>{
             {"/m/a.mp3", "/m/b.mp3"}, {"/m/c.mp3", "/m/d.mp3"}, {"/m/a.mp3", "/m/b.mp3"}, {"/m/e.mp3", "/m/f.mp3"}}) {
      pairs.added.emplace_back(from, to);
      open.Add(from, to);
    }
    auto answer = [&](const Text& from, const Text& to) {
      const Result<std::optional<std::size_t>> answered = open.Answer(from, to, pairs.Of(from, to));
      EXPECT_TRUE(answered);
      return *answered;
    };
    EXPECT_EQ(answer("/m/a.mp3", "/m/b.mp3"), 2u);
    EXPECT_EQ(answer("/m/c.mp3", "/m/d.mp3"), 1u);
    EXPECT_EQ(answer("/m/a.mp3", "/m/b.mp3"), 0u);
    // Answered once, a rename answers no second mark, nor does another pair's.
    EXPECT_EQ(answer("/m/a.mp3", "/m/b.mp3"), std::nullopt);
    EXPECT_EQ(answer("/m/a.mp3", "/m/d.mp3"), std::nullopt);
    EXPECT_EQ(open.Open(), 1u);
  }
  // A failed read of the names fails the answer and answers nothing.
  OpenRenames open(OneKey);
  open.Add("/m/a.mp3", "/m/b.mp3");
  const Result<std::optional<std::size_t>> failed =
      open.Answer("/m/a.mp3", "/m/b.mp3", [](std::size_t) -> Result<bool> { return Failure{"Input/output error"}; });
  EXPECT_EQ(failed.reason(), "Input/output error");
  EXPECT_EQ(open.Open(), 1u);
}

TEST(CliOpenRenames, ManyRenamesAndMarksAnswerAsAMapOfEveryPairWould) {
  // The old way, names held in full: each pair's open renames, the latest last.
  for (const PairKey key : {KeyOfPair, KeyOfLength, OneKey}) {
    std::mt19937 random(20261224);
    OpenRenames open(key);
    Pairs pairs;
    std::map<std::pair<Text, Text>, std::vector<std::size_t>> oracle;
    // Past the first buckets' count, so that the renames are bucketed anew.
    for (int step = 0; step < 3000; ++step) {
      const std::pair<Text, Text> pair{"/m/" + std::to_string(random() % 300) + ".mp3",
                                       "/m/" + std::to_string(random() % 3) + ".mp3"};
      if (random() % 3 != 0) {
        oracle[pair].push_back(pairs.added.size());
        pairs.added.push_back(pair);
        open.Add(pair.first, pair.second);
        continue;
      }
      std::vector<std::size_t>& of = oracle[pair];
      const std::optional<std::size_t> expected = of.empty() ? std::nullopt : std::optional<std::size_t>(of.back());
      if (!of.empty()) of.pop_back();
      const Result<std::optional<std::size_t>> answered =
          open.Answer(pair.first, pair.second, pairs.Of(pair.first, pair.second));
      ASSERT_TRUE(answered);
      ASSERT_EQ(*answered, expected) << "step " << step;
    }
    std::size_t stillOpen = 0;
    for (const auto& [pair, of] : oracle) stillOpen += of.size();
    EXPECT_EQ(open.Open(), stillOpen);
    // Only renames of the mark's key have their names read again.
    if (key == KeyOfPair) {
      EXPECT_LT(pairs.compared, 1500);
    }
  }
}

}  // namespace
