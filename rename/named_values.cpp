/*
 * Turns a file's tags, path, album facts and stream facts into the values a named format fills in,
 * and cleans a chosen value for use in a name. NamedFieldValues does the gathering: it passes
 * track, disc, year and genre through the small parsers here, copies other tags unchanged, and
 * then fills gaps from the folder and the album, so its later steps read what earlier ones set.
 * Values stay raw there, with zero bytes between several of them. NameReadyValue is the separate
 * last stage, which joins, replaces, normalizes and trims.
 */
#include "rename/named_values.h"

#include <algorithm>
#include <optional>

#include "tags/genres.h"
#include "tags/tag_cleanup.h"
#include "text/cp1252.h"
#include "text/unicode_normalization.h"
#include "text/utf8.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits the value begins with.
std::size_t LeadingDigits(const Text& value) {
  std::size_t n = 0;
  while (n < value.size() && IsDigit(value[n])) ++n;
  return n;
}

// A number as a number reads: without leading zeros, "0" for zeros alone.
Text WithoutLeadingZeros(const Text& digits) {
  // Callers check first that there is at least one digit, since empty text would come out as "0"
  // too. "007" gives "7" and "000" gives "0".
  const std::size_t first = digits.find_first_not_of('0');
  return first == Text::npos ? Text("0") : digits.substr(first);
}

Text Joined(const Text& values) {
  if (values.find('\0') == Text::npos) return values;
  Text joined;
  for (std::size_t from = 0;;) {
    const std::size_t end = values.find('\0', from);
    if (!joined.empty()) joined += ", ";
    joined += values.substr(from, end == Text::npos ? end : end - from);
    if (end == Text::npos) return joined;
    from = end + 1;
  }
}

// Each value of a field through a transform, joined again.
template <typename Transform>
Text EachValue(const Text& values, Transform transform) {
  // Values that the transform empties are dropped along with their zero byte, so the result holds
  // no empty value between two others.
  Text out;
  for (std::size_t from = 0;;) {
    const std::size_t end = values.find('\0', from);
    if (const Text one = transform(values.substr(from, end == Text::npos ? end : end - from)); !one.empty()) {
      if (!out.empty()) out += '\0';
      out += one;
    }
    if (end == Text::npos) return out;
    from = end + 1;
  }
}

Text Replaced(const Text& value, const NameReplacements& replacements) {
  Text out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    // Bytes that don't decode as UTF-8 are taken one at a time: they match no row and are kept
    // unless they are control characters, and the loop still moves on.
    const std::optional<Utf8Char> c = Utf8At(value, i);
    const std::size_t length = c ? c->length : 1;
    const auto row = c ? std::ranges::find(replacements, c->c, &NameReplacement::occurrence) : replacements.end();
    // The rows are asked before the control character test, so a row for a control character wins
    // over dropping it. The replacement goes straight to the output and is not itself searched for
    // further rows.
    if (row != replacements.end())
      out += row->replacement;
    else if ((static_cast<unsigned char>(value[i]) >= 0x20 && value[i] != 0x7F) || value[i] == kLostChar)
      out.append(value, i, length);
    i += length;
  }
  return out;
}

bool IsLeadingTrim(char c) { return c == ' ' || c == '.' || c == '\t'; }

}  // namespace

Text NameReadyValue(const Text& value, const NameReplacements& replacements) {
  // Joining has to come first: the zero bytes between values are control characters, and Replaced
  // would drop them and run the values together. Trimming comes last because a replacement can
  // leave a blank or a dot at either end.
  Text out = Replaced(Joined(value), replacements);
  if (!IsNfc(out)) out = NfcText(out);
  std::size_t start = 0;
  while (start < out.size() && IsLeadingTrim(out[start])) ++start;
  std::size_t end = out.size();
  while (end > start && (out[end - 1] == ' ' || out[end - 1] == '\t')) --end;
  return out.substr(start, end - start);
}

