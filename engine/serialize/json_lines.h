#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// Where things are in a JSON text, for error messages: the line on which a value starts, by
/// its JSON pointer ("/objects/0/name"), and how deep the text nests. Lines are looked up only
/// when a message needs one, by one walk over the text; nothing is kept per value.
class JsonLines {
  public:
    /// The text must outlive this and must have parsed.
    explicit JsonLines(std::string_view text) : text_(text) {}
    /// 1-based line, or 0 when the pointer names no value of the text.
    int lineOf(std::string_view pointer) const;
    /// 1-based line of a byte offset.
    static int lineAtOffset(std::string_view text, std::size_t offset);
    /// The offset of the first bracket that opens a level deeper than maxDepth (an object or
    /// array inside maxDepth others), or npos. Works on any text, parsed or not.
    static std::size_t beyondNesting(std::string_view text, int maxDepth);

  private:
    /// From the value at pos (an object or array), moves pos to its member or element named by
    /// token; false when it has none.
    bool enter(std::size_t& pos, std::string_view token) const;
    void skipSpace(std::size_t& pos) const;
    void skipString(std::size_t& pos) const;
    void skipValue(std::size_t& pos) const;
    /// The key of the string at pos, unescaped; pos moves past it.
    std::string key(std::size_t& pos) const;

    std::string_view text_;
};

}  // namespace eng
