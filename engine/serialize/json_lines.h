#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

/// The line on which each value of a JSON text starts, by JSON pointer ("/objects/0/name").
/// Used for error messages; expects text that already parsed.
class JsonLines {
  public:
    explicit JsonLines(std::string_view text);
    /// 1-based line, or 0 when unknown.
    int lineOf(const std::string& pointer) const;
    /// 1-based line of a byte offset.
    static int lineAtOffset(std::string_view text, std::size_t offset);

  private:
    void value(const std::string& pointer);
    void skipSpace();
    std::string string();

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::unordered_map<std::string, int> lines_;
};

}  // namespace eng
