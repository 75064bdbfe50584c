#include "line-reader.h"

#include <cstring>

#include "text.h"

bool LineReader::refill() {
  begin_ = 0;
  end_ = std::fread(buf_, 1, sizeof buf_, file_);
  // A failed read is not the end of the file: what it returned is dropped.
  if (std::ferror(file_)) {
    failed_ = true;
    error_ = lastSystemError();
    end_ = 0;
  }
  content_.add(buf_, end_);
  return end_ > 0;
}

void LineReader::keep(const char* p, size_t n) {
  size_t room = kLineKeep - kept_;
  if (n > room) n = room;
  std::memcpy(keep_ + kept_, p, n);
  kept_ += n;
}

int LineReader::peek() {
  if (begin_ == end_ && !refill()) return EOF;
  return static_cast<unsigned char>(buf_[begin_]);
}

bool LineReader::next(Line& line) {
  line.pos = pos_;
  kept_ = 0;
  uint64_t seen = 0;  // bytes of this line so far, LF excluded
  for (;;) {
    if (begin_ == end_ && !refill()) {
      if (seen == 0 || failed_) return false;
      break;  // last line without a line break
    }
    const char* start = buf_ + begin_;
    size_t avail = end_ - begin_;
    auto* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    size_t n = lf ? static_cast<size_t>(lf - start) : avail;
    if (lf && seen == 0) {
      // The common case: the whole line is in the buffer.
      line.text = start;
      line.length = n;
      begin_ += n + 1;
      pos_ += n + 1;
      if (n > 0 && start[n - 1] == '\r') --line.length;
      if (line.length > kLineKeep) line.length = kLineKeep;
      return true;
    }
    keep(start, n);
    seen += n;
    begin_ += n;
    pos_ += n;
    if (lf) {
      ++begin_;
      ++pos_;
      break;
    }
  }
  line.text = keep_;
  line.length = kept_;
  if (seen <= kLineKeep && kept_ > 0 && keep_[kept_ - 1] == '\r') --line.length;
  return true;
}
