# Sourced by the scripted end-to-end tests: named checks, each a command run
# from the work folder $work with its output kept, and the closing count.
# CHECKS_ONLY, an extended regex, runs only the checks whose names match it.

passed=0
failed=0

check() {  # name, then a command that succeeds when the case holds
  local name=$1; shift
  [ -n "${CHECKS_ONLY:-}" ] && ! [[ $name =~ $CHECKS_ONLY ]] && return 0
  if (cd "$work" && "$@") >"$work/$name.log" 2>&1; then
    passed=$((passed + 1)); echo "ok     $name"
  else
    failed=$((failed + 1)); echo "FAILED $name"; tail -n 60 "$work/$name.log" | sed 's/^/  | /'
  fi
}

checks_done() {
  printf '%d passed, %d failed\n' "$passed" "$failed"
  [ "$failed" -eq 0 ]
}
