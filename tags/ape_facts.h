#pragma once
// The stream facts of the files that carry APEv2 tags at their end, from
// their own headers: WavPack's first block header (and its sub-blocks for a
// rate or channels its flags do not give), Musepack's SV7 header or SV8
// stream header packet, Monkey's Audio's descriptor and header. The audio
// runs from the start to the tags at the end.
#include <cstdint>
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

// Each from the file's first bytes (a WavPack block, SV8's packets are
// walked within them); no codec where they are not such a header.
StreamRead WavPackFacts(std::span<const std::uint8_t> head);
StreamRead MusepackFacts(std::span<const std::uint8_t> head);
StreamRead MonkeysAudioFacts(std::span<const std::uint8_t> head);

StreamRead ApeFileStreamFacts(ByteSource& file);
