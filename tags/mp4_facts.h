#pragma once
// The stream facts of MP4 audio (.m4a, .m4b): the first sound track's
// sample entry (mp4a with its esds, alac, fLaC, Opus) gives the codec, rate,
// channels and bits; its mdhd, else mvhd, the length by time scale and
// duration, unless iTunes' gapless data (iTunSMPB) gives the samples without
// the encoder's delay and padding; the mdat boxes hold the audio's bytes.
// Boxes are walked by their headers, read in windows; only the few small
// boxes that hold facts are read whole.
#include <cstdint>
#include <optional>
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

// The facts of an stsd box's body: its first sample entry and the boxes in
// it. No codec for an entry of another kind.
StreamRead SampleEntryFacts(std::span<const std::uint8_t> stsd);

// The samples an iTunSMPB value gives (" 00000000 00000840 000001CA
// 00000000000A8F76 ..."): the fourth number; none where it is not there.
std::optional<std::uint64_t> GaplessSamples(std::span<const std::uint8_t> value);

StreamRead Mp4StreamFacts(ByteSource& file);
