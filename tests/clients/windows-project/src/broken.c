/* One function, broken, that returns the value named undeclared_name. */
int broken(void) {
  return undeclared_name;
}