NameReplacements DefaultNameReplacements() {
  NameReplacements rows;
  // The cast through unsigned char keeps a byte above 0x7F from being sign-extended into a huge
  // code point.
  for (const NameCharReplacement& row : nameCharReplacements)
    rows.push_back({static_cast<char32_t>(static_cast<unsigned char>(row.occurrence[0])), row.replacement});
  return rows;
}

// "3" gives "03", "007" gives "07" and "120" stays as it is. Without a leading digit the text
// before the slash is kept, so "A1/12" gives "A1".
Text TrackOfValue(const Text& value) {
  const std::size_t digits = LeadingDigits(value);
  if (digits == 0) return value.substr(0, value.find('/'));
  const Text number = WithoutLeadingZeros(value.substr(0, digits));
  return number.size() < 2 ? "0" + number : number;
}

Text DiscOfValue(const Text& value) {
  const std::size_t digits = LeadingDigits(value);
  if (digits == 0) return value.substr(0, value.find('/'));
  return WithoutLeadingZeros(value.substr(0, digits));
}

Text YearOfValue(const Text& value) {
  // Written as i + 4 <= size because size - 4 would wrap around for a value shorter than four
  // characters. A longer run gives its first four digits: "20011231" gives "2001".
  for (std::size_t i = 0; i + 4 <= value.size(); ++i)
    if (std::all_of(value.begin() + static_cast<std::ptrdiff_t>(i), value.begin() + static_cast<std::ptrdiff_t>(i + 4),
                    IsDigit))
      return value.substr(i, 4);
  return Text();
}

Text GenreOfValue(const Text& value) {
  // At most three digits, so std::stoi can neither throw nor overflow. An empty result tells the
  // caller to go on to its next case.
  auto numbered = [](const Text& digits) -> Text {
    if (digits.empty() || digits.size() > 3) return Text();
    return GenreName(std::stoi(digits));
  };
  // In ID3 a doubled bracket escapes a literal one, so such a value is text and no number. For
  // "(17)" close is 3, inner is "17" and rest is empty, which leads to the lookup by number.
  if (value.starts_with("(") && !value.starts_with("((")) {
    const std::size_t close = value.find(')');
    if (close != Text::npos) {
      const Text inner = value.substr(1, close - 1);
      const Text rest = value.substr(close + 1);
      // "(17)Indie": the words refine the number.
      if (!rest.empty()) return rest;
      if (inner == "RX") return "Remix";
      if (inner == "CR") return "Cover";
      if (LeadingDigits(inner) == inner.size())
        if (const Text name = numbered(inner); !name.empty()) return name;
    }
  }
  if (!value.empty() && LeadingDigits(value) == value.size())
    if (const Text name = numbered(value); !name.empty()) return name;
  // Plain words, an unclosed bracket and numbers without a known name all end here and keep their
  // text.
  return value;
}

Text AudioFieldText(NamedField field, const AudioFacts& audio) {
  // Zero counts as not known and gives empty text, so that an optional part naming the field is
  // dropped instead of showing "0".
  auto number = [](std::uint64_t n) { return n == 0 ? Text() : Text(std::to_string(n)); };
  switch (field) {
    case NamedField::codec:
      return audio.codec;
    case NamedField::length: {
      if (!audio.milliseconds) return Text();
      // Rounded before the form is chosen, so the seconds never show as 60: 3599500 ms become 3600
      // s and read "1:00:00", not "59:60".
      const std::uint64_t seconds = (*audio.milliseconds + 500) / 1000;
      auto two = [](std::uint64_t n) {
        Text digits = std::to_string(n);
        if (n < 10) digits.insert(digits.begin(), '0');
        return digits;
      };
      if (seconds < 3600) return std::to_string(seconds / 60) + ":" + two(seconds % 60);
      return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
    }
    case NamedField::bitrate:
      return number((audio.bitrate + 500) / 1000);
    case NamedField::sampleRate:
      return KilohertzText(audio.sampleRate);
    case NamedField::channels:
      return number(audio.channels);
    case NamedField::bitDepth:
      return number(audio.bitDepth);
    case NamedField::quality:
      return audio.quality;
    default:
      return Text();
  }
}

