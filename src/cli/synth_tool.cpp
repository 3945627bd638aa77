/*
 * Parses the tool's command line and runs one command from kCommands, and holds the helpers the
 * commands share for messages, --keep parts, input and output. RunSynthTool prepares the standard
 * streams and flushes standard output at the end; Dispatch picks the command by the first word;
 * RunCommand sorts the remaining words into options and operands, checks their count and the
 * required options, then calls the command's run function. Failures go to standard error after the
 * program name and give kExitFailed, while usage errors add the synopsis and give kExitUsage. A
 * file input is stamped when opened so that a later check can tell whether it changed while read.
 */
#include "cli/synth_tool.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "storage/replacement_file.h"

namespace {

// A repeatable option collects each of its values in arguments.repeated; any other option is
// stored once in arguments.options, and a second use is a usage error.
struct CommandOption {
  const char* longName;  // without its leading "--"
  char shortName;        // '\0' when it has none
  bool takesValue;
  bool required;
  bool repeatable = false;
};

struct Command {
  const char* name;
  const char* synopsis;  // the arguments after the command's name
  const char* summary;
  const char* details;
  // Entries a command leaves out are zeroed, so their null longName makes FindOption skip them,
  // and their false required flag passes the required check.
  CommandOption options[3];
  // The exact number of operands the command needs; more or fewer is a usage error.
  size_t operandCount;
  int (*run)(const CommandArguments&);
};

// Dispatch matches the first word against these names, and the program help lists them in this
// order.
const Command kCommands[] = {
    {"build",
     "-o OUT.syn [--keep N=FROM-TO]... P1 P2 P3 P4 TRI N1 N2",
     "bundle seven sample files into a Synth file",
     "Writes the Synth file the composer's \"Save...\" writes from the same seven files,\n"
     "in row order: the four pulse waves, the triangle wave, the two noise waves. Each\n"
     "file gives the first 524,288 bytes of its row's samples: a Synth file (.syn) its\n"
     "block for the same row; a sound file libsndfile reads (WAV, FLAC, Ogg, AIFF, ...)\n"
     "what convert makes of it; a .pcm file, or any other, its bytes as they are. An\n"
     "existing OUT.syn is replaced only once the new file is complete on disk; on failure\n"
     "it is left as it was. '-o -' writes the Synth file to standard output.\n"
     "--keep N=FROM-TO keeps of the Nth file (1 to 7) only its samples from FROM to TO\n"
     "seconds of 44,100 Hz samples, at most 524,288 bytes of them (5.944 s), as the\n"
     "composer's sample chooser keeps a part; without -TO, from FROM on. It may be given\n"
     "for each file once; a part that runs past the file's end fails the build.\n",
     {{"output", 'o', true, true}, {"keep", '\0', true, false, true}},
     7,
     RunBuild},
    {"info",
     "FILE.syn",
     "list a Synth file's blocks and check that it is well formed",
     "Prints the seven blocks in row order with their captions, lengths in bytes and\n"
     "durations at 44,100 samples per second, or says what is wrong with the file.\n"
     "'-' reads the Synth file from standard input.\n",
     {},
     1,
     RunInfo},
    {"extract",
     "FILE.syn [-d DIR] [-f]",
     "write a Synth file's seven samples back out",
     "Writes pulse1.pcm, pulse2.pcm, pulse3.pcm, pulse4.pcm, triangle.pcm, noise1.pcm\n"
     "and noise2.pcm into DIR (default: the current folder, created when missing). A file\n"
     "that is not a well-formed Synth file is refused and nothing is written. When any of\n"
     "the seven files exists already, none is written unless -f (--force) is given.\n"
     "'-' reads the Synth file from standard input. -d is also --directory.\n",
     {{"directory", 'd', true, false}, {"force", 'f', false, false}},
     1,
     RunExtract},
    {"render",
     "WAVE [-o OUT] [--seconds S] [--wav]",
     "write a built-in wave",
     "Writes the wave as the composer's preview makes it: pulse12, pulse25, pulse50,\n"
     "pulse75, triangle, noise or looped-noise. Noise starts from the random source's\n"
     "first value, as the first noise preview does. S seconds (default 5, at most 600)\n"
     "of 16-bit mono samples at 44,100 Hz: a WAV file when OUT ends in .wav, headerless\n"
     "otherwise. OUT (-o, --output) defaults to WAVE.pcm, or WAVE.wav with --wav; '-o -'\n"
     "writes headerless samples to standard output, or a WAV file with --wav.\n",
     {{"output", 'o', true, false}, {"seconds", '\0', true, false}, {"wav", '\0', false, false}},
     1,
     RunRender},
    {"convert",
     "[--keep FROM-TO] IN OUT",
     "turn an audio file into a sample for a row",
     "Decodes any audio file libsndfile reads (WAV, FLAC, Ogg, AIFF, ...), mixes it to\n"
     "mono, resamples it to 44,100 Hz and writes 16-bit samples: a WAV file when OUT ends\n"
     "in .wav, headerless little-endian samples otherwise. Input rates from 1,000 to\n"
     "768,000 Hz are taken. '-' as IN reads standard input; as OUT, it writes headerless\n"
     "samples to standard output. --keep FROM-TO writes only the samples from FROM to TO\n"
     "seconds of the output, as build --keep keeps them; without -TO, from FROM to the end.\n"
     "A part that runs past the input's end fails the conversion.\n",
     {{"keep", '\0', true, false}},
     2,
     RunConvert},
};

constexpr char kProgram[] = "brivola-syn";
constexpr char kProgramSynopsis[] = "COMMAND [ARGUMENTS]";

// Goes to standard error when no command is given, and to standard output for --help.
void PrintProgramHelp(FILE* to) {
  std::fprintf(to, "Usage: %s %s\n\n", kProgram, kProgramSynopsis);
  std::fprintf(to, "The Synth file (\".syn\") tools of Brivola Synthesis Composer.\n\nCommands:\n");
  for (const Command& command : kCommands) {
    std::fprintf(to, "  %s %s\n      %s\n", command.name, command.synopsis, command.summary);
  }
  std::fprintf(to,
               "\nRun '%s COMMAND --help' (or -h) for a command's details; '%s --version' for "
               "the\nversion. Options take their value as '--name value' or '--name=value', "
               "'-x value' or\n'-xvalue'; '--' ends the options. Exit codes: 0 done, 1 failed, "
               "2 usage error.\n",
               kProgram, kProgram);
}

void PrintCommandHelp(const Command& command) {
  std::printf("Usage: %s %s %s\n\n%s", kProgram, command.name, command.synopsis, command.details);
}

// A long word is compared whole; a short word is the single character after the dash, compared
// with shortName, so an option whose shortName is '\0' never matches it.
const CommandOption* FindOption(const Command& command, const std::string& word, bool isLong) {
  for (const CommandOption& option : command.options) {
    if (option.longName == nullptr) continue;
    if (isLong ? word == option.longName : word[0] == option.shortName) return &option;
  }
  return nullptr;
}

// A lone "-" is not an option, so it passes through as an operand naming standard input or output.
bool IsOption(const std::string& word) { return word.size() >= 2 && word[0] == '-'; }

int RunCommand(const Command& command, int count, char** words) {
  CommandArguments arguments;
  bool optionsEnded = false;
  for (int i = 0; i < count; ++i) {
    const std::string word = words[i];
    // After "--" every word, even one starting with a dash, is an operand.
    if (optionsEnded || !IsOption(word)) {
      arguments.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Help is honoured wherever it appears, unless an earlier word already ended the parse with an
    // error.
    if (word == "--help" || word == "-h") {
      PrintCommandHelp(command);
      return kExitDone;
    }
    // "--name", "--name=value", "-x" or "-xvalue".
    const bool isLong = word[1] == '-';
    // A long name ends at '=' or at the word's end; a short name is always its dash and one
    // character, so "-oout.syn" gives shown "-o" and value "out.syn", and "--keep=2=1-3" gives
    // "--keep" and "2=1-3".
    const size_t nameEnd = isLong ? std::min(word.find('='), word.size()) : 2;
    const std::string shown = word.substr(0, nameEnd);
    const CommandOption* option = FindOption(command, shown.substr(isLong ? 2 : 1), isLong);
    if (option == nullptr) {
      return ReportUsageError("unknown option '" + shown + "'", command.name);
    }
    std::string value;
    if (nameEnd < word.size()) {
      if (!option->takesValue) return ReportUsageError(shown + " takes no value", command.name);
      value = word.substr(isLong ? nameEnd + 1 : nameEnd);
    } else if (option->takesValue) {
      // The next word is taken as the value even when it starts with a dash, which lets "-o -"
      // name standard output.
      if (i + 1 == count) return ReportUsageError(shown + " needs a value", command.name);
      value = words[++i];
    }
    if (option->repeatable) {
      arguments.repeated[option->longName].push_back(value);
    } else if (!arguments.options.emplace(option->longName, value).second) {
      return ReportUsageError(shown + " given twice", command.name);
    }
  }
  if (arguments.operands.size() != command.operandCount) {
    return ReportUsageError(std::string(command.name) + " takes " +
                                std::to_string(command.operandCount) +
                                (command.operandCount == 1 ? " file or name" : " files or names") +
                                ", not " + std::to_string(arguments.operands.size()),
                            command.name);
  }
  for (const CommandOption& option : command.options) {
    if (option.required && arguments.options.count(option.longName) == 0) {
      // The message shows the short name; build's output, the one required option, has 'o'.
      return ReportUsageError(std::string(command.name) + " needs -" + option.shortName,
                              command.name);
    }
  }
  return command.run(arguments);
}

int Dispatch(int argc, char** argv) {
  // With no command the help goes to standard error and counts as a usage error.
  if (argc < 2) {
    PrintProgramHelp(stderr);
    return kExitUsage;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    PrintProgramHelp(stdout);
    return kExitDone;
  }
  if (first == "--version") {
    std::printf("%s %s\n", kProgram, BRIVOLA_VERSION);
    return kExitDone;
  }
  for (const Command& command : kCommands) {
    // argv + 2 skips the program and command names, so the command sees only its own words.
    if (first == command.name) return RunCommand(command, argc - 2, argv + 2);
  }
  // A leading dash on a word that is not known is reported as an option rather than as a command.
  if (IsOption(first)) return ReportUsageError("unknown option '" + first + "'", nullptr);
  return ReportUsageError("unknown command '" + first + "'", nullptr);
}

}  // namespace

int RunSynthTool(int argc, char** argv) {
  // Done before Dispatch, so every command runs with these in place.
  platform::ReserveStandardDescriptors();
  RemoveTemporariesOnInterrupt();
  // The streams carry bytes as they are; a closed pipe on standard output is a failed
  // write, reported like any other.
  platform::PrepareStandardStreams();
  int result = Dispatch(argc, argv);
  // Output to a console, or to none, is written at once: a print that failed left its
  // reason. Otherwise the flush tells it.
  if (std::ferror(stdout) == 0) errno = 0;
  // A failed standard output turns even a finished command into kExitFailed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    result = ReportFailure(WithReason("cannot write to standard output", errno));
  }
  return result;
}

