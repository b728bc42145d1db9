#pragma once
// What a file's audio is, as the headers of its stream give it: the codec,
// its sample rate, channels and bit depth, the playing length and the
// bitrate. Each fact is 0 or empty where the file does not give it.
#include <cstdint>
#include <optional>

#include "text/text.h"

struct AudioFacts {
  // "MP3", "FLAC", "Vorbis", "Opus", "Speex", "AAC", "ALAC", "WMA", "PCM",
  // "WavPack", "Musepack", "APE".
  Text codec;
  std::uint32_t sampleRate = 0;  // Hz
  std::uint32_t channels = 0;
  std::uint32_t bitDepth = 0;  // lossless and PCM audio only
  // The playing length, without the encoder's delay and padding where the
  // file gives them.
  std::optional<std::uint64_t> milliseconds;
  std::uint64_t bitrate = 0;  // bit/s
  // "V0", "CBR 320", "ABR 192", "VBR 245" (MP3); "16-44.1" (lossless and
  // PCM); the bitrate in kbit/s ("256") for other lossy audio.
  Text quality;
};

// A sample rate in kHz as a name shows it: "44.1", "48", "22.05"; empty for 0.
Text KilohertzText(std::uint32_t hertz);
