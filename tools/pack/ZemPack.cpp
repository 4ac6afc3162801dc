// zempack: builds, lists and unpacks the game's resource packs. It reads
// packs with the game's own reader, so what it accepts the game accepts.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/resources/LNonCachedFile.h"
#include "framework/resources/ResourcePackFormat.h"
#include "framework/base/WString.h"
#include "tools/pack/PackWriter.h"

namespace fs = std::filesystem;

namespace {

// Blocks are few (the game opens 0 and 1); a larger index in a list is a typo.
constexpr unsigned long MaxBlockIndex = 1023;

// Printed to stdout on request and to stderr on wrong usage. The block limit is spelled out here
// by hand, so it must change together with MaxBlockIndex.
const char* const HelpText =
    "usage:\n"
    "  zempack create <out.pak> <list.tsv>\n"
    "      One resource per line: name<TAB>type<TAB>block<TAB>file\n"
    "      type: the entry's type byte (0 picture, 1 picture with alpha, 3 font, 2 other data);\n"
    "      block: the block index, 0 to 1023 (blocks without entries are written empty);\n"
    "      file: a path relative to the list file's folder.\n"
    "      Blank lines and lines starting with '#' are ignored. Entries keep the list's order.\n"
    "  zempack create <out.pak> <folder>\n"
    "      Every regular file below the folder, in byte order of its relative path, goes into\n"
    "      block 0 as \"/\" + its relative path without its extension; type 1 for .png, 0 for\n"
    "      .jpg and .jpeg (any case), 2 otherwise.\n"
    "  zempack list <pak>\n"
    "      Prints block, name, type, size and offset (in the block's data area) of every entry.\n"
    "  zempack extract <pak> <name> <outfile>\n"
    "      Writes the bytes of the entry the game would find under <name>: the last block\n"
    "      first, the first entry of that name within a block.\n"
    "Names are stored byte for byte and compared exactly (case counts); a name may appear\n"
    "only once in a block. The same input always gives the same pack. Exit status 0 on\n"
    "success, 1 on bad input or a damaged pack, 2 on wrong usage.\n";

// Not derived from std::exception, so main needs a handler of its own for it.
struct ToolError {
  std::string message;
};

// Being noreturn, it can end a function that returns a value, as in Extract, and a switch case, as
// in LoadPack.
[[noreturn]] void Fail(const std::string& message) { throw ToolError{message}; }

std::string ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) Fail("cannot read " + path.string() + ": not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  std::ostringstream bytes;
  // An empty file sets the fail bit on `bytes`, not on `in`, so it is read as an empty string and
  // not reported as an error.
  bytes << in.rdbuf();
  if (in.bad()) Fail("cannot read " + path.string());
  return bytes.str();
}

// Written beside the target and renamed over it, so a failed run never
// leaves a half-written pack behind.
void WriteWholeFile(const fs::path& path, const std::string& bytes) {
  fs::path temp = path;
  // The suffix is appended, giving "game.pak.tmp" for "game.pak". The same folder means the rename
  // stays within one file system.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the test below also catches a disk that fills up
    // at the end, as well as a file that could not be opened.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      Fail("cannot write " + path.string());
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    Fail("cannot write " + path.string());
  }
}

// Accepts one to ten plain digits, without sign or blanks; leading zeros are fine, so "007" is 7.
// `value` may have been changed even when the result is false.
bool ParseDecimal(const std::string& text, unsigned long max, unsigned long& value) {
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value <= max;
}

// Keeps empty fields, so n tabs give n + 1 fields: "a<TAB><TAB>b" gives "a", "" and "b".
// AddFromList relies on this to notice a missing or surplus column.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Collects entries per block, in the order they are added, and refuses a repeated name, which
// BuildPack itself does not check. blocks_ and names_ share the block index and must grow
// together.
class PackBuilder {
 public:
  void Add(unsigned long block, PackWriterEntry entry, const std::string& where) {
    if (entry.name.empty()) Fail(where + ": empty resource name");
    if (entry.name.find('\0') != std::string::npos) Fail(where + ": resource name holds a zero byte");
    // Adding to block 3 first also creates blocks 0 to 2; those that get no entries are written as
    // empty blocks, which keeps the indexes right.
    if (blocks_.size() <= block) {
      blocks_.resize(block + 1);
      names_.resize(block + 1);
    }
    // The name has to be recorded before the entry is moved away below.
    if (!names_[block].insert(entry.name).second)
      Fail(where + ": \"" + entry.name + "\" is already in block " + std::to_string(block));
    blocks_[block].push_back(std::move(entry));
  }
  std::string Build() const {
    std::string error;
    std::string pack = BuildPack(blocks_, &error);
    // A finished pack holds at least its count word, so empty can only mean an error.
    if (pack.empty()) Fail(error);
    return pack;
  }

