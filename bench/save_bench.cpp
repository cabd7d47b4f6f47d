// What a save of the progress record costs the frame that asks for it (a star pickup saves at
// once), with a record of a player far into the game.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/process_services.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/temp_directory.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"

namespace {

/// A data folder of its own and a record with coins, levels and a dozen bikes.
class SaveBench {
  public:
    SaveBench() {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData& record = *SaveData::Instance;
        record.Level = 9;
        record.Level2 = 4;
        record.RateUs = 1;
        for (int i = 0; i < 12; ++i) record.Players.push_back({"Bike " + std::to_string(i), i > 3});
        KVX_SaveLoad::LoadProgress();
    }

    eng::TempDirectory data{"tidejump-bench"};
    tj::ProcessServices services{{.dataDir = data.path(), .echoLog = false}};
};

/// The frame's share of one save: a star's coins added and the record saved (the file is written
/// on the background writer's thread).
void BM_SaveProgress(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        SaveData::Instance->Coins += 300;
        KVX_SaveLoad::SaveProgress();
    }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

/// A save that waits until the file is on disk: what every save cost the frame when the file
/// was written on the main thread, and what a scene change or the end of a run waits for.
void BM_SaveProgressToDisk(benchmark::State& state) {
    SaveBench bench;
    for (auto _ : state) {
        SaveData::Instance->Coins += 300;
        KVX_SaveLoad::SaveProgress();
        eng::BackgroundFileWriter::flush();
    }
}
BENCHMARK(BM_SaveProgressToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
