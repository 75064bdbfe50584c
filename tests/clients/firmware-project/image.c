/* An application image for the region at 0x06000000: 16 bytes of vectors,
   the image header at offset 16, then the application from offset 32. */
#include <stdint.h>

struct image_header {
  uint16_t checksum; /* filled in by fwstamp */
  uint16_t step;
  uint32_t check_start;
  uint32_t reserved;
  uint32_t check_end; /* not summed */
};

__attribute__((section(".vectors"), used))
const uint32_t vectors[4] = {0x06000021, 0x06000041, 0x06000061, 0x06000081};

__attribute__((section(".header"), used))
const struct image_header image_header = {
    0, 1, 0x06000020, 0,
#ifdef BROKEN_HEADER
    0x07000000,
#else
    0x06000100,
#endif
};

__attribute__((section(".application"), used))
const uint8_t application[224] = {
    0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78,
    0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
    [200] = 0xAA, 0xBB, 0xCC, 0xDD,
};
