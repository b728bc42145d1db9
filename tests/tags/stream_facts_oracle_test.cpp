// ffprobe, and mutagen for Musepack, as second readers of every format
// fixture's stream facts: codec, sample rate and channels exact, the bit
// depth of lossless audio, the length within 0.05 s of theirs or of the
// length the file was made with. Where they show otherwise on purpose, a
// line below says why.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tags/stream_facts.h"
#include "tests/support/format_fixtures.h"

namespace {

// The output of a command, or none where it could not be run.
std::optional<std::string> Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// key=value lines, the first value of each key.
std::map<std::string, std::string> Values(const std::string& lines) {
  std::map<std::string, std::string> values;
  std::size_t from = 0;
  while (from < lines.size()) {
    const std::size_t end = std::min(lines.find('\n', from), lines.size());
    const std::string line = lines.substr(from, end - from);
    if (const std::size_t eq = line.find('='); eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    from = end + 1;
  }
  return values;
}

struct Oracle {
  std::string codec;
  std::uint32_t sampleRate = 0;
  std::uint32_t channels = 0;
  std::uint32_t bitDepth = 0;
  double seconds = 0;
};

// ffprobe's codec names as ours.
std::string CodecOf(const std::string& name) {
  static const std::map<std::string, std::string> names{
      {"mp3", "MP3"},     {"flac", "FLAC"},       {"vorbis", "Vorbis"},        {"opus", "Opus"},
      {"speex", "Speex"}, {"aac", "AAC"},         {"alac", "ALAC"},            {"wmav1", "WMA"},
      {"wmav2", "WMA"},   {"wmapro", "WMA"},      {"wmalossless", "WMA"},      {"wavpack", "WavPack"},
      {"ape", "APE"},     {"musepack7", "Musepack"}, {"musepack8", "Musepack"}};
  if (name.starts_with("pcm_")) return "PCM";
  const auto found = names.find(name);
  return found == names.end() ? name : found->second;
}

std::uint32_t Number(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : static_cast<std::uint32_t>(std::strtoul(found->second.c_str(), nullptr, 10));
}

Oracle ByFfprobe(const std::string& path) {
  const std::optional<std::string> out =
      Output("ffprobe -v error -select_streams a:0 -show_entries "
             "stream=codec_name,sample_rate,channels,bits_per_raw_sample,bits_per_sample,duration:format=duration "
             "-of default=noprint_wrappers=1 " + Quoted(path) + " 2>/dev/null");
  EXPECT_TRUE(out) << "ffprobe";
  const std::map<std::string, std::string> values = Values(out.value_or(""));
  Oracle oracle;
  if (const auto codec = values.find("codec_name"); codec != values.end()) oracle.codec = CodecOf(codec->second);
  oracle.sampleRate = Number(values, "sample_rate");
  oracle.channels = Number(values, "channels");
  oracle.bitDepth = Number(values, "bits_per_raw_sample");
  if (oracle.bitDepth == 0) oracle.bitDepth = Number(values, "bits_per_sample");
  if (const auto duration = values.find("duration"); duration != values.end())
    oracle.seconds = std::strtod(duration->second.c_str(), nullptr);
  return oracle;
}

// mutagen's length, rate and channels (Debian's python3 has it), read by
// its class for the file (mutagen.musepack.Musepack ...).
Oracle ByMutagen(const std::string& path, const std::string& type, const std::string& codec) {
  const std::optional<std::string> out = Output(
      "/usr/bin/python3 -c 'import sys, mutagen.musepack, mutagen.oggvorbis; i = " + type + "(sys.argv[1]).info; "
      "print(\"length=%f\\nsample_rate=%d\\nchannels=%d\" % (i.length, i.sample_rate, i.channels))' " +
      Quoted(path) + " 2>/dev/null");
  EXPECT_TRUE(out) << "mutagen";
  const std::map<std::string, std::string> values = Values(out.value_or(""));
  Oracle oracle{codec, Number(values, "sample_rate"), Number(values, "channels"), 0, 0};
  if (const auto length = values.find("length"); length != values.end())
    oracle.seconds = std::strtod(length->second.c_str(), nullptr);
  return oracle;
}

AudioFacts Ours(const std::string& name) {
  const std::vector<std::uint8_t> bytes = FormatFixtureBytes(name);
  MemoryByteSource file(bytes);
  return ReadStreamFacts(file, KindOfExtension(std::filesystem::path(name).extension().string()));
}

// The length a file was made with, where the oracle counts the encoder's
// delay and padding and we do not.
const std::map<std::string, double> kMadeLength{
    {"mp3_lame_v0.mp3", 1.0},  {"mp3_lame_v2.mp3", 1.0},     {"mp3_lame_cbr320.mp3", 1.0},
    {"mp3_lame_abr192.mp3", 1.0}, {"mp3_lame_no_xing.mp3", 1.0}, {"m4a_mutagen_itunsmpb.m4a", 0.1},
};

// The quality LAME's header gives for the options the file was made with.
const std::map<std::string, std::string> kLameQuality{
    {"mp3_lame_v0.mp3", "V0"},          {"mp3_lame_v2.mp3", "V2"},
    {"mp3_lame_cbr320.mp3", "CBR 320"}, {"mp3_lame_abr192.mp3", "ABR 192"},
    {"mp3_lame_no_xing.mp3", "CBR 128"},
};

// Where ffprobe is no oracle: mutagen is, or the facts are as written here.
struct Instead {
  const char* why;
  std::function<Oracle(const std::string& path)> oracle;
};
Oracle AsFfprobeButLength(const std::string& path, double seconds) {
  Oracle oracle = ByFfprobe(path);
  oracle.seconds = seconds;
  return oracle;
}
Oracle Vorbis(const std::string& path) { return ByMutagen(path, "mutagen.oggvorbis.OggVorbis", "Vorbis"); }
// lame's 0.1 s of tone.wav at 32 kbit/s: six frames of MPEG-2 at 22,05 kHz,
// no Xing header, so no delay to take off.
constexpr double kToneFrames = 6 * 576 / 22050.0;
Oracle ToneFrames(const std::string& path) { return AsFfprobeButLength(path, kToneFrames); }

const std::map<std::string, Instead> kInstead{
    {"musepack_mpcenc_tags.mpc",
     {"ffprobe misreads the length of Musepack SV8; mutagen reads it",
      [](const std::string& path) { return ByMutagen(path, "mutagen.musepack.Musepack", "Musepack"); }}},
    {"ogg_theora_first_vorbis.ogg", {"ffprobe fails on the 16x16 Theora stream before the Vorbis one", Vorbis}},
    {"ogg_vorbis_comment_interleaved.ogg", {"ffprobe fails on the 16x16 Theora stream before the Vorbis one", Vorbis}},
    {"text_content_named.flac",
     {"ffprobe takes a text file named .flac for FLAC; it is none", [](const std::string&) { return Oracle{}; }}},
    {"mp3_apev2_only.mp3", {"ffprobe counts the tags after the audio as audio", ToneFrames}},
    {"mp3_apev2_footer_only_id3v1.mp3", {"ffprobe counts the tags after the audio as audio", ToneFrames}},
    {"mp3_id3v2_apev2_id3v1.mp3", {"ffprobe counts the tags after the audio as audio", ToneFrames}},
    {"mp3_id3v24_appended_footer.mp3", {"ffprobe counts the tags after the audio as audio", ToneFrames}},
    {"wma_mutagen_cover_first.wma",
     {"ffprobe guesses the length from the file's size once mutagen has rewritten the header; the File "
      "Properties still give 0.138 s, as for wma_ffmpeg_wmav2.wma",
      [](const std::string& path) { return AsFfprobeButLength(path, 0.138); }}},
    {"wma_mutagen_wm_track_only.wma",
     {"ffprobe guesses the length from the file's size once mutagen has rewritten the header; the File "
      "Properties still give 0.138 s, as for wma_ffmpeg_wmav2.wma",
      [](const std::string& path) { return AsFfprobeButLength(path, 0.138); }}},
};

bool Lossless(const std::string& codec) {
  return codec == "FLAC" || codec == "ALAC" || codec == "PCM" || codec == "WavPack" || codec == "APE";
}

TEST(StreamFactsOracle, EveryFormatFixtureAsFfprobeOrMutagenReadsIt) {
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::string path = kFormatDir + fixture.name;
    const AudioFacts ours = Ours(fixture.name);
    const auto instead = kInstead.find(fixture.name);
    SCOPED_TRACE(instead == kInstead.end() ? "ffprobe" : instead->second.why);
    const Oracle oracle = instead == kInstead.end() ? ByFfprobe(path) : instead->second.oracle(path);
    EXPECT_EQ(ours.codec, oracle.codec);
    if (oracle.codec.empty()) continue;
    // Opus always decodes at 48 kHz; its header keeps the input's rate, which we show.
    if (ours.codec != "Opus") {
      EXPECT_EQ(ours.sampleRate, oracle.sampleRate);
    }
    EXPECT_EQ(ours.channels, oracle.channels);
    if (Lossless(ours.codec)) {
      EXPECT_EQ(ours.bitDepth, oracle.bitDepth);
    }
    if (!Lossless(ours.codec)) {
      EXPECT_EQ(ours.bitDepth, 0u);
    }
    ASSERT_TRUE(ours.milliseconds);
    const double seconds = static_cast<double>(*ours.milliseconds) / 1000;
    const auto made = kMadeLength.find(fixture.name);
    EXPECT_NEAR(seconds, made != kMadeLength.end() ? made->second : oracle.seconds, 0.05);
    EXPECT_GT(ours.bitrate, 0u);
    EXPECT_FALSE(ours.quality.empty());
    if (const auto lame = kLameQuality.find(fixture.name); lame != kLameQuality.end()) {
      EXPECT_EQ(ours.quality, lame->second);
    }
  }
}

}  // namespace
