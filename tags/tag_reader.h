#pragma once
// The tags of an audio file, read by the reader of the kind its first bytes
// show, or, where they show none, of the kind its extension names: an M4A
// file named .mp3 still gives its tags.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "tags/byte_source.h"
#include "tags/id3_tags.h"
#include "tags/tag_values.h"
#include "text/text.h"
#include "text/text_encoding.h"

enum class AudioKind { unknown, mp3, ogg, flac, mp4, asf, wav, aiff, ape };

// Every extension a reader reads, in lower case, and the kind it names: the
// files the rename engine takes (the window program lists only .mp3 and .ogg).
struct AudioExtensionKind {
  std::string_view extension;
  AudioKind kind;
};
inline constexpr std::array<AudioExtensionKind, 16> kAudioExtensions{{
    {".mp3", AudioKind::mp3},
    {".ogg", AudioKind::ogg},
    {".oga", AudioKind::ogg},
    {".opus", AudioKind::ogg},
    {".spx", AudioKind::ogg},
    {".flac", AudioKind::flac},
    {".m4a", AudioKind::mp4},
    {".m4b", AudioKind::mp4},
    {".wma", AudioKind::asf},
    {".wav", AudioKind::wav},
    {".aif", AudioKind::aiff},
    {".aiff", AudioKind::aiff},
    {".aifc", AudioKind::aiff},
    {".wv", AudioKind::ape},
    {".mpc", AudioKind::ape},
    {".ape", AudioKind::ape},
}};

// The kind of an extension (".mp3", in lower case), or unknown.
AudioKind KindOfExtension(const Text& extension);

// The kind the first bytes of a file show, or unknown.
AudioKind KindOfHead(std::span<const std::uint8_t> head);

struct ReadOptions {
  TextEncoding encoding;
  // The MP3 head search; the window program hands ProSpeed.dll's in.
  ByteSearch search = FindFirstBytes;
  // The fields the caller needs: a reader may stop looking for others.
  FieldSet needs = kNameFields;
};

// Reads the file's head once, as the reader of the extension's kind would
// read it first, and hands the head on to the reader of the kind it shows.
// After a failed read of the file its problem is the file's ReadError, and
// it has no values: neither its kind nor its tags are known.
TagRead ReadTags(ByteSource& file, AudioKind byExtension, const ReadOptions& options);
