#include <stdio.h>
#include "greeting.h"
int main(void) {
  printf("%s, %d\n", greeting(), ANSWER);
  return 0;
}
