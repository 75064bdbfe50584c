/* Declares greeting(), which takes no arguments and returns constant text. */
const char* greeting(void);