int ReportUsageError(const std::string& message, const char* commandName) {
  // Falls back to the program's synopsis when no command name is given or none matches.
  std::string usage = kProgramSynopsis;
  for (const Command& command : kCommands) {
    if (commandName != nullptr && std::strcmp(commandName, command.name) == 0) {
      usage = std::string(command.name) + " " + command.synopsis;
    }
  }
  std::fprintf(stderr, "%s: %s\nUsage: %s %s\nTry '%s %s--help'.\n", kProgram, message.c_str(),
               kProgram, usage.c_str(), kProgram,
               commandName != nullptr ? (std::string(commandName) + " ").c_str() : "");
  return kExitUsage;
}

int ReportFailure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return kExitFailed;
}

// "-" reads as "standard input"; any other path is put in single quotes.
std::string Quoted(const std::string& path) {
  return path == kStandardStream ? "standard input" : "'" + path + "'";
}

// An error of 0, as left when errno was cleared and never set, adds no reason.
std::string WithReason(const std::string& message, int error) {
  return error != 0 ? message + ": " + platform::ErrorReason(error) : message;
}

std::string CannotOpenMessage(const std::string& file, int error) {
  return WithReason("cannot open " + file + ": it is missing, unreadable or not a regular file",
                    error);
}

std::string ChangedWhileReadMessage(const std::string& file) {
  return file + " changed while it was read: another program is writing it; nothing was written";
}

