#include "header.h"

#include <cstdio>

namespace {

uint32_t read32(const LoadedImage& loaded, uint32_t offset) {
  uint32_t value = 0;
  for (uint32_t i = 4; i-- > 0;) value = value << 8 | loaded.byteAt(offset + i);
  return value;
}

// The range tests of the region the image stands for; each failing test
// marks the header and, with -Q, prints its diagnostic.
bool rangeValid(const ImageHeader& h, const ModelConfig& m, bool inAppl,
                const Output& diagnostics) {
  bool valid = true;
  if (inAppl) {
    if (h.check_start < m.ApplStart || h.check_start > m.ApplEnd) {
      valid = false;
      diagnostics.print("check_start[%08X] < selectedModel.ApplStart[%08X] || ",
                        h.check_start, m.ApplStart);
      diagnostics.print("check_start[%08X] > selectedModel.ApplEnd[%08X] ",
                        h.check_start, m.ApplEnd);
    }
    if (h.check_end < m.ApplStart || h.check_end > m.ApplEnd) {
      valid = false;
      diagnostics.print("check_end[%08X] < selectedModel.ApplStart[%08X] || ",
                        h.check_end, m.ApplStart);
      diagnostics.print("check_end[%08X] > selectedModel.ApplEnd[%08X] ",
                        h.check_end, m.ApplEnd);
    }
  } else {
    if (h.check_start < m.OsStart) {
      valid = false;
      diagnostics.print("check_start[%08X] < selectedModel.OsStart[%08X] ",
                    h.check_start, m.OsStart);
    }
    if (h.check_end < m.OsStart) {
      valid = false;
      diagnostics.print("check_end[%08X] < selectedModel.OsStart[%08X] ",
                    h.check_end, m.OsStart);
    }
    if (h.check_end > m.OsEnd) {
      valid = false;
      diagnostics.print("check_end[%08X] > selectedModel.OsEnd[%08X] ",
                    h.check_end, m.OsEnd);
    }
  }
  if (h.check_start >= h.check_end) {
    valid = false;
    diagnostics.print("check_start[%08X] > check_end[%08X] ", h.check_start,
                  h.check_end);
  }
  return valid;
}

// Guards for a header that passed every other test: the walk must stay
// inside the image, which matters when regionBase is not the start
// of the tested region (a file without extended address records).
bool walkValid(const ImageHeader& h, uint32_t regionBase, const Output& diagnostics) {
  if (h.check_start < regionBase) {
    diagnostics.print("check_start[%08X] < regionBase[%08X] ", h.check_start,
                  regionBase);
    return false;
  }
  if (h.check_end - regionBase > kImageSize) {
    diagnostics.print("check_end[%08X] > regionBase[%08X] + imageSize[%08X] ",
                  h.check_end, regionBase, kImageSize);
    return false;
  }
  return true;
}

void addFault(std::string& text, const std::string& fault) {
  text += text.empty() ? ": " : "; ";
  text += fault;
}

// Where a bound lies against the region's [low, high].
void addBound(std::string& text, const char* name, uint32_t value, uint32_t low, uint32_t high) {
  if (value < low) addFault(text, std::string(name) + " lies below it");
  if (value > high) addFault(text, std::string(name) + " lies above it");
}

}  // namespace

std::string headerFaultText(const HeaderFault& f, const ModelConfig& m) {
  const uint32_t low = f.inApplRegion ? m.ApplStart : m.OsStart;
  const uint32_t high = f.inApplRegion ? m.ApplEnd : m.OsEnd;
  std::string faults;
  addBound(faults, "check_start", f.checkStart, low, f.inApplRegion ? high : UINT32_MAX);
  addBound(faults, "check_end", f.checkEnd, low, high);
  if (f.checkStart >= f.checkEnd) addFault(faults, "check_start is not below check_end");
  if (f.step == 0) addFault(faults, "step is 0");
  char line[200];
  if (faults.empty()) {
    // The range is the region's, but the image the file gave starts
    // elsewhere (no extended address record): the walk would leave it.
    std::snprintf(line, sizeof line,
                  ": the image the file gives starts at 0x%08X (it has no extended address "
                  "record for the region)",
                  f.regionBase);
    faults = line;
  }
  std::snprintf(line, sizeof line,
                "the header (check_start 0x%08X, check_end 0x%08X, step %u) does not fit the "
                "%s region of %s, 0x%08X-0x%08X",
                f.checkStart, f.checkEnd, f.step, f.inApplRegion ? "application" : "OS",
                m.ModelName, low, high);
  return line + faults;
}

ImageHeader readImageHeader(const LoadedImage& loaded) {
  ImageHeader h;
  h.step = static_cast<uint16_t>(loaded.byteAt(18) | loaded.byteAt(19) << 8);
  h.check_start = read32(loaded, 20);
  h.check_end = read32(loaded, 28);
  return h;
}

StageEnd computeChecksum(const LoadedImage& loaded, const ModelConfig& selectedModel,
                            const Output& info, const Output& diagnostics,
                            uint16_t& checksum) {
  const ImageHeader h = readImageHeader(loaded);
  info.print("Calculating Checksum: step = %04x, start = %08x, end = %08x\n", h.step,
             h.check_start, h.check_end);
  bool valid = rangeValid(h, selectedModel, loaded.inApplRegion, diagnostics);
  // A walk of step 0 never ends; like the range tests, this one does not
  // stop the others.
  if (h.step == 0) {
    valid = false;
    diagnostics.print("step[%04X] == 0 ", h.step);
  }
  if (!valid || !walkValid(h, loaded.regionBase, diagnostics)) {
    if (!loaded.anyData) return StageEnd(StageResult::InvalidHeader, StageEnd::Why::NoDataRecord);
    StageEnd end(StageResult::InvalidHeader);
    end.header = HeaderFault{h.step, h.check_start, h.check_end, loaded.inApplRegion,
                             loaded.regionBase};
    return end;
  }
  checksum = loaded.sum(h.check_start - loaded.regionBase,
                      h.check_end - loaded.regionBase, h.step);
  info.print("  Checksum = %04x\n", checksum);
  return StageResult::Ok;
}
