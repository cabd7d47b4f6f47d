#pragma once
#include <string_view>
#include <vector>

namespace eng {

/// Decoding of UTF-8 text for drawing.
class Utf8 {
  public:
    /// The code points of the text. Broken sequences (stray continuation bytes, overlong forms,
    /// surrogates, values past U+10FFFF, a cut-off last character) each become U+FFFD.
    static std::vector<char32_t> decode(std::string_view text);
};

}  // namespace eng
