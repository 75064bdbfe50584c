// Linked into a test build of the wrapper only: operator new fails with
// std::bad_alloc from the Nth allocation on, N taken from the environment
// variable FAIL_ALLOCATION_AT, so that the tests reach the out-of-memory
// report on every platform. With ALLOCATION_LOG set, the number of
// allocations made so far is kept in that file, so that a test learns how
// many a run makes.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
long failAt = -1;  // -1: not read yet; 0: never fail
long count = 0;
const char* logPath = nullptr;  // not "log": <math.h> may declare one

void logCount() {
  if (FILE* f = std::fopen(logPath, "wb")) {
    std::fprintf(f, "%ld\n", count);
    std::fclose(f);
  }
}
}  // namespace

void* operator new(std::size_t size) {
  if (failAt < 0) {
    const char* value = std::getenv("FAIL_ALLOCATION_AT");
    failAt = value ? std::atol(value) : 0;
    logPath = std::getenv("ALLOCATION_LOG");
  }
  ++count;
  if (logPath) logCount();
  if (failAt > 0 && count >= failAt) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
