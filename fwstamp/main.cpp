#include <cstdio>

#include "cli.h"

int main(int argc, char** argv) {
  int status = runFwstamp(argc, argv);
  std::fflush(stdout);
  return status;
}
