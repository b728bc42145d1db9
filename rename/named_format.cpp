/*
 * Parses a named format into a list of pieces and expands that list with one file's values into
 * folder names and a file name. Parser reads the format once from left to right, gathering literal
 * text until a field, a part's edge or a separator flushes it as a piece; the first error ends the
 * reading. Each piece carries the number of the optional part <...> it stands in, or -1.
 * ExpandNamedFormat uses these numbers to leave out a whole part when one of its fields comes out
 * empty.
 */
#include "rename/named_format.h"

#include <algorithm>
#include <utility>

#include "rename/name_filters.h"
#include "rename/named_values.h"
#include "text/closest.h"
#include "text/utf8.h"

namespace {

// The order must be that of NamedField: FieldNamed casts an index to the enum and NamedFieldName
// does the reverse. A name too few would leave a null pointer at the end for FieldNamed to compare
// with.
constexpr std::array<const char*, kNamedFieldCount> kFieldNames = {
    "title",    "artist",   "album",        "track",  "disc",          "year",        "albumartist", "genre",
    "composer", "date",     "originalyear", "label",  "catalognumber", "releasetype", "discsubtitle", "media",
    "ext",      "filename", "folder",       "disctotal", "tracktotal", "compilation", "codec",      "length",
    "bitrate",  "samplerate", "channels",   "bitdepth", "quality"};

// The names other tools give some fields.
constexpr std::pair<std::string_view, std::string_view> kOtherNames[] = {
    {"tracknumber", "track"},      {"discnumber", "disc"}, {"totaltracks", "tracktotal"},
    {"totaldiscs", "disctotal"},   {"comp", "compilation"}, {"albumtype", "releasetype"},
    {"original_year", "originalyear"},
};

std::optional<NamedField> FieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i)
    if (name == kFieldNames[i]) return static_cast<NamedField>(i);
  return std::nullopt;
}

