/*
 * Prints GREETING, FOLDER and QUOTE on one line, separated by bars.
 */
#include <stdio.h>

int main(void) {
  printf("%s|%s|%s\n", GREETING, FOLDER, QUOTE);
  return 0;
}