// paths must not be empty, since the first one's type decides the message.
std::string CannotWriteMessage(const std::vector<std::string>& paths, int error) {
  std::string names;
  for (const std::string& path : paths) names += (names.empty() ? "" : ", ") + Quoted(path);
  // The file layer refuses such a target without an error number of its own.
  std::error_code ignored;
  // status follows links, so a link that leads to a folder counts as not regular.
  const auto type = std::filesystem::status(std::filesystem::u8path(paths.front()), ignored).type();
  if (type != std::filesystem::file_type::not_found &&
      type != std::filesystem::file_type::regular) {
    return "cannot write " + names + ": it is not a regular file";
  }
  return WithReason("cannot write " + names, error);
}

// Splits at the first dash: "12.5-15.25" gives 12.5 and 15.25, and "3" with no dash gives a part
// from 3 s to the end. On a fault it reports the usage error itself, quoting the whole option
// text, so callers only return kExitUsage.
bool ParseKeptPart(const std::string& text, const std::string& option, const char* commandName,
                   KeptPart* part) {
  const size_t dash = text.find('-');
  const std::string from = text.substr(0, dash);
  const std::string to = dash == std::string::npos ? "" : text.substr(dash + 1);
  part->to = kToTheEnd;
  std::string problem;
  if (!ParseSeconds(from, &part->from)) {
    problem = "'" + from + "' is not a number of seconds";
  } else if (dash != std::string::npos && !ParseSeconds(to, &part->to)) {
    problem = "'" + to + "' is not a number of seconds";
  } else if (part->to <= part->from) {
    problem = "the part ends before it starts";
  }
  if (problem.empty()) return true;
  ReportUsageError("--keep '" + option + "': " + problem, commandName);
  return false;
}

