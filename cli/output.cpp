/*
 * Turns the results of plan, apply and undo into text lines and JSON objects, returned as strings
 * without a line end. WordsOf picks the outcome word and the reason for a file, and ReportLine and
 * ReportJson both draw on it. Count adds a report to a Summary, which SummaryLine and SummaryJson
 * then put into words. Names and reasons in the JSON go through JsonString, which leans on
 * Utf8Length to keep the output valid UTF-8.
 */
#include "cli/output.h"

#include <cstdio>

#include "text/numbers.h"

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

// What the file's line says after its name: the word for JSON and the text.
struct Words {
  // Points at a string literal, so nobody owns or frees it.
  const char* outcome;
  Text reason;
};

// The mode changes only the word for a rename. readError is looked at only under noTitle, where it
// takes the place of "no title".
Words WordsOf(Mode mode, const FileReport& report) {
  const EntryResult& r = report.result;
  switch (r.outcome) {
    case EntryOutcome::renamed:
      return {mode == Mode::plan ? "rename" : "renamed", Text()};
    case EntryOutcome::alreadyNamed:
      return {"keep", Text()};
    case EntryOutcome::noTitle:
      if (!report.readError.empty()) return {"skip", "cannot be read (" + report.readError + ")"};
      return {"skip", "no title"};
    case EntryOutcome::refused:
      return {"refused", r.reason};
    default:
      return {"skip", "cannot be named (" + CannotBeNamed(r.outcome) + ")"};
  }
}

// A refused rename had a new name too, so ReportJson shows it; for other outcomes "new" is null.
bool HasTarget(const FileReport& report) {
  return report.result.outcome == EntryOutcome::renamed || report.result.outcome == EntryOutcome::refused;
}

// The length of the UTF-8 sequence that starts at i, or 0 when none does.
std::size_t Utf8Length(const Text& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
  // leads above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the loop below must not read past
  // it.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, and is overlong; ED A0 80 decodes to 0xD800, a surrogate.
  // Two-byte forms need no such test, as a lead from 0xC2 already gives at least 0x80.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

Text JsonString(const Text& text) {
  Text out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, i);
      out += length ? text.substr(i, length) : Text("\xEF\xBF\xBD");
      // A bad byte is stepped over alone, so a valid character right after it is still found.
      i += length ? length : 1;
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

Text ReportLine(Mode mode, const FileReport& report) {
  const Words words = WordsOf(mode, report);
  switch (report.result.outcome) {
    case EntryOutcome::renamed:
    case EntryOutcome::refused: {
      Text line = "rename " + report.old + " -> " + report.result.target;
      if (report.result.outcome == EntryOutcome::refused) return line + ": refused: " + words.reason;
      return mode == Mode::apply ? line + ": renamed" : line;
    }
    case EntryOutcome::alreadyNamed:
      return "keep " + report.old;
    default:
      return "skip " + report.old + ": " + words.reason;
  }
}

Text ReportJson(Mode mode, const FileReport& report) {
  const Words words = WordsOf(mode, report);
  return "{\"old\":" + JsonString(report.old) +
         ",\"new\":" + (HasTarget(report) ? JsonString(report.result.target) : Text("null")) +
         ",\"outcome\":\"" + words.outcome + "\",\"reason\":" +
         (words.reason.empty() ? Text("null") : JsonString(words.reason)) + "}";
}

// One of the four counters goes up with files, so from a fresh Summary files stays the sum of
// renamed, kept, refused and skipped.
void Count(Summary& summary, const FileReport& report) {
  ++summary.files;
  switch (report.result.outcome) {
    case EntryOutcome::renamed:
      ++summary.renamed;
      break;
    case EntryOutcome::alreadyNamed:
      ++summary.kept;
      break;
    case EntryOutcome::refused:
      ++summary.refused;
      break;
    default:
      ++summary.skipped;
  }
}

// One file to rename gives "1 file: 1 to rename, 0 kept, 0 skipped"; the refused count is added
// for apply alone.
Text SummaryLine(Mode mode, const Summary& s) {
  Text line = IntToText(s.files) + (s.files == 1 ? " file: " : " files: ") + IntToText(s.renamed) +
              (mode == Mode::plan ? " to rename, " : " renamed, ") + IntToText(s.kept) + " kept, " +
              IntToText(s.skipped) + " skipped";
  if (mode == Mode::apply) line += ", " + IntToText(s.refused) + " refused";
  return s.interrupted ? line + " (stopped early)" : line;
}

// The journal member appears only for apply, as null when the path is empty.
Text SummaryJson(Mode mode, const Summary& s, const Text& journal) {
  return Text("{\"summary\":{\"command\":\"") + (mode == Mode::plan ? "plan" : "apply") +
         "\",\"files\":" + IntToText(s.files) + ",\"renamed\":" + IntToText(s.renamed) +
         ",\"kept\":" + IntToText(s.kept) + ",\"skipped\":" + IntToText(s.skipped) +
         ",\"refused\":" + IntToText(s.refused) + ",\"interrupted\":" + (s.interrupted ? "true" : "false") +
         (mode == Mode::apply ? ",\"journal\":" + (journal.empty() ? Text("null") : JsonString(journal)) : Text()) + "}}";
}

Text UndoLine(const UndoReport& r) {
  const Text line = "undo " + r.from + " -> " + r.to;
  if (r.done) return line + (r.reason.empty() ? Text(": renamed back") : ": " + r.reason);
  return line + ": not taken back: " + r.reason;
}

// A done report with a reason needed no rename and becomes "kept"; without one it is "renamed".
Text UndoJson(const UndoReport& r) {
  return "{\"old\":" + JsonString(r.from) + ",\"new\":" + JsonString(r.to) + ",\"outcome\":\"" +
         (r.done ? (r.reason.empty() ? "renamed" : "kept") : "refused") +
         "\",\"reason\":" + (r.reason.empty() ? Text("null") : JsonString(r.reason)) + "}";
}

Text UndoSummaryLine(int done, int failed) {
  return IntToText(done) + " renamed back, " + IntToText(failed) + " not taken back";
}

Text UndoSummaryJson(int done, int failed) {
  return "{\"summary\":{\"command\":\"undo\",\"renamed\":" + IntToText(done) + ",\"refused\":" + IntToText(failed) +
         "}}";
}

// Multiplying before dividing keeps the fraction: 50 of 100 at width 10 gives 500 / 100 = 5 cells.
// A total of 0 shows a full bar. done must lie between 0 and total, because both cell counts are
// cast to an unsigned size.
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
