// The pack tool, run as the content build runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "framework/resources/LDataSource.h"
#include "framework/resources/ResourcePackFormat.h"
#include "support/TempDir.h"

namespace {

// A status of -1 means the tool did not exit normally, so it can match none of the codes 0, 1 and
// 2 that the tests expect.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Builds one shell command with the program and each argument in single quotes, which keeps spaces
// intact but means no argument may itself contain a single quote. ZEMPACK_PATH must be a string
// literal, as it is joined to its neighbours at compile time. Both output files are overwritten by
// the next run in the same folder, so their contents are read into the result before returning.
ToolRun RunZemPack(const TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "'" ZEMPACK_PATH "'";
  for (const std::string& a : args) command += " '" + a + "'";
  std::string outPath = dir.str() + "/tool.out", errPath = dir.str() + "/tool.err";
  command += " >'" + outPath + "' 2>'" + errPath + "'";
  int raw = std::system(command.c_str());
  ToolRun run;
  // std::system gives a wait status, not the exit code, and WEXITSTATUS has a meaning only after
  // WIFEXITED has said yes.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  return run;
}

// Reads every block through the game's reader: (block, name, type, bytes) rows.
std::vector<std::string> ReadBack(const std::string& pack) {
  // LDataSource is given a non-const pointer, so it works on a local copy that lives as long as
  // the reader does.
  std::string copy = pack;
  LDataSource file(reinterpret_cast<uint8_t*>(copy.data()), static_cast<uint32_t>(copy.size()));
  std::vector<std::string> rows;
  // The block count is not known here, so the loop runs until NoSuchBlock. Any other status but Ok
  // fails the test and also stops the loop, because the block's contents could not be used.
  for (uint32_t index = 0;; ++index) {
    PackBlock block;
    PackBlockStatus status = ReadPackBlock(file, index, block);
    if (status == PackBlockStatus::NoSuchBlock) break;
    EXPECT_EQ(status, PackBlockStatus::Ok) << "block " << index;
    if (status != PackBlockStatus::Ok) break;
    EXPECT_FALSE(block.shortRead);
    WString problem;
    for (const PackDirectoryEntry& e : ReadPackDirectory(block, &problem)) {
      EXPECT_TRUE(PackEntryFitsData(block, e));
      // Entry offsets count from the start of the block's data, not from the start of the inflated
      // bytes, hence the added dataOffset.
      const char* bytes = reinterpret_cast<const char*>(block.inflated.get()) + block.dataOffset + e.offset;
      rows.push_back(std::to_string(index) + " " + WStringToUtf8(e.name) + " " + std::to_string(e.type) + " " +
                     std::string(bytes, e.size));
    }
    EXPECT_TRUE(problem.empty());
  }
  return rows;
}

}  // namespace

