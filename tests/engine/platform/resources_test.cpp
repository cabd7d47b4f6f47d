/*
 * Checks that resource names are resolved below the content root and nowhere else. The fixture
 * builds a small content folder with a file beside it, and the tests pass good, missing and
 * escaping names to path, readText and exists.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

class ResourcesTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(AtomicFile::write(dir / "content" / "scenes" / "MainMenu.json", "{}"));
        // A real file just outside the root, so "../secret" has to be refused for its name and not
        // because nothing is there.
        ASSERT_TRUE(AtomicFile::write(dir / "secret", "outside"));
        Paths::setContentRoot(dir / "content");
    }

    TempDirectory dir;
};

TEST_F(ResourcesTest, FindsFilesUnderTheContentRoot) {
    EXPECT_EQ(Resources::path("scenes/MainMenu.json"),
              dir / "content" / "scenes" / "MainMenu.json");
    EXPECT_EQ(Resources::readText("scenes/MainMenu.json"), "{}");
    EXPECT_EQ(Resources::readText("./scenes/MainMenu.json"), "{}");
    EXPECT_TRUE(Resources::exists("scenes"));
    EXPECT_FALSE(Resources::exists("scenes/Missing.json"));
    // A missing file gives no value, which differs from an empty text.
    EXPECT_EQ(Resources::readText("scenes/Missing.json"), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheContentFolderAreRefused) {
    // "scenes/../MainMenu.json" would stay inside the root but is refused for its "..". An
    // absolute name matters because joining it to the root with the path operator would discard
    // the root.
    const char* refused[] = {
        "../secret", "/etc/passwd", "scenes/../../secret", "scenes/../MainMenu.json", "..", ""};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_TRUE(Resources::path(name).empty());
        EXPECT_EQ(Resources::readText(name), std::nullopt);
        EXPECT_FALSE(Resources::exists(name));
        // One error from each of the three calls above.
        EXPECT_EQ(log.count(LogLevel::Error), 3);
    }
}

}  // namespace
}  // namespace eng
