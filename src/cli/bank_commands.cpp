// build, info and extract: Synth files made from sample files and taken apart again.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/synth_tool.h"
#include "platform/files.h"
#include "samples/sample_reader.h"
#include "samples/synth_layout.h"
#include "storage/replacement_file.h"
#include "synth/wave_generators.h"
#include "synthfile/synth_writer.h"

namespace {

// The names extract gives the samples, in row order.
constexpr const char* kSampleFileNames[kRowCount] = {"pulse1.pcm", "pulse2.pcm",   "pulse3.pcm",
                                                     "pulse4.pcm", "triangle.pcm", "noise1.pcm",
                                                     "noise2.pcm"};

// Reads and decodes a Synth file; on failure reports it and returns false.
bool LoadSynthFile(const std::string& path, std::vector<uint8_t>* bytes,
                   SynthBlock (&blocks)[kRowCount]) {
  // One byte more than the largest Synth file tells a file that is too long.
  if (!ReadInput(path, kLargestSynthFile + 1, bytes)) return false;
  // Stays empty when the file decodes; a read fault never gets here, since ReadInput has reported
  // it already.
  std::string problem;
  // ReadInput keeps at most the limit, so a file of any greater length arrives as exactly
  // kLargestSynthFile + 1 bytes and is refused here without decoding.
  if (bytes->size() > kLargestSynthFile) {
    problem =
        "it is longer than the " + std::to_string(kLargestSynthFile) + " bytes of the largest one";
  } else if (DecodeSynthFile(bytes->data(), bytes->size(), blocks, &problem) == 0) {
    return true;
  }
  // Both the length fault and any fault DecodeSynthFile wrote into problem end in this one report.
  ReportFailure(Quoted(path) + " is not a well-formed Synth file: " + problem);
  return false;
}

constexpr char kOutOfMemory[] = "out of memory";

// Why a row's samples could not be read, naming the file and its row.
std::string SampleFailureMessage(const SampleReadFailure& failure, const std::string& sample) {
  // kSamplesNoMemory, and any fault value outside the listed cases, fall through to the
  // out-of-memory text.
  switch (failure.fault) {
    case kSamplesNotOpened:
      return CannotOpenMessage(sample, failure.error);
    case kSamplesNotRead:
      return WithReason("cannot read " + sample, failure.error);
    case kSamplesMalformed:
    case kSamplesPastEnd:
      return "cannot read " + sample + ": " + failure.problem;
    case kSamplesChanged:
      return ChangedWhileReadMessage(sample);
    case kSamplesNoMemory:
      break;
  }
  return kOutOfMemory;
}

// "'take.wav' (Pulse Wave #3)": a file given for a row.
std::string RowFile(const CommandArguments& arguments, int row) {
  return Quoted(arguments.operands[row]) + " (" + kRowCaptions[row] + ")";
}

// error is the errno left by the write and is used only for an unwritten target; a sample fault
// carries its own error in failure.sample.
std::string WriteFailureMessage(const SynthWriteFailure& failure, const CommandArguments& arguments,
                                const std::string& target, int error) {
  switch (failure.fault) {
    case kSampleNotRead:
      return SampleFailureMessage(failure.sample, RowFile(arguments, failure.row));
    case kNoMemory:
      return kOutOfMemory;
    case kTargetNotWritten:
      break;
  }
  return WithReason("cannot write " + Quoted(target) +
                        ": its folder must exist and be writable, and a file already there must "
                        "be a writable regular file, or a link that leads to one; nothing was "
                        "changed",
                    error);
}

// The parts --keep N=FROM-TO gives the seven files, the whole sample where it gives none.
// kExitDone, or kExitUsage once a fault is reported.
int ReadKeptParts(const CommandArguments& arguments, KeptPart (&parts)[kRowCount]) {
  // Every row starts as its whole sample, so rows without --keep keep all of their file.
  std::fill(std::begin(parts), std::end(parts), kWholeSample);
  bool given[kRowCount] = {};
  const auto keeps = arguments.repeated.find("keep");
  if (keeps == arguments.repeated.end()) return kExitDone;
  for (const std::string& keep : keeps->second) {
    const size_t equals = keep.find('=');
    const std::string place = keep.substr(0, std::min(equals, keep.size()));
    // Only a single-character place counts: "2=12.5-15.25" gives row 1 and the text "12.5-15.25",
    // while "0", "8", "12" or a missing place give a row that the range check below refuses.
    const int row = place.size() == 1 ? place[0] - '1' : -1;
    std::string problem;
    if (equals == std::string::npos || row < 0 || row >= kRowCount) {
      problem = "--keep '" + keep + "': it names a file by its place, 1 to 7, as in 2=12.5-15.25";
    } else if (given[row]) {
      problem = "--keep given twice for file " + place;
    } else if (!ParseKeptPart(keep.substr(equals + 1), keep, "build", &parts[row])) {
      return kExitUsage;
    }
    if (!problem.empty()) return ReportUsageError(problem, "build");
    // Marks the row so that a second --keep for the same place is refused.
    given[row] = true;
  }
  return kExitDone;
}

// kExitDone when every part lies within its file, or kExitFailed once the first that runs
// past its file's end is reported. A file that cannot be read is left for the build to
// report.
int CheckPartsWithinFiles(const CommandArguments& arguments, const KeptPart (&parts)[kRowCount]) {
  // ReadRowSamples with no region and no bytes is used here to learn the source's frame count;
  // whole samples are skipped since they cannot run past an end.
  for (int row = 0; row < kRowCount; ++row) {
    SampleSource source{};
    if (IsWholeSample(parts[row]) || ReadRowSamples(arguments.operands[row].c_str(), row,
                                                    parts[row], nullptr, 0, nullptr, &source) < 0) {
      continue;
    }
    // A part running to the end needs at least its first frame: with a 100-frame file, from 99
    // gives end 100 and passes, while from 100 gives 101 and fails.
    const int64_t end = parts[row].to == kToTheEnd ? parts[row].from + 1 : parts[row].to;
    if (end > source.frames) {
      return ReportFailure("cannot read " + RowFile(arguments, row) + ": " + PartText(parts[row]) +
                           " runs past its end at " + SecondsText(source.frames) + " s");
    }
  }
  return kExitDone;
}

// The paths of the seven files extract writes into the folder.
std::vector<std::string> SamplePaths(const std::filesystem::path& folder) {
  std::vector<std::string> paths;
  // u8string keeps each path in UTF-8, matching the u8path conversions in RunExtract.
  for (const char* name : kSampleFileNames) paths.push_back((folder / name).u8string());
  return paths;
}

}  // namespace

