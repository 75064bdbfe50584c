/*
 * Prints MSG and the number parts() returns, 42 with a.c and b.c.
 */
#include <stdio.h>

int parts(void);

int main(void) {
  printf("%s, %d\n", MSG, parts());
  return 0;
}
