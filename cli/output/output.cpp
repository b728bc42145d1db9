/*
 * Puts the results of plan, apply and undo into words, as text for people or as JSON objects with
 * a type and a command. IsSkip sorts a FileReport first, and the line, the JSON and Count all ask
 * it before they look at the engine's outcome, so the three agree on what a file's fate was. Count
 * gathers reports into a Summary for SummaryLines and SummaryJson, but the stop, companion,
 * picture and other-file figures must be set by the caller. Nothing is printed here: each function
 * returns its text.
 */
#include "cli/output/output.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/output/shown_name.h"
#include "tags/tag_cleanup.h"
#include "text/numbers.h"
#include "text/utf8.h"

namespace {

Text CannotBeNamed(EntryOutcome outcome) {
  switch (outcome) {
    case EntryOutcome::lostCharacters:
      return "lost characters";
    case EntryOutcome::tooLong:
      return "too long";
    case EntryOutcome::noFreeNumber:
      return "no free number";
    default:
      return Text();
  }
}

// Why a file was skipped, as its line says it.
Text SkipReason(const FileReport& report) {
  const EntryResult& r = report.result;
  // The first reason that holds is the one shown, so a link is called a link whatever else its
  // report says.
  if (report.link) return "a link";
  if (report.notRegular) return "not a regular file";
  if (!report.readError.empty()) return "cannot be read (" + report.readError + ")";
  // noTitle with a reason means the reading went wrong, not that the title is missing.
  // IsHarmlessSkip draws the same line.
  if (r.outcome == EntryOutcome::noTitle)
    return r.reason.empty() ? Text("no title") : "cannot be read (" + r.reason + ")";
  return "cannot be named (" + CannotBeNamed(r.outcome) + ")";
}

// The link, notRegular and readError marks outweigh the outcome: a report with one of them is a
// skip even if its outcome says renamed. Callers therefore test this before the outcome.
bool IsSkip(const FileReport& report) {
  return report.link || report.notRegular || !report.readError.empty() ||
         (report.result.outcome != EntryOutcome::renamed && report.result.outcome != EntryOutcome::alreadyNamed &&
          report.result.outcome != EntryOutcome::refused);
}

// Says whether result.target is worth showing. A refused rename had a target as well, but a
// skipped file's is not used.
bool HasTarget(const FileReport& report) {
  return !IsSkip(report) && (report.result.outcome == EntryOutcome::renamed ||
                             report.result.outcome == EntryOutcome::refused);
}

const char* CommandWord(Mode mode) {
  switch (mode) {
    case Mode::plan:
      return "plan";
    case Mode::apply:
      return "apply";
    case Mode::undo:
      return "undo";
  }
  return "";
}

// Steps from character to character by their lengths and fails at the first byte where none can be
// read. Empty text passes.
bool IsUtf8(const Text& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Char> c = Utf8At(text, i);
    if (!c) return false;
    i += c->length;
  }
  return true;
}

// "name":"PATH", and "name_bytes":"BASE64" when the path is not UTF-8.
Text JsonName(const char* name, const Text& path) {
  Text member = Text("\"") + name + "\":" + JsonString(path);
  // JsonString replaces bad bytes, so two different names could look alike; the _bytes member
  // keeps them apart. The result may thus be two members, with the commas around them left to the
  // caller. name goes in unescaped and must be a plain literal.
  if (!IsUtf8(path)) member += Text(",\"") + name + "_bytes\":\"" + Base64(path) + "\"";
  return member;
}

