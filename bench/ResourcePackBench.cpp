// Opening and indexing a large pack against bare zlib on the same blocks,
// and name lookups in a block of a thousand resources.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/resources/ResourceFileRegistry.h"
#include "framework/resources/ResourcePackFormat.h"
#include "tools/pack/PackWriter.h"

namespace {

// Picture-like bytes: smooth runs with a little noise, which deflate packs
// about as well as it packs real texture data.
std::string PictureBytes(size_t size, uint32_t seed) {
  std::string out(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  uint8_t value = static_cast<uint8_t>(seed);
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    if ((state >> 28) == 0) value = static_cast<uint8_t>(state >> 16);
    out[i] = static_cast<char>(value + ((state >> 24) & 3));
  }
  return out;
}

struct BigPack {
  std::string path;
  std::vector<std::string> storedBlocks;
  std::vector<uint32_t> inflatedSizes;
  size_t entries = 0;
  uint64_t inflatedTotal = 0;
};

// Two blocks, 3000 entries in 30 folders, 50 MB inflated in all; written
// once per run into the temp folder.
const BigPack& GetBigPack() {
  static BigPack pack = [] {
    BigPack p;
    std::vector<PackWriterBlock> blocks(2);
    const size_t total = 50u << 20, count = 3000;
    for (size_t i = 0; i < count; ++i) {
      PackWriterEntry e;
      e.name = "/Folder" + std::to_string(i % 30) + "/item" + std::to_string(i);
      e.type = 1;
      e.bytes = PictureBytes(total / count, static_cast<uint32_t>(i));
      blocks[i % 2].push_back(std::move(e));
    }
    for (const PackWriterBlock& b : blocks) {
      std::string inflated = BuildInflatedBlock(b);
      p.inflatedSizes.push_back(static_cast<uint32_t>(inflated.size()));
      p.inflatedTotal += inflated.size();
      p.storedBlocks.push_back(BuildStoredBlock(inflated));
    }
    p.entries = count;
    p.path = (std::filesystem::temp_directory_path() / ("zemriku-bench-" + std::to_string(getpid()) + ".pak")).string();
    std::ofstream(p.path, std::ios::binary) << AssemblePack(p.storedBlocks);
    std::atexit([] { std::remove(GetBigPack().path.c_str()); });
    return p;
  }();
  return pack;
}

double OpenAndIndexOnce(const BigPack& p) {
  auto start = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < p.storedBlocks.size(); ++i) benchmark::DoNotOptimize(OpenResourceFile(Utf8ToWString(p.path), i));
  auto end = std::chrono::steady_clock::now();
  CloseResourceFiles();
  return std::chrono::duration<double>(end - start).count();
}

double BareUncompressOnce(const BigPack& p) {
  auto start = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<uint8_t[]>> buffers;
  for (size_t i = 0; i < p.storedBlocks.size(); ++i) {
    const auto* stored = reinterpret_cast<const uint8_t*>(p.storedBlocks[i].data());
    uLongf room = p.inflatedSizes[i];
    buffers.push_back(std::make_unique_for_overwrite<uint8_t[]>(room));
    uncompress(buffers.back().get(), &room, stored + 16, PackWord(stored + 12));
    benchmark::DoNotOptimize(buffers.back().get());
  }
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

// Both in the same run, alternating so that neither gets a warmer machine;
// "ratio" is the open time over the bare time (the goal is at most 1.15).
void BM_OpenPackAgainstBareUncompress(benchmark::State& state) {
  const BigPack& p = GetBigPack();
  double open = 0, bare = 0;
  for (auto _ : state) {
    open += OpenAndIndexOnce(p);
    bare += BareUncompressOnce(p);
  }
  state.counters["entries"] = static_cast<double>(p.entries);
  state.counters["inflated_MB"] = static_cast<double>(p.inflatedTotal) / (1 << 20);
  state.counters["open_ms"] = 1000 * open / state.iterations();
  state.counters["uncompress_ms"] = 1000 * bare / state.iterations();
  state.counters["ratio"] = open / bare;
}
BENCHMARK(BM_OpenPackAgainstBareUncompress)->Unit(benchmark::kMillisecond)->MinTime(2);

// A block of 1000 resources: 20 folders of 50 (the game's packs look like
// this), or all in one folder as the worst case. The name looked up is the
// last one of the last folder.
void BM_FindResource(benchmark::State& state) {
  const size_t folders = static_cast<size_t>(state.range(0));
  PackWriterBlock block;
  for (size_t i = 0; i < 1000; ++i)
    block.push_back({"/Game/Folder" + std::to_string(i % folders) + "/" + std::to_string(i), 1, "x"});
  std::string path = (std::filesystem::temp_directory_path() /
                      ("zemriku-bench-find-" + std::to_string(getpid()) + ".pak")).string();
  std::ofstream(path, std::ios::binary) << BuildPack({block});
  OpenResourceFile(Utf8ToWString(path), 0);
  std::remove(path.c_str());
  WString name = Utf8ToWString(block.back().name);
  for (auto _ : state) benchmark::DoNotOptimize(FindResource(name));
  if (!FindResource(name)) state.SkipWithError("name not found");
  CloseResourceFiles();
}
BENCHMARK(BM_FindResource)->Arg(20)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
