#pragma once
#include <gtest/gtest.h>

#include "tests/support/ride_fixture.h"

/// The ride fixture as a test fixture: a test runs only when the track and its bike are ready.
class RideTest : public ::testing::Test, public RideFixture {
  protected:
    void SetUp() override { ASSERT_EQ(loadError(), "") << "the test track did not load"; }
};
