// What one document request costs the host: the perfect-hash lookup with its
// fallbacks, and the Brotli decompression of the found document.
#include <benchmark/benchmark.h>

#include "asset_table.h"

namespace {

using namespace quarlon::assets;

void BM_ExactLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(findCompressed("/core/main.js"));
}
BENCHMARK(BM_ExactLookup);

void BM_MissedLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(findCompressed("/core/does-not-exist.js"));
}
BENCHMARK(BM_MissedLookup);

void BM_ResolveWithFallbackToStartDocument(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(resolve("/some/route/of/the/station"));
}
BENCHMARK(BM_ResolveWithFallbackToStartDocument);

void BM_ServeStartDocument(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto text = decompress(resolve("/index.html").blob);
    bytes += text->size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ServeStartDocument);

void BM_ServeLargestDocument(benchmark::State& state) {
  // The largest file of the application stands for the worst request.
  std::size_t largest = 0;
  for (std::size_t i = 0; i < COMPRESSED_ASSET_COUNT; ++i) {
    if (COMPRESSED_ASSETS[i].size > COMPRESSED_ASSETS[largest].size) largest = i;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto text = decompress(COMPRESSED_ASSETS[largest]);
    bytes += text->size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetLabel(std::to_string(COMPRESSED_ASSETS[largest].size) + " bytes compressed");
}
BENCHMARK(BM_ServeLargestDocument);

}  // namespace
