// A command line for the option parser, one argument per word: the options are read or refused
// with one line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::vector<std::string> words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out;
    std::string word;
    for (std::size_t i = 0; i <= size; ++i) {
        bool space = i == size || data[i] == ' ' || data[i] == '\t' || data[i] == '\n';
        if (!space) {
            word += static_cast<char>(data[i]);
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto options = tj::Options::parse(words(data, size), error);
    tj::fuzz::require(options || !error.empty(), "refused options say why");
    tj::fuzz::require(error.find('\n') == std::string::npos, "the refusal is one line");
    return 0;
}
