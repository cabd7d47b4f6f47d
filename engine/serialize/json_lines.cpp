/*
 * Finds the line of a JSON value by walking the raw text, one pointer token at a time, and finds
 * where brackets nest too deep without a parser. lineOf keeps a single offset and hands it to
 * enter for each token; enter steps over unwanted members with key, skipSpace and skipValue, which
 * all advance that offset in place. This walk checks bounds but not grammar, so it relies on text
 * that has parsed.
 */
#include "engine/serialize/json_lines.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

namespace eng {

namespace {
constexpr std::string_view kSpace = " \t\r\n";
constexpr std::string_view kEndOfScalar = ",]} \t\r\n";

// The whole token must be a number that fits: "12" gives 12, while "", "1x" and "-1" are refused.
bool isIndex(std::string_view token, std::size_t& index) {
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, index);
    return !token.empty() && ec == std::errc() && ptr == end;
}
}  // namespace

int JsonLines::lineOf(std::string_view pointer) const {
    std::size_t pos = 0;
    skipSpace(pos);
    while (!pointer.empty()) {
        if (pointer.front() != '/') return 0;
        pointer.remove_prefix(1);
        const std::size_t slash = pointer.find('/');
        const std::string_view token = pointer.substr(0, slash);
        // Keeps the next slash for the next round: "/objects/0" gives the token "objects" and
        // leaves "/0".
        pointer = slash == std::string_view::npos ? std::string_view{} : pointer.substr(slash);
        if (!enter(pos, token)) return 0;
    }
    return pos < text_.size() ? lineAtOffset(text_, pos) : 0;
}

int JsonLines::lineAtOffset(std::string_view text, std::size_t offset) {
    // An offset past the end counts as the end. A newline at the offset itself is not counted, so
    // it belongs to the line it closes.
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

std::size_t JsonLines::beyondNesting(std::string_view text, int maxDepth) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
            case '"':
                // Brackets inside a string do not nest. The extra step after a backslash keeps an
                // escaped quote from ending the string.
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
                break;
            case '{':
            case '[':
                // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
                if (++depth > maxDepth) return i;
                break;
            case '}':
            case ']':
                --depth;
                break;
            default:
                break;
        }
    }
    return std::string_view::npos;
}

bool JsonLines::enter(std::size_t& pos, std::string_view token) const {
    if (pos >= text_.size() || (text_[pos] != '{' && text_[pos] != '[')) return false;
    const bool isObject = text_[pos] == '{';
    std::size_t index = 0;
    if (!isObject && !isIndex(token, index)) return false;
    ++pos;
    for (std::size_t i = 0;; ++i) {
        skipSpace(pos);
        if (pos >= text_.size() || text_[pos] == '}' || text_[pos] == ']') return false;
        bool found = i == index;
        if (isObject) {
            found = key(pos) == token;
            skipSpace(pos);
            ++pos;  // the colon
            skipSpace(pos);
        }
        if (found) return true;
        skipValue(pos);
        skipSpace(pos);
        if (pos < text_.size() && text_[pos] == ',') ++pos;
    }
}

void JsonLines::skipSpace(std::size_t& pos) const {
    pos = std::min(text_.find_first_not_of(kSpace, pos), text_.size());
}

void JsonLines::skipString(std::size_t& pos) const {
    for (++pos; pos < text_.size() && text_[pos] != '"'; ++pos)
        if (text_[pos] == '\\') ++pos;
    ++pos;  // the closing quote
}

void JsonLines::skipValue(std::size_t& pos) const {
    if (pos >= text_.size()) return;
    if (text_[pos] == '"') return skipString(pos);
    if (text_[pos] != '{' && text_[pos] != '[') {
        pos = std::min(text_.find_first_of(kEndOfScalar, pos), text_.size());
        return;
    }
    // pos is on an opening bracket, so depth is 1 after the first turn and falls to 0 at its
    // partner: from the start of "[1,[2]],3" pos ends on the comma before 3.
    int depth = 0;
    while (pos < text_.size()) {
        const char c = text_[pos];
        if (c == '"') {
            skipString(pos);
            continue;
        }
        ++pos;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return;
    }
}

std::string JsonLines::key(std::size_t& pos) const {
    const std::size_t start = pos;
    skipString(pos);
    const std::string_view quoted = text_.substr(start, pos - start);
    if (quoted.size() < 2) return {};
    const std::string_view raw = quoted.substr(1, quoted.size() - 2);
    if (raw.find('\\') == std::string_view::npos) return std::string(raw);
    // Only a key with escapes is parsed. With exceptions off, a bad one gives a value that is not
    // a string, and the raw text is used.
    const auto decoded = nlohmann::json::parse(quoted, nullptr, false);
    return decoded.is_string() ? decoded.get<std::string>() : std::string(raw);
}

}  // namespace eng
