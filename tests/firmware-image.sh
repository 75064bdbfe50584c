# Sourced by the scripts that need firmware images made at run time.

# firmware_image FILE SIZE STEP START END: SIZE random bytes with the
# image header at offsets 16-31: checksum slot 0xFFFF, STEP, check_start
# START, 4 unused bytes, check_end END (addresses, little-endian).
firmware_image() {
  local file=$1 size=$2 header= field value bytes i
  head -c "$size" /dev/urandom >"$file"
  for field in 0xFFFF:2 "$3":2 "$4":4 0:4 "$5":4; do
    value=$((${field%:*})) bytes=${field#*:}
    for ((i = 0; i < bytes; i++)); do header+=$(printf '\\x%02x' $(((value >> (8 * i)) & 255))); done
  done
  printf "$header" | dd of="$file" bs=1 seek=16 conv=notrunc status=none
}