// The table sets both the names and the order of the members in "tags". A TagField that is not
// listed here does not reach the JSON.
constexpr std::pair<TagField, const char*> kTagNames[] = {
    {TagField::title, "title"},     {TagField::artist, "artist"}, {TagField::album, "album"},
    {TagField::track, "track"},     {TagField::disc, "disc"},     {TagField::date, "date"},
    {TagField::albumArtist, "albumartist"}, {TagField::genre, "genre"}, {TagField::composer, "composer"},
    {TagField::trackTotal, "tracktotal"},   {TagField::discTotal, "disctotal"},
    {TagField::compilation, "compilation"}, {TagField::originalDate, "originalyear"},
    {TagField::label, "label"},             {TagField::catalogNumber, "catalognumber"},
    {TagField::releaseType, "releasetype"}, {TagField::discSubtitle, "discsubtitle"},
    {TagField::media, "media"},
};

// A tag's value as JSON: a string, or an array of its values.
Text TagJson(const Text& values) {
  // Several values are held in one text with a NUL between them; without a NUL it is a single
  // value and stays a plain string.
  if (values.find('\0') == Text::npos) return JsonString(values);
  Text out = "[";
  for (std::size_t from = 0;;) {
    const std::size_t end = values.find('\0', from);
    // For the last value end is npos, and substr cuts the oversized length down to the rest of the
    // text. "A\0B" gives ["A","B"], and a NUL at the end gives an empty last value.
    out += JsonString(values.substr(from, end - from));
    if (end == Text::npos) break;
    out += ",";
    from = end + 1;
  }
  return out + "]";
}

Text TagsJson(const TagValues& tags) {
  Text out = "{";
  for (const auto& [field, name] : kTagNames) {
    if (tags[field].empty()) continue;
    // out holds only the opening brace until the first member is in, so a size above 1 means a
    // comma is due.
    if (out.size() > 1) out += ",";
    out += Text("\"") + name + "\":" + TagJson(tags[field]);
  }
  return out + "}";
}

// The facts the file gives, by the names of the JSON object.
Text AudioJson(const std::optional<AudioFacts>& audio) {
  Text out = "{";
  if (!audio) return out + "}";
  // value must be finished JSON already, since numbers go in bare and strings come quoted from
  // JsonString.
  auto add = [&](const char* name, const Text& value) {
    if (out.size() > 1) out += ",";
    out += Text("\"") + name + "\":" + value;
  };
  // Zero stands for a fact the file does not give, and the member is left out.
  auto number = [&](const char* name, std::uint64_t value) {
    if (value > 0) add(name, std::to_string(value));
  };
  if (!audio->codec.empty()) add("codec", JsonString(audio->codec));
  number("bitrate", audio->bitrate);
  number("sample_rate", audio->sampleRate);
  number("bit_depth", audio->bitDepth);
  number("channels", audio->channels);
  // Adding 1000 and dropping the first digit keeps the leading zeros of the milliseconds: 61005
  // gives "61", then 1005 cut to "005", so 61.005. Unlike the numbers above, a length of zero is
  // written when it is present.
  if (const std::optional<std::uint64_t> ms = audio->milliseconds)
    add("length", std::to_string(*ms / 1000) + "." + std::to_string(1000 + *ms % 1000).substr(1));
  if (!audio->quality.empty()) add("quality", JsonString(audio->quality));
  return out + "}";
}

Text OtherFilesLine(const std::map<Text, int>& counts) {
  int total = 0;
  for (const auto& [extension, count] : counts) total += count;
  // The most frequent first, then by extension.
  std::vector<std::pair<int, Text>> order;
  // Counts are negated so that an ascending sort puts the largest first and still orders equal
  // counts by extension. With .jpg 3, .txt 1 and one file without an extension the line ends "3
  // .jpg, 1 without extension, 1 .txt".
  for (const auto& [extension, count] : counts) order.emplace_back(-count, extension);
  std::sort(order.begin(), order.end());
  Text line = IntToText(total) + (total == 1 ? " other file not looked at: " : " other files not looked at: ");
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) line += ", ";
    line += IntToText(-order[i].first) + " " + (order[i].second.empty() ? Text("without extension") : order[i].second);
  }
  return line;
}

