#pragma once
// The files whose tags are at their end: WavPack, Musepack and Monkey's
// Audio, with an APEv2 tag and perhaps an ID3v1 trailer.
#include "tags/ape_tags.h"
#include "tags/byte_source.h"

// The tags of a WavPack ("wvpk"), Musepack ("MPCK" or "MP+") or Monkey's
// Audio ("MAC ") file, or of a file that begins with an APEv2 header (a tag
// on its own): the APEv2 tag, and an ID3v1 trailer for the fields that it
// lacks.
TagRead ApeFileTagsFromSource(ByteSource& file, TextEncoding encoding);