NamedValues NamedFieldValues(const TagValues& values, const Text& entry, char separator, const AlbumFacts* album,
                             const std::optional<AudioFacts>& audio) {
  NamedValues named;
  auto set = [&](NamedField field, const Text& value) { named[field] = value; };
  set(NamedField::title, values[TagField::title]);
  set(NamedField::artist, values[TagField::artist]);
  set(NamedField::album, values[TagField::album]);
  set(NamedField::track, TrackOfValue(FirstValue(values[TagField::track])));
  set(NamedField::disc, DiscOfValue(FirstValue(values[TagField::disc])));
  set(NamedField::year, YearOfValue(FirstValue(values[TagField::date])));
  set(NamedField::albumArtist, values[TagField::albumArtist]);
  set(NamedField::genre, EachValue(values[TagField::genre], GenreOfValue));
  set(NamedField::composer, values[TagField::composer]);
  // Relies on the audio fields standing together at the end of NamedField, from codec on, and on
  // kNamedFieldCount matching the enum.
  if (audio)
    for (std::size_t i = static_cast<std::size_t>(kFirstAudioField); i < kNamedFieldCount; ++i)
      set(static_cast<NamedField>(i), AudioFieldText(static_cast<NamedField>(i), *audio));
  set(NamedField::date, values[TagField::date]);
  set(NamedField::originalYear, YearOfValue(FirstValue(values[TagField::originalDate])));
  set(NamedField::label, values[TagField::label]);
  set(NamedField::catalogNumber, values[TagField::catalogNumber]);
  set(NamedField::releaseType, values[TagField::releaseType]);
  set(NamedField::discSubtitle, values[TagField::discSubtitle]);
  set(NamedField::media, values[TagField::media]);
  // The file's own name and folder.
  const std::size_t slash = entry.rfind(separator);
  const Text name = slash == Text::npos ? entry : entry.substr(slash + 1);
  // A dot at the very start begins no extension: ".hidden" is all name, while "01.a.flac" splits
  // into "01.a" and "flac".
  const std::size_t dot = name.rfind('.');
  set(NamedField::ext, dot == Text::npos || dot == 0 ? Text() : name.substr(dot + 1));
  set(NamedField::filename, dot == Text::npos || dot == 0 ? name : name.substr(0, dot));
  // For "Music/CD2/x.mp3" slash is 9 and before is 5, so the three characters from 6 on give
  // "CD2". A file directly under a leading separator gets no folder.
  if (slash != Text::npos && slash > 0) {
    const std::size_t before = entry.rfind(separator, slash - 1);
    set(NamedField::folder, entry.substr(before == Text::npos ? 0 : before + 1,
                                         before == Text::npos ? slash : slash - before - 1));
  }
  // The disc comes from the tag first, then from the folder's name, and only then from the album.
  // The folder must therefore be set before this step.
  if (named[NamedField::disc].empty() && slash != Text::npos && !named[NamedField::folder].empty())
    if (const std::optional<int> disc = DiscOfFolderName(named[NamedField::folder]))
      set(NamedField::disc, std::to_string(*disc));
  // Without album facts the totals and the compilation mark stay empty and the flags for multi and
  // unique stay false.
  if (!album) return named;
  if (named[NamedField::disc].empty()) set(NamedField::disc, album->disc);
  set(NamedField::discTotal, album->discTotal);
  set(NamedField::trackTotal, album->trackTotal);
  set(NamedField::compilation, album->compilation ? "1" : "");
  // A tagged album artist is never overwritten. Otherwise a file whose album facts say single
  // takes its own artist, and others take the one derived for the album.
  if (named[NamedField::albumArtist].empty())
    set(NamedField::albumArtist, album->single ? values[TagField::artist] : album->albumArtist);
  named.severalDiscs = album->severalDiscs;
  named.severalArtists = album->severalArtists;
  named.albumBracket = album->bracket;
  return named;
}
