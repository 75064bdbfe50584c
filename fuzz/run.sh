#!/usr/bin/env bash
# Builds every fuzz target and runs each for SECONDS (default 60) from starting inputs
# made of the test fixtures. Exits non-zero on any finding; a crashing input
# is kept in build/fuzz/findings/.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bin=build/fuzz/bin
work=build/fuzz/run
rm -rf "$work"
mkdir -p "$work" build/fuzz/findings

# Starting inputs: the HEX fixtures behind a byte that picks ZR4_PLUS or VEL7316 (and
# the flags), or the region start and flag; the wrapper case texts.
starting_inputs() { mkdir -p "$work/$1-start"; echo "$work/$1-start"; }
hex=$(starting_inputs hex-image) ins=$(starting_inputs insert) rsp=$(starting_inputs response-file)
for f in tests/fixtures/*.hex examples/*.hex; do
  name=$(basename "$f")
  for pick in '\x00' '\x34' '\x04' '\x18'; do
    { printf "$pick"; cat "$f"; } >"$hex/$name-$(printf "$pick" | od -An -tx1 | tr -d ' ')"
  done
  # The third byte names the header record's line: the first ":10001000" one.
  line=$(grep -n -m1 '^:10001000' "$f" | cut -d: -f1)
  line=$(( ${line:-1} - 1 & 15 ))
  { printf '\x34\x12'; printf "\\x$(printf %02x $((0x04 | line << 3)))"; cat "$f"; } >"$ins/$name-appl"
  { printf '\xff\x00'; printf "\\x$(printf %02x $((0x01 | line << 3)))"; cat "$f"; } >"$ins/$name-os"
done
printf 'x\n\ny z\n@f\n' >"$rsp/lines"
printf -- '-c\r\n   \r\n@nested\r\n\r\n\tq"t"\r\nlast' >"$rsp/crlf"
printf 'ab\0cd\n\0x\ny' >"$rsp/nul"
printf '\xff\xfe-\0o\0\r\0\n\0\x3a\x04\0\xd8' >"$rsp/utf16le"
printf '\xfe\xff\0-\0\n\xd8\x3d\xde\x00' >"$rsp/utf16be"
printf '\xef\xbb\xbf-o\r\n' >"$rsp/utf8-mark"
printf -- '-DXOR=\\"a^b\\" "-DVER=\\"1.2(rc1)\\"" \\")\n"a&b" x|y\n' >"$rsp/quote-and-caret"
cp tests/fixtures/app-crlf.hex "$rsp/hex"

status=0
for target in hex-image insert response-file; do
  mkdir -p "$work/$target-corpus"
  echo "== $target: $seconds s"
  if ! "$bin/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build/fuzz/findings/$target- \
      "$work/$target-corpus" "$work/$target-start" >"$work/$target.log" 2>&1; then
    status=1
    echo "FINDING in $target:"
    grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$work/$target.log" | head -20
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
exit $status