TEST(ZemPack, ListFileRoundTripsThroughTheGamesReader) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "art");
  WriteFileBytes(dir.path() / "art/stylo.fnt", "glyphs");
  WriteFileBytes(dir.path() / "art/logo.png", std::string(3000, 'L'));
  WriteFileBytes(dir.path() / "art/empty.bin", "");
  WriteFileBytes(dir.path() / "late.txt", "late");
  // The list mixes a comment, a blank line, a CRLF ending, an empty file and one name in two
  // blocks. RunZemPack doesn't change directory, so finding art/stylo.fnt shows that file paths
  // are taken relative to the list.
  WriteFileBytes(dir.path() / "list.tsv",
                 "# fonts first\n"
                 "/Fonts/Stylo\t3\t0\tart/stylo.fnt\n"
                 "\n"
                 "/Lorvane\t1\t0\tart/logo.png\r\n"
                 "/Empty\t2\t0\tart/empty.bin\n"
                 "/Fonts/Stylo\t2\t2\tlate.txt\n");
  std::string pak = dir.str() + "/out.pak";
  ToolRun create = RunZemPack(dir, {"create", pak, dir.str() + "/list.tsv"});
  ASSERT_EQ(create.status, 0) << create.err;

  // Block 1 has no entry and is written empty.
  EXPECT_EQ(ReadBack(ReadFileBytes(pak)),
            (std::vector<std::string>{"0 /Fonts/Stylo 3 glyphs", "0 /Lorvane 1 " + std::string(3000, 'L'),
                                      "0 /Empty 2 ", "2 /Fonts/Stylo 2 late"}));

  ToolRun list = RunZemPack(dir, {"list", pak});
  ASSERT_EQ(list.status, 0) << list.err;
  // Offsets add up the sizes before them within a block: 0, then 6 after "glyphs", then 6 + 3000 =
  // 3006. The empty entry still gets a row, and block 2 starts again at 0.
  EXPECT_EQ(list.out,
            "block\tname\ttype\tsize\toffset\n"
            "0\t/Fonts/Stylo\t3\t6\t0\n"
            "0\t/Lorvane\t1\t3000\t6\n"
            "0\t/Empty\t2\t0\t3006\n"
            "2\t/Fonts/Stylo\t2\t4\t0\n");

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"/Fonts/Stylo", "late"}, {"/Lorvane", std::string(3000, 'L')}, {"/Empty", ""}};
  // /Fonts/Stylo is in blocks 0 and 2, and "late" proves that the later one wins. All cases
  // extract to the same path, so the last one also checks that an empty resource replaces the 3000
  // bytes left there.
  for (const Case& c : cases) {
    std::string out = dir.str() + "/extracted";
    ToolRun extract = RunZemPack(dir, {"extract", pak, c.name, out});
    ASSERT_EQ(extract.status, 0) << c.name << ": " << extract.err;
    EXPECT_EQ(ReadFileBytes(out), c.bytes) << c.name;
  }
  // Only the case differs from a stored name, so lookup must be case-sensitive.
  ToolRun missing = RunZemPack(dir, {"extract", pak, "/fonts/stylo", dir.str() + "/x"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no resource named \"/fonts/stylo\""), std::string::npos) << missing.err;
}

TEST(ZemPack, FolderGivesNamesWithoutExtensionAndTypesByExtension) {
  TempDir dir;
  std::filesystem::path src = dir.path() / "src";
  std::filesystem::create_directories(src / "Game/Board");
  // Each file contains its own relative path, so a row with the bytes of another file stands out
  // at once.
  for (const char* f : {"Game/Board/workplace.png", "Game/Sushi.JPG", "Game/photo.jpeg", "voice.ogg", "Zemriku.jpg",
                        "noext", "Game/x.tar.gz"})
    WriteFileBytes(src / f, f);
  std::string pak = dir.str() + "/out.pak";
  ToolRun create = RunZemPack(dir, {"create", pak, src.string()});
  ASSERT_EQ(create.status, 0) << create.err;
  // Everything goes to block 0 in byte order of the names, capitals before small letters, whatever
  // order the files were created in. Only the last extension is dropped, so x.tar.gz becomes
  // x.tar, and .JPG counts the same as .jpg.
  EXPECT_EQ(ReadBack(ReadFileBytes(pak)),
            (std::vector<std::string>{"0 /Game/Board/workplace 1 Game/Board/workplace.png",
                                      "0 /Game/Sushi 0 Game/Sushi.JPG", "0 /Game/photo 0 Game/photo.jpeg",
                                      "0 /Game/x.tar 2 Game/x.tar.gz", "0 /Zemriku 0 Zemriku.jpg",
                                      "0 /noext 2 noext", "0 /voice 2 voice.ogg"}));

  // Same input, same bytes, from a folder and from a list.
  std::string again = dir.str() + "/again.pak";
  ASSERT_EQ(RunZemPack(dir, {"create", again, src.string()}).status, 0);
  EXPECT_EQ(ReadFileBytes(pak), ReadFileBytes(again));
  // Written only after both folder packs, because it lies inside src and would change what that
  // folder contains.
  WriteFileBytes(src / "list.tsv", "/a\t1\t0\tnoext\n/b\t2\t1\tvoice.ogg\n");
  ASSERT_EQ(RunZemPack(dir, {"create", pak, (src / "list.tsv").string()}).status, 0);
  ASSERT_EQ(RunZemPack(dir, {"create", again, (src / "list.tsv").string()}).status, 0);
  EXPECT_EQ(ReadFileBytes(pak), ReadFileBytes(again));
}

