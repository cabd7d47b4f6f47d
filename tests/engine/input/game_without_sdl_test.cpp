/*
 * Walks the quoted includes outward from every file under game and fails if a file it reaches
 * contains the text SDL. This keeps the game's sources independent of that library, even through
 * indirect headers. The walk also records who included each file, so a failure names the path's
 * last step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Every file that the game's sources reach through quoted includes, each with the file that
// first includes it (empty for the game's own files).
std::map<std::string, std::string> reachedFromGame(const fs::path& root) {
    // Also serves as the set of files already seen: emplace fails for a known header, so shared or
    // circular includes are queued once and the walk ends.
    std::map<std::string, std::string> includedBy;
    std::vector<std::string> pending;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        if (!entry.is_regular_file()) continue;
        std::string file = fs::relative(entry.path(), root).string();
        includedBy[file] = "";
        pending.push_back(file);
    }
    // Captures quoted includes only; a header that doesn't exist relative to the root is skipped
    // later.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    while (!pending.empty()) {
        std::string file = pending.back();
        pending.pop_back();
        std::ifstream in(root / file);
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, match, include)) continue;
            std::string header = match[1].str();
            if (fs::exists(root / header) && includedBy.emplace(header, file).second)
                pending.push_back(header);
        }
    }
    return includedBy;
}

TEST(GameWithoutSdl, NothingTheGameIncludesMentionsSdl) {
    const fs::path root = TIDEJUMP_SOURCE_DIR;
    auto reached = reachedFromGame(root);
    // Without this check, a walk that found nothing would let the test pass.
    ASSERT_TRUE(reached.contains("engine/input/controls_kit.h")) << "the walk found no input";
    for (const auto& [file, includedBy] : reached) {
        std::ifstream in(root / file);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // This searches plain text, so a mention in a comment fails too.
        EXPECT_EQ(text.find("SDL"), std::string::npos) << file << ", included by " << includedBy;
    }
}

}  // namespace
}  // namespace eng
