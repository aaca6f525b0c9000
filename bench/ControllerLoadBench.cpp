// Cost of reading the shipped controller files, which every start does before the first frame:
// the whole load (files read, parsed, validated) and the JSON document alone on texts in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ControllerAsset.h"
#include "platform/JsonDocument.h"

namespace {

void BM_LoadShippedControllers(benchmark::State& state) {
    for (auto _ : state) {
        tb::ControllerAssets::ClearCache();
        const std::vector<std::string> errors = tb::ControllerAssets::LoadAll();
        if (!errors.empty()) state.SkipWithError(errors.front().c_str());
        benchmark::DoNotOptimize(errors.data());
    }
    tb::ControllerAssets::ClearCache();
}
BENCHMARK(BM_LoadShippedControllers)->Unit(benchmark::kMicrosecond);

void BM_ParseShippedControllerText(benchmark::State& state) {
    std::vector<std::string> texts;
    int64_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(tb::ControllerAssets::directory)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        texts.push_back(s.str());
        bytes += static_cast<int64_t>(texts.back().size());
    }
    tb::JsonDocument doc;
    for (auto _ : state)
        for (const std::string& text : texts) {
            if (!doc.Parse(text)) state.SkipWithError(doc.Error().c_str());
            benchmark::DoNotOptimize(doc.Root().Size());
        }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ParseShippedControllerText)->Unit(benchmark::kMicrosecond);

}  // namespace
