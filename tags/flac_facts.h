#pragma once
// The stream facts of FLAC: its STREAMINFO block gives the sample rate,
// channels, bits per sample and the count of samples; the audio begins
// after the last metadata block (pictures and tags are no audio).
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

inline constexpr std::size_t kStreamInfoBytes = 34;

// The facts of a STREAMINFO block's body; no codec where it is too short
// or gives no sample rate.
StreamRead StreamInfoFacts(std::span<const std::uint8_t> body);

// "fLaC", after an ID3v2 tag where one is, then the metadata blocks, the
// first of them STREAMINFO, walked by their lengths to the audio: at most
// 1,024 blocks, each within the file.
StreamRead FlacStreamFacts(ByteSource& file);