TEST(ZemPack, RefusesBadListsWithTheLineAndWritesNothing) {
  TempDir dir;
  WriteFileBytes(dir.path() / "f", "x");
  struct Case {
    std::string list;
    std::string message;
  } cases[] = {
      {"/a\t1\t0\n", "list.tsv:1: expected name<TAB>type<TAB>block<TAB>file"},
      {"/a\t1\t0\tf\textra\n", "list.tsv:1: expected"},
      {"# ok\n/a\t256\t0\tf\n", "list.tsv:2: type must be a number from 0 to 255"},
      {"/a\tone\t0\tf\n", "type must be a number"},
      {"/a\t-1\t0\tf\n", "type must be a number"},
      {"/a\t1\t1024\tf\n", "block must be a number from 0 to 1023"},
      {"/a\t1\t99999999999\tf\n", "block must be a number"},
      {"/a\t1\t0\tmissing\n", "cannot read"},
      {"/a\t1\t0\t\n", "no file named"},
      {"\t1\t0\tf\n", "empty resource name"},
      {"/a\t1\t0\tf\n/a\t0\t0\tf\n", "list.tsv:2: \"/a\" is already in block 0"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir.path() / "list.tsv", c.list);
    std::string pak = dir.str() + "/out.pak";
    ToolRun run = RunZemPack(dir, {"create", pak, dir.str() + "/list.tsv"});
    EXPECT_EQ(run.status, 1) << c.list;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.list << " -> " << run.err;
    // The cases share one output path, so this holds only while none of them creates it; the list
    // that succeeds therefore comes after the loop.
    EXPECT_FALSE(std::filesystem::exists(pak)) << c.list;
  }
  // The same name in two blocks is fine: the later block overrides it.
  WriteFileBytes(dir.path() / "list.tsv", "/a\t1\t0\tf\n/a\t1\t1\tf\n");
  EXPECT_EQ(RunZemPack(dir, {"create", dir.str() + "/out.pak", dir.str() + "/list.tsv"}).status, 0);
}

TEST(ZemPack, RefusesDamagedPacksAndWrongUsage) {
  TempDir dir;
  WriteFileBytes(dir.path() / "f", "some bytes");
  // Two blocks are needed so that cutting the tail leaves block 0 whole and the error has to name
  // block 1.
  WriteFileBytes(dir.path() / "list.tsv", "/a\t1\t0\tf\n/b\t1\t1\tf\n");
  std::string good = dir.str() + "/good.pak";
  ASSERT_EQ(RunZemPack(dir, {"create", good, dir.str() + "/list.tsv"}).status, 0);
  std::string bytes = ReadFileBytes(good);

  // The last case keeps the first 36 bytes and replaces the rest with as many 'x', so the length
  // is unchanged and the failure comes from inflating, not from a size check.
  struct Case {
    const char* what;
    std::string pack;
    std::string message;
  } cases[] = {
      {"empty file", "", "too short to be a pack"},
      {"cut in the table", bytes.substr(0, 10), "block 0: its table entry or bytes lie outside the file"},
      {"cut in the last block", bytes.substr(0, bytes.size() - 3), "block 1: the file ends before the block does"},
      {"no zlib stream", bytes.substr(0, 20 + 16) + std::string(bytes.size() - 36, 'x'), "does not inflate"},
  };
  for (const Case& c : cases) {
    std::string pak = dir.str() + "/bad.pak";
    WriteFileBytes(pak, c.pack);
    // Both commands must give the same error. With the last block cut, extract has to fail
    // although /a sits in the intact block 0.
    for (std::vector<std::string> args : {std::vector<std::string>{"list", pak},
                                          std::vector<std::string>{"extract", pak, "/a", dir.str() + "/out"}}) {
      ToolRun run = RunZemPack(dir, args);
      EXPECT_EQ(run.status, 1) << c.what << " " << args[0];
      EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << " " << args[0] << " -> " << run.err;
    }
  }
  EXPECT_EQ(RunZemPack(dir, {"list", dir.str() + "/none.pak"}).status, 1);
  // Wrong usage exits with 2, while a pack that cannot be read exits with 1.
  EXPECT_EQ(RunZemPack(dir, {}).status, 2);
  EXPECT_EQ(RunZemPack(dir, {"list"}).status, 2);
  ToolRun help = RunZemPack(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zempack create <out.pak> <list.tsv>"), std::string::npos);
}
