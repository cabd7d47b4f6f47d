/*
 * Turns the text of a translation file into a sorted map from key to text, and answers lookups
 * from it. Parsing checks the encoding of the whole text first, then takes it line by line and
 * gives up at the first bad line with a reason that names it. A table therefore comes out complete
 * or not at all.
 */
#include "engine/kits/translation_table.h"

#include <algorithm>
#include <cctype>

#include "engine/render/utf8.h"

namespace eng {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Counting '\r' as blank lets files with Windows line endings parse like the others. The result is
// a view into the same storage as the argument.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool isKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    });
}

// Broken sequences decode to U+FFFD; so does a U+FFFD that is really there.
bool isUtf8(std::string_view text) {
    // Compares the replacement characters written in the text with those found after decoding. One
    // real U+FFFD plus one broken byte gives 1 against at least 2, so the text is refused.
    std::size_t written = 0;
    for (std::size_t at = text.find(kReplacement); at != std::string_view::npos;
         at = text.find(kReplacement, at + 1)) {
        ++written;
    }
    std::vector<char32_t> decoded = Utf8::decode(text);
    return static_cast<std::size_t>(std::count(decoded.begin(), decoded.end(), U'\uFFFD')) ==
           written;
}

// Only a backslash followed by n is converted; a backslash before another character, or at the
// very end, stays as it is.
std::string withLineBreaks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::optional<TranslationTable> TranslationTable::parse(std::string_view text,
                                                        std::string& reason) {
    if (!isUtf8(text)) {
        reason = "it is not UTF-8 text";
        return std::nullopt;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    TranslationTable table;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a line feed: for "a=b" end is 3, and the clamp keeps the removal
        // at 3 instead of 4.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        // The first '=' splits the line, so "a = b = c" gives the key "a" and the text "b = c".
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            reason = where + " has no '='";
            return std::nullopt;
        }
        std::string_view key = trimmed(line.substr(0, equals));
        if (!isKey(key)) {
            reason = where + " has no key of letters, digits, '_' and '.' before its '='";
            return std::nullopt;
        }
        // Trimming comes before the conversion, so a line break written as \n at the end of a text
        // survives. emplace keeps the first entry and reports false for a repeated key.
        if (!table.texts_.emplace(key, withLineBreaks(trimmed(line.substr(equals + 1)))).second) {
            reason = where + " repeats the key " + std::string(key);
            return std::nullopt;
        }
    }
    return table;
}

const std::string* TranslationTable::find(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> TranslationTable::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : texts_) out.push_back(entry.first);
    return out;
}

}  // namespace eng
