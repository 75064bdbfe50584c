#include "cli.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "header.h"
#include "insert.h"
#include "loader.h"
#include "models.h"
#include "output.h"
#include "platform.h"
#include "text.h"

namespace {

constexpr const char* kVersion = "KQT51470";

void printUsage() {
  std::printf("Tarnwell Devices Ltd.\n");
  std::printf("ZR4+ / VEL7316 Checksum Tool.\n");
  std::printf("Version: %s \n", kVersion);
  std::printf("Usage fwstamp -m <model name> <filename> \n");
  std::printf("    -q Output usefull information \n");
  std::printf("    -m Model Name\n");
  std::printf("       Supported Models\n");
  for (const ModelConfig& row : supportedModels)
    if (row.ModelName[0] != '\0') std::printf("       %s\n", row.ModelName);
}

// The lines fwstamp adds on standard error start with its name, as a GNU
// tool's do, so that a build log shows which step spoke.
constexpr const char* kSpeaker = "fwstamp: ";

// After "Failed to load model configuration.": the name given (none when
// -m came last) and the models there are.
std::string unknownModelLine(const char* given) {
  std::string line = kSpeaker;
  line += given ? "The model \"" + std::string(given) + "\" is not known"
                : "-m is the last argument: a model name must follow it";
  line += "; the models are (names are case-sensitive):";
  for (const ModelConfig& row : supportedModels)
    if (row.ModelName[0] != '\0') line += std::string(" ") + row.ModelName;
  return line + "\n";
}

// -h, --help: the usage text, then the options it does not list.
void printHelp() {
  printUsage();
  std::printf("    -Q Output the loader's and the header checks' diagnostics\n");
  std::printf("    -c Check the stamp, write nothing (status 2 when a stamp would change the file)\n");
}

// --version: the program, the package's version and the usage text's.
void printVersion() { std::printf("fwstamp %s (%s)\n", FWTOOLS_VERSION, kVersion); }

void printModelReport(const char* name, const ModelConfig& m) {
  std::printf(" Model Name:    %s\n", name);
  std::printf(" OSStart:       0x%08X\n", m.OsStart);
  std::printf(" OSEnd:         0x%08X\n", m.OsEnd);
  std::printf(" MaxOsSize:     0x%08X\n", m.MaxOsSize);
  std::printf(" ApplStart:     0x%08X\n", m.ApplStart);
  std::printf(" ApplEnd:       0x%08X\n", m.ApplEnd);
  std::printf(" MaxApplSize:   0x%08X\n", m.MaxApplSize);
}

// The message of each failure; the insertion's are printed only with -q.
struct FailureMessage {
  StageResult result;
  const char* text;
  bool onlyWithInfo;
  bool withName;  // followed by the file's name
};

constexpr FailureMessage kFailureMessages[] = {
    {StageResult::CannotOpen, "Cannot open file", false, false},
    {StageResult::CannotRead, "Cannot read file", false, false},
    {StageResult::NoMemory, "Cannot malloc enough memory", false, false},
    {StageResult::WrongAddress, "Invalid file (Wrong address found)", false, false},
    {StageResult::BadHexDigit, "Invalid file (Bad hex digit found)", false, false},
    {StageResult::RecordTooShort, "Invalid file (Record too short)", false, false},
    {StageResult::InvalidHeader, "Invalid file header", false, false},
    {StageResult::CannotOpenOut, "Cannot open out file: ", true, true},
    {StageResult::NoHeaderRecord, "Failed to find line to insert CRC", true, false},
    {StageResult::HeaderRecordTooShort, "Invalid file (Record too short)", true, false},
    {StageResult::HeaderRecordBadDigit, "Invalid file (Bad hex digit found)", true, false},
    {StageResult::CannotWrite, "Cannot write out file: ", true, true},
    {StageResult::CannotReread, "Cannot read file: ", true, true},
};

// A check's answer when a stamp would change the file: a status of its own,
// apart from every failure's.
constexpr int kStampDiffersStatus = 2;

// The file's name as the added lines show it: an empty one (a script's
// unset variable) quoted, so that no field looks missing.
std::string shownName(const char* hexFileName) {
  return *hexFileName ? std::string(hexFileName) : std::string("''");
}

// What a change seen since the load was: the fields that differ.
std::string changeText(unsigned changes) {
  static constexpr struct {
    unsigned bit;
    const char* text;
  } kFields[] = {
      {StageEnd::kSize, "size"},
      {StageEnd::kModified, "modification time"},
      {StageEnd::kChanged, "change time"},
      {StageEnd::kContent, "bytes"},
  };
  std::vector<const char*> names;
  for (const auto& field : kFields)
    if (changes & field.bit) names.push_back(field.text);
  std::string text = "the file changed since it was read";
  if (names.empty()) return text;
  text += " (its ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text + (names.size() == 1 ? " differs)" : " differ)");
}

