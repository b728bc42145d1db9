#pragma once
// The stream facts of ASF (WMA): the File Properties Object gives the play
// duration, less the preroll; the first audio stream's Stream Properties
// Object its WAVEFORMATEX; the Data Object after the header the audio's
// bytes. All but the last lie in the Header Object at the start.
#include "tags/byte_source.h"
#include "tags/stream_facts.h"

StreamRead AsfStreamFacts(ByteSource& file);
