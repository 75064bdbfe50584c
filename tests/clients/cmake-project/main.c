/*
 * Prints greeting(), the number ANSWER, then FW_VERSION with BOARD_SUFFIX, on one line.
 */
#include <stdio.h>
#include "board.h"
#include "greeting.h"
int main(void) {
  printf("%s, %d, %s%s\n", greeting(), ANSWER, FW_VERSION, BOARD_SUFFIX);
  return 0;
}
