#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One language's texts by key, read from a translation file (format: see localization.h).
class TranslationTable {
  public:
    /// The table of a file's text, or nullopt with the reason ("line 4 has no '='") when the
    /// text is not UTF-8, a line is neither blank, a comment nor "key = text", or a key repeats.
    static std::optional<TranslationTable> parse(std::string_view text, std::string& reason);

    /// The key's text, or nullptr.
    const std::string* find(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }
    /// Every key, in alphabetical order.
    std::vector<std::string> keys() const;

  private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace eng
