#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"
#include "game/state/save_data.h"
#include "tests/support/engine_test.h"

/// Each test gets its own empty data folder and a fresh default progress record, and captures
/// the log.
class SaveTest : public tj::test::EngineTest {
  protected:
    void SetUp() override { SaveData::Instance = std::make_unique<SaveData>(); }

    std::string savePath() const { return (dataDir / "SavedGame.json").string(); }
    /// The file once the saves on their way have reached it.
    std::string fileText() const {
        eng::BackgroundFileWriter::flush();
        return eng::AtomicFile::read(savePath()).value_or("");
    }
    nlohmann::ordered_json fileJson() const {
        return nlohmann::ordered_json::parse(fileText(), nullptr, false);
    }
    /// Replaces the file by hand, after the saves on their way (they would overwrite it).
    void writeFile(const std::string& text) const {
        eng::BackgroundFileWriter::flush();
        ASSERT_TRUE(eng::AtomicFile::write(savePath(), text));
    }

    eng::LogCapture log;
};
