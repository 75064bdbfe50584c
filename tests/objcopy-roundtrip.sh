#!/usr/bin/env bash
# Stamps HEX files written by GNU objcopy from binary images made here, and
# checks the result independently: the checksum is summed from the binary
# image, the file differs only in the header record, and srec_cat reads the
# stamped file back to the original image with the checksum in its slot.
#
# Environment as for run-cases.sh: BIN_DIR, EXEC_PREFIX, EXE_SUFFIX.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
EXEC_PREFIX=${EXEC_PREFIX:-}
EXE_SUFFIX=${EXE_SUFFIX:-}
for tool in objcopy srec_cat od awk; do
  command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-objcopy.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

. "$(dirname "$0")/firmware-image.sh"

# Sums every step-th byte of FILE from offset FIRST below LIMIT, mod 65536.
sum_bytes() {
  od -An -v -tu1 -w1 "$1" |
    awk -v first="$2" -v limit="$3" -v step="$4" \
      'NR - 1 >= first && NR - 1 < limit && (NR - 1 - first) % step == 0 { s = (s + $1) % 65536 }
       END { printf "%04x\n", s }'
}

# name model base size step start-offset end-offset line-end
roundtrip() {
  local name=$1 model=$2 base=$3 size=$4 step=$5 first=$6 limit=$7 eol=$8
  local dir=$work/$name problems=()
  mkdir -p "$dir"
  firmware_image "$dir/image.bin" "$size" "$step" $((base + first)) $((base + limit))
  objcopy -I binary -O ihex --change-addresses "$base" "$dir/image.bin" "$dir/lf.hex"
  if [ "$eol" = crlf ]; then sed 's/$/\r/' "$dir/lf.hex" >"$dir/fw.hex"; else cp "$dir/lf.hex" "$dir/fw.hex"; fi
  cp "$dir/fw.hex" "$dir/before.hex"
  local want
  want=$(sum_bytes "$dir/image.bin" "$first" "$limit" "$step")

  (cd "$dir" && $EXEC_PREFIX "$BIN_DIR/fwstamp$EXE_SUFFIX" -q -m "$model" fw.hex >out.txt 2>err.txt)
  local status=$? got
  got=$(tr -d '\r' <"$dir/out.txt" | sed -n 's/^  Checksum = //p')
  [ $status = 0 ] || problems+=("exit status $status")
  [ "$got" = "$want" ] || problems+=("checksum $got, summed from the image $want")

  # Only the header record (line 3) changed, in data bytes 0-1 and its
  # record checksum, and every other byte, line ends included, is kept.
  [ "$(wc -c <"$dir/fw.hex")" = "$(wc -c <"$dir/before.hex")" ] || problems+=("length changed")
  local changed
  changed=$(cmp -l "$dir/before.hex" "$dir/fw.hex" | awk '{print $1}' | tr '\n' ' ')
  local line3
  line3=$(head -n 2 "$dir/before.hex" | wc -c)
  for pos in $changed; do
    local col=$((pos - line3 - 1))
    case $col in 9 | 10 | 11 | 12 | 41 | 42) ;; *) problems+=("byte $pos changed (column $col of line 3)") ;; esac
  done

  # An independent reader accepts the file and gives back the image (it
  # wants the line ends of its host).
  tr -d '\r' <"$dir/fw.hex" >"$dir/host.hex"
  if srec_cat "$dir/host.hex" -Intel -offset -"$base" -o "$dir/back.bin" -Binary 2>"$dir/srec.txt"; then
    local slot
    slot=$(od -An -tx1 -j16 -N2 "$dir/back.bin" | tr -d ' \n')
    [ "$slot" = "${want:2:2}${want:0:2}" ] || problems+=("slot holds $slot, want $want little-endian")
    cmp -s <(head -c 16 "$dir/image.bin") <(head -c 16 "$dir/back.bin") &&
      cmp -s <(tail -c +19 "$dir/image.bin") <(tail -c +19 "$dir/back.bin") ||
      problems+=("srec_cat reads other data than the image")
  else
    problems+=("srec_cat refuses the stamped file: $(head -c 300 "$dir/srec.txt")")
  fi

  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1)); echo "ok     $name (checksum $got)"
  else
    failed=$((failed + 1)); echo "FAILED $name"; printf '  %s\n' "${problems[@]}"
    cat "$dir/out.txt" "$dir/err.txt" | sed 's/^/  | /'
  fi
}

roundtrip app-lf ZR4_PLUS 0x06000000 65536 1 0 65536 lf
roundtrip app-crlf-step3 MTQ4423 0x06000000 40000 3 32 39000 crlf
roundtrip app-whole-region PRN3318 0x06000000 $((0x70000)) 1 0 $((0x70000)) lf
roundtrip os-lf VEL7316 0xFFF80000 32768 2 0 32768 lf
roundtrip os-crlf-rmldr VEL7316_RMLDR 0x00010000 $((0x8000)) 7 100 $((0x8000)) crlf

printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