 private:
  std::vector<PackWriterBlock> blocks_;
  std::vector<std::set<std::string>> names_;
};

void AddFromList(PackBuilder& builder, const fs::path& listPath) {
  std::string text = ReadWholeFile(listPath);
  // For a list named without a folder this is empty, and the files are then looked up from the
  // current directory.
  fs::path folder = listPath.parent_path();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // A list with Windows line ends would otherwise carry the carriage return into the file name,
    // and its blank lines would not count as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The '#' counts only as the first character, so a resource whose name begins with it cannot
    // be given in a list.
    if (line.empty() || line[0] == '#') continue;
    // Skipped lines are counted too, so the number matches what an editor shows.
    std::string where = listPath.string() + ":" + std::to_string(number);
    std::vector<std::string> fields = SplitTabs(line);
    if (fields.size() != 4) Fail(where + ": expected name<TAB>type<TAB>block<TAB>file");
    unsigned long type = 0, block = 0;
    if (!ParseDecimal(fields[1], 255, type)) Fail(where + ": type must be a number from 0 to 255");
    if (!ParseDecimal(fields[2], MaxBlockIndex, block))
      Fail(where + ": block must be a number from 0 to " + std::to_string(MaxBlockIndex));
    if (fields[3].empty()) Fail(where + ": no file named");
    PackWriterEntry entry;
    entry.name = fields[0];
    entry.type = static_cast<uint8_t>(type);
    entry.bytes = ReadWholeFile(folder / fields[3]);
    builder.Add(block, std::move(entry), where);
  }
}

// Expects the extension with its dot; a file without one falls through to 2. The cast to unsigned
// char matters because tolower is undefined for negative values.
uint8_t TypeForExtension(std::string extension) {
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".png") return 1;
  if (extension == ".jpg" || extension == ".jpeg") return 0;
  return 2;
}

void AddFromFolder(PackBuilder& builder, const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // An error while opening or advancing ends the loop through `ec` and is reported below, so a
  // partial listing is never packed.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).generic_string());
  if (ec) Fail("cannot list " + folder.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());  // byte order: the same folder gives the same pack
  for (const std::string& relative : files) {
    fs::path rel(relative);
    PackWriterEntry entry;
    entry.type = TypeForExtension(rel.extension().string());
    // "ui/logo.png" becomes "/ui/logo" with type 1. Only the last extension is dropped, so "a.png"
    // and "a.jpg" in one folder both become "/a", and Add refuses the second.
    entry.name = '/';
    entry.name += fs::path(rel).replace_extension().generic_string();
    entry.bytes = ReadWholeFile(folder / rel);
    builder.Add(0, std::move(entry), (folder / rel).string());
  }
}

// The whole pack is built in memory before the output is touched, so bad input leaves an existing
// file as it was. An input path that does not exist is treated as a list and refused by
// ReadWholeFile.
int Create(const fs::path& out, const fs::path& input) {
  PackBuilder builder;
  std::error_code ec;
  if (fs::is_directory(input, ec)) AddFromFolder(builder, input);
  else AddFromList(builder, input);
  WriteWholeFile(out, builder.Build());
  return 0;
}

// The entries hold offsets into the block's inflated bytes, so the two are kept together.
struct LoadedBlock {
  PackBlock block;
  std::vector<PackDirectoryEntry> entries;
};

