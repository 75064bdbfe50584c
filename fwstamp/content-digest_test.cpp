/*
 * Tests that a digest does not depend on how its input is split, and that changed, moved, added or
 * removed bytes change it.
 */
#include "content-digest.h"

#include <string>

#include "gtest/gtest.h"

namespace {

ContentDigest inPieces(const std::string& bytes, size_t piece) {
  ContentDigest digest;
  for (size_t i = 0; i < bytes.size(); i += piece) digest.add(bytes.data() + i, std::min(piece, bytes.size() - i));
  return digest;
}

}  // namespace

TEST(ContentDigest, SameBytesHoweverSplit) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  const ContentDigest whole = inPieces(bytes, bytes.size());
  // 1000 bytes are 31 full blocks plus 8 pending bytes. Pieces of 31, 32 and 33 put the piece
  // edges just before, on and just after the 32-byte block edges.
  for (size_t piece : {1u, 3u, 31u, 32u, 33u, 64u, 999u}) EXPECT_TRUE(inPieces(bytes, piece) == whole) << piece;
}

TEST(ContentDigest, TellsApartWhatDiffers) {
  const std::string base(100, 'x');
  const ContentDigest digest = inPieces(base, 100);
  // The first and last bytes of the first two blocks, then byte 99 in the four-byte tail after
  // three full blocks.
  for (size_t at : {0u, 31u, 32u, 63u, 64u, 99u}) {
    std::string changed = base;
    changed[at] = 'y';
    EXPECT_FALSE(inPieces(changed, 100) == digest) << at;
  }
  // Swapped words of the same lane position, a byte more or less.
  std::string swapped = base;
  swapped.replace(0, 8, "abcdefgh");
  std::string swappedBack = base;
  swappedBack.replace(32, 8, "abcdefgh");
  EXPECT_FALSE(inPieces(swapped, 100) == inPieces(swappedBack, 100));
  EXPECT_FALSE(inPieces(base + 'x', 101) == digest);
  EXPECT_FALSE(inPieces(base.substr(1), 99) == digest);
  EXPECT_FALSE(inPieces(std::string(100, '\0'), 100) == ContentDigest());
}