// The other tools' names are only suggested, not accepted: {discnumber} is an error that proposes
// {disc}. They are looked up first, as the closest spelling need not be the right field.
Text SuggestedField(std::string_view name) {
  for (const auto& [other, own] : kOtherNames)
    if (name == other) return Text(own);
  return Closest(Text(name), std::vector<Text>(kFieldNames.begin(), kFieldNames.end()));
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

// The character position (from 1) of a byte offset: UTF-8 continuation
// bytes do not count.
Text Position(std::string_view format, std::size_t offset) {
  std::size_t position = 1;
  // In "é{" the brace is at byte offset 2, but its position is 2 as well, counted from 1, because
  // the second byte of "é" is skipped.
  for (std::size_t i = 0; i < offset && i < format.size(); ++i)
    if ((static_cast<unsigned char>(format[i]) & 0xC0) != 0x80) ++position;
  return std::to_string(position);
}

bool NoNameHolds(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == ':' || c == '"' || c == '|' || c == '?' || c == '*' ||
         c == '\\' || c == '/';
}

// Taken off at both ends, so a name of dots alone, such as "..", becomes empty rather than a step
// to the parent folder.
bool IsTrimmed(char c) { return c == ' ' || c == '.' || c == '\t'; }

// A run of blanks as one blank, then trimmed.
Text Trimmed(Text name) {
  // A cheap test for whether tidying is needed. 0xC2 is the first byte of a no-break space in
  // UTF-8; other characters that begin with it take the loop too and are copied unchanged.
  if (name.find_first_of("\t\xC2") != Text::npos || name.find("  ") != Text::npos) {
    Text tidy;
    for (std::size_t i = 0; i < name.size();) {
      const std::optional<Utf8Char> c = Utf8At(name, i);
      const std::size_t length = c ? c->length : 1;
      if (c && IsBlank(c->c)) {
        // Tabs and no-break spaces come out as plain spaces here, so comparing with a plain space
        // is enough to join a mixed run.
        if (tidy.empty() || tidy.back() != ' ') tidy += ' ';
      } else {
        tidy.append(name, i, length);
      }
      i += length;
    }
    name = std::move(tidy);
  }
  std::size_t start = 0;
  while (start < name.size() && IsTrimmed(name[start])) ++start;
  std::size_t end = name.size();
  while (end > start && IsTrimmed(name[end - 1])) --end;
  return name.substr(start, end - start);
}

// Serves for one Parse call, which moves the finished format out. The member part_ is the part
// that new pieces are filed under, so text_ must be flushed before part_ changes.
class Parser {
 public:
  Parser(std::string_view format, std::string_view separators) : f_(format), separators_(separators) {}

  Result<NamedFormat> Parse() {
    format_.separators = Text(separators_);
    // Each Step either moves i_ forward or sets an error, which is why the loop needs no step of
    // its own.
    for (i_ = 0; i_ < f_.size() && error_.empty();) Step();
    if (error_.empty() && part_ >= 0) Fail("unclosed < at " + Position(f_, partStart_));
    // The last text must become a piece before the check for a final folder below, or "{title}/x"
    // would seem to end with its separator.
    if (error_.empty()) Flush();
    if (error_.empty() && !format_.Names(NamedField::title)) Fail("the format has no {title}");
    if (error_.empty() && !format_.pieces.empty() && format_.pieces.back().kind == FormatPiece::Kind::folderEnd)
      Fail("the format ends with a folder: the name after it is missing");
    if (!error_.empty()) return Failure{error_};
    return std::move(format_);
  }

 private:
  void Step() {
    const char c = f_[i_];
    const char next = i_ + 1 < f_.size() ? f_[i_ + 1] : '\0';
    // Doubled signs are tested before the single ones: "{{" must not open a field, and "%%1" gives
    // "%1" as plain text instead of an error.
    if ((c == '%' && next == '%') || (c == '{' && next == '{') || (c == '}' && next == '}')) {
      text_ += c;
      i_ += 2;
    } else if (c == '%' && next >= '1' && next <= '9') {
      const Text token{'%', next};
      Fail(next <= '4' ? token + " at " + Position(f_, i_) + ": a named format names its fields ({title}, {artist} ...)"
                       : token + " at " + Position(f_, i_) + " is no field (%% gives a percent sign)");
    } else if (c == '{') {
      Field();
    } else if (c == '}') {
      Fail("a lone } at " + Position(f_, i_) + " (}} gives })");
    } else if (c == '<') {
      // Parts do not nest, so one number per piece is enough.
      if (part_ >= 0) return Fail("a part inside the part at " + Position(f_, partStart_));
      Flush();
      part_ = parts_++;
      partStart_ = i_;
      partHasField_ = false;
      ++i_;
    } else if (c == '>') {
      if (part_ < 0) return Fail("> without < at " + Position(f_, i_));
      if (!partHasField_) return Fail("the part at " + Position(f_, partStart_) + " holds no field");
      // Flushed while part_ still holds the number, so the text before ">" is dropped together
      // with its part.
      Flush();
      part_ = -1;
      // Separators are tested before NoNameHolds, which refuses both slashes: a slash makes a
      // folder only when the caller passed it as a separator.
      ++i_;
    } else if (separators_.find(c) != std::string_view::npos) {
      Flush();
      const bool empty = format_.pieces.empty() || format_.pieces.back().kind == FormatPiece::Kind::folderEnd;
      // Within a part an empty folder is let through, because ExpandNamedFormat skips folder names
      // that come out empty.
      if (empty && part_ < 0) return Fail("an empty folder name at " + Position(f_, i_));
      format_.pieces.push_back({FormatPiece::Kind::folderEnd, Text(), {}, part_});
      format_.makesFolders = true;
      ++i_;
    } else if (NoNameHolds(c)) {
      Fail(HeldProblem(c, i_));
    } else {
      text_ += c;
      ++i_;
    }
  }

  // Reads {choice|choice|"text":filter:filter}. It works on its own offset and sets i_ only at the
  // end, so a field that fails adds no piece.
  void Field() {
    const std::size_t open = i_;
    FormatPiece piece{FormatPiece::Kind::field, Text(), {}, part_};
    std::size_t at = i_ + 1;
    // The choices apart by "|", the last perhaps a quoted text.
    while (at < f_.size()) {
      const char c = f_[at];
      if (c == '"' || c == '\'') {
        const std::size_t close = f_.find(c, at + 1);
        if (close == std::string_view::npos) return Fail("unclosed " + Text(1, c) + " at " + Position(f_, at));
        // A quoted text may hold separators, and so make folders by itself, but no other character
        // that NoNameHolds refuses.
        for (std::size_t k = at + 1; k < close; ++k)
          if (separators_.find(f_[k]) != std::string_view::npos)
            format_.makesFolders = true;
          else if (NoNameHolds(f_[k]))
            return Fail(HeldProblem(f_[k], k));
        piece.text = Text(f_.substr(at + 1, close - at - 1));
        at = close + 1;
        break;
      }
      const std::size_t end = f_.find_first_of("|:}", at);
      if (end == std::string_view::npos) return Fail("unclosed { at " + Position(f_, open));
      const std::string_view name = f_.substr(at, end - at);
      if (name.empty()) return Fail("an empty field at " + Position(f_, open));
      const std::optional<NamedField> field = FieldNamed(name);
      if (!field) {
        const Text suggested = SuggestedField(name);
        return Fail("unknown field {" + Text(name) + "} at " + Position(f_, open) +
                    (suggested.empty() ? Text() : "; did you mean {" + suggested + "}?"));
      }
      piece.choices.push_back(*field);
      at = end;
      // After a "|" another choice must follow: in "{title|}" the next round finds an empty name
      // and fails.
      if (f_[at] != '|') break;
      ++at;
    }
    // A lone "{" at the end of the format also has no choices; the test on the size leaves it to
    // the "unclosed" message below.
    if (piece.choices.empty() && at < f_.size() && error_.empty())
      return Fail("the field at " + Position(f_, open) + " names no field before its quoted text");
    while (at < f_.size() && f_[at] == ':') {
      const std::size_t end = f_.find_first_of(":}", at + 1);
      if (end == std::string_view::npos) return Fail("unclosed { at " + Position(f_, open));
      const std::string_view name = f_.substr(at + 1, end - at - 1);
      const std::optional<NameFilter> filter = FilterNamed(name);
      if (!filter) {
        // The number is cut off before the search, so that "pda=2" is compared by its word alone.
        const Text closest = Closest(Text(name.substr(0, name.find('='))), FilterNames());
        return Fail("unknown filter :" + Text(name) + " at " + Position(f_, at) +
                    (closest.empty() ? Text() : "; did you mean :" + closest + "?"));
      }
      // Checked while parsing, so the message can point at the filter and no file is needed to
      // find the mistake.
      if (const Text problem = FilterProblem(*filter, piece.choices); !problem.empty())
        return Fail("the filter :" + Text(name) + " at " + Position(f_, at) + ": " + problem);
      piece.filters.push_back(*filter);
      at = end;
    }
    if (at >= f_.size()) return Fail("unclosed { at " + Position(f_, open));
    if (f_[at] != '}')
      return Fail("'" + Text(1, f_[at]) + "' at " + Position(f_, at) + " in the field at " + Position(f_, open) +
                  ": a quoted text is the last choice, filters follow a \":\"");
    // The text read before the field has to be stored first, or it would land behind the field in
    // the name.
    Flush();
    format_.pieces.push_back(std::move(piece));
    partHasField_ = true;
    i_ = at + 1;
  }

  Text HeldProblem(char c, std::size_t at) const {
    return "the format holds '" + (static_cast<unsigned char>(c) < 0x20 ? Text("a control character") : Text(1, c)) +
           "' at " + Position(f_, at) + ", which a file name cannot hold" +
           (c == '/' || c == '\\' ? "; --into DIR lets a format make folders" : "");
  }

  // Files the text under the current part_. The clear is needed because a moved-from string has no
  // specified content.
  void Flush() {
    if (text_.empty()) return;
    format_.pieces.push_back({FormatPiece::Kind::text, std::move(text_), {}, part_});
    text_.clear();
  }

  // Keeps the first error; later ones may only follow from it.
  void Fail(Text error) {
    if (error_.empty()) error_ = std::move(error);
  }

  // Both views must outlive the parser. The format it returns holds texts of its own.
  std::string_view f_;
  std::string_view separators_;
  std::size_t i_ = 0;
  NamedFormat format_;
  Text text_;
  Text error_;
  int part_ = -1;  // the part being read, or -1
  int parts_ = 0;
  std::size_t partStart_ = 0;
  bool partHasField_ = false;
};

}  // namespace

