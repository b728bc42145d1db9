/*
 * Checks the exact text and JSON that the output functions give for reports and summaries built by
 * hand. One FileReport goes through ReportLine, ReportJson, IsHarmlessSkip and IsFailure, and the
 * mode decides whether a rename is told as planned or as made. Count adds reports to a Summary,
 * from which the closing lines and the closing JSON object are written. Undo results, names that
 * are not UTF-8, string escaping and the progress bar have their own cases. Because the
 * comparisons are exact, a change in wording or in the order of keys fails here.
 */
#include "cli/output/output.h"

#include <map>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// UTF-8 text from a u8 literal, whatever the execution character set.
Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

// A file as a run reports it: what the engine decided, what the system said.
FileReport Report(EntryResult result, const char* readError = "", bool notRegular = false) {
  FileReport report{"/m/x.mp3", std::move(result), readError, notRegular};
  // The title is set whatever the outcome, so even a noTitle report carries one here: the line and
  // the JSON outcome follow the result, not the tags.
  report.tags[TagField::title] = Text(1, 'T');
  return report;
}

TEST(CliOutput, OneLineAndOneObjectPerOutcome) {
  const struct {
    Mode mode;
    FileReport report;
    const char* line;
    const char* json;  // after the command's name
    // A skip is harmless when the file just has no title or is not a regular file. The same
    // noTitle outcome becomes a failure once a read error or a reason is given, as do a refusal
    // and a name that cannot be made. Files renamed or kept are neither.
    bool harmless, failure;
  } cases[] = {
      {Mode::plan, Report({EntryOutcome::renamed, "/m/A - T.mp3", ""}), "rename /m/x.mp3 -> /m/A - T.mp3",
       R"("path":"/m/x.mp3","new":"/m/A - T.mp3","outcome":"planned","reason":null)", false, false},
      {Mode::apply, Report({EntryOutcome::renamed, "/m/A - T.mp3", ""}), "rename /m/x.mp3 -> /m/A - T.mp3: renamed",
       R"("path":"/m/x.mp3","new":"/m/A - T.mp3","outcome":"renamed","reason":null)", false, false},
      {Mode::apply, Report({EntryOutcome::refused, "/m/A.mp3", "Operation not permitted"}),
       "rename /m/x.mp3 -> /m/A.mp3: refused: Operation not permitted",
       R"("path":"/m/x.mp3","new":"/m/A.mp3","outcome":"refused","reason":"Operation not permitted")", false, true},
      {Mode::plan, Report({EntryOutcome::alreadyNamed, "/m/x.mp3", ""}), "keep /m/x.mp3",
       R"("path":"/m/x.mp3","new":null,"outcome":"kept","reason":null)", false, false},
      {Mode::apply, Report({EntryOutcome::noTitle, "", ""}), "skip /m/x.mp3: no title",
       R"("path":"/m/x.mp3","new":null,"outcome":"skipped","reason":"no title")", true, false},
      {Mode::apply, Report({EntryOutcome::noTitle, "", ""}, "", true), "skip /m/x.mp3: not a regular file",
       R"("path":"/m/x.mp3","new":null,"outcome":"skipped","reason":"not a regular file")", true, false},
      {Mode::apply, Report({EntryOutcome::noTitle, "", ""}, "No such file or directory"),
       "skip /m/x.mp3: cannot be read (No such file or directory)",
       R"j("path":"/m/x.mp3","new":null,"outcome":"skipped","reason":"cannot be read (No such file or directory)")j",
       false, true},
      {Mode::plan, Report({EntryOutcome::noTitle, "", "not an MP4 file"}),
       "skip /m/x.mp3: cannot be read (not an MP4 file)",
       R"j("path":"/m/x.mp3","new":null,"outcome":"skipped","reason":"cannot be read (not an MP4 file)")j", false,
       true},
      {Mode::plan, Report({EntryOutcome::lostCharacters, "", ""}), "skip /m/x.mp3: cannot be named (lost characters)",
       R"j("path":"/m/x.mp3","new":null,"outcome":"skipped","reason":"cannot be named (lost characters)")j", false,
       true},
      {Mode::plan, Report({EntryOutcome::tooLong, "", ""}), "skip /m/x.mp3: cannot be named (too long)", nullptr, false,
       true},
      {Mode::apply, Report({EntryOutcome::noFreeNumber, "", ""}), "skip /m/x.mp3: cannot be named (no free number)",
       nullptr, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportLine(c.mode, c.report), c.line);
    EXPECT_EQ(IsHarmlessSkip(c.report), c.harmless) << c.line;
    EXPECT_EQ(IsFailure(c.report), c.failure) << c.line;
    // A null json leaves the object unchecked: those two cases differ from the lost characters
    // above them only in the words of the reason.
    if (c.json) {
      EXPECT_EQ(ReportJson(c.mode, c.report), Text(R"({"type":"file","command":")") +
                                                  (c.mode == Mode::plan ? "plan" : "apply") + "\"," + c.json +
                                                  R"(,"tags":{"title":"T"},"audio":{}})");
    }
  }
}

