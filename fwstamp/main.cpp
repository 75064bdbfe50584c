/*
 * Program entry: on Windows wmain turns the wide arguments into UTF-8 for runFwstamp, elsewhere
 * main passes them unchanged; stdout is flushed before the status returns.
 */
#include <cstdio>

#include "cli.h"
#include "text.h"

namespace {

int finish(int status) {
  std::fflush(stdout);
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  openStandardStreams();
  Utf8Arguments args(argc, argv);
  return finish(runFwstamp(args.argc(), args.argv()));
}
#else
int main(int argc, char** argv) {
  openStandardStreams();
  return finish(runFwstamp(argc, argv));
}
#endif
