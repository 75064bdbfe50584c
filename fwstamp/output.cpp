/*
 * Prints a printf-style message to the stream, or appends it to the string after sizing it with a
 * first vsnprintf pass.
 */
#include "output.h"

#include <cstdarg>

void Output::print(const char* format, ...) const {
  if (!enabled()) return;
  va_list args;
  va_start(args, format);
  if (stream_) {
    std::vfprintf(stream_, format, args);
  } else {
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    if (n > 0) {
      const size_t old = text_->size();
      // One byte more holds vsnprintf's terminating NUL, which the next resize cuts off.
      text_->resize(old + static_cast<size_t>(n) + 1);
      std::vsnprintf(text_->data() + old, static_cast<size_t>(n) + 1, format, again);
      text_->resize(old + static_cast<size_t>(n));
    }
    va_end(again);
  }
  va_end(args);
}