int RunBuild(const CommandArguments& arguments) {
  const std::string& target = arguments.options.at("output");
  KeptPart parts[kRowCount];
  // Parts are parsed and checked against their files before anything is assembled, so a usage or
  // range fault writes nothing.
  if (const int fault = ReadKeptParts(arguments, parts); fault != kExitDone) return fault;
  if (const int fault = CheckPartsWithinFiles(arguments, parts); fault != kExitDone) return fault;
  KeptSample samples[kRowCount];
  for (int row = 0; row < kRowCount; ++row) {
    samples[row] = {arguments.operands[row].c_str(), parts[row]};
  }
  SynthWriteFailure failure{};
  // Cleared so that after a failed write errno holds only that write's reason, which
  // WriteFailureMessage adds for an unwritten target.
  errno = 0;
  int result = 0;
  // For standard output the whole file is assembled in a buffer of the largest size, then written
  // in one piece; otherwise WriteSynthFile writes the target itself.
  if (target == kStandardStream) {
    std::vector<uint8_t> file(kLargestSynthFile);
    uint32_t size = 0;
    result = AssembleSynthFile(samples, file.data(), &size, &failure);
    // WriteOutput reports its own failure, so only kExitFailed is returned.
    if (result == 0) return WriteOutput(target, file.data(), size) ? kExitDone : kExitFailed;
  } else {
    result = WriteSynthFile(samples, target.c_str(), &failure);
  }
  if (result != 0) {
    return ReportFailure(WriteFailureMessage(failure, arguments, target, errno));
  }
  return kExitDone;
}

