#pragma once
#include <gtest/gtest.h>

#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/temp_directory.h"

namespace eng {

/// Each test gets its own empty data folder holding preferences, analytics and the log.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override { Paths::setDataDirOverride(dir.path()); }
    void TearDown() override { Paths::setDataDirOverride({}); }

    TempDirectory dir;
};

}  // namespace eng