// Files without an extension get the empty string as their key, where the text line spells it out.
// The order is the map's, by extension and not by count.
Text OtherFilesJson(const std::map<Text, int>& counts) {
  Text out = "{";
  for (const auto& [extension, count] : counts) {
    if (out.size() > 1) out += ",";
    out += JsonString(extension) + ":" + IntToText(count);
  }
  return out + "}";
}

}  // namespace

// A link or a file that is not regular is harmless on its own. Otherwise the file must have been
// read without any error and simply have no title; a name that is too long, say, is not harmless.
bool IsHarmlessSkip(const FileReport& report) {
  return IsSkip(report) && (report.link || report.notRegular || (report.readError.empty() &&
                                                  report.result.outcome == EntryOutcome::noTitle &&
                                                  report.result.reason.empty()));
}

// Covers both skips that are not harmless and refused renames. Count keeps the two apart, as it
// asks only about skips.
bool IsFailure(const FileReport& report) {
  return (IsSkip(report) && !IsHarmlessSkip(report)) || report.result.outcome == EntryOutcome::refused;
}

// Quotes, backslashes and control characters are escaped, valid UTF-8 is copied as it is, and each
// byte that starts no valid character is replaced on its own.
Text JsonString(const Text& text) {
  Text out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::optional<Utf8Char> at = Utf8At(text, i);
      out += at ? text.substr(i, at->length) : Text("\xEF\xBF\xBD");
      // Moving on by one byte after a bad one lets the next valid character be found, and makes
      // sure the loop always ends.
      i += at ? at->length : 1;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

// Takes three bytes at a time as 24 bits and writes them as four digits of six bits each.
Text Base64(const Text& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Text out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    // Bytes missing from the last group count as zero, so the shifts below are the same for a
    // short group.
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // n bytes fill n + 1 digits and the rest is padding. The single byte "M" (0x4D) gives
    // 0x4D0000, whose first two digits are 19 and 16, so "TQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

namespace {

// What the file's album says, where the run's formats asked: ",\"album\":{...}".
Text AlbumJson(const FileReport& report) {
  // Without album facts there is no member at all, not a null. Otherwise the text brings its own
  // leading comma, so ReportJson can append it straight after "audio".
  if (!report.album) return Text();
  const NamedValues& named = report.result.named;
  auto field = [&](const char* name, NamedField of) {
    const Text& value = named[of];
    return Text(",\"") + name + "\":" + (value.empty() ? Text("null") : JsonString(value));
  };
  // The compilation mark comes from the album facts, the other four from the values made for the
  // name. It has to stand first, as each of the others begins with a comma.
  Text json = ",\"album\":{\"compilation\":" + Text(report.album->compilation ? "true" : "false");
  json += field("disc", NamedField::disc) + field("disctotal", NamedField::discTotal) +
          field("tracktotal", NamedField::trackTotal) + field("albumartist", NamedField::albumArtist);
  return json + "}";
}

}  // namespace

Text ReportLine(Mode mode, const FileReport& report) {
  // Must come before the outcome is looked at, for a link or an unreadable file may carry any
  // outcome.
  if (IsSkip(report)) return "skip " + ShownName(report.path) + ": " + SkipReason(report);
  if (report.result.outcome == EntryOutcome::alreadyNamed) return "keep " + ShownName(report.path);
  const Text line =
      (report.copy ? "copy " : "rename ") + ShownName(report.path) + " -> " + ShownName(report.result.target);
  if (report.result.outcome == EntryOutcome::refused) return line + ": refused: " + report.result.reason;
  // Without apply nothing has happened yet, so the line stops at the new name. A refusal is shown
  // in any mode.
  if (mode != Mode::apply) return line;
  return line + (report.copy ? ": copied" : ": renamed");
}

// The outcome words differ from those of ReportLine: "skipped", "kept", "refused", and "planned"
// or "renamed" by mode. A copy keeps the same word and is told by the "copy" member. "album",
// "with" and "copy" appear only when there is something to say, while "new" and "reason" are
// always there, as null if need be.
Text ReportJson(Mode mode, const FileReport& report) {
  Text outcome, reason;
  if (IsSkip(report)) {
    outcome = "skipped";
    reason = SkipReason(report);
  } else if (report.result.outcome == EntryOutcome::alreadyNamed) {
    outcome = "kept";
  } else if (report.result.outcome == EntryOutcome::refused) {
    outcome = "refused";
    reason = report.result.reason;
  } else {
    outcome = mode == Mode::plan ? "planned" : "renamed";
  }
  Text with;
  for (const FileReport::MovedWith& moved : report.with)
    with += Text(with.empty() ? "" : ",") + "{" + JsonName("path", moved.from) + "," + JsonName("new", moved.to) + "}";
  return Text("{\"type\":\"file\",\"command\":\"") + CommandWord(mode) + "\"," + JsonName("path", report.path) + "," +
         (HasTarget(report) ? JsonName("new", report.result.target) : Text("\"new\":null")) + ",\"outcome\":\"" +
         outcome + "\",\"reason\":" + (reason.empty() ? Text("null") : JsonString(reason)) +
         ",\"tags\":" + TagsJson(report.tags) + ",\"audio\":" + AudioJson(report.result.audio) + AlbumJson(report) +
         (with.empty() ? Text() : ",\"with\":[" + with + "]") + (report.copy ? ",\"copy\":true" : "") + "}";
}

// Carries the same two names as an entry of ReportJson's "with" array, but as an object that can
// stand on a line of its own.
Text WithJson(Mode mode, const FileReport::MovedWith& moved) {
  return Text("{\"type\":\"with\",\"command\":\"") + CommandWord(mode) + "\"," + JsonName("path", moved.from) + "," +
         JsonName("new", moved.to) + "}";
}

// The mode shows in the JSON alone; the text line is the same for plan and apply.
Text RemovedFolderLine(Mode mode, const Text& folder, bool json) {
  if (!json) return "remove folder " + ShownName(folder);
  return Text("{\"type\":\"remove\",\"command\":\"") + CommandWord(mode) + "\"," + JsonName("path", folder) + "}";
}

// Ends in a newline, unlike ReportLine, so that WithLines can simply chain them and gives empty
// text when nothing moves along.
Text WithLine(const FileReport::MovedWith& moved) {
  return "  with " + ShownName(moved.from) + " -> " + ShownName(moved.to) + "\n";
}

Text WithLines(const FileReport& report) {
  Text lines;
  for (const FileReport::MovedWith& moved : report.with) lines += WithLine(moved);
  return lines;
}

namespace {

// Several values as a name shows them.
Text Joined(Text values) {
  // Searching on from the same place is enough, as the ", " just put in holds no NUL. "A\0B"
  // becomes "A, B".
  for (std::size_t at = values.find('\0'); at != Text::npos; at = values.find('\0', at)) values.replace(at, 1, ", ");
  return values;
}

}  // namespace

// Shows the inputs of the name in up to three parts: the format's fields or %1 to %4, the audio
// facts not shown yet, and the album's values. Values are quoted but not escaped, so the line is
// for reading, not for parsing.
Text ExplainLine(const FileReport& report, const std::optional<NamedFormat>& named) {
  Text line;
  auto add = [&](const char* name, const Text& value) {
    // The space goes before every value but the first on the line, which also parts " album:" from
    // the value after it.
    if (!line.empty()) line += ' ';
    line += Text(name) + "=" + (value.empty() ? Text("(empty)") : "\"" + value + "\"");
  };
  // The fields come in the order of NamedField, not in the order the format uses them.
  if (named) {
    for (std::size_t i = 0; i < kNamedFieldCount; ++i)
      if (named->Names(static_cast<NamedField>(i)))
        add(NamedFieldName(static_cast<NamedField>(i)), Joined(report.result.named[i]));
  } else {
    const TagFields fields = NameFields(report.tags, TextEncoding::utf8);
    add("%1", fields.title);
    add("%2", fields.artist);
    add("%3", fields.album);
    add("%4", fields.track);
  }
  // Then what the audio is, as far as the file says and the format did not
  // show it already.
  if (report.result.audio)
    for (std::size_t i = static_cast<std::size_t>(kFirstAudioField); i < kNamedFieldCount; ++i)
      if (const auto field = static_cast<NamedField>(i); !named || !named->Names(field))
        if (const Text value = AudioFieldText(field, *report.result.audio); !value.empty())
          add(NamedFieldName(field), value);
  // These values are shown even where the format's fields above already gave them, and an empty
  // one appears as (empty).
  if (report.album) {
    const NamedValues& values = report.result.named;
    line += " album:";
    add("disc", values[NamedField::disc]);
    add("disctotal", values[NamedField::discTotal]);
    add("tracktotal", values[NamedField::trackTotal]);
    add("compilation", report.album->compilation ? "yes" : "no");
    add("albumartist", values[NamedField::albumArtist]);
  }
  return line;
}

// Exactly one of skipped, kept, refused and done goes up for each report, so in a Summary filled
// only here they add up to files. failed is a part of skipped and must not be added again.
void Count(Summary& summary, const FileReport& report) {
  ++summary.files;
  if (IsSkip(report)) {
    ++summary.skipped;
    // A refused rename does not come this way and is counted in refused alone.
    if (IsFailure(report)) ++summary.failed;
  } else if (report.result.outcome == EntryOutcome::alreadyNamed) {
    ++summary.kept;
  } else if (report.result.outcome == EntryOutcome::refused) {
    ++summary.refused;
  } else {
    ++summary.done;
    // What goes with a file copied is copied too.
    if (report.copy && report.stamp) {
      // The sizes come from the stamps, so a file without one is left out of both figures. A track
      // of 5000000 bytes copied with lyrics of 2000 gives 2 copies and 5002000 bytes.
      ++summary.copies;
      summary.copyBytes += report.stamp->size;
      for (const FileReport::MovedWith& with : report.with)
        if (with.stamp) {
          ++summary.copies;
          summary.copyBytes += with.stamp->size;
        }
    }
  }
}

// Returns one line or more, each with its newline. The lines after the first appear only when
// their count is above zero, or when other files were found.
Text SummaryLines(Mode mode, const Summary& s) {
  Text line = IntToText(s.files) + (s.files == 1 ? " file: " : " files: ") + IntToText(s.done) +
              (mode == Mode::plan ? " to rename, " : " renamed, ") + IntToText(s.kept) + " kept, " +
              IntToText(s.skipped) + " skipped";
  if (mode == Mode::apply) line += ", " + IntToText(s.refused) + " refused";
  // Goes on the first line, before its newline, with the number of listed files the run did not
  // come to.
  if (s.stopped) line += " (stopped early, " + IntToText(s.notReached) + " not reached)";
  line += "\n";
  if (!s.otherFiles.empty()) line += OtherFilesLine(s.otherFiles) + "\n";
  if (s.copies > 0)
    line += IntToText(s.copies) + (s.copies == 1 ? " file" : " files") +
            (mode == Mode::plan ? " to copy" : " copied") + " onto another file system: " +
            std::to_string(s.copyBytes) + (s.copyBytes == 1 ? " byte\n" : " bytes\n");
  if (s.companions > 0)
    line += IntToText(s.companions) + (s.companions == 1 ? " companion" : " companions") +
            (mode == Mode::plan ? " to move" : " moved") + " with their music (lyrics, cue sheets, notes, pictures)\n";
  if (s.picturesStayed > 0)
    line += IntToText(s.picturesStayed) + (s.picturesStayed == 1 ? " picture stayed" : " pictures stayed") +
            " in its folder: not all its music went to one folder\n";
  return line;
}

// Unlike the text, this writes counts of zero too, so a reader finds the same members each time
// within a mode. "planned" or "renamed" names the same counter, done; "refused" and "journal"
// belong to apply.
Text SummaryJson(Mode mode, const Summary& s, const Text& journal) {
  Text json = Text("{\"type\":\"summary\",\"command\":\"") + CommandWord(mode) + "\",\"files\":" + IntToText(s.files) +
              (mode == Mode::plan ? ",\"planned\":" : ",\"renamed\":") + IntToText(s.done) +
              ",\"kept\":" + IntToText(s.kept) + ",\"skipped\":" + IntToText(s.skipped) +
              ",\"failed\":" + IntToText(s.failed);
  if (mode == Mode::apply) json += ",\"refused\":" + IntToText(s.refused);
  json += ",\"stopped\":" + Text(s.stopped ? "true" : "false") + ",\"not_reached\":" + IntToText(s.notReached) +
          ",\"other_files\":" + OtherFilesJson(s.otherFiles) +
          ",\"pictures_stayed\":" + IntToText(s.picturesStayed) + ",\"companions\":" + IntToText(s.companions) +
          ",\"copied\":" + IntToText(s.copies) + ",\"copy_bytes\":" + std::to_string(s.copyBytes);
  if (mode == Mode::apply) json += ",\"journal\":" + (journal.empty() ? Text("null") : JsonString(journal));
  return json + "}";
}

// A done report with a reason needed no rename, and the reason then takes the place of "renamed
// back".
Text UndoLine(const UndoReport& r) {
  const Text line = "undo " + ShownName(r.from) + " -> " + ShownName(r.to);
  if (r.done) return line + (r.reason.empty() ? Text(": renamed back") : ": " + r.reason);
  return line + ": not taken back: " + r.reason;
}

// Both kinds of done report are "undone" here; a reason that is not null tells that the file was
// at its old name without a rename.
Text UndoJson(const UndoReport& r) {
  return "{\"type\":\"file\",\"command\":\"undo\"," + JsonName("path", r.from) + "," + JsonName("new", r.to) +
         ",\"outcome\":\"" + (r.done ? "undone" : "not-undone") +
         "\",\"reason\":" + (r.reason.empty() ? Text("null") : JsonString(r.reason)) + "}";
}

// Files already back are mentioned only when there are some: "3 renamed back, 0 not taken back" is
// the shortest form. The JSON below gives their count even when it is zero.
Text UndoSummaryLine(const UndoSummary& s) {
  return IntToText(s.undone) + " renamed back, " +
         (s.alreadyBack > 0 ? IntToText(s.alreadyBack) + " already at their old names, " : Text()) +
         IntToText(s.notUndone) + " not taken back" + (s.stopped ? " (stopped early)" : "");
}

Text UndoSummaryJson(const UndoSummary& s) {
  return "{\"type\":\"summary\",\"command\":\"undo\",\"undone\":" + IntToText(s.undone) +
         ",\"not_undone\":" + IntToText(s.notUndone) +
         ",\"already_back\":" + IntToText(s.alreadyBack) + ",\"stopped\":" + (s.stopped ? "true" : "false") + "}";
}

// Cells are rounded down: 1 of 3 at width 10 is 10 / 3 = 3, so "[###.......] 1/3", and the bar is
// full only when done reaches total. A total of 0 counts as finished. done must stay between 0 and
// total, or one of the two cell counts would be negative before its cast.
Text ProgressBar(std::int64_t done, std::int64_t total, int width) {
  const std::int64_t filled = total > 0 ? done * width / total : width;
  Text bar = "[";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(width - filled), '.');
  bar += "] ";
  bar += std::to_string(done);
  bar += "/";
  bar += std::to_string(total);
  return bar;
}
