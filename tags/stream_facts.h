#pragma once
// The stream facts of an audio file (tags/audio_facts.h), from the headers
// that hold them, never from the audio itself: each family's parser reads a
// few bounded pieces (the header after the tags, the last page of an Ogg
// stream) and checks every size against the bytes really there. A fact that
// cannot be read is left out; nothing here makes a file unreadable.
#include <cstdint>
#include <span>
#include <vector>

#include "tags/audio_facts.h"
#include "tags/byte_source.h"
#include "tags/tag_reader.h"

// The facts of the file, by the parser of the kind its first bytes show,
// else of the kind of its extension; none where a read of the file failed.
AudioFacts ReadStreamFacts(ByteSource& file, AudioKind byExtension);

// What a family's parser found, before the facts that follow from others.
struct StreamRead {
  AudioFacts facts;
  // The audio's bytes, without tags and pictures; 0 where not known.
  std::uint64_t audioBytes = 0;
  // Lossless or PCM: the bit depth counts, and the quality is "BITS-KHZ".
  bool lossless = false;
};

// The bitrate from the audio's bytes over the length where the parser gave
// none, the quality where it gave none, and no bit depth for lossy audio.
AudioFacts FinishedFacts(StreamRead read);

// For the parsers: up to n bytes at position, fewer where the file ends.
std::vector<std::uint8_t> ReadPiece(ByteSource& file, std::uint64_t position, std::size_t n);

// units at perSecond of them, in milliseconds, rounded; 0 for no rate.
std::uint64_t MillisecondsOf(std::uint64_t units, std::uint64_t perSecond);

// bytes over milliseconds, in bit/s, rounded; 0 for no length.
std::uint64_t BitrateOf(std::uint64_t bytes, std::uint64_t milliseconds);

// The size of the file, 0 where it cannot be had.
std::uint64_t FileSize(ByteSource& file);

// Where the audio ends: where the first of the tags at the file's end
// begins (tags/end_tags.h), none before notBefore.
std::uint64_t AudioEndBeforeTags(ByteSource& file, std::uint64_t notBefore);

// The bytes an ID3v2 tag at the start of head takes, its footer included
// (as its header gives them, unchecked); 0 without one.
std::uint64_t LeadingId3v2Bytes(std::span<const std::uint8_t> head);
