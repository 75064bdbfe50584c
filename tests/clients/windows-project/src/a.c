/* parts returns 40 plus b(); the b in b.c makes that 42. */
int b(void);

int parts(void) { return 40 + b(); }
