// Cost of the settings store's hot operations: a durable write to the file store and a read
// served from memory (readers ask for the same key many times per step).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder, removed again when the benchmark ends.
struct TempStore {
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "tb-store-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        opened = !dir.empty() && store.Open(dir);
    }
    ~TempStore() {
        store.Close();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    fs::path dir;
    tb::SettingsStore store;
    bool opened = false;
};

// Roughly the game's own key set, so lookups walk a realistically sized map.
void FillGameKeys(tb::SettingsStore& s) {
    for (const char* k :
         {"Mode",          "E_LevelNumber", "M_LevelNumber", "H_LevelNumber", "E_UnlockLevel",
          "M_UnlockLevel", "H_UnlockLevel", "M_Unlock",      "H_Unlock",      "Coin",
          "SettingPrice",  "PlayerID",      "S_Player",      "Players",       "Entry",
          "levelNumber",   "PrivacyPolicy", "music",         "RateUs",        "GAMEOVER_COUNT"}) {
        s.SetInt(k, 1);
    }
    for (const char* k : {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11"}) {
        s.SetInt(k, 800);
    }
    for (const char* k : {"Music", "Sound", "Enemy1", "Enemy2", "GamePlay"}) {
        s.SetString(k, "On");
    }
}

void BM_SetIntFileStore(benchmark::State& state) {
    TempStore t;
    if (!t.opened) {
        state.SkipWithError("cannot open a file store");
        return;
    }
    FillGameKeys(t.store);
    int32_t value = 0;
    for (auto _ : state)
        t.store.SetInt("Coin", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntFileStore);

void BM_SetStringFileStore(benchmark::State& state) {
    TempStore t;
    if (!t.opened) {
        state.SkipWithError("cannot open a file store");
        return;
    }
    FillGameKeys(t.store);
    bool on = false;
    for (auto _ : state)
        t.store.SetString("Music", (on = !on) ? "On" : "Off");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringFileStore);

void BM_GetIntFromMemory(benchmark::State& state) {
    tb::SettingsStore s;
    FillGameKeys(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.GetInt("GAMEOVER_COUNT"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntFromMemory);

void BM_GetIntUnsetWithFallback(benchmark::State& state) {
    tb::SettingsStore s;
    FillGameKeys(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.GetInt("NeverWritten", 7));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntUnsetWithFallback);

}  // namespace
