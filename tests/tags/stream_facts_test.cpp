// The stream facts of the format fixtures, and the edges of each parser:
// headers cut short or lying, files that claim more bytes than they hold.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tags/mp4_facts.h"
#include "tags/mpeg_facts.h"
#include "tags/riff_facts.h"
#include "tags/stream_facts.h"
#include "tests/support/format_fixtures.h"
#include "tests/support/probed_source.h"
#include "tests/tags/tag_bytes.h"
#include "text/byte_search.h"

namespace {

AudioFacts FactsOf(std::span<const std::uint8_t> bytes, const std::string& name, std::int64_t claimed = -1) {
  MemoryByteSource file(bytes, claimed < 0 ? static_cast<std::int64_t>(bytes.size()) : claimed);
  return ReadStreamFacts(file, KindOfExtension(std::filesystem::path(name).extension().string()));
}

struct FixtureFacts {
  const char* name;
  const char* codec;
  std::uint32_t sampleRate;
  std::uint32_t channels;
  std::uint32_t bitDepth;
  std::uint64_t milliseconds;
  std::uint64_t bitrate;
  const char* quality;
};

// One fixture of each parser's paths, as ffprobe and mutagen confirm them
// natively (stream_facts_oracle_test); here in every build.
constexpr FixtureFacts kFixtureFacts[] = {
    {"mp3_lame_v0.mp3", "MP3", 44100, 2, 0, 1000, 217912, "V0"},
    {"mp3_lame_v2.mp3", "MP3", 44100, 2, 0, 1000, 118720, "V2"},
    {"mp3_lame_cbr320.mp3", "MP3", 44100, 2, 0, 1000, 320000, "CBR 320"},
    {"mp3_lame_abr192.mp3", "MP3", 44100, 2, 0, 1000, 156712, "ABR 192"},
    // Without a header the frames' size gives the length, LAME's delay and padding in it.
    {"mp3_lame_no_xing.mp3", "MP3", 44100, 2, 0, 1044, 128000, "CBR 128"},
    // The tags at the end are no audio: six frames of 32 kbit/s.
    {"mp3_id3v2_apev2_id3v1.mp3", "MP3", 22050, 1, 0, 156, 32000, "CBR 32"},
    {"flac_id3v2_before_flac.flac", "FLAC", 44100, 1, 16, 100, 195120, "16-44.1"},
    {"oggflac_flac_tags.oga", "FLAC", 44100, 1, 16, 100, 198080, "16-44.1"},
    {"vorbis_oggenc_tags.oga", "Vorbis", 44100, 1, 0, 100, 32000, "32"},
    // The last page is the Vorbis stream's, not Theora's.
    {"ogg_theora_first_vorbis.ogg", "Vorbis", 44100, 1, 0, 100, 23920, "24"},
    // Opus: the input's rate; 48 kHz granules less the pre-skip.
    {"opus_opusenc_tags.opus", "Opus", 44100, 1, 0, 100, 111680, "112"},
    {"speex_speexenc_skeleton.spx", "Speex", 16000, 1, 0, 100, 38480, "38"},
    {"m4a_atomicparsley_moov_first.m4a", "AAC", 44100, 1, 0, 123, 29073, "29"},
    {"m4a_mdat_largesize.m4a", "AAC", 44100, 1, 0, 123, 29073, "29"},
    // iTunSMPB's samples without the encoder's delay and padding.
    {"m4a_mutagen_itunsmpb.m4a", "AAC", 44100, 1, 0, 100, 35760, "36"},
    {"m4a_alac_ffmpeg.m4a", "ALAC", 44100, 1, 16, 100, 228800, "16-44.1"},
    {"wma_mutagen_cover_first.wma", "WMA", 44100, 1, 0, 138, 185507, "186"},
    {"wav_mutagen_id3_chunk.wav", "PCM", 22050, 1, 16, 50, 352960, "16-22.05"},
    {"wav_ffmpeg_rf64.wav", "PCM", 22050, 1, 16, 50, 352960, "16-22.05"},
    {"aifc_sowt_mutagen_id3.aifc", "PCM", 22050, 1, 16, 50, 352960, "16-22.05"},
    // Its tag is larger than the first read of the end, and begins right after the audio.
    {"wavpack_wavpack_tags.wv", "WavPack", 22050, 1, 16, 50, 173760, "16-22.05"},
    {"musepack_mpcenc_tags.mpc", "Musepack", 44100, 1, 0, 100, 212560, "213"},
    {"monkeys_audio_apev2.ape", "APE", 44100, 1, 16, 100, 15040, "16-44.1"},
};

TEST(StreamFacts, OfTheFixtures) {
  for (const FixtureFacts& want : kFixtureFacts) {
    SCOPED_TRACE(want.name);
    const AudioFacts f = FactsOf(FormatFixtureBytes(want.name), want.name);
    EXPECT_EQ(f.codec, want.codec);
    EXPECT_EQ(f.sampleRate, want.sampleRate);
    EXPECT_EQ(f.channels, want.channels);
    EXPECT_EQ(f.bitDepth, want.bitDepth);
    EXPECT_EQ(f.milliseconds, std::optional<std::uint64_t>(want.milliseconds));
    EXPECT_EQ(f.bitrate, want.bitrate);
    EXPECT_EQ(f.quality, want.quality);
  }
}

// A file cut anywhere, or claiming far more bytes than it holds, gives no
// other codec than the whole file, and never more than its headers say.
TEST(StreamFacts, CutOrLyingFilesGiveWhatTheirHeadersHold) {
  for (const FormatFixture& fixture : LoadFormatFixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::vector<std::uint8_t> bytes = FormatFixtureBytes(fixture.name);
    const AudioFacts whole = FactsOf(bytes, fixture.name);
    for (const std::size_t cut : {bytes.size() / 2, std::size_t{200}, std::size_t{12}, std::size_t{0}}) {
      SCOPED_TRACE(cut);
      const std::span<const std::uint8_t> part = std::span(bytes).first(std::min(cut, bytes.size()));
      for (const std::int64_t claimed : {std::int64_t(-1), std::int64_t{1} << 40}) {
        const AudioFacts f = FactsOf(part, fixture.name, claimed);
        if (!f.codec.empty()) {
          EXPECT_EQ(f.codec, whole.codec);
        }
        if (f.sampleRate != 0) {
          EXPECT_EQ(f.sampleRate, whole.sampleRate);
        }
      }
    }
  }
}

// A read that fails, whichever it is, leaves no facts rather than wrong ones.
TEST(StreamFacts, AFailedReadGivesNoFacts) {
  for (const std::string name : {"mp3_lame_v0.mp3", "vorbis_oggenc_tags.oga", "m4a_mutagen_itunsmpb.m4a",
                                 "flac_id3v2_before_flac.flac", "wma_ffmpeg_wmav2.wma", "wav_ffmpeg_rf64.wav",
                                 "aiff_ffmpeg_name_auth.aiff", "wavpack_wavpack_tags.wv"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = FormatFixtureBytes(name);
    const AudioKind kind = KindOfExtension(name.substr(name.rfind('.')));
    ProbedSource whole(bytes);
    ASSERT_FALSE(ReadStreamFacts(whole, kind).codec.empty());
    for (int failing = 1; failing <= whole.reads; ++failing) {
      ProbedSource file(bytes);
      file.failingRead = failing;
      const AudioFacts f = ReadStreamFacts(file, kind);
      EXPECT_EQ(f.codec, "") << failing;
      EXPECT_FALSE(f.milliseconds) << failing;
    }
  }
}

struct FrameCase {
  Bytes header;
  std::optional<MpegFrame> want;
};

TEST(StreamFacts, MpegFrameHeaders) {
  const FrameCase cases[] = {
      // MPEG-1 layer III, 128 kbit/s, 44.1 kHz, joint stereo.
      {{0xFF, 0xFB, 0x90, 0x64}, MpegFrame{10, 3, 128, 44100, 2, 1152, 417}},
      // ... padded.
      {{0xFF, 0xFB, 0x92, 0x64}, MpegFrame{10, 3, 128, 44100, 2, 1152, 418}},
      // MPEG-2 layer III, 32 kbit/s, 22.05 kHz, mono: half the samples.
      {{0xFF, 0xF3, 0x40, 0xC4}, MpegFrame{20, 3, 32, 22050, 1, 576, 104}},
      // MPEG-2.5 layer III, 64 kbit/s, 11.025 kHz.
      {{0xFF, 0xE3, 0x80, 0x00}, MpegFrame{25, 3, 64, 11025, 2, 576, 417}},
      // MPEG-1 layer II, 192 kbit/s; layer I, 32 kbit/s, in 4-byte slots.
      {{0xFF, 0xFD, 0xA0, 0x00}, MpegFrame{10, 2, 192, 44100, 2, 1152, 626}},
      {{0xFF, 0xFF, 0x14, 0x00}, MpegFrame{10, 1, 32, 48000, 2, 384, 32}},
      // No frame: a reserved version, layer or rate, a bad or free bitrate, no sync.
      {{0xFF, 0xEB, 0x90, 0x64}, std::nullopt},
      {{0xFF, 0xF9, 0x90, 0x64}, std::nullopt},
      {{0xFF, 0xFB, 0x9C, 0x64}, std::nullopt},
      {{0xFF, 0xFB, 0xF0, 0x64}, std::nullopt},
      {{0xFF, 0xFB, 0x00, 0x64}, std::nullopt},
      {{0xFF, 0x1B, 0x90, 0x64}, std::nullopt},
      {{0xFF, 0xFB, 0x90}, std::nullopt},
  };
  for (const FrameCase& c : cases) {
    const std::optional<MpegFrame> got = ParseMpegFrame(c.header);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << static_cast<int>(c.header[1]);
    if (!got) continue;
    EXPECT_EQ(got->version, c.want->version);
    EXPECT_EQ(got->layer, c.want->layer);
    EXPECT_EQ(got->kbps, c.want->kbps);
    EXPECT_EQ(got->sampleRate, c.want->sampleRate);
    EXPECT_EQ(got->channels, c.want->channels);
    EXPECT_EQ(got->samples, c.want->samples);
    EXPECT_EQ(got->bytes, c.want->bytes);
  }
}

TEST(StreamFacts, LameVbrQualityFromXingsQuality) {
  // 100 - 10 * V - q: LAME 3.100 gives -V2 80, -V2 -q7 73; -V9 of 44.1 kHz
  // audio resamples, and LAME writes what it then used, V6.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {100, "V0"}, {80, "V2"}, {73, "V2"}, {40, "V6"}, {10, "V9"}, {1, "V9"}, {101, ""}};
  for (const auto& [quality, want] : cases) EXPECT_EQ(LameVbrQuality(quality), want) << quality;
}

// Frames of MPEG-1 layer III at 44.1 kHz without a Xing header, of the
// given bitrates (their indexes), their bodies zero.
Bytes Frames(std::initializer_list<std::uint8_t> indexes) {
  Bytes out;
  for (const std::uint8_t index : indexes) {
    Bytes frame = {0xFF, 0xFB, static_cast<std::uint8_t>(index << 4), 0x64};
    frame.resize(ParseMpegFrame(frame)->bytes, 0);
    out = out + frame;
  }
  return out;
}

TEST(StreamFacts, MpegWithoutHeaderTellsCbrFromVbrByItsFrames) {
  const Bytes cbr = Frames({9, 9, 9, 9, 9, 9});
  AudioFacts f = FactsOf(cbr, "a.mp3");
  EXPECT_EQ(f.quality, "CBR 128");
  EXPECT_EQ(f.bitrate, 128000u);
  EXPECT_EQ(f.milliseconds, std::optional<std::uint64_t>(cbr.size() * 8 / 128));

  // 128 and 160 kbit/s: VBR of their average.
  const Bytes vbr = Frames({9, 10, 9, 10, 9, 10});
  f = FactsOf(vbr, "a.mp3");
  EXPECT_EQ(f.quality, "VBR 144");
  EXPECT_EQ(f.milliseconds, std::optional<std::uint64_t>(vbr.size() * 8 / 144));

  // Junk and a lone sync pattern before the frames: the first frame is one
  // that the next confirms.
  f = FactsOf(B("junk\xFF\xFB\x90") + Bytes(50, 0) + cbr, "a.mp3");
  EXPECT_EQ(f.codec, "MP3");
  EXPECT_EQ(f.quality, "CBR 128");

  // No frame at all: nothing, and no guess.
  f = FactsOf(Bytes(5000, 0x20), "a.mp3");
  EXPECT_EQ(f.codec, "");
  EXPECT_FALSE(f.milliseconds);
}

TEST(StreamFacts, XingAndVbriHeadersWithoutLamesExtension) {
  // The V0 fixture with LAME's extension gone, as other encoders write the
  // Xing header: VBR of its average, the length of all its frames.
  std::vector<std::uint8_t> bytes = FormatFixtureBytes("mp3_lame_v0.mp3");
  const auto lame = static_cast<std::size_t>(FindPattern(bytes, B("LAME3.100")));
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(lame), 4, 'x');
  AudioFacts f = FactsOf(bytes, "a.mp3");
  EXPECT_EQ(f.milliseconds, std::optional<std::uint64_t>(40 * 1152 * 1000 / 44100 + 1));
  EXPECT_EQ(f.quality, "VBR " + std::to_string((f.bitrate + 500) / 1000));
  // ... and so is Info, for CBR.
  bytes = FormatFixtureBytes("mp3_lame_cbr320.mp3");
  std::fill_n(bytes.begin() + FindPattern(bytes, B("LAME3.100")), 4, 'x');
  EXPECT_EQ(FactsOf(bytes, "a.mp3").quality, "CBR 320");

  // Fraunhofer's VBRI header, 32 bytes after the frame header, which no
  // encoder here writes: 100 frames of MPEG-1 layer III at 44.1 kHz.
  Bytes vbri = {0xFF, 0xFB, 0x90, 0x64};
  vbri.resize(36, 0);
  vbri = vbri + B("VBRI") + BigEndian(1, 2) + BigEndian(0, 2) + BigEndian(75, 2) + BigEndian(41700, 4) +
         BigEndian(100, 4);
  vbri.resize(417, 0);
  f = FactsOf(vbri + Frames({9, 10, 11}), "a.mp3");
  EXPECT_EQ(f.milliseconds, std::optional<std::uint64_t>(2612));
  EXPECT_EQ(f.quality, "VBR " + std::to_string((f.bitrate + 500) / 1000));
}

TEST(StreamFacts, ALameHeaderCutShortStillGivesItsFrame) {
  // The V0 fixture's Xing frame cut within its frame count: the frame's
  // codec and rate stand.
  std::vector<std::uint8_t> bytes = FormatFixtureBytes("mp3_lame_v0.mp3");
  const std::size_t xing = static_cast<std::size_t>(FindPattern(bytes, B("Xing")));
  const AudioFacts f = FactsOf(std::span(bytes).first(xing + 10), "mp3_lame_v0.mp3");
  EXPECT_EQ(f.codec, "MP3");
  EXPECT_EQ(f.sampleRate, 44100u);
}

TEST(StreamFacts, GaplessSamplesOfITunSmpb) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {" 00000000 00000840 000001CA 00000000000A8F76 00000000 00000000", 0xA8F76},
      {" 00000000 00000840 000001ca 000000000000113a", 0x113A},
      {" 00000000 00000840 000001CA", std::nullopt},
      {" 00000000 00000840 000001CA 0000000000000000", std::nullopt},
      {" 00000000 00000840 000001CA 0000000x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(GaplessSamples(B(value)), want) << value;
}

TEST(StreamFacts, AiffExtendedRates) {
  const std::pair<Bytes, std::uint32_t> cases[] = {
      {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100},
      {{0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 22050},
      {{0x40, 0x0F, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, 96000},
      {{0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 0},  // negative
      {{0x3F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0},     // 0.5
      {{0x40, 0x3E, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0},     // 2^63
      {{0x40, 0x0E, 0xAC}, 0},
  };
  for (const auto& [bytes, want] : cases) EXPECT_EQ(ExtendedWhole(bytes), want) << want;
}

TEST(StreamFacts, KilohertzAsNamesShowThem) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {44100, "44.1"}, {48000, "48"}, {96000, "96"}, {22050, "22.05"}, {11025, "11.025"}, {8000, "8"}, {0, ""}};
  for (const auto& [hertz, want] : cases) EXPECT_EQ(KilohertzText(hertz), want) << hertz;
}

TEST(StreamFacts, LossyAudioHasNoBitDepthAndAQualityOfItsBitrate) {
  StreamRead read;
  read.facts = {"WMA", 44100, 2, 16, 10'000, 0, ""};
  read.audioBytes = 160'000;
  AudioFacts f = FinishedFacts(read);
  EXPECT_EQ(f.bitDepth, 0u);
  EXPECT_EQ(f.bitrate, 128000u);
  EXPECT_EQ(f.quality, "128");
  read.lossless = true;
  f = FinishedFacts(read);
  EXPECT_EQ(f.bitDepth, 16u);
  EXPECT_EQ(f.quality, "16-44.1");
  // No length: no bitrate, and no length of 0.
  read.facts.milliseconds = 0;
  read.lossless = false;
  f = FinishedFacts(read);
  EXPECT_FALSE(f.milliseconds);
  EXPECT_EQ(f.bitrate, 0u);
  EXPECT_EQ(f.quality, "");
}

}  // namespace