TEST(CliOutput, TheAudioObjectLeavesOutWhatTheFileDoesNotGive) {
  FileReport report{"/m/x.mp3", {EntryOutcome::renamed, "/m/T.mp3", ""}};
  // The length is held in milliseconds and written in seconds with three decimals, so 187456
  // becomes 187.456 and 5 must be padded to 0.005. A zero number, an empty text or a length
  // without a value drops its key: the MP3 has no bit_depth, the FLAC no bitrate, and the last
  // case leaves an empty object.
  const struct {
    AudioFacts audio;
    const char* json;
  } cases[] = {
      {{"MP3", 44100, 2, 0, 187'456, 245'312, "V0"},
       R"("audio":{"codec":"MP3","bitrate":245312,"sample_rate":44100,"channels":2,"length":187.456,"quality":"V0"})"},
      {{"FLAC", 96000, 2, 24, 5, 0, "24-96"},
       R"("audio":{"codec":"FLAC","sample_rate":96000,"bit_depth":24,"channels":2,"length":0.005,"quality":"24-96"})"},
      {{"", 0, 0, 0, std::nullopt, 0, ""}, R"("audio":{})"},
  };
  for (const auto& c : cases) {
    report.result.audio = c.audio;
    const Text json = ReportJson(Mode::plan, report);
    EXPECT_NE(json.find(c.json), Text::npos) << json;
  }
}

// A JSON string cannot carry the byte E9 alone, so path shows U+FFFD (EF BF BD) in its place and
// path_bytes gives the name's real bytes in Base64, from which a reader can still find the file. A
// valid name gets no such key, as "new" shows in both objects.
TEST(CliOutput, NamesThatAreNotUtf8AreGivenAsBytesToo) {
  FileReport latin1{"/m/Caf\xE9.mp3", {EntryOutcome::renamed, "/m/Band - T.mp3", ""}};
  EXPECT_EQ(ReportJson(Mode::plan, latin1),
            "{\"type\":\"file\",\"command\":\"plan\",\"path\":\"/m/Caf\xEF\xBF\xBD.mp3\","
            "\"path_bytes\":\"L20vQ2Fm6S5tcDM=\",\"new\":\"/m/Band - T.mp3\",\"outcome\":\"planned\","
            "\"reason\":null,\"tags\":{},\"audio\":{}}");
  // A lone surrogate as WTF-8 gives it on Windows.
  EXPECT_EQ(UndoJson({"C:\\m\\\xED\xA0\x80.mp3", "C:\\m\\a.mp3", true, ""}),
            "{\"type\":\"file\",\"command\":\"undo\",\"path\":\"C:\\\\m\\\\\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.mp3\","
            "\"path_bytes\":\"QzpcbVztoIAubXAz\",\"new\":\"C:\\\\m\\\\a.mp3\",\"outcome\":\"undone\",\"reason\":null}");
  EXPECT_EQ(Base64(""), "");
  // Three bytes make four characters. One byte left over gives two characters and two padding
  // signs, two bytes give three characters and one sign.
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  // The length is passed because the text ends in a zero byte, where a plain literal would be cut.
  // The 24 bits split into 63, 63, 56 and 0, which are "/", "/", "4" and "A".
  EXPECT_EQ(Base64(Text("\xFF\xFE\x00", 3)), "//4A");
}

TEST(CliOutput, TagsHoldEveryValueRead) {
  FileReport report{"/m/x.mp3", {EntryOutcome::renamed, "/m/y.mp3", ""}};
  report.tags[TagField::title] = "Song";
  // A zero byte separates the values of one tag. Two values become an array, a single one stays a
  // plain string. The keys come out in a fixed order, not in the order of assignment: date is set
  // last here but is written before albumartist.
  report.tags[TagField::artist] = Text("A\0B", 3);
  report.tags[TagField::albumArtist] = "Various";
  report.tags[TagField::date] = "2004-05-06";
  EXPECT_TRUE(
      ReportJson(Mode::apply, report)
          .ends_with(R"("tags":{"title":"Song","artist":["A","B"],"date":"2004-05-06","albumartist":"Various"},"audio":{}})"));
}