// Reads and checks every block. Anything the game would only warn about (a
// short block, an entry cut off) is refused here: the tool's job is to say
// whether a pack is sound.
std::vector<LoadedBlock> LoadPack(const std::string& path) {
  LNonCachedFile file;
  if (!file.Open(Utf8ToWString(path), LNonCachedFile::ModeRead)) Fail("cannot open " + path);
  std::vector<LoadedBlock> blocks;
  // The number of blocks is not asked for beforehand; the loop runs until the reader answers
  // NoSuchBlock.
  for (uint32_t index = 0;; ++index) {
    LoadedBlock loaded;
    PackBlockStatus status = ReadPackBlock(file, index, loaded.block);
    std::string where = path + ": block " + std::to_string(index);
    // Tested before the status, so a block that is cut short is refused whatever status came with
    // it.
    if (loaded.block.shortRead) Fail(where + ": the file ends before the block does");
    switch (status) {
      case PackBlockStatus::Ok: break;
      case PackBlockStatus::NoSuchBlock: return blocks;
      case PackBlockStatus::Unreadable:
        // With fewer than 4 bytes there is not even a count word, which deserves a plainer message
        // than one about block 0.
        Fail(index == 0 && loaded.block.blockCount == 0 && file.GetSize() < 4
                 ? path + ": too short to be a pack"
                 : where + ": its table entry or bytes lie outside the file");
      case PackBlockStatus::Damaged: Fail(where + ": " + WStringToUtf8(loaded.block.problem));
    }
    WString problem;
    loaded.entries = ReadPackDirectory(loaded.block, &problem);
    if (!problem.empty()) Fail(where + ": " + WStringToUtf8(problem));
    // Extract relies on this check: it forms a pointer from the entry's offset without testing the
    // range again.
    for (const PackDirectoryEntry& e : loaded.entries)
      if (!PackEntryFitsData(loaded.block, e))
        Fail(where + ": the bytes of \"" + NarrowString(e.name) + "\" lie outside its data area");
    blocks.push_back(std::move(loaded));
  }
}

// The rows are gathered only after LoadPack has accepted the whole pack, so a damaged one prints
// no partial table. Blocks without entries give no row.
int List(const std::string& path) {
  std::vector<LoadedBlock> blocks = LoadPack(path);
  std::string out = "block\tname\ttype\tsize\toffset\n";
  for (size_t b = 0; b < blocks.size(); ++b)
    for (const PackDirectoryEntry& e : blocks[b].entries)
      out += std::to_string(b) + "\t" + NarrowString(e.name) + "\t" + std::to_string(e.type) + "\t" +
             std::to_string(e.size) + "\t" + std::to_string(e.offset) + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// Loads every block first, so damage anywhere in the pack stops the extraction, even when the
// wanted entry lies in another block.
int Extract(const std::string& path, const std::string& name, const fs::path& outFile) {
  std::vector<LoadedBlock> blocks = LoadPack(path);
  WString wanted;
  for (unsigned char c : name) wanted.push_back(c);  // names are bytes, one character each
  // The decrement sits in the test because the index is unsigned: two blocks are visited as 1, 0,
  // and an empty pack skips the loop.
  for (size_t b = blocks.size(); b-- > 0;) {
    const LoadedBlock& loaded = blocks[b];
    for (const PackDirectoryEntry& e : loaded.entries) {
      if (e.name != wanted) continue;
      const char* bytes = reinterpret_cast<const char*>(loaded.block.inflated.get()) + loaded.block.dataOffset + e.offset;
      // The explicit length keeps zero bytes within the resource.
      WriteWholeFile(outFile, std::string(bytes, e.size));
      return 0;
    }
  }
  Fail(path + ": no resource named \"" + name + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looked at before the commands, so "help" followed by other words still prints the text and
  // succeeds.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::fputs(HelpText, stdout);
    return 0;
  }
  // A known command with the wrong number of arguments matches none of the tests and falls through
  // to the usage text and status 2. Failures inside a command end in status 1; the second handler
  // takes what the standard library throws, such as file system errors from calls made without an
  // error code.
  try {
    if (args.size() == 3 && args[0] == "create") return Create(args[1], args[2]);
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
  } catch (const ToolError& e) {
    std::fprintf(stderr, "zempack: %s\n", e.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zempack: %s\n", e.what());
    return 1;
  }
  std::fputs(HelpText, stderr);
  return 2;
}