const char* NamedFieldName(NamedField field) { return kFieldNames[static_cast<std::size_t>(field)]; }

// A fallback choice counts too: {filename|title} names the title, though a file with a filename
// value never uses it.
bool NamedFormat::Names(NamedField field) const {
  return std::ranges::any_of(pieces, [&](const FormatPiece& piece) {
    return piece.kind == FormatPiece::Kind::field && std::ranges::find(piece.choices, field) != piece.choices.end();
  });
}

bool NamedFormat::NamesAudio() const {
  return std::ranges::any_of(pieces, [](const FormatPiece& piece) {
    return piece.kind == FormatPiece::Kind::field && std::ranges::any_of(piece.choices, IsAudioField);
  });
}

// Also true for a doubled "{{", which only the named format's parser turns into a plain brace.
bool IsNamedFormat(std::string_view format) {
  return format.find('{') != std::string_view::npos || format.find('<') != std::string_view::npos;
}

Result<NamedFormat> ParseNamedFormat(std::string_view format, std::string_view separators) {
  return Parser(format, separators).Parse();
}

Result<> CheckNumberedFields(std::string_view format) {
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] == '%') {
      // Skips the second sign as well, so the "%5" inside "%%5" is not taken for a field.
      ++i;
    } else if (format[i + 1] >= '5' && format[i + 1] <= '9') {
      return Failure{Text{'%', format[i + 1]} + " at " + Position(format, i) +
                     " is no field: %1 title, %2 artist, %3 album, %4 track (%% gives a percent sign)"};
    }
  }
  return Done{};
}

