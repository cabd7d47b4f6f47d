#include "engine/serialize/json_lines.h"

#include <algorithm>

namespace eng {

JsonLines::JsonLines(std::string_view text) : text_(text) { value(""); }

int JsonLines::lineOf(const std::string& pointer) const {
    auto it = lines_.find(pointer);
    return it == lines_.end() ? 0 : it->second;
}

int JsonLines::lineAtOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

void JsonLines::skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
    }
}

std::string JsonLines::string() {
    std::string out;
    ++pos_;  // opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) out += text_[pos_++];
        out += text_[pos_++];
    }
    ++pos_;
    return out;
}

void JsonLines::value(const std::string& pointer) {
    skipSpace();
    if (pos_ >= text_.size()) return;
    lines_.emplace(pointer, line_);
    char c = text_[pos_];
    if (c == '{') {
        ++pos_;
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] == '}') break;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            std::string key = string();
            skipSpace();
            ++pos_;  // colon
            value(pointer + "/" + key);
        }
        ++pos_;
    } else if (c == '[') {
        ++pos_;
        for (int index = 0;; ++index) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] == ']') break;
            if (text_[pos_] == ',') {
                ++pos_;
                --index;
                continue;
            }
            value(pointer + "/" + std::to_string(index));
        }
        ++pos_;
    } else if (c == '"') {
        string();
    } else {
        while (pos_ < text_.size() &&
               std::string_view(",]} \t\r\n").find(text_[pos_]) == std::string_view::npos)
            ++pos_;
    }
}

}  // namespace eng
