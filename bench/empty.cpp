// The floor for any extra process: a statically linked program that does
// nothing.
int main() { return 0; }
