#pragma once
// What a run does at one of its steps, as its seam says: go on; stop as
// after Ctrl+C (where the run looks for a stop); or end at once, as a
// killed process would, leaving the journal and the files as they are.
// The commands go on or stop; the tests kill runs at every step.
enum class AtStep { go, stop, kill };