bool NamedFormat::Filters(NameFilter::Kind kind) const {
  return std::ranges::any_of(pieces, [&](const FormatPiece& piece) {
    return std::ranges::find(piece.filters, kind, &NameFilter::kind) != piece.filters.end();
  });
}

// Goes by what the format mentions, not by what a file ends up using: {artist|albumartist} is
// enough for true.
bool NamedFormat::UsesAlbums() const {
  return Names(NamedField::discTotal) || Names(NamedField::trackTotal) || Names(NamedField::compilation) ||
         Names(NamedField::albumArtist) || Filters(NameFilter::Kind::multi) || Filters(NameFilter::Kind::unique);
}

// Two passes are needed: a field late in a part can drop text that stands before it. In "<CD
// {disc} - >{title}" an empty disc must also remove "CD ", so every field is worked out before any
// name is put together.
ExpandedNames ExpandNamedFormat(const NamedFormat& format, const NamedValues& values, const NameMaking& making) {
  // Each field's part: its value chosen, filtered and made fit for a name;
  // a quoted text keeps its separators, which end folders.
  std::vector<Text> given(format.pieces.size());
  std::vector<bool> dropped;
  for (std::size_t i = 0; i < format.pieces.size(); ++i) {
    const FormatPiece& piece = format.pieces[i];
    // Grown before text pieces are skipped, so each part number has an entry when the second pass
    // looks it up.
    if (piece.part >= 0 && dropped.size() <= static_cast<std::size_t>(piece.part)) dropped.resize(piece.part + 1);
    if (piece.kind != FormatPiece::Kind::field) continue;
    // The choice falls before the filters run. If a filter then empties the value, the next choice
    // is not tried and the part is dropped.
    const auto chosen = std::ranges::find_if(piece.choices, [&](NamedField field) { return !values[field].empty(); });
    const std::optional<NamedField> field =
        chosen == piece.choices.end() ? std::nullopt : std::optional<NamedField>(*chosen);
    Text value = field ? values[*field] : piece.text;
    for (const NameFilter& filter : piece.filters) value = Filtered(filter, value, field, values, making);
    if (field) {
      given[i] = NameReadyValue(value, making.replacements);
    } else {
      // The stretches between separators are made fit one by one and joined again with the first
      // separator. The "<=" lets a separator at the very end count: "Live/" gives "Live", then the
      // separator and an empty stretch, so the folder is still ended.
      for (std::size_t from = 0; from <= value.size();) {
        const std::size_t end = std::min(value.find_first_of(format.separators, from), value.size());
        if (from > 0) given[i] += format.separators.empty() ? ',' : format.separators[0];
        given[i] += NameReadyValue(value.substr(from, end - from), making.replacements);
        from = end + 1;
      }
      // A text of nothing but separators counts as empty, so it drops its part like a missing
      // value.
      if (given[i].find_first_not_of(format.separators) == Text::npos) given[i].clear();
    }
    if (given[i].empty() && piece.part >= 0) dropped[piece.part] = true;
  }
  ExpandedNames out;
  Text current;
  // Folder names that are empty after trimming are left out: "{artist}/{album}/{title}" without an
  // album gives the artist's folder and the name, with no empty level between.
  auto endFolder = [&] {
    if (Text folder = Trimmed(std::move(current)); !folder.empty()) out.names.push_back(std::move(folder));
    current.clear();
  };
  for (std::size_t i = 0; i < format.pieces.size(); ++i) {
    const FormatPiece& piece = format.pieces[i];
    if (piece.part >= 0 && dropped[piece.part]) continue;
    switch (piece.kind) {
      case FormatPiece::Kind::text:
        current += piece.text;
        break;
      case FormatPiece::Kind::field:
        // Set when a field with title among its choices gave anything, even if another of its
        // choices supplied it.
        if (!given[i].empty() && std::ranges::find(piece.choices, NamedField::title) != piece.choices.end())
          out.titled = true;
        for (const char c : given[i])
          if (format.separators.find(c) != Text::npos)
            endFolder();
          else
            current += c;
        break;
      case FormatPiece::Kind::folderEnd:
        endFolder();
        break;
    }
  }
  // Added even when empty, unlike a folder, so the list always has a last entry and that entry is
  // the file's own name.
  out.names.push_back(Trimmed(std::move(current)));
  return out;
}
