// contentgen: makes the game's default content set from the sources in
// content/: every picture, font and sound file, the pack lists for the
// pack tool and Config.xml.
//
//   contentgen --content <content folder> --stage <folder> --config <Config.xml>
//              [--jobs N] [--fonts <font folder>] [--no-voices]
//
// The stage folder receives files/ (one file per resource), main.tsv and
// locale-en.tsv (lines "name<TAB>type<TAB>block<TAB>file") and contact
// sheets of the pictures (contact-<source>.png). Output is the same bytes
// on every run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tools/contentgen/Font.h"
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/Sound.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path content, stage, config, fonts = "/usr/share/fonts/truetype/dejavu";
  // 0 means one thread for each hardware thread, as Run works out.
  unsigned jobs = 0;
  bool voices = true;
};

// One resource of the set, in source order.
struct Entry {
  std::string name;
  int type = 0;
  int block = 0;
  bool locale = false;
  std::string file;  // relative to the stage folder
  // Set by the entry's own job once its file is written. Entries where it stays false are left out
  // of the pack lists.
  bool made = false;
  std::string group;  // contact sheet
  // Filled for pictures only, so fonts and sounds never reach the contact sheets.
  std::shared_ptr<Canvas> thumb;
};

// The file system lists a folder in no fixed order, so sorting is what keeps the resource order,
// and with it the output, the same between runs. A missing folder gives an empty list, which makes
// each kind of source optional. The extension is compared with its dot.
std::vector<fs::path> Sorted(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The letter picks the pack list, L for the locale one, and the digit is the block number: "L1"
// gives locale true and block 1.
void ParseBlock(const Recipe& r, const std::string& text, Entry& e) {
  if (text.size() != 2 || (text[0] != 'M' && text[0] != 'L') || (text[1] != '0' && text[1] != '1')) {
    throw std::runtime_error(r.Where() + ": block must be M0, M1, L0 or L1, not " + text);
  }
  e.locale = text[0] == 'L';
  e.block = text[1] - '0';
}

// The name's leading slash also joins it to the folder, so "/ui/ok" with ".png" becomes
// "files/ui/ok.png".
std::string FileFor(const std::string& name, const std::string& ext) {
  if (name.size() < 2 || name[0] != '/') throw std::runtime_error("resource name must start with '/': " + name);
  for (unsigned char ch : name) {
    // Refusing everything below 0x21 keeps tabs, line ends and spaces out of the tab-separated
    // lists that carry these names.
    if (ch < 0x21 || ch > 0x7E || ch == '\\') throw std::runtime_error("resource name must be plain ASCII: " + name);
  }
  // Without this a name could climb out of the files folder.
  if (name.find("..") != std::string::npos) throw std::runtime_error("bad resource name " + name);
  return "files" + name + ext;
}

// Workers draw job numbers from one shared counter until it passes the end, so long and short jobs
// balance themselves. The first error is kept and thrown again on the calling thread once all
// workers have joined. Jobs run in no set order and must not depend on each other, and threads
// must be at least 1 or nothing runs.
void RunParallel(std::vector<std::function<void()>>& jobs, unsigned threads) {
  std::atomic<size_t> next{0};
  const bool timing = std::getenv("CONTENTGEN_TIMING") != nullptr;
  std::mutex m;
  std::string error;
  auto worker = [&] {
    for (;;) {
      size_t i = next++;
      if (i >= jobs.size()) return;
      try {
        auto start = std::chrono::steady_clock::now();
        jobs[i]();
        if (timing) {
          double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
          std::fprintf(stderr, "job %zu: %.0f ms\n", i, ms);
        }
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(m);
        if (error.empty()) error = e.what();
        // Moving the counter to the end stops workers from taking new jobs. Jobs already running
        // still finish.
        next = jobs.size();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // Only the message survives, so the caller sees a runtime_error whatever type the job threw.
  if (!error.empty()) throw std::runtime_error(error);
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const fs::path& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::shared_ptr<Canvas> Thumbnail(const Canvas& c) {
  const int box = 150;
  // Small pictures are shown twice their size, so they can be judged.
  float k = std::min(2.f, std::min(static_cast<float>(box) / c.Width(), static_cast<float>(box) / c.Height()));
  // A 300x100 picture gets k = 0.5 and becomes 150x50, while a 50x50 one is capped at k = 2 and
  // becomes 100x100. The floor of 1 keeps very thin pictures from shrinking to nothing.
  int w = std::max(1, static_cast<int>(c.Width() * k)), h = std::max(1, static_cast<int>(c.Height() * k));
  return std::make_shared<Canvas>(k != 1 ? c.Scaled(w, h) : c);
}

// Pictures are grouped by source file and split into sheets of 48, 8 columns by 6 rows. It runs
// after all resource jobs, because it reads the thumbnails they leave in the entries.
void ContactSheets(const std::vector<Entry>& entries, const fs::path& stage, unsigned threads) {
  std::map<std::string, std::vector<const Entry*>> groups;
  for (const Entry& e : entries) {
    if (e.thumb) groups[e.group].push_back(&e);
  }
  const int cols = 8, cellW = 170, cellH = 180, perSheet = 48;
  std::vector<std::function<void()>> jobs;
  for (auto& [group, list] : groups) {
    for (size_t first = 0, page = 0; first < list.size(); first += perSheet, ++page) {
      // The first sheet has no number and later ones count from 2: contact-food.png, then
      // contact-food-2.png.
      std::string name = "contact-" + group + (page ? "-" + std::to_string(page + 1) : "") + ".png";
      std::vector<const Entry*> part(list.begin() + first, list.begin() + std::min(list.size(), first + perSheet));
      // The part and the name are copied because they end with this loop pass, before the job
      // runs. The pointers in the part stay good because the entries no longer change.
      jobs.push_back([part, name, &stage] {
        // Rounds up, so the last sheet is only as tall as it needs: 2 pictures give (2 + 7) / 8 =
        // 1 row.
        int rows = static_cast<int>((part.size() + cols - 1) / cols);
        Canvas sheet(cols * cellW, rows * cellH);
        sheet.Clear(ParseColor("#5a5048"));
        for (size_t i = 0; i < part.size(); ++i) {
          const Entry& e = *part[i];
          int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
          // The thumbnail is centred in a 150 pixel square that starts 6 pixels down. It therefore
          // ends at 156 at the latest, above the label at 158.
          int tx = cx + (cellW - e.thumb->Width()) / 2, ty = cy + 6 + (150 - e.thumb->Height()) / 2;
          // A checkerboard shows where a picture is transparent.
          for (int y = 0; y < e.thumb->Height(); ++y) {
            for (int x = 0; x < e.thumb->Width(); ++x) {
              bool dark = ((x / 8) + (y / 8)) % 2;
              sheet.Blend(tx + x, ty + y, dark ? ParseColor("#9a9a9a") : ParseColor("#c8c8c8"), 1);
            }
          }
          sheet.Draw(*e.thumb, static_cast<float>(tx), static_cast<float>(ty));
          TextBox label;
          label.x = cx + 2;
          label.y = cy + 158;
          label.w = cellW - 4;
          label.h = 20;
          label.size = 12;
          label.minSize = 7;
          label.face = "sansbook";
          label.wrap = false;
          label.color = ParseColor("white");
          DrawTextBox(sheet, label, e.name);
        }
        if (!sheet.SavePng((stage / name).string(), false, 3)) throw std::runtime_error("cannot write " + name);
      });
    }
  }
  RunParallel(jobs, threads);
}

// Works in two phases. First it reads all sources on one thread, checks them, and queues a job for
// each font, picture and sound. Then it runs the jobs in parallel and writes the lists, the
// configuration and the contact sheets. Most recipe mistakes thus stop the run before any resource
// is drawn, and a failed job stops it before the lists are written.
int Run(const Options& opt) {
  SetFontFolder(opt.fonts.string());
  fs::create_directories(opt.stage / "files");

  // Texts: the fragments go into Config.xml as they are; words are drawn
  // into pictures and spoken by voices.
  TextTable texts, words;
  std::string fragments;
  for (const fs::path& p : Sorted(opt.content / "texts" / "en", ".xml")) {
    std::string raw;
    LoadTextFragment(p.string(), texts, &raw);
    fragments += "    <!-- " + p.filename().string() + " -->\n" + raw;
    // Keeps the next fragment's comment, or the rest of the configuration, on a line of its own.
    if (!raw.empty() && raw.back() != '\n') fragments += "\n";
  }
  // Pictures and voices may use any text as well as the extra words, so the table starts as a copy
  // of the texts. The extra words never enter the configuration or the font coverage.
  words = texts;
  for (const fs::path& p : Sorted(opt.content / "words" / "en", ".xml")) {
    TextTable own;
    LoadTextFragment(p.string(), own, nullptr);
    for (auto& [k, v] : own) {
      // Emplace leaves an existing key alone and reports it, so a clash is an error instead of a
      // silent override.
      if (!words.emplace(k, v).second) throw std::runtime_error(p.string() + ": " + k.first + " also is a text key");
    }
  }
  PaintContext ctx;
  // Jobs read this table from several threads through the pointer, so it must not change from here
  // on and must outlive them.
  ctx.words = &words;

  std::vector<Entry> entries;
  std::vector<std::function<void()>> jobs;
  entries.reserve(2000);
  std::set<std::string> names;
  // The one way into the entries, so that a name used twice is caught whatever kind of source it
  // came from. Callers note the index beforehand and jobs use that rather than the returned
  // reference, which would dangle if the vector grew past its reserve.
  auto add = [&](Entry e) -> Entry& {
    if (!names.insert(e.name).second) throw std::runtime_error("resource " + e.name + " is made twice");
    entries.push_back(std::move(e));
    return entries.back();
  };

  // Fonts: every character of the texts, on top of the base ranges.
  std::vector<char32_t> coverage = BaseCoverage();
  for (const auto& [k, v] : texts) {
    for (char32_t ch : DecodeUtf8(v)) {
      // Line breaks and other control codes need no glyph, and BuildFont throws on codes beyond 16
      // bits. Repeats do no harm, as BuildFont removes them.
      if (ch >= 0x20 && ch <= 0xFFFF) coverage.push_back(ch);
    }
  }
  for (const Recipe& r : ParseRecipes((opt.content / "fonts.txt").string(), 1)) {
    FontSpec spec;
    spec.face = r.Get("face", "sans");
    spec.em = static_cast<int>(r.Num("em", 48));
    spec.line = static_cast<int>(r.Num("line", 56));
    spec.baseline = static_cast<int>(r.Num("baseline", 45));
    spec.page = static_cast<int>(r.Num("page", 1024));
    spec.gutter = static_cast<int>(r.Num("gutter", 3));
    spec.glow = r.Num("glow", 0);
    spec.codes = coverage;
    // widths="|:13 x:20": fixed cell widths for single characters.
    std::istringstream fixed(r.Get("widths"));
    for (std::string item; fixed >> item;) {
      // The last colon is the separator, so the colon itself can have a width: "::9" gives ':' a
      // width of 9. Items are split at white space, so a space cannot be listed.
      std::u32string ch = DecodeUtf8(item.substr(0, item.rfind(':')));
      if (ch.size() != 1 || item.rfind(':') == std::string::npos) throw std::runtime_error(r.Where() + ": bad widths item " + item);
      spec.widths[ch[0]] = std::stoi(item.substr(item.rfind(':') + 1));
    }
    Entry table;
    table.name = r.name;
    table.type = 3;
    ParseBlock(r, r.fields[0], table);
    table.file = FileFor(r.name, ".font");
    // Taken before the table is added, so it is the table's index, and its pages follow directly
    // at index + 1 + p. The job relies on that layout.
    size_t index = entries.size();
    add(table);
    // Reserve the page names now; a font needing more pages than planned fails.
    int pages = static_cast<int>(r.Num("pages", 1));
    for (int p = 0; p < pages; ++p) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, "/%02d", p);
      // Copying the table entry gives its pages the same block and locale. Page 0 of "/font/main"
      // is named "/font/main/00".
      Entry page = table;
      page.name = r.name + suffix;
      page.type = 1;
      page.file = FileFor(page.name, ".png");
      add(page);
    }
    // Recipe data is copied, as it ends with the loop, while the entries and options outlive the
    // jobs. Each job writes only its own entries, so no lock is needed.
    jobs.push_back([&entries, &opt, index, spec, pages, r] {
      BuiltFont font = BuildFont(spec);
      // Needing fewer pages fails too: each reserved page must get a file, and the loop below
      // indexes the built pages by the planned count.
      if (static_cast<int>(font.pages.size()) != pages) {
        throw std::runtime_error(r.Where() + ": needs " + std::to_string(font.pages.size()) + " pages");
      }
      fs::create_directories((opt.stage / entries[index].file).parent_path());
      WriteText(opt.stage / entries[index].file, font.Table());
      entries[index].made = true;
      for (int p = 0; p < pages; ++p) {
        Entry& e = entries[index + 1 + p];
        fs::create_directories((opt.stage / e.file).parent_path());
        if (!font.pages[p].SavePng((opt.stage / e.file).string(), true)) throw std::runtime_error("cannot write " + e.file);
        e.made = true;
      }
    });
  }

  // Pictures.
  for (const fs::path& p : Sorted(opt.content / "pictures", ".txt")) {
    std::string group = p.stem().string();
    for (const Recipe& r : ParseRecipes(p.string(), 3)) {
      Entry e;
      e.name = r.name;
      e.group = group;
      if (r.fields[0] != "0" && r.fields[0] != "1") throw std::runtime_error(r.Where() + ": picture type must be 0 or 1");
      e.type = r.fields[0][0] - '0';
      ParseBlock(r, r.fields[1], e);
      int w = 0, h = 0;
      char x = 0;
      std::istringstream size(r.fields[2]);
      if (!(size >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        throw std::runtime_error(r.Where() + ": size must be WxH");
      }
      // Looked up while planning, so an unknown maker stops the run before anything is painted.
      const Painter* painter = FindPainter(r.maker);
      if (!painter) throw std::runtime_error(r.Where() + ": unknown picture maker " + r.maker);
      e.file = FileFor(r.name, ".png");
      size_t index = entries.size();
      add(e);
      jobs.push_back([&entries, &opt, &ctx, index, painter, r, w, h] {
        Entry& en = entries[index];
        Canvas c(w, h);
        try {
          (*painter)(c, r, ctx);
        } catch (const std::exception& ex) {
          std::string what = ex.what();
          // The recipe's location is put in front unless the message already names the resource.
          throw std::runtime_error(what.find(r.name) == std::string::npos ? r.Where() + ": " + what : what);
        }
        fs::create_directories((opt.stage / en.file).parent_path());
        if (!c.SavePng((opt.stage / en.file).string(), en.type == 1)) throw std::runtime_error("cannot write " + en.file);
        // Only this small copy outlives the job. The full-size canvas is freed at its end, which
        // keeps memory low with many pictures.
        en.thumb = Thumbnail(c);
        en.made = true;
      });
    }
  }

  // Sounds.
  std::string espeak = opt.voices ? FindEspeak() : "";
  for (const fs::path& p : Sorted(opt.content / "sounds", ".txt")) {
    for (const Recipe& r : ParseRecipes(p.string(), 1)) {
      Entry e;
      e.name = r.name;
      e.type = 2;
      ParseBlock(r, r.fields[0], e);
      e.file = FileFor(r.name, ".wav");
      std::string spoken = r.maker == "voice" ? ctx.Words(r.Get("words")) : "";
      size_t index = entries.size();
      add(e);
      jobs.push_back([&entries, &opt, &espeak, index, r, spoken] {
        Entry& en = entries[index];
        fs::create_directories((opt.stage / en.file).parent_path());
        // A false result leaves the entry unmade without stopping the run, unlike fonts and
        // pictures, which either succeed or throw.
        en.made = MakeSound(r, (opt.stage / en.file).string(), spoken, espeak);
      });
    }
  }

  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  unsigned threads = opt.jobs ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
  RunParallel(jobs, threads);

  std::string mainList = "# name\ttype\tblock\tfile (made by contentgen)\n", localeList = mainList;
  // Walking the entries, not the order in which jobs finished, keeps the lists the same on every
  // run.
  for (const Entry& e : entries) {
    if (!e.made) continue;
    std::string line = e.name + "\t" + std::to_string(e.type) + "\t" + std::to_string(e.block) + "\t" + e.file + "\n";
    (e.locale ? localeList : mainList) += line;
  }
  WriteText(opt.stage / "main.tsv", mainList);
  WriteText(opt.stage / "locale-en.tsv", localeList);

  std::string config = ReadText(opt.content / "Config.xml.in");
  size_t at = config.find("@TEXTS@\n");
  if (at == std::string::npos) throw std::runtime_error("Config.xml.in has no @TEXTS@ line");
  // The 8 characters are the marker and its line end. Each fragment brings its own line end, and
  // with no fragments the whole line vanishes.
  config.replace(at, 8, fragments);
  fs::create_directories(opt.config.parent_path());
  WriteText(opt.config, config);

  auto sheetStart = std::chrono::steady_clock::now();
  ContactSheets(entries, opt.stage, threads);
  if (std::getenv("CONTENTGEN_TIMING")) {
    std::fprintf(stderr, "contact sheets: %.0f ms\n",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sheetStart).count());
  }
  size_t made = std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.made; });
  // Font and picture jobs throw when they fail, so at this point only sounds can be missing.
  if (made < entries.size()) {
    std::printf("contentgen: %zu resources; %zu voices left out (no espeak-ng or --no-voices)\n", made, entries.size() - made);
  } else {
    std::printf("contentgen: %zu resources\n", made);
  }
  return 0;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the run fails and 0 on success.
int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value it returns, so the loop does not read that value as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--content") opt.content = value();
      else if (a == "--stage") opt.stage = value();
      else if (a == "--config") opt.config = value();
      else if (a == "--fonts") opt.fonts = value();
      else if (a == "--jobs") opt.jobs = static_cast<unsigned>(std::stoul(value()));
      else if (a == "--no-voices") opt.voices = false;
      else throw std::runtime_error("unknown option " + a);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "contentgen: %s\n", e.what());
      return 2;
    }
  }
  if (opt.content.empty() || opt.stage.empty() || opt.config.empty()) {
    std::fprintf(stderr, "usage: contentgen --content DIR --stage DIR --config FILE [--jobs N] [--fonts DIR] [--no-voices]\n");
    return 2;
  }
  try {
    return Run(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
}