// What follows the file's name in the line after a failure's message,
// which says what it is about and what to do: on standard error, so that
// standard output keeps its lines as they always were. Empty when the
// message says it all.
std::string explanation(const StageEnd& end, const ModelConfig& model) {
  if (end.why == StageEnd::Why::NotRegular) return "not a file (a folder, a device or a pipe)";
  if (end.why == StageEnd::Why::ChangedMeanwhile)
    return changeText(end.changes) + "; nothing was written, run again once it is written";
  if (end.why == StageEnd::Why::NoDataRecord)
    return "no Intel HEX data record was found: the file is empty, or no HEX file";
  if (end.systemError != 0) return systemErrorText(end.systemError);
  char text[400];
  switch (end.result) {
    case StageResult::WrongAddress:
      if (model.ModelName[0] == '\0')
        std::snprintf(text, sizeof text,
                      "an address record gives 0x%08X, and no device model was given: "
                      "-m names it (fwstamp --help lists them)",
                      end.address);
      else
        std::snprintf(text, sizeof text,
                      "an address record gives 0x%08X, in neither region of %s "
                      "(OS 0x%08X-0x%08X, application 0x%08X-0x%08X): is -m the right model?",
                      end.address, model.ModelName, model.OsStart, model.OsEnd, model.ApplStart,
                      model.ApplEnd);
      return text;
    case StageResult::InvalidHeader:
      return end.header ? headerFaultText(*end.header, model) : std::string();
    case StageResult::NoHeaderRecord:
      return "the header must be a data record of its own with 16 bytes at region "
             "offset 0x0010 (\":10\" and the offset), among the first ten lines: see "
             "\"Writing the checksum\" in the manual (docs/fwstamp.md)";
    default:
      return {};
  }
}

// The exit status of a run whose stages ended with `end`, after its
// message and, on standard error, its explanation.
int finish(const StageEnd& end, bool printInfo, const char* hexFileName, bool check,
           const StampCheck& stamp, const ModelConfig& model) {
  const StageResult result = end.result;
  if (check && result == StageResult::Ok) {
    if (printInfo) std::printf("Checksum correct: %04X\n", stamp.computed);
    return 0;
  }
  if (result == StageResult::StampDiffers) {
    std::printf("Checksum mismatch: stored %04X, computed %04X\n", stamp.stored, stamp.computed);
    return kStampDiffersStatus;
  }
  if (result == StageResult::Ok) return 0;
  for (const FailureMessage& m : kFailureMessages) {
    if (m.result != result) continue;
    // Standard output keeps its lines as they always were; the messages it
    // has only with -q go to standard error without it, so that no failure
    // is silent.
    FILE* stream = m.onlyWithInfo && !printInfo ? stderr : stdout;
    std::fflush(stdout);
    std::fprintf(stream, "%s", m.text);
    if (m.withName) writeText(stream, hexFileName);
    std::fprintf(stream, "\n");
  }
  const std::string line = explanation(end, model);
  if (!line.empty()) {
    std::fflush(stdout);
    writeText(stderr, kSpeaker + shownName(hexFileName) + ": " + line + "\n");
  }
  return -1;
}

// Load, check, insert (or, checking, compare): the first failure ends the
// run.
StageEnd runStages(const char* hexFileName, const ModelConfig& selectedModel, bool check,
                      const Output& info, const Output& diagnostics, StampCheck& stamp) {
  // Read first; the insertion writes only into the file that was summed,
  // unchanged since, and opens nothing for writing before it will write.
  HexFile file = openHexFile(hexFileName);
  if (!file.stream)
    return file.notRegular ? StageEnd(StageResult::CannotOpen, StageEnd::Why::NotRegular)
                           : StageEnd(StageResult::CannotOpen, file.error);
  LoadedImage loaded;
  uint16_t checksum = 0;
  StageEnd result = loadHexStream(file.stream, selectedModel, diagnostics, loaded);
  if (result == StageResult::Ok)
    result = computeChecksum(loaded, selectedModel, info, diagnostics, checksum);
  if (result != StageResult::Ok) {
    std::fclose(file.stream);
    return result;
  }
  loaded.release();
  file.content = loaded.fileContent;
  const uint32_t regionStart =
      loaded.inApplRegion ? selectedModel.ApplStart : selectedModel.OsStart;
  if (check)
    return checkChecksum(file, checksum, regionStart, loaded.headerRecordPos, info, stamp);
  return insertChecksum(hexFileName, file, checksum, regionStart, loaded.headerRecordPos, info);
}

}  // namespace

int runFwstamp(int argc, char** argv) {
  bool printInfo = false;
  bool printExtraInfo = false;
  bool check = false;  // -c, --check: compare, never write
  ModelConfig selectedModel{};
  const char* candidate = nullptr;

  if (argc < 2) {
    printUsage();
    return -1;
  }
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-q") == 0) {
      printInfo = true;
      std::printf(" Printing Information Selected\n");
    }
    if (std::strcmp(arg, "-Q") == 0) {
      printExtraInfo = true;
      std::printf(" Printing Extra Information Selected\n");
    }
    if (std::strcmp(arg, "-c") == 0 || std::strcmp(arg, "--check") == 0) {
      check = true;
      continue;
    }
    // Asked for, never file names: answered at once.
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      printHelp();
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      printVersion();
      return 0;
    }
    if (std::strcmp(arg, "-m") == 0) {
      const ModelConfig* row = i + 1 < argc ? findModel(argv[i + 1]) : nullptr;
      if (!row) {
        std::fflush(stdout);
        // The line as it always was, ended, and what to do about it.
        std::fprintf(stderr, "Failed to load model configuration.\n");
        writeText(stderr, unknownModelLine(i + 1 < argc ? argv[i + 1] : nullptr));
        return 1;
      }
      selectedModel = *row;
      if (printInfo) printModelReport(argv[i + 1], selectedModel);
      ++i;  // the model name is consumed
    } else {
      candidate = arg;
    }
  }
  if (!candidate) {
    printUsage();
    return -1;
  }
  const char* hexFileName = candidate;  // held whole, at any length
  const Output info = printInfo ? Output(stdout) : Output();
  const Output diagnostics = printExtraInfo ? Output(stdout) : Output();
  StampCheck stamp;
  const StageEnd end = runStages(hexFileName, selectedModel, check, info, diagnostics, stamp);
  return finish(end, printInfo, hexFileName, check, stamp, selectedModel);
}
