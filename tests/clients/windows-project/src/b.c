/* Returns 2, which parts in a.c adds to 40. */
int b(void) { return 2; }
