#include "rename/named_format.h"

#include <algorithm>

#include "text/closest.h"

namespace {

constexpr std::array<const char*, kNamedFieldCount> kFieldNames = {
    "title",   "artist", "album",   "track",      "disc",     "year",     "albumartist", "genre",
    "composer", "codec", "length", "bitrate", "samplerate", "channels", "bitdepth", "quality"};

std::optional<NamedField> FieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kFieldNames.size(); ++i)
    if (name == kFieldNames[i]) return static_cast<NamedField>(i);
  return std::nullopt;
}

// The character position (from 1) of a byte offset: UTF-8 continuation
// bytes do not count.
Text Position(std::string_view format, std::size_t offset) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < offset && i < format.size(); ++i)
    if ((static_cast<unsigned char>(format[i]) & 0xC0) != 0x80) ++position;
  return std::to_string(position);
}

bool NoNameHolds(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == ':' || c == '"' || c == '|' || c == '?' || c == '*' ||
         c == '\\' || c == '/';
}

bool IsTrimmed(char c) { return c == ' ' || c == '.' || c == '\t'; }

Text Trimmed(Text name) {
  std::size_t start = 0;
  while (start < name.size() && IsTrimmed(name[start])) ++start;
  std::size_t end = name.size();
  while (end > start && IsTrimmed(name[end - 1])) --end;
  return name.substr(start, end - start);
}

class Parser {
 public:
  Parser(std::string_view format, std::string_view separators) : f_(format), separators_(separators) {}

  Result<NamedFormat> Parse() {
    for (i_ = 0; i_ < f_.size() && error_.empty();) Step();
    if (error_.empty() && part_ >= 0) Fail("unclosed < at " + Position(f_, partStart_));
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
      if (part_ >= 0) return Fail("a part inside the part at " + Position(f_, partStart_));
      Flush();
      part_ = parts_++;
      partStart_ = i_;
      partHasField_ = false;
      ++i_;
    } else if (c == '>') {
      if (part_ < 0) return Fail("> without < at " + Position(f_, i_));
      if (!partHasField_) return Fail("the part at " + Position(f_, partStart_) + " holds no field");
      Flush();
      part_ = -1;
      ++i_;
    } else if (separators_.find(c) != std::string_view::npos) {
      Flush();
      const bool empty = format_.pieces.empty() || format_.pieces.back().kind == FormatPiece::Kind::folderEnd;
      if (empty && part_ < 0) return Fail("an empty folder name at " + Position(f_, i_));
      format_.pieces.push_back({FormatPiece::Kind::folderEnd, Text(), {}, part_});
      format_.makesFolders = true;
      ++i_;
    } else if (NoNameHolds(c)) {
      Fail("the format holds '" + (static_cast<unsigned char>(c) < 0x20 ? Text("a control character") : Text(1, c)) +
           "' at " + Position(f_, i_) + ", which a file name cannot hold" +
           (c == '/' || c == '\\' ? "; --into DIR lets a format make folders" : ""));
    } else {
      text_ += c;
      ++i_;
    }
  }

  void Field() {
    const std::size_t close = f_.find('}', i_ + 1);
    if (close == std::string_view::npos) return Fail("unclosed { at " + Position(f_, i_));
    const std::string_view inner = f_.substr(i_ + 1, close - i_ - 1);
    FormatPiece piece{FormatPiece::Kind::field, Text(), {}, part_};
    for (std::size_t from = 0;;) {
      const std::size_t bar = inner.find('|', from);
      const std::string_view name = inner.substr(from, bar == std::string_view::npos ? bar : bar - from);
      if (name.empty()) return Fail("an empty field at " + Position(f_, i_));
      const std::optional<NamedField> field = FieldNamed(name);
      if (!field) {
        const Text closest = Closest(Text(name), std::vector<Text>(kFieldNames.begin(), kFieldNames.end()));
        return Fail("unknown field {" + Text(name) + "} at " + Position(f_, i_) +
                    (closest.empty() ? Text() : "; did you mean {" + closest + "}?"));
      }
      piece.choices.push_back(*field);
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    Flush();
    format_.pieces.push_back(std::move(piece));
    partHasField_ = true;
    i_ = close + 1;
  }

  void Flush() {
    if (text_.empty()) return;
    format_.pieces.push_back({FormatPiece::Kind::text, std::move(text_), {}, part_});
    text_.clear();
  }

  void Fail(Text error) {
    if (error_.empty()) error_ = std::move(error);
  }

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

bool IsNamedFormat(std::string_view format) {
  return format.find('{') != std::string_view::npos || format.find('<') != std::string_view::npos;
}

Result<NamedFormat> ParseNamedFormat(std::string_view format, std::string_view separators) {
  return Parser(format, separators).Parse();
}

Text NumberedFormatProblem(std::string_view format) {
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] == '%') {
      ++i;
    } else if (format[i + 1] >= '5' && format[i + 1] <= '9') {
      return Text{'%', format[i + 1]} + " at " + Position(format, i) +
             " is no field: %1 title, %2 artist, %3 album, %4 track (%% gives a percent sign)";
    }
  }
  return Text();
}

std::vector<Text> ExpandNamedFormat(const NamedFormat& format, const NamedValues& values) {
  auto valueOf = [&](const FormatPiece& piece) -> const Text* {
    for (const NamedField field : piece.choices)
      if (const Text& value = values[static_cast<std::size_t>(field)]; !value.empty()) return &value;
    return nullptr;
  };
  std::vector<bool> dropped;
  for (const FormatPiece& piece : format.pieces) {
    if (piece.part < 0) continue;
    if (dropped.size() <= static_cast<std::size_t>(piece.part)) dropped.resize(piece.part + 1, false);
    if (piece.kind == FormatPiece::Kind::field && !valueOf(piece)) dropped[piece.part] = true;
  }
  std::vector<Text> names;
  Text current;
  for (const FormatPiece& piece : format.pieces) {
    if (piece.part >= 0 && dropped[piece.part]) continue;
    switch (piece.kind) {
      case FormatPiece::Kind::text:
        current += piece.text;
        break;
      case FormatPiece::Kind::field:
        if (const Text* value = valueOf(piece)) current += *value;
        break;
      case FormatPiece::Kind::folderEnd:
        if (Text folder = Trimmed(std::move(current)); !folder.empty()) names.push_back(std::move(folder));
        current.clear();
        break;
    }
  }
  names.push_back(Trimmed(std::move(current)));
  return names;
}
