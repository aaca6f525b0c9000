// Cost of the JSON document alone on the shipped controller files, read into memory first: the
// part of every start's controller load (AnimatorBench has the whole) that is the grammar.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ControllerAsset.h"
#include "platform/JsonDocument.h"

namespace {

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
