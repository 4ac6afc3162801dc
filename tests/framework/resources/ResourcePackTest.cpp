/*
 * Builds resource packs in a temporary folder, damages some of them on purpose, opens their blocks
 * and checks what can be looked up and what is logged. A pack goes from entries to an inflated
 * block, then to a compressed stored block, then to a file with a table of blocks, and the damage
 * can be done at each of these stages. Opened blocks go into a registry shared by the whole
 * process, where a lookup prefers the block opened last. A block that fails to open is registered
 * too, but empty. Each test that opens blocks therefore holds a PackEnv, which gives it a log of
 * its own and empties the registry at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/resources/CLResourceFile.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/ResourcePackFormat.h"
#include "support/FileKinds.h"
#include "support/TempDir.h"
#include "tools/pack/PackWriter.h"

namespace {

// A scratch folder that also holds this test's log.
struct PackEnv {
  // The folder comes first because the data path below is taken from it, and members are built in
  // this order.
  TempDir dir;
  ScopedEnv a{"ALLUSERS", nullptr}, b{"ALLUSERSPROFILE", nullptr}, c{"USERPROFILE", nullptr};
  ScopedEnv xdg{"XDG_DATA_HOME", dir.str().c_str()};
  // Runs after all members are set up, so the log is started with the changed environment.
  PackEnv() { InitializeLog(u"Lorvane Games", u"Zemriku"); }
  // The registry outlives a test, so it is emptied here, while the folder with the packs still
  // exists.
  ~PackEnv() { CloseResourceFiles(); }

  // The log so far, as UTF-8.
  std::string LogText() const {
    std::string bytes = ReadFileBytes(WStringToUtf8(LogFilePath()));
    WString units;
    // The log is UTF-16 with the low byte first. The casts to unsigned char keep bytes from 0x80
    // up from turning negative and spilling into the high byte; an odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return WStringToUtf8(units);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string path = dir.str() + "/" + name;
    WriteFileBytes(path, bytes);
    return path;
  }
  std::string WritePack(const std::string& name, const std::vector<PackWriterBlock>& blocks) const {
    std::string error;
    std::string bytes = BuildPack(blocks, &error);
    // An empty result means that the pack could not be built, and the error text says why.
    EXPECT_FALSE(bytes.empty()) << error;
    return Write(name, bytes);
  }
};

WString W(const std::string& s) { return Utf8ToWString(s); }

std::string Bytes(const CLResource* r) {
  std::string out(r->size, '\0');
  // Reads at an offset, so the resource's own position does not move.
  EXPECT_TRUE(r->source->ReadAt(out.data(), 0, r->size));
  return out;
}

// "name=bytes" for every resource of a block, in directory order.
std::vector<std::string> Contents(const CLResourceFile* file) {
  std::vector<std::string> out;
  for (const CLResource* r : file->GetResources()) out.push_back(WStringToUtf8(r->name) + "=" + Bytes(r));
  return out;
}

// The smallest pack with two entries, used as the base for damage. Each entry takes 12 bytes:
// offset, size, a type byte, and a two-letter name with its zero byte. The data area holds 4 + 2 =
// 6 bytes.
const PackWriterBlock TwoEntries = {{"/a", 1, "AAAA"}, {"/b", 0, "BB"}};

// Byte positions in TwoEntries' forms: the inflated block is 46 bytes (header
// 16, entries at 16 and 28, data from 40); the stored block's words are at 0,
// 4, 8, 12; the file's table entry at 4 and 8.
struct Mutation {
  // One hook for each stage of building a pack. An empty hook leaves its stage unchanged.
  std::function<void(std::string&)> inflated, stored, file;
};

// Applies each change before the next stage is built on it. Damage to the inflated block is thus
// compressed into a valid stream and reaches the directory checks, while damage to the stored
// block or the file is not repaired by a later stage.
std::string DamagedPack(const Mutation& m) {
  std::string inflated = BuildInflatedBlock(TwoEntries);
  if (m.inflated) m.inflated(inflated);
  std::string stored = BuildStoredBlock(inflated);
  if (m.stored) m.stored(stored);
  std::string file = AssemblePack({stored});
  if (m.file) m.file(file);
  return file;
}

// Reads four bytes from the given position, which must lie at least four bytes before the end.
uint32_t WordOf(const std::string& s, size_t at) { return PackWord(reinterpret_cast<const uint8_t*>(s.data()) + at); }

// Sets the inflated size word and moves the stream position word with it, so
// the stream still starts right after the header.
std::function<void(std::string&)> ClaimInflatedSize(uint32_t size) {
  // The size is captured by value because the returned function is used after this call has ended.
  // Changing the word at 8 alone would move the start of the stream, and a different check would
  // fail: for 47 the position word has to become 63.
  return [size](std::string& s) {
    PutPackWord(s, 8, size);
    PutPackWord(s, 4, size + 16);
  };
}

}  // namespace

TEST(ResourcePack, OpensABlockAndHandsOutItsBytes) {
  PackEnv env;
  std::string path = env.WritePack("main.pak", {{{"/Fonts/Stylo", 3, "glyphs"}, {std::string("/Caf\xE9"), 2, "x"}},
                                                {{"/Zemriku", 1, "title"}}});
  CLResourceFile* block = OpenResourceFile(W(path), 0);
  ASSERT_TRUE(block->IsInitialized());
  EXPECT_EQ(block->GetPath(), W(path));
  EXPECT_EQ(block->GetIndex(), 0u);
  // The pack stores the name's last letter as the single byte 0xE9; as UTF-8 it becomes the two
  // bytes 0xC3 0xA9.
  EXPECT_EQ(Contents(block), (std::vector<std::string>{"/Fonts/Stylo=glyphs", "/Caf\xC3\xA9=x"}));

  CLResource* stylo = block->GetResourceByIndex(0);
  ASSERT_NE(stylo, nullptr);
  EXPECT_EQ(stylo->GetName(), u"/Fonts/Stylo");
  EXPECT_EQ(stylo->type, static_cast<uint32_t>(ResourceFont));
  EXPECT_EQ(stylo->pack, block);
  EXPECT_EQ(stylo->size, 6u);
  EXPECT_TRUE(stylo->source->IsOpen());
  EXPECT_EQ(stylo->source->GetPosition(), 0u);
  EXPECT_EQ(stylo->source->GetSize(), 6u);
  EXPECT_EQ(stylo->source->accessMode, 3u);
  // The length is given because the data is raw bytes with no promise of a zero at the end.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block->GetResourceData(stylo)), 6), "glyphs");
  // A name byte 0xE9 is the character U+00E9.
  EXPECT_EQ(block->GetResourceByIndex(1)->name, u"/Caf\u00E9");
  EXPECT_NE(FindResource(u"/Caf\u00E9"), nullptr);
  // The index runs from 0, so 2 is just past the last of the two resources and gives null.
  EXPECT_EQ(block->GetResourceByIndex(2), nullptr);
  EXPECT_EQ(FindResource(u"/Zemriku"), nullptr);  // block 1 is not open

  // A path and block number that are already open give back the same object; another block of the
  // same file gets its own.
  EXPECT_EQ(OpenResourceFile(W(path), 0), block);
  CLResourceFile* second = OpenResourceFile(W(path), 1);
  EXPECT_NE(second, block);
  EXPECT_EQ(Bytes(FindResource(u"/Zemriku")), "title");
  // The registry lists blocks in the order they were opened.
  EXPECT_EQ(GetResourceFiles(), (std::vector<CLResourceFile*>{block, second}));

  CloseResourceFiles();
  EXPECT_TRUE(GetResourceFiles().empty());
  EXPECT_EQ(FindResource(u"/Fonts/Stylo"), nullptr);
}

TEST(ResourcePack, AMissingBlockIsLoggedAndRegisteredEmptyOnce) {
  PackEnv env;
  std::string path = env.WritePack("one.pak", {TwoEntries});
  CLResourceFile* block = OpenResourceFile(W(path), 1);
  EXPECT_FALSE(block->IsInitialized());
  EXPECT_TRUE(block->GetResources().empty());
  EXPECT_EQ(block->FindResource(u"/a"), nullptr);
  // The message counts blocks from 1, so index 1 of a pack with one block reads as 2/1.
  std::string line = "ERROR    CLResourceFile::Initialize: Can't read 2/1 file in " + path + "\r\n";
  EXPECT_NE(env.LogText().find(line), std::string::npos) << env.LogText();

  // Asked again, the same empty block comes back without a second try.
  EXPECT_EQ(OpenResourceFile(W(path), 1), block);
  std::string log = env.LogText();
  // The first and last place of the line are the same, so it was logged exactly once.
  EXPECT_EQ(log.find(line), log.rfind(line));
  EXPECT_EQ(GetResourceFiles().size(), 1u);
  EXPECT_EQ(FindResource(u"/a"), nullptr);
  EXPECT_NE(FindResource(u"/a"), OpenResourceFile(W(path), 0)->FindResource(u"/b"));
}

// A name found in several blocks comes from the one opened last, whichever file that is. "/l0m1"
// is in locale block 0 and main block 1; the main block was opened later and wins. "/mainOnly"
// shows that a name missing from the newer blocks is still found in an older one.
TEST(ResourcePack, TheMostRecentlyOpenedBlockWins) {
  PackEnv env;
  std::string main = env.WritePack("main.pak", {{{"/both0", 2, "main0"}, {"/mainOnly", 2, "main0"},
                                                 {"/all", 2, "main0"}},
                                                {{"/l0m1", 2, "main1"}, {"/all", 2, "main1"}}});
  std::string locale = env.WritePack("locale.pak", {{{"/both0", 2, "locale0"}, {"/l0m1", 2, "locale0"},
                                                     {"/all", 2, "locale0"}},
                                                    {{"/all", 2, "locale1"}}});
  // The game's order: main 0, locale 0 at start-up, main 1, locale 1 on the worker.
  OpenResourceFile(W(main), 0);
  OpenResourceFile(W(locale), 0);
  OpenResourceFile(W(main), 1);
  OpenResourceFile(W(locale), 1);
  struct Case {
    const char16_t* name;
    const char* from;
  } cases[] = {{u"/both0", "locale0"}, {u"/l0m1", "main1"}, {u"/all", "locale1"}, {u"/mainOnly", "main0"}};
  for (const Case& c : cases) {
    CLResource* r = FindResource(c.name);
    ASSERT_NE(r, nullptr) << WStringToUtf8(c.name);
    EXPECT_EQ(Bytes(r), c.from) << WStringToUtf8(c.name);
  }
  // Names are compared with their case, so "/ALL" does not match "/all".
  EXPECT_EQ(FindResource(u"/ALL"), nullptr);
  EXPECT_EQ(FindResource(u""), nullptr);
}

TEST(ResourcePack, SmallAndLargeBlocksFindTheSameFirstEntry) {
  PackEnv env;
  // Awkward names on purpose: "/Game/dup" twice, where the first must win, the same letter with
  // and without a slash, and an empty name. The data says which entry was found.
  PackWriterBlock names = {{"n", 2, "own folder"},     {"/n", 2, "root"},         {"/Game/dup", 2, "first"},
                           {"/Game/Case", 2, "case"},  {"/Game/dup", 2, "second"}, {"n/x", 2, "under n"},
                           {"/Game/Sub/deep", 2, "deep"}, {"", 2, "empty name"}};
  struct Case {
    const char16_t* name;
    // Folder names are not resources, so "/Game" is not found although entries lie below it.
    const char* found;  // null: not found
  } cases[] = {{u"n", "own folder"}, {u"/n", "root"},          {u"/Game/dup", "first"}, {u"/Game/Case", "case"},
               {u"/Game/case", nullptr}, {u"/game/Case", nullptr}, {u"n/x", "under n"}, {u"/Game/Sub/deep", "deep"},
               {u"/Game", nullptr},  {u"/Game/Sub", nullptr},  {u"/Game/dup/", nullptr}, {u"x", nullptr},
               {u"", "empty name"}};
  // The same lookups run on a block of 8 entries and on one of 128, which must give the same
  // answers.
  for (size_t fillers : {size_t(0), size_t(120)}) {
    PackWriterBlock block = names;
    // The fillers go behind the named entries and into a folder of their own, so the earlier
    // entries and folders keep their order.
    for (size_t i = 0; i < fillers; ++i) block.push_back({"/Game/Sushi/" + std::to_string(i), 2, "filler"});
    std::string path = env.WritePack("pack" + std::to_string(fillers) + ".pak", {block});
    CLResourceFile* file = OpenResourceFile(W(path), 0);
    ASSERT_EQ(file->GetResources().size(), block.size());
    for (const Case& c : cases) {
      CLResource* r = file->FindResource(c.name);
      if (!c.found) {
        EXPECT_EQ(r, nullptr) << fillers << " " << WStringToUtf8(c.name);
        continue;
      }
      ASSERT_NE(r, nullptr) << fillers << " " << WStringToUtf8(c.name);
      EXPECT_EQ(Bytes(r), c.found) << fillers << " " << WStringToUtf8(c.name);
    }
    // Folders in order of their first resource, members in directory order.
    std::vector<std::string> folders;
    for (const ResourceFolder& f : file->GetFolders())
      folders.push_back(WStringToUtf8(f.name) + ":" + std::to_string(f.resources.size()));
    // "n" has no slash and so names its own folder, which it shares with "n/x". "/Game" counts
    // three, since both entries called "/Game/dup" are kept. The root's folder name is empty.
    std::vector<std::string> expected = {"n:2", ":2", "/Game:3", "/Game/Sub:1"};
    if (fillers) expected.push_back("/Game/Sushi:120");
    EXPECT_EQ(folders, expected);
    // "" has no '/' and is its own folder name, the same as the root's.
    EXPECT_EQ(file->GetFolders()[1].resources[1]->name, u"");
  }
}

TEST(ResourcePack, PrefixSearchCoversSubfoldersInDirectoryOrder) {
  PackEnv env;
  std::string path = env.WritePack("p.pak", {{{"/Game/Board/a", 2, ""}, {"/Gamer", 2, ""}, {"/Game/b", 2, ""},
                                              {"/Menu/x", 2, ""}, {"/Game", 2, ""}, {"/Game/Board/c", 2, ""}}});
  CLResourceFile* file = OpenResourceFile(W(path), 0);
  auto names = [&](const char16_t* prefix) {
    std::vector<std::string> out;
    for (CLResource* r : file->FindResourcesByPrefix(prefix)) out.push_back(WStringToUtf8(r->name));
    return out;
  };
  // The prefix is compared as plain text, so its closing slash is what keeps "/Gamer" and "/Game"
  // out. The result follows the directory, and "/Game/b" stays between the two Board entries.
  EXPECT_EQ(names(u"/Game/"), (std::vector<std::string>{"/Game/Board/a", "/Game/b", "/Game/Board/c"}));
  EXPECT_EQ(names(u"/Game/Board/"), (std::vector<std::string>{"/Game/Board/a", "/Game/Board/c"}));
  EXPECT_EQ(names(u"/Game/Board/a/"), std::vector<std::string>{});
  // An empty prefix matches all six entries.
  EXPECT_EQ(names(u"").size(), 6u);
  EXPECT_EQ(names(u"/game/"), std::vector<std::string>{});
}

TEST(ResourcePack, DamagedBlocksAreLoggedAndStayEmpty) {
  PackEnv env;
  // Each case breaks one rule of the intact pack. There the directory takes 24 bytes from 16 and
  // the data 6 bytes from 40, so a directory size of 31 ends at 16 + 31 = 47 and a data size of 7
  // ends at 40 + 7 = 47, both past 46. The stream starts at its position word less the inflated
  // size, 62 - 46 = 16; a word of 63 moves it to 17, and its end past the block. A compressed size
  // of 0xFFFFFFFF gives 16 + 4294967295 = 4294967311.
  struct Case {
    const char* what;
    Mutation mutation;
    const char* line;  // after "ERROR    CLResourceFile::Initialize: "; %p stands for the path
  } cases[] = {
      {"empty file", {nullptr, nullptr, [](std::string& f) { f.clear(); }}, "Can't read resource file - %p"},
      {"block count cut", {nullptr, nullptr, [](std::string& f) { f.resize(3); }}, "Can't read resource file - %p"},
      {"no blocks", {nullptr, nullptr, [](std::string& f) { PutPackWord(f, 0, 0); }}, "Can't read 1/0 file in %p"},
      {"table cut", {nullptr, nullptr, [](std::string& f) { f.resize(8); }}, "Can't read resource file - %p"},
      {"block offset past the file",
       {nullptr, nullptr, [](std::string& f) { PutPackWord(f, 4, static_cast<uint32_t>(f.size() + 1)); }},
       "Can't read resource file - %p"},
      {"block at the very end",
       {nullptr, nullptr, [](std::string& f) { PutPackWord(f, 4, static_cast<uint32_t>(f.size())); }},
       "Block 1/1 of %p is damaged - block holds 0 bytes, fewer than its 16-byte header"},
      {"stored size under the header", {nullptr, nullptr, [](std::string& f) { PutPackWord(f, 8, 15); }},
       "Block 1/1 of %p is damaged - block holds 15 bytes"},
      {"stream position below the inflated size", {nullptr, [](std::string& s) { PutPackWord(s, 4, 45); }, nullptr},
       "Block 1/1 of %p is damaged - stream position word 45 is below the inflated size 46"},
      {"stream starts too late", {nullptr, [](std::string& s) { PutPackWord(s, 4, 46 + 17); }, nullptr},
       "Block 1/1 of %p is damaged - compressed stream ends at"},
      {"compressed size past the block",
       {nullptr, [](std::string& s) { PutPackWord(s, 12, WordOf(s, 12) + 1); }, nullptr},
       "Block 1/1 of %p is damaged - compressed stream ends at"},
      {"compressed size 0xFFFFFFFF", {nullptr, [](std::string& s) { PutPackWord(s, 12, 0xFFFFFFFFu); }, nullptr},
       "Block 1/1 of %p is damaged - compressed stream ends at 4294967311"},
      {"stream bytes broken", {nullptr, [](std::string& s) { s[16] ^= 0x55; }, nullptr},
       "Block 1/1 of %p is damaged - compressed stream does not inflate (zlib error -3)"},
      {"stream cut short", {nullptr, [](std::string& s) { PutPackWord(s, 12, WordOf(s, 12) - 5); }, nullptr},
       "Block 1/1 of %p is damaged - compressed stream does not inflate"},
      {"inflated size too large", {nullptr, ClaimInflatedSize(47), nullptr},
       "Block 1/1 of %p is damaged - stream inflates to 46 bytes instead of 47"},
      {"inflated size too small", {nullptr, ClaimInflatedSize(45), nullptr},
       "Block 1/1 of %p is damaged - compressed stream does not inflate (zlib error -5)"},
      {"inflated size under the header", {nullptr, ClaimInflatedSize(15), nullptr},
       "Block 1/1 of %p is damaged - inflated size 15 is smaller than the block header"},
      {"inflated size over the cap", {nullptr, ClaimInflatedSize(PackMaxInflatedSize + 1), nullptr},
       "Block 1/1 of %p is damaged - inflated size 536870913 is over the limit of 536870912"},
      {"inflated size beyond what deflate gives",
       {nullptr, [](std::string& s) { ClaimInflatedSize(WordOf(s, 12) * 1040 + 65)(s); }, nullptr},
       "Block 1/1 of %p is damaged - inflated size 39585 cannot come from 38 compressed bytes"},
      {"directory past the block", {[](std::string& i) { PutPackWord(i, 4, 31); }, nullptr, nullptr},
       "Block 1/1 of %p is damaged - directory ends at 47, past the inflated size 46"},
      {"directory offset wraps",
       {[](std::string& i) {
          // In 32 bits this sum would wrap to 0x10 and seem to lie inside the block. The expected
          // message shows the full sum, 4294967280 + 32 = 4294967312.
          PutPackWord(i, 0, 0xFFFFFFF0u);
          PutPackWord(i, 4, 0x20);
        },
        nullptr, nullptr},
       "Block 1/1 of %p is damaged - directory ends at 4294967312"},
      {"data area past the block", {[](std::string& i) { PutPackWord(i, 12, 7); }, nullptr, nullptr},
       "Block 1/1 of %p is damaged - data area ends at 47"},
      {"data offset wraps",
       {[](std::string& i) {
          // Wraps to 1 in 32 bits; the message must show 4294967297.
          PutPackWord(i, 8, 0xFFFFFFFFu);
          PutPackWord(i, 12, 2);
        },
        nullptr, nullptr},
       "Block 1/1 of %p is damaged - data area ends at 4294967297"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new file name for each case, because opening a known path and block again would return the
    // earlier block without reading anything.
    std::string path = env.Write("bad" + std::to_string(n++) + ".pak", DamagedPack(c.mutation));
    CLResourceFile* file = OpenResourceFile(W(path), 0);
    EXPECT_FALSE(file->IsInitialized()) << c.what;
    EXPECT_TRUE(file->GetResources().empty()) << c.what;
    // This lookup goes through all blocks opened so far, so it also shows that none of the earlier
    // cases left an entry behind.
    EXPECT_EQ(FindResource(u"/a"), nullptr) << c.what;
    std::string line = std::string("ERROR    CLResourceFile::Initialize: ") + c.line;
    // Replaces the first %p, if there is one. The path also ties the line to its case, since the
    // log grows through the whole loop.
    if (line.find("%p") != std::string::npos) line.replace(line.find("%p"), 2, path);
    EXPECT_NE(env.LogText().find(line), std::string::npos) << c.what << "\n" << env.LogText();
  }
  // Failed blocks are registered as well, one for each case.
  EXPECT_EQ(GetResourceFiles().size(), std::size(cases));
}

TEST(ResourcePack, DamagedEntriesAreSkippedWithAWarning) {
  PackEnv env;
  // Damage that costs single entries or nothing, while the block still opens. Byte 39 is the zero
  // that ends "/b". A directory of 18 bytes ends at 34, inside the second entry, which starts at
  // 28 and needs 12 bytes, so "/a" is kept and a warning is given. Four bytes left over behind
  // complete entries are passed over without one.
  struct Case {
    const char* what;
    Mutation mutation;
    std::vector<std::string> kept;
    const char* warning;  // null: no warning
  } cases[] = {
      {"name without its zero byte", {[](std::string& i) { i[39] = 'x'; }, nullptr, nullptr}, {"/a=AAAA"},
       "WARNING  CLResourceFile::Initialize: Skipped a damaged entry of block 1/1 of %p - entry 1 at 28 has no end "
       "to its name inside the directory"},
      {"entry cut by the directory's end", {[](std::string& i) { PutPackWord(i, 4, 18); }, nullptr, nullptr},
       {"/a=AAAA"}, "entry 1 at 28 runs past the end of the directory"},
      {"stored size past the end of the file",
       {nullptr, nullptr, [](std::string& f) { PutPackWord(f, 8, WordOf(f, 8) + 100); }},
       {"/a=AAAA", "/b=BB"}, "WARNING  CLResourceFile::Initialize: Resource file can't be read completely - %p"},
      {"directory of size 0", {[](std::string& i) { PutPackWord(i, 4, 0); }, nullptr, nullptr}, {}, nullptr},
      {"directory of 3 bytes at 0",
       {[](std::string& i) {
          // Three bytes are too few for any entry, so the block opens with no resources and logs
          // nothing.
          PutPackWord(i, 0, 0);
          PutPackWord(i, 4, 3);
        },
        nullptr, nullptr},
       {}, nullptr},
      {"four spare bytes after the last entry", {[](std::string& i) { PutPackWord(i, 4, 28); }, nullptr, nullptr},
       {"/a=AAAA", "/b=BB"}, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The log so far, so that just the text added by this case is looked at.
    std::string before = env.LogText();
    std::string path = env.Write("entries" + std::to_string(n++) + ".pak", DamagedPack(c.mutation));
    CLResourceFile* file = OpenResourceFile(W(path), 0);
    EXPECT_TRUE(file->IsInitialized()) << c.what;
    EXPECT_EQ(Contents(file), c.kept) << c.what;
    std::string added = env.LogText().substr(before.size());
    if (!c.warning) {
      // A case without an expected warning must add nothing at all to the log.
      EXPECT_EQ(added, "") << c.what;
      continue;
    }
    std::string line = c.warning;
    if (line.find("%p") != std::string::npos) line.replace(line.find("%p"), 2, path);
    EXPECT_NE(added.find(line), std::string::npos) << c.what << "\n" << added;
    // Skipping an entry is a warning; an error line would mean that the block was given up.
    EXPECT_EQ(added.find("ERROR"), std::string::npos) << c.what;
  }
}

TEST(ResourcePackOpen, APackThatIsNoPlainFileIsLoggedAndLeftEmpty) {
  PackEnv env;
  std::vector<std::pair<std::string, std::string>> paths = {{"missing", env.dir.str() + "/none.pak"}};
  int n = 0;
  for (const FileKindCase& c : HostileFileKinds()) {
    paths.push_back({c.name, env.dir.str() + "/kind" + std::to_string(n++) + ".pak"});
    // Puts something other than a plain file at the path before it is opened.
    MakeFileKind(paths.back().second, c.kind);
  }
  for (const auto& [what, path] : paths) {
    CLResourceFile* file = OpenResourceFile(W(path), 0);  // returns: a pipe must not block it
    EXPECT_FALSE(file->IsInitialized()) << what;
    // The line must end right after the path, so the message carries no further reason.
    EXPECT_NE(env.LogText().find("ERROR    CLResourceFile::Initialize: Can't read resource file - " + path + "\r\n"),
              std::string::npos)
        << what;
  }
  // A link to a plain pack is followed.
  const std::string pack = env.WritePack("real.pak", {TwoEntries});
  std::filesystem::create_symlink(pack, env.dir.path() / "link.pak");
  EXPECT_EQ(Contents(OpenResourceFile(W(env.dir.str() + "/link.pak"), 0)),
            (std::vector<std::string>{"/a=AAAA", "/b=BB"}));
}

TEST(ResourcePackOpen, AnEntryOutsideItsDataAreaIsSkippedWithAWarning) {
  PackEnv env;
  struct Case {
    // Both values are relative to the data area of 6 bytes: 5 + 2 and 0 + 7 end at 7, and an empty
    // entry at 7 starts outside. The last two wrap to 1 in 32 bits and must be refused all the
    // same.
    uint32_t offset, size;
  } cases[] = {{5, 2}, {0, 7}, {7, 0}, {0xFFFFFFFFu, 2}, {2, 0xFFFFFFFFu}};
  int n = 0;
  for (const Case& c : cases) {
    std::string path = env.Write("ptr" + std::to_string(n++) + ".pak",
                                 DamagedPack({[&](std::string& i) {
                                                PutPackWord(i, 28, c.offset);  // the second entry, "/b"
                                                // The entry starts at 28 with its offset, and its
                                                // size follows at 32.
                                                PutPackWord(i, 32, c.size);
                                              },
                                              nullptr, nullptr}));
    const std::size_t before = env.LogText().size();
    CLResourceFile* file = OpenResourceFile(W(path), 0);
    EXPECT_TRUE(file->IsInitialized());
    EXPECT_EQ(Contents(file), std::vector<std::string>{"/a=AAAA"}) << c.offset << "+" << c.size;
    EXPECT_EQ(file->FindResource(u"/b"), nullptr);
    // The entry before the damaged one keeps its index and is still found by name.
    EXPECT_EQ(file->FindResource(u"/a"), file->GetResourceByIndex(0));
    const std::string added = env.LogText().substr(before);
    EXPECT_NE(added.find("WARNING  CLResourceFile::Initialize: Skipped a damaged entry of block 1/1 of " + path +
                         " - /b lies outside the data area"),
              std::string::npos)
        << added;
    EXPECT_EQ(added.find("ERROR"), std::string::npos) << added;
  }
  // Right up to the end is still inside.
  std::string path = env.Write("edge.pak", DamagedPack({[](std::string& i) {
                                                          PutPackWord(i, 28, 6);
                                                          // An empty entry at 6, exactly the end of the data
                                                          // area, is accepted and reads as no bytes.
                                                          PutPackWord(i, 32, 0);
                                                        },
                                                        nullptr, nullptr}));
  EXPECT_EQ(Contents(OpenResourceFile(W(path), 0)), (std::vector<std::string>{"/a=AAAA", "/b="}));
}

// The start-up's check of a pack's tables, before any block is inflated.
TEST(ResourcePackCheck, APackCutShortOrWithADamagedBlockHeaderFailsTheCheck) {
  std::string error;
  const std::string pack = BuildPack({TwoEntries, {{"/c", 0, "CCC"}}}, &error);
  ASSERT_FALSE(pack.empty()) << error;
  auto check = [](const std::string& bytes, uint32_t index, WString* problem = nullptr) {
    // The source needs bytes it may change, and this copy lives until the check has returned.
    std::string copy = bytes;
    LDataSource source(reinterpret_cast<uint8_t*>(copy.data()), static_cast<uint32_t>(copy.size()));
    return CheckPackBlockPlace(source, index, problem);
  };
  EXPECT_TRUE(check(pack, 0) && check(pack, 1));
  // Cut anywhere, the pack loses part of a block or of its tables.
  for (size_t cut = 0; cut < pack.size(); ++cut)
    EXPECT_FALSE(check(pack.substr(0, cut), 0) && check(pack.substr(0, cut), 1)) << "cut at " << cut;

  // The file begins with the block count at 0, followed by an offset and a size for each block:
  // the first pair at 4 and 8, the second at 12 and 16.
  const uint32_t second = PackWord(reinterpret_cast<const uint8_t*>(pack.data()) + 12);  // block 2's offset
  struct Case {
    const char* what;
    // The position is counted from the start of the file. With two table entries the first block
    // begins at 4 + 2 * 8 = 20, so 20 + 8 is its inflated size word.
    uint32_t at, value, index;
    const char* problem;
  } cases[] = {
      {"no second block", 0, 1, 1, "it holds 1 blocks, not block 2"},
      {"block past the file", 16, 0x7FFFFFFF, 1, "block 2 ends past the end of the file"},
      {"block under its header", 16, 8, 1, "block 2 holds 8 bytes, fewer than its 16-byte header"},
      {"stream before the block", second + 4, 0, 1, "stream position word 0 is below the inflated size"},
      {"stream past the block", second + 12, 0x100000, 1, "compressed stream ends at"},
      {"inflated size above its stream word", 20 + 8, 0x40000000, 0, "is below the inflated size 1073741824"},
  };
  for (const Case& c : cases) {
    std::string damaged = pack;
    PutPackWord(damaged, c.at, c.value);
    WString problem;
    EXPECT_FALSE(check(damaged, c.index, &problem)) << c.what;
    // The expected text is a part of the message, so the figures that depend on the compressed
    // size can be left out.
    EXPECT_NE(WStringToUtf8(problem).find(c.problem), std::string::npos) << c.what << ": " << WStringToUtf8(problem);
  }
}

TEST(ResourcePackThreads, LookupsNeverSeeAHalfOpenedBlock) {
  PackEnv env;
  constexpr int Blocks = 40;
  std::vector<PackWriterBlock> blocks;
  for (int i = 0; i < Blocks; ++i) {
    PackWriterBlock block;
    // The data of each entry is the number of its block, so a reader can tell which block
    // answered.
    for (int j = 0; j < 150; ++j) block.push_back({"/Game/" + std::to_string(j), 2, std::to_string(i)});
    // Added last, so a block that shows this name but not all 151 entries would have been
    // published too early.
    block.push_back({"/latest", 2, std::to_string(i)});
    blocks.push_back(block);
  }
  std::string path = env.WritePack("many.pak", blocks);
  // Opened before the worker starts, so the lookup below has a block to find from its first pass
  // on.
  OpenResourceFile(W(path), 0);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 1; i < Blocks; ++i) OpenResourceFile(W(path), static_cast<uint32_t>(i));
    // The release here pairs with the acquire in the loop, so the main thread sees the worker's
    // openings once it sees the flag.
    done.store(true, std::memory_order_release);
  });
  int last = 0;
  while (!done.load(std::memory_order_acquire)) {
    CLResource* r = FindResource(u"/latest");
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->pack->IsInitialized());
    int seen = std::stoi(Bytes(r));
    // The newest block wins a lookup and the worker opens them in rising order, so the number seen
    // may repeat or jump ahead but never fall.
    ASSERT_GE(seen, last);  // blocks appear in opening order, whole
    ASSERT_EQ(r->pack->GetResources().size(), 151u);
    last = seen;
  }
  worker.join();
  // After the join all 40 blocks are open, so the last one, number 39, must answer.
  EXPECT_EQ(Bytes(FindResource(u"/latest")), std::to_string(Blocks - 1));
}
