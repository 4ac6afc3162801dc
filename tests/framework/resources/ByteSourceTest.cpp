/*
 * Checks byte sources over a memory block and over a file, which share the same calls for reading,
 * writing and seeking. Sequential calls move a position, while the calls that take an offset leave
 * it alone. The two kinds differ at the edges: a short read from memory copies what is left and
 * moves to the end, but from a file it does neither, and only the memory source keeps Seek within
 * its size. Each test builds its own block or temporary folder, so the tests share no state and
 * may run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/resources/LDataPointer.h"
#include "framework/resources/LDataSource.h"
#include "framework/resources/LNonCachedFile.h"
#include "support/TempDir.h"

namespace {

// Each byte holds its own offset, so a value read back tells where it came from. The array is
// declared before the source so that it is filled first.
struct Bytes10 {
  uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  LDataPointer source{bytes, 10};
};

// Counts the entries of this process's descriptor folder. The walk may hold a descriptor of its
// own, so results are useful only when compared with each other.
int OpenDescriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

}  // namespace

TEST(MemorySource, ReadCopiesWhatRemainsButReportsAShortReadAsZero) {
  Bytes10 m;
  EXPECT_TRUE(m.source.IsOpen());
  EXPECT_EQ(m.source.accessMode, 3u);
  EXPECT_EQ(m.source.Seek(8, 0), 8u);
  uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  // Four bytes are asked for at 8 of 10: two are copied and the position moves to 10, yet the
  // result is 0. A caller cannot learn from the result that some bytes arrived.
  EXPECT_EQ(m.source.Read(out, 4), 0u);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(out[2], 0xAA);  // nothing past the end
  EXPECT_EQ(m.source.GetPosition(), 10u);

  m.source.Seek(8, 0);
  // The typed read fails the same way: the value is 0, but the two remaining bytes are used up.
  EXPECT_EQ(m.source.ReadDword(), 0u);
  EXPECT_EQ(m.source.GetPosition(), 10u);

  m.source.Seek(2, 0);
  EXPECT_EQ(m.source.Read(out, 3), 3u);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(m.source.GetPosition(), 5u);
}

// A range fits when offset plus length is at most 10, summed without 32-bit overflow: 1 +
// 0xFFFFFFFF would wrap to 0 and seem to fit. An empty range fits at 10 but not at 11.
TEST(MemorySource, ReadAtAndWriteAtCheckTheEndWithoutWrapping) {
  struct Case {
    uint32_t offset, length;
    bool fits;
  } cases[] = {{8, 2, true},  {8, 3, false}, {10, 0, true}, {11, 0, false},
               {0, 10, true}, {0, 11, false}, {1, 0xFFFFFFFFu, false}, {0xFFFFFFFFu, 2, false}};
  for (const Case& c : cases) {
    Bytes10 m;
    // A position other than 0 shows that neither call moves it.
    m.source.Seek(4, 0);
    uint8_t out[16];
    std::memset(out, 0xAA, sizeof out);
    uint32_t length = c.length <= 16 ? c.length : 16;
    // A range that does not fit is passed with its full claimed length, though the buffer has 16
    // bytes, so the source must refuse before it copies anything.
    EXPECT_EQ(m.source.ReadAt(out, c.offset, c.fits ? length : c.length), c.fits) << c.offset << "+" << c.length;
    if (c.fits && length) {
      EXPECT_EQ(out[0], c.offset);
    }
    if (!c.fits) {
      EXPECT_EQ(out[0], 0xAA) << "copied on failure";
    }
    EXPECT_EQ(m.source.GetPosition(), 4u);
    uint8_t in[16] = {0};
    EXPECT_EQ(m.source.WriteAt(in, c.offset, c.fits ? length : c.length), c.fits);
  }
}

// Origin 0 counts from the start, 1 from the position and 2 backwards from the end, so 3 from the
// end is 10 - 3 = 7. A result below zero from origins 0 and 1 lands at the end, not at the start:
// 2 - 3 gives 10.
TEST(MemorySource, SeekStaysWithinTheSource) {
  struct Case {
    uint32_t start;
    int32_t amount;
    uint32_t origin;
    uint32_t expected;
  } cases[] = {
      {0, 20, 0, 10}, {0, 7, 0, 7},  {0, -1, 0, 10},  // from the start, clamped at the end
      {5, -3, 1, 2},  {2, -3, 1, 10}, {5, 4, 1, 9},  {5, 6, 1, 10},
      {5, 3, 2, 7},   {5, 10, 2, 0},  {5, 11, 2, 0},  // from the end, never below 0
      {5, 1, 3, 5},   {5, 1, 99, 5},                  // unknown origins leave it
  };
  for (const Case& c : cases) {
    Bytes10 m;
    m.source.Seek(c.start, 0);
    EXPECT_EQ(m.source.Seek(c.amount, c.origin), c.expected)
        << "start " << c.start << " amount " << c.amount << " origin " << c.origin;
    EXPECT_EQ(m.source.GetPosition(), c.expected);
  }
}

TEST(MemorySource, TypedValuesAreLittleEndianAndFailAsZero) {
  uint8_t bytes[12] = {0};
  LDataSource s(bytes, 12);
  EXPECT_TRUE(s.WriteByte(0x81));
  EXPECT_TRUE(s.WriteChar(-2));
  EXPECT_TRUE(s.WriteWord(0x1234));
  EXPECT_TRUE(s.WriteShort(-3));
  EXPECT_TRUE(s.WriteDword(0xA1B2C3D4u));
  EXPECT_TRUE(s.WriteBool(true));
  EXPECT_FALSE(s.WriteInt(-5));  // 1 byte left: that byte is written, the call fails
  EXPECT_EQ(s.GetPosition(), 12u);
  EXPECT_EQ(bytes[11], 0xFB);
  // Lists the 11 bytes of the successful writes; the twelfth, the low byte of -5, is checked apart
  // from them.
  const uint8_t expected[] = {0x81, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1, 0x01};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

  s.Seek(0, 0);
  EXPECT_EQ(s.ReadByte(), 0x81);
  EXPECT_EQ(s.ReadChar(), -2);
  EXPECT_EQ(s.ReadWord(), 0x1234);
  EXPECT_EQ(s.ReadShort(), -3);
  EXPECT_EQ(s.ReadDword(), 0xA1B2C3D4u);
  EXPECT_TRUE(s.ReadBool());
  EXPECT_EQ(s.ReadByte(), 0xFB);
  EXPECT_FALSE(s.ReadBool());  // nothing is left
  EXPECT_EQ(s.ReadByte(), 0);
  // One byte is left for a two-byte read, so the result is 0 and not the lone 0xFB.
  s.Seek(1, 2);
  EXPECT_EQ(s.ReadWord(), 0);
  s.Seek(3, 2);
  EXPECT_EQ(s.ReadInt(), 0);
}

TEST(MemorySource, CloseFreesAnOwnedBlockOnceAndStaysClosed) {
  // The third argument hands the block over to the source, which then has to free it.
  auto* s = new LDataSource(new uint8_t[8](), 8, true);
  s->Close();
  EXPECT_FALSE(s->IsOpen());
  EXPECT_EQ(s->GetSize(), 0u);
  uint8_t out[1];
  EXPECT_FALSE(s->ReadAt(out, 0, 1));
  s->Close();
  delete s;  // the sanitizer build catches a second free
  delete new LDataSource(new uint8_t[8](), 8, true);  // and a leak when the destructor does not free
}

TEST(FileSource, WriteModeCreatesAMissingFileThatNeverGrows) {
  TempDir dir;
  std::filesystem::path path = dir.path() / "new.bin";
  LNonCachedFile f;
  ASSERT_TRUE(f.Open(Utf8ToWString(path.string()), LNonCachedFile::ModeRead | LNonCachedFile::ModeWrite));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(f.GetSize(), 0u);
  // The size was fixed at 0 when the file was opened, so even two bytes at the start do not fit.
  EXPECT_EQ(f.Write("ab", 2), 0u);
  EXPECT_FALSE(f.WriteAt("ab", 0, 2));
  EXPECT_FALSE(f.WriteByte(1));
  f.Close();
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(FileSource, ReadOnlyRefusesWritesAndMissingFilesDoNotOpen) {
  TempDir dir;
  std::filesystem::path path = dir.path() / "ten.bin";
  WriteFileBytes(path, "0123456789");
  LNonCachedFile f;
  ASSERT_TRUE(f.Open(Utf8ToWString(path.string()), LNonCachedFile::ModeRead));
  EXPECT_EQ(f.GetSize(), 10u);
  EXPECT_FALSE(f.WriteAt("x", 0, 1));
  EXPECT_EQ(f.Write("x", 1), 0u);
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), "0123456789");

  // The same object may be opened again after Close. A failed open leaves it closed, and without
  // write mode the missing file is not created.
  EXPECT_FALSE(f.Open(Utf8ToWString((dir.path() / "missing").string()), LNonCachedFile::ModeRead));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  EXPECT_FALSE(f.Open(Utf8ToWString(dir.str()), LNonCachedFile::ModeRead));  // a folder is not a file
}

TEST(FileSource, ReadAtLeavesPositionAndFilePointerAlone) {
  TempDir dir;
  std::filesystem::path path = dir.path() / "ten.bin";
  WriteFileBytes(path, "0123456789");
  LNonCachedFile f;
  ASSERT_TRUE(f.Open(Utf8ToWString(path.string()), LNonCachedFile::ModeRead));
  char two[3] = {0};
  // Moves the position to 2 first, so that a change made by the reads at an offset would show.
  EXPECT_EQ(f.Read(two, 2), 2u);
  char out[4] = {0};
  EXPECT_TRUE(f.ReadAt(out, 6, 3));
  EXPECT_STREQ(out, "678");
  EXPECT_FALSE(f.ReadAt(out, 8, 3));
  EXPECT_EQ(f.GetPosition(), 2u);
  EXPECT_EQ(f.ReadByte(), '2');  // the file pointer did not move either
  // A sequential read past the end reads nothing.
  EXPECT_EQ(f.Read(out, 8), 0u);
  EXPECT_EQ(f.GetPosition(), 3u);
  EXPECT_EQ(f.ReadWord(), '3' | ('4' << 8));
}

TEST(FileSource, ReadWriteModeWritesInPlaceAndSeeksUnclamped) {
  TempDir dir;
  std::filesystem::path path = dir.path() / "ten.bin";
  WriteFileBytes(path, "0123456789");
  LNonCachedFile f;
  ASSERT_TRUE(f.Open(Utf8ToWString(path.string()), LNonCachedFile::ModeRead | LNonCachedFile::ModeWrite));
  EXPECT_TRUE(f.WriteAt("AB", 8, 2));
  // 8 + 3 is past the end, so nothing is written and "AB" stays in place.
  EXPECT_FALSE(f.WriteAt("ABC", 8, 3));
  EXPECT_EQ(f.GetPosition(), 0u);
  EXPECT_TRUE(f.WriteDword(0x64636261));
  EXPECT_EQ(f.GetPosition(), 4u);
  EXPECT_EQ(f.Seek(-1, 1), 3u);
  // The amount is added to the end here, 10 + 5 = 15, where the memory source would subtract it.
  EXPECT_EQ(f.Seek(5, 2), 15u);  // the file pointer is not clamped to the size
  EXPECT_EQ(f.Seek(2, 0), 2u);
  EXPECT_EQ(f.Seek(0, 7), 2u);
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), "abcd4567AB");
}

TEST(FileSource, DestroyingThroughTheBaseClosesTheFile) {
  TempDir dir;
  WriteFileBytes(dir.path() / "a", "a");
  int before = OpenDescriptors();
  {
    auto files = std::make_unique<LNonCachedFile[]>(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(files[i].Open(Utf8ToWString((dir.path() / "a").string()), 1));
    // Compared with the count taken beforehand: one more descriptor for each open file.
    EXPECT_EQ(OpenDescriptors(), before + 3);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  LDataSource* source = new LNonCachedFile();
  ASSERT_TRUE(static_cast<LNonCachedFile*>(source)->Open(Utf8ToWString((dir.path() / "a").string()), 1));
  EXPECT_EQ(OpenDescriptors(), before + 1);
  // Deleting through the base pointer must reach the file's own destructor, or the descriptor
  // would stay open.
  delete source;
  EXPECT_EQ(OpenDescriptors(), before);
}
