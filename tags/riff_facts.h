#pragma once
// The stream facts of WAV (RIFF and RF64) and AIFF (AIFF and AIFC): the
// format chunk ("fmt ", COMM) gives codec, rate, channels and bits, and the
// size of the audio's chunk (data, with RF64's size from ds64, or SSND)
// within the file the length. Chunks are walked by their sizes, their
// headers read in windows.
#include <cstdint>
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

// An 80-bit IEEE 754 extended number, as AIFF stores its sample rate, as a
// whole number; 0 for one below 1 or above 2^32.
std::uint32_t ExtendedWhole(std::span<const std::uint8_t> bytes);

StreamRead WavStreamFacts(ByteSource& file);
StreamRead AiffStreamFacts(ByteSource& file);
