#pragma once
// The stream facts of Ogg audio: the identification header of the file's
// first audio stream (Vorbis, Opus, Speex or FLAC, whatever streams come
// before it) gives the codec, rate and channels; the granule position of
// the stream's last page, found in a bounded read of the file's end, the
// length (Opus: 48 kHz granules, less its pre-skip). The audio's bytes
// begin after the page that ends the stream's header packets.
#include <cstdint>
#include <optional>
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

// What an identification packet tells: the facts, how many header packets
// the stream has (the identification one included), and the granules of its
// length.
struct OggIdentification {
  StreamRead read;
  std::uint32_t headerPackets = 0;
  std::uint32_t granuleRate = 0;  // granules per second
  std::uint64_t preSkip = 0;      // granules before the first sample played
};

// The identification packet at the start of packet; none for another codec
// or a packet too short for its header.
std::optional<OggIdentification> ParseOggIdentification(std::span<const std::uint8_t> packet);

// The granule position of the last page of the stream serial within tail
// (bytes that end the file); none where tail holds no such page.
std::optional<std::uint64_t> LastGranule(std::span<const std::uint8_t> tail, std::uint32_t serial);

StreamRead OggStreamFacts(ByteSource& file);