TEST(CliOutput, SummaryCountsEachOutcome) {
  Summary summary;
  // The untitled file and the one with too long a name both count as skipped, but only the second
  // also counts as failed. That is why the JSON below has skipped 2 and failed 1, with the refusal
  // counted apart.
  for (const FileReport& report :
       {Report({EntryOutcome::renamed, "", ""}), Report({EntryOutcome::renamed, "", ""}),
        Report({EntryOutcome::alreadyNamed, "", ""}), Report({EntryOutcome::noTitle, "", ""}),
        Report({EntryOutcome::tooLong, "", ""}), Report({EntryOutcome::refused, "", "denied"})})
    Count(summary, report);
  EXPECT_EQ(SummaryLines(Mode::plan, summary), "6 files: 2 to rename, 1 kept, 2 skipped\n");
  EXPECT_EQ(SummaryLines(Mode::apply, summary), "6 files: 2 renamed, 1 kept, 2 skipped, 1 refused\n");
  summary.stopped = true;
  // The text line adds the counts up, 7 + 3 + 2 + 1 = 13, and lists the largest first; the JSON
  // sorts by extension instead. The empty extension is put into words in the line but stays an
  // empty key in the JSON.
  summary.otherFiles = {{".jpg", 7}, {".txt", 3}, {".dsf", 2}, {"", 1}};
  EXPECT_EQ(SummaryLines(Mode::plan, summary),
            "6 files: 2 to rename, 1 kept, 2 skipped (stopped early, 0 not reached)\n"
            "13 other files not looked at: 7 .jpg, 3 .txt, 2 .dsf, 1 without extension\n");
  EXPECT_EQ(SummaryJson(Mode::apply, summary, "/s/j.journal"),
            R"({"type":"summary","command":"apply","files":6,"renamed":2,"kept":1,"skipped":2,"failed":1,)"
            R"("refused":1,"stopped":true,"not_reached":0,"other_files":{"":1,".dsf":2,".jpg":7,".txt":3},"pictures_stayed":0,"companions":0,"copied":0,"copy_bytes":0,"journal":"/s/j.journal"})");
  // A plan's object says "planned" where an apply's says "renamed", and it has neither the refused
  // nor the journal key.
  EXPECT_EQ(SummaryJson(Mode::plan, Summary{}, ""),
            R"({"type":"summary","command":"plan","files":0,"planned":0,"kept":0,"skipped":0,"failed":0,)"
            R"("stopped":false,"not_reached":0,"other_files":{},"pictures_stayed":0,"companions":0,"copied":0,"copy_bytes":0})");
  EXPECT_EQ(UndoSummaryJson({3, 1, false, 2}),
            R"({"type":"summary","command":"undo","undone":3,"not_undone":1,"already_back":2,"stopped":false})");
  // The part about files already at their old names is left out when that count is zero, while
  // "not taken back" is written even for zero.
  EXPECT_EQ(UndoSummaryLine({3, 1, true}), "3 renamed back, 1 not taken back (stopped early)");
  EXPECT_EQ(UndoSummaryLine({0, 0, false, 2}), "0 renamed back, 2 already at their old names, 0 not taken back");
}

TEST(CliOutput, JsonStringsEscapeWhatJsonCannotHold) {
  // Valid UTF-8 passes unchanged, and 7F is escaped although JSON would allow it bare. Bytes that
  // form no valid sequence are replaced one by one, so the encoded surrogate ED A0 80 gives three
  // U+FFFD and the overlong slash C0 AF gives two.
  const struct {
    Text text;
    const char* json;
  } cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"t\tn\nr\r", R"("t\tn\nr\r")"},
      {Text("\x01\x1F\x7F", 3), R"("\u0001\u001f\u007f")"},
      {U8(u8"Кино - Группа крови"),
       "\"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE - \xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 "
       "\xD0\xBA\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB8\""},
      {"\xF0\x9F\x8E\xB5", "\"\xF0\x9F\x8E\xB5\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, a Latin-1
      // byte, an encoded surrogate, an overlong slash.
      {"a\x80"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xD0", "\"\xEF\xBF\xBD\""},
      {"\xE9t\xE9", "\"\xEF\xBF\xBDt\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(CliOutput, UndoLinesAndProgressBar) {
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", true, ""}), "undo /m/B.mp3 -> /m/a.mp3: renamed back");
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", false, "the new name is gone"}),
            "undo /m/B.mp3 -> /m/a.mp3: not taken back: the new name is gone");
  // Success together with a reason means that nothing had to be moved: the line gives the reason
  // in place of "renamed back", and the JSON keeps the outcome "undone" with the reason filled in.
  EXPECT_EQ(UndoLine({"/m/B.mp3", "/m/a.mp3", true, "already at the old name"}),
            "undo /m/B.mp3 -> /m/a.mp3: already at the old name");
  EXPECT_EQ(UndoJson({"/m/B.mp3", "/m/a.mp3", true, "already at the old name"}),
            R"({"type":"file","command":"undo","path":"/m/B.mp3","new":"/m/a.mp3","outcome":"undone",)"
            R"("reason":"already at the old name"})");
  EXPECT_EQ(UndoJson({"/m/B.mp3", "/m/a.mp3", false, "the old name is taken again"}),
            R"({"type":"file","command":"undo","path":"/m/B.mp3","new":"/m/a.mp3","outcome":"not-undone",)"
            R"("reason":"the old name is taken again"})");
  EXPECT_EQ(ProgressBar(0, 10, 4), "[....] 0/10");
  EXPECT_EQ(ProgressBar(5, 10, 4), "[##..] 5/10");
  EXPECT_EQ(ProgressBar(10, 10, 4), "[####] 10/10");
  // With a total of zero there is no share to divide out, and the bar counts as full.
  EXPECT_EQ(ProgressBar(0, 0, 4), "[####] 0/0");
}

}  // namespace
