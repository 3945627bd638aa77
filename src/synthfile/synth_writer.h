// Writing a Synth file: the seven rows' samples, each read as its row takes it, bundled
// into one ".syn" file laid out as samples/synth_layout.h describes.
#pragma once

#include <cstdint>

#include "rows/channel_rows.h"
#include "samples/sample_reader.h"
#include "samples/synth_layout.h"

// A row's sample: the file and the part of it that the row keeps.
struct KeptSample {
  const char* path;
  KeptPart part;
};

// What stopped WriteSynthFile.
enum SynthWriteFault : int32_t {
  kSampleNotRead,  // a row's samples could not be read
  kNoMemory,
  kTargetNotWritten,  // the target could not be created, written, flushed or replaced
};

struct SynthWriteFailure {
  SynthWriteFault fault;
  int row;                   // the row whose samples could not be read
  SampleReadFailure sample;  // and why
};

// Reads the seven rows' samples, in row order, each the part kept of its file as
// ReadRowSamples takes it, into a whole Synth file at file, which has room for
// kLargestSynthFile bytes, and its length into *size. 0 on success; -1 on failure, with
// what failed in *failure when it is not null.
int AssembleSynthFile(const KeptSample samples[kRowCount], uint8_t* file, uint32_t* size,
                      SynthWriteFailure* failure);

// Bundles the seven rows' samples, in row order, into the target. Every sample is read
// before the target is touched, and the target is replaced in one step once the new file
// is complete on disk. 0 on success; -1 on failure, with what failed in *failure when
// it is not null and any file that was at the target left as it was.
int WriteSynthFile(const KeptSample samples[kRowCount], const char* target,
                   SynthWriteFailure* failure);
