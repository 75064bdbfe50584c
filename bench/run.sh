#!/usr/bin/env bash
# Measures the optimised programs against what users would pick instead, in
# one run on this machine: fwstamp against `cat` (the floor for reading the
# file) and against srec_cat doing the same stamp; toolshim against running
# the interpreter directly and against an empty static program; response
# files of 1,000 to 200,000 lines; peak memory of each. Then the
# micro-benchmarks. Prints tables and the goals met or missed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${BENCH_RUNS:-100}

missing=()
for tool in hyperfine srec_cat objcopy /usr/bin/time; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing what is missing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update >/dev/null
  apt-get install -y --no-install-recommends hyperfine srecord binutils time libbenchmark-dev >/dev/null
fi

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$root/build/release/bin
work=$root/build/bench
rm -rf "$work"
mkdir -p "$work"
cd "$work"

. "$root/tests/firmware-image.sh"

# Intel HEX of a binary image at BASE in records of up to N bytes; the first
# two records are 16 bytes, so that the header has its own record.
ihex() {  # image base n
  od -An -v -tu1 -w1 "$1" | awk -v base="$2" -v per="$3" '
    function rec(type, a, len, first,   line, s, i) {
      line = sprintf(":%02X%04X%02X", len, a, type); s = len + int(a / 256) + a % 256 + type
      for (i = 0; i < len; i++) { line = line sprintf("%02X", b[first + i]); s += b[first + i] }
      print line sprintf("%02X", (256 - s % 256) % 256)
    }
    { b[n++] = $1 }
    END {
      seg = -1
      for (off = 0; off < n; off += len) {
        a = off % 65536; s = int(base / 65536) + int(off / 65536)
        len = off < 32 ? 16 : per
        if (a + len > 65536) len = 65536 - a
        if (off + len > n) len = n - off
        if (s != seg) { b[-2] = int(s / 256); b[-1] = s % 256; rec(4, 0, 2, -2); seg = s }
        rec(0, a, len, off)
      }
      print ":00000001FF"
    }'
}

# A fully populated region whose checksum range leaves out the checksum
# slot, so that stamping again writes the same bytes.
region() {  # name base size
  firmware_image "$1.bin" "$3" 1 $(($2 + 0x20)) $(($2 + $3))
  objcopy -I binary -O ihex --change-addresses "$2" "$1.bin" "$1-16.hex"
  ihex "$1.bin" "$2" 255 >"$1-255.hex"
}
region os $((0xFFF80000)) $((0x7E000))
region app $((0x06000000)) $((0x70000))

srec_stamp() {  # file base end -> the srec_cat command line
  local slot=$(($2 + 0x10))
  printf '%s\n' srec_cat '(' "$1" -Intel -exclude $slot $((slot + 2)) ')' \
    '(' "$1" -Intel -crop $(($2 + 0x20)) "$3" -Checksum_Positive_Little_Endian $slot 2 1 \
    -crop $slot $((slot + 2)) ')' -o srec-out.hex -Intel -Output_Block_Size 16
}

results=$work/results.csv
: >"$results"
measure() {  # label, then hyperfine command strings
  local label=$1; shift
  hyperfine -N -i --warmup 10 --runs "$runs" --export-csv "$work/$label.csv" \
    --export-markdown "$work/$label.md" "$@" >/dev/null
  tail -n +2 "$work/$label.csv" | while IFS=, read -r command mean _ median _; do
    printf '%s,%s,%s,%s\n' "$label" "$command" "$mean" "$median" >>"$results"
  done
  # Means and ratios of means, then the medians the goals are judged by:
  # on a virtual machine a few slow starts can move a mean by a third.
  cat "$work/$label.md"
  printf '\nmedians (ms):'
  tail -n +2 "$work/$label.csv" | while IFS=, read -r command _ _ median _; do
    printf ' %s %.3f;' "${command%% *}" "$(awk "BEGIN{print $median*1000}")"
  done
  echo
}
mean_of() { awk -F, -v l="$1" -v c="$2" '$1 == l && index($2, c) == 1 { print $4 }' "$results"; }
rss_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

# The first runs after the build are slower on a virtual machine: warm up.
hyperfine -N -i --runs 200 "$bin/fwstamp -m ZR4_PLUS os-16.hex" "cat os-16.hex" >/dev/null 2>&1