int RunInfo(const CommandArguments& arguments) {
  const std::string& path = arguments.operands[0];
  std::vector<uint8_t> bytes;
  SynthBlock blocks[kRowCount];
  if (!LoadSynthFile(path, &bytes, blocks)) return kExitFailed;
  std::printf("%s: a well-formed Synth file of %zu bytes\n", path.c_str(), bytes.size());
  std::printf("%-4s %-14s %7s %8s\n", "row", "caption", "bytes", "seconds");
  for (int row = 0; row < kRowCount; ++row) {
    // Integer division first turns bytes into whole samples, dropping any partial trailing sample,
    // and the count is then divided by the rate in floating point.
    const double seconds =
        (blocks[row].length / kBytesPerSample) / static_cast<double>(kSamplesPerSecond);
    std::printf("%-4d %-14s %7u %8.3f\n", row + 1, kRowCaptions[row], blocks[row].length, seconds);
  }
  return kExitDone;
}

int RunExtract(const CommandArguments& arguments) {
  const std::string& path = arguments.operands[0];
  const auto folderOption = arguments.options.find("directory");
  // Paths are UTF-8 on every system.
  const std::filesystem::path folder =
      std::filesystem::u8path(folderOption != arguments.options.end() ? folderOption->second : ".");
  std::vector<uint8_t> bytes;
  SynthBlock blocks[kRowCount];
  if (!LoadSynthFile(path, &bytes, blocks)) return kExitFailed;

  const std::vector<std::string> samplePaths = SamplePaths(folder);
  // Without --force, the command refuses when any of the seven exists; symlink_status counts a
  // link as existing even when it leads nowhere.
  if (arguments.options.count("force") == 0) {
    std::string existing;
    std::error_code error;
    for (const std::string& samplePath : samplePaths) {
      if (std::filesystem::symlink_status(std::filesystem::u8path(samplePath), error).type() !=
          std::filesystem::file_type::not_found) {
        // All existing names are collected so that one message lists every one.
        existing += (existing.empty() ? "" : ", ") + Quoted(samplePath);
      }
    }
    if (!existing.empty()) {
      return ReportFailure(existing + " already there; nothing was written (--force replaces)");
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // is_directory also catches a folder path that exists as another kind of file; ENOTDIR supplies
  // a reason when create_directories set none.
  if (error || !std::filesystem::is_directory(folder)) {
    return ReportFailure(WithReason("cannot make the folder " + Quoted(folder.u8string()),
                                    error ? error.value() : ENOTDIR));
  }
  FileToWrite samples[kRowCount];
  for (int row = 0; row < kRowCount; ++row) {
    // Each entry points into bytes, which must outlive the write; the failed flag and error start
    // cleared and are read back below when the write fails.
    samples[row] = {samplePaths[row].c_str(), bytes.data() + blocks[row].offset, blocks[row].length,
                    false, 0};
  }
  if (WriteFilesTogether(samples, kRowCount)) return kExitDone;
  std::vector<std::string> failed;
  int reason = 0;  // the first failure's
  for (int row = 0; row < kRowCount; ++row) {
    if (!samples[row].failed) continue;
    // The first failing row's error becomes the reason shown for all the failed paths.
    if (failed.empty()) reason = samples[row].error;
    failed.push_back(samplePaths[row]);
  }
  return ReportFailure(CannotWriteMessage(failed, reason) + "; no sample file was changed");
}
