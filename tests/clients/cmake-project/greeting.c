/*
 * Defines greeting(), which returns a fixed text held in static storage.
 */
#include "greeting.h"
const char* greeting(void) { return "hello from the wrappers"; }
