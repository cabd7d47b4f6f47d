#pragma once
#include <gtest/gtest.h>

#include "app/process_services.h"
#include "engine/platform/temp_directory.h"

namespace tj::test {

/// Base of every test that touches the process-wide services: the test runs with its own empty
/// data folder and a quiet log, and whatever it changed in them is undone when it ends. Members
/// of a derived fixture (an engine, a scene) are made after the services and go before them.
class EngineTest : public ::testing::Test {
  protected:
    /// The test's folder of the save file, preferences, analytics and log file.
    eng::TempDirectory dataDir{"tidejump-test"};

  private:
    ProcessServices services_{{.dataDir = dataDir.path(), .echoLog = false}};
};

}  // namespace tj::test