std::string PartText(const KeptPart& part) {
  if (part.to == kToTheEnd) return "the part from " + SecondsText(part.from) + " s";
  return "the part " + SecondsText(part.from) + " s to " + SecondsText(part.to) + " s";
}

// Compares the last four characters without regard to case, so "OUT.WAV" names a WAV file and "-"
// does not.
bool NamesWaveFile(const std::string& path) {
  constexpr char kWaveExtension[] = ".wav";
  const size_t length = std::strlen(kWaveExtension);
  return path.size() >= length &&
         strcasecmp(path.c_str() + path.size() - length, kWaveExtension) == 0;
}

bool OpenInput(const std::string& path, Input* input) {
  *input = {STDIN_FILENO, false, {}};
  if (path == kStandardStream) return true;
  errno = 0;
  input->handle = platform::OpenFileForReading(path.c_str());
  // The stamp taken at opening is what InputUnchanged later compares against, to tell whether the
  // file changed while it was read.
  input->stamped = input->handle >= 0 && platform::StampFile(input->handle, &input->stamp) == 0;
  if (input->stamped) return true;
  // Saved before CloseFile, which could change errno.
  const int error = errno;
  if (input->handle >= 0) platform::CloseFile(input->handle);
  ReportFailure(CannotOpenMessage(Quoted(path), error));
  return false;
}

bool InputUnchanged(const Input& input) {
  return !input.stamped || FileUnchangedSince(input.handle, input.stamp);
}

void CloseInput(const Input& input) {
  if (input.stamped) platform::CloseFile(input.handle);
}

// Reads at most limit bytes in one read call, checks for a change before closing, and shrinks
// bytes to what was read; limit must fit in 32 bits.
bool ReadInput(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  Input input;
  if (!OpenInput(path, &input)) return false;
  bytes->resize(limit);
  errno = 0;
  const int32_t count =
      platform::ReadFile(input.handle, bytes->data(), static_cast<uint32_t>(limit));
  const int error = errno;
  const bool unchanged = InputUnchanged(input);
  CloseInput(input);
  // A read fault is reported ahead of a change, so only one message is given.
  if (count < 0) {
    ReportFailure(WithReason("cannot read " + Quoted(path), error));
    return false;
  }
  if (!unchanged) {
    ReportFailure(ChangedWhileReadMessage(Quoted(path)));
    return false;
  }
  bytes->resize(static_cast<size_t>(count));
  return true;
}

bool WriteOutput(const std::string& path, const uint8_t* bytes, size_t count) {
  errno = 0;
  if (path == kStandardStream) {
    const auto size = static_cast<uint32_t>(count);
    // Standard output succeeds only when the single write takes every byte.
    if (platform::WriteFile(STDOUT_FILENO, bytes, size) == static_cast<int32_t>(size)) return true;
    ReportFailure(WithReason("cannot write to standard output", errno));
    return false;
  }
  ReplacementFile file;
  // Files go through a replacement file; errno, cleared above, gives the reason for the step that
  // failed.
  if (BeginReplacement(file, path.c_str())) {
    AppendToReplacement(file, bytes, static_cast<uint32_t>(count));
    if (FinishReplacement(file)) return true;
  }
  ReportFailure(CannotWriteMessage({path}, errno));
  return false;
}
