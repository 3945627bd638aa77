// The sample chooser's preview pane: what the file selected would give the row, in words,
// as pictures and as sound, and which part of it the row keeps, before it is chosen.
// Everything is read through the row's own reader, so the pane shows and plays exactly
// what the row would take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_values.h"
#include "samples/kept_part.h"
#include "samples/sample_reader.h"

// What the pane shows of a file.
struct FilePreview {
  // "WAV, 48,000 Hz, stereo, 7.00 s", "PCM, 44,100 Hz, mono, 0.11 s", "Synth file, block
  // 3, 2.00 s", or why there is nothing to show; empty for a folder or no file.
  std::string words;
  bool read = false;  // whether the file could be read as the row's samples; then:
  SampleSourceKind kind = kSampleFileSource;
  int64_t frames = 0;  // the length of the row's samples
  KeptPart part{};     // the part shown, within them
  // The bytes the row would take of that part (16-bit little-endian samples); none when
  // it cannot.
  std::vector<uint8_t> samples;
};

// Reads the file at path as the row would take it, showing the part given of it. A FIFO
// or a device is never opened.
FilePreview ReadFilePreview(const char* path, int row, KeptPart part);

// "Keeps 12.500 s to 15.250 s of 20.000 s.": the part shown of the file.
std::string KeptWords(const FilePreview& preview);

// A file and the part of it kept.
struct KeptFile {
  std::string path;
  KeptPart part;
};

// The row whose sample is being chosen, and whether the pane plays the file selected:
// checked at first, and kept from chooser to chooser while the program runs.
extern int filePreviewRow;
extern bool playSelectedFile;
// The file the pane works on and the part of it kept: the row's own when the chooser
// opens, which the pane shows when that file is selected; then the selection's, as the
// user moves its part, which the row takes when that file is chosen.
extern KeptFile filePreviewKept;

// The pane's procedure, the chooser's hook.
platform::DialogResult PLATFORM_CALLBACK FilePreviewProcedure(platform::WindowHandle pane,
                                                              unsigned message, uintptr_t wParam,
                                                              intptr_t lParam);
