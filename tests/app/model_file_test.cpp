// A scene whose model file is missing or damaged is refused, as a broken scene file is: one
// message naming the file, and exit status 2.
#include <gtest/gtest.h>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"
#include "tests/support/glb_file.h"

namespace tj {
namespace {

using test::RunResult;

TEST(ModelFileTest, AMissingOrDamagedModelGivesOneMessageAndExitTwo) {
    eng::TempDirectory dir;
    const auto content = dir / "content";
    const std::string good = test::smallModelGlb();
    test::writeFile(content / "models" / "good.glb", good);
    test::writeFile(content / "models" / "damaged.glb", good.substr(0, good.size() - 20));
    struct Case {
        std::string model;
        std::string expected;
        int status;
    };
    const Case cases[] = {
        {"models/good.glb", "", 0},
        {"models/none.glb", "none.glb is missing", 2},
        {"models/damaged.glb", "damaged.glb is damaged", 2},
    };
    for (const Case& c : cases) {
        test::writeFile(content / "scenes" / "model.json",
                        R"({ "objects": [ { "name": "Bike", "components": [
                             { "type": "ModelRenderer", "model": ")" +
                            c.model + R"(" } ] } ] })");
        RunResult r = test::runCommand("TIDEJUMP_CONTENT=" + content.string() + " " +
                                       TIDEJUMP_BINARY + " --headless --frames 2 --scene " +
                                       "scenes/model.json --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, c.status) << c.model << "\n" << r.output;
        if (c.status == 0) continue;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        // One error line; the rest is the log's information.
        std::size_t first = r.output.find("tidejump: ");
        EXPECT_NE(first, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("tidejump: ", first + 1), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace tj
