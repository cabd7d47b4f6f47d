#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "game/state/save_data.h"

/// Each test gets its own empty data folder and a fresh default progress record, and captures
/// the log.
class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Paths::setDataDirOverride(dir.path());
        SaveData::Instance = std::make_unique<SaveData>();
    }
    void TearDown() override {
        SaveData::Instance.reset();
        eng::Paths::setDataDirOverride({});
        eng::Log::setEcho(true);
    }

    std::string savePath() const { return (dir.path() / "SavedGame.json").string(); }
    std::string fileText() const { return eng::AtomicFile::read(savePath()).value_or(""); }
    nlohmann::ordered_json fileJson() const {
        return nlohmann::ordered_json::parse(fileText(), nullptr, false);
    }
    void writeFile(const std::string& text) const {
        ASSERT_TRUE(eng::AtomicFile::write(savePath(), text));
    }

    eng::TempDirectory dir{"tidejump-save"};
    eng::LogCapture log;
};