echo "## fwstamp"
for input in os:$((0xFFF80000)):$((0xFFFFE000)) app:$((0x06000000)):$((0x06070000)); do
  IFS=: read -r name base end <<<"$input"
  for per in 16 255; do
    f=$name-$per.hex
    mapfile -t srec < <(srec_stamp "$f" "$base" "$end")
    printf '\n%s (%s bytes of HEX text)\n\n' "$f" "$(wc -c <"$f")"
    measure "$name-$per" "$bin/fwstamp -m ZR4_PLUS $f" "cat $f" "${srec[*]}"
    # Both stamps agree.
    "$bin/fwstamp" -m ZR4_PLUS "$f"
    "${srec[@]}"
    want=$(srec_cat srec-out.hex -Intel -crop $((base + 16)) $((base + 18)) -o - -hex-dump | awk '{print $2 $3}')
    got=$(grep -m1 '^:10001000' "$f" | cut -c10-13)
    [ "$want" = "$got" ] || { echo "fwstamp and srec_cat disagree on $f: $got vs $want"; exit 1; }
    printf '\npeak RSS (KiB): fwstamp %s, cat %s, srec_cat %s\n\n' \
      "$(rss_kib "$bin/fwstamp" -m ZR4_PLUS "$f")" "$(rss_kib cat "$f")" "$(rss_kib "${srec[@]}")"
  done
done

echo "## toolshim"
mkdir -p shim && cd shim
cp "$bin/toolshim" true-wrapper.exe
cp "$bin/empty-static" true.exe
cp "$bin/empty-static" empty
for lines in 1000 10000 200000; do
  seq -f 'm%05g.o' 1 "$lines" >"r$lines.rsp"
done
unset COMSPEC
# Without a controlling terminal, as builds run: the wrapper's full start,
# its process group and the watch that ends the group if it is killed.
# Three times the runs: the goal is a fraction of a millisecond.
export work results
runs=$((runs * 3)) setsid -w bash -c \
  "$(declare -f measure)"'; measure shim ./true-wrapper.exe "sh -c ./true.exe" ./empty'
echo
measure rsp "./true-wrapper.exe @r1000.rsp" "./true-wrapper.exe @r10000.rsp" "./true-wrapper.exe @r200000.rsp"
printf '\n(The 200,000-line command line, 1.6 MB, is longer than Linux lets one argument be:\n'
printf 'the wrapper starts the tool itself with its 200,000 arguments, without the shell.)\n\n'
printf 'peak RSS (KiB): toolshim %s; with 1,000 lines %s; 10,000 lines %s; 200,000 lines %s; empty %s\n\n' \
  "$(rss_kib ./true-wrapper.exe)" "$(rss_kib ./true-wrapper.exe @r1000.rsp)" \
  "$(rss_kib ./true-wrapper.exe @r10000.rsp)" "$(rss_kib ./true-wrapper.exe @r200000.rsp)" "$(rss_kib ./empty)"
cd "$work"

echo "## Goals (judged by medians)"
verdict() { if awk "BEGIN { exit !($2) }"; then echo "met:    $1"; else echo "MISSED: $1"; fi; }
for f in os-16 os-255 app-16 app-255; do
  fw=$(mean_of "$f" "$bin/fwstamp") c=$(mean_of "$f" cat) s=$(mean_of "$f" srec_cat)
  verdict "$f: fwstamp $(awk "BEGIN{printf \"%.2f\", $fw/$c}")x cat (<= 1.10)" "$fw <= 1.10 * $c"
  verdict "$f: srec_cat $(awk "BEGIN{printf \"%.1f\", $s/$fw}")x fwstamp (>= 20)" "$s >= 20 * $fw"
done
w=$(mean_of shim ./true-wrapper.exe) sh=$(mean_of shim "sh -c") e=$(mean_of shim ./empty)
verdict "toolshim adds $(awk "BEGIN{printf \"%.3f\", ($w-$sh)*1000}") ms over sh, $(awk "BEGIN{printf \"%.2f\", ($w-$sh)/$e}")x the empty program (<= 1.0)" "$w - $sh <= 1.0 * $e"
big=$(mean_of rsp "./true-wrapper.exe @r200000.rsp")
verdict "200,000 response-file lines: $(awk "BEGIN{printf \"%.1f\", $big*1000}") ms (< 50 ms)" "$big < 0.050"

echo
echo "## Micro-benchmarks"
"$bin/micro-bench" --benchmark_min_time=0.2
