/*
 * Looks up languages in one fixed table, by integer code or by two-letter code, and works out the
 * user's language from the locale variables. The lookups by number go through infoOf, which gives
 * null for a code outside the table, and each caller turns that null into its own answer. The
 * user's language takes the opposite path: the locale string is cut down to its language part, put
 * in lower case and matched against the table, and the result falls back to kNone.
 */
#include "engine/kits/system_language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace eng {

namespace {

struct LanguageInfo {
    SystemLanguage language;
    std::string_view name;
    std::string_view iso;
};

// The two-letter codes must stay in lower case, because fromIsoCode lowers its input and then
// compares exactly. None has no row, which is what makes isLanguage(43) false.
constexpr std::array<LanguageInfo, 33> kLanguages{{
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Bengali, "Bengali", "bn"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Malay, "Malay", "ms"},
    {SystemLanguage::Norwegian, "Norwegian", "nb"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Punjabi, "Punjabi", "pa"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Tamil, "Tamil", "ta"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Urdu, "Urdu", "ur"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
}};

// The search compares the stored enumeration value, not the position, so the rows may stand in any
// order. The pointer leads into the constant table and stays valid for the whole run; 33, 43 and
// -1 give null.
const LanguageInfo* infoOf(int code) {
    auto it = std::find_if(kLanguages.begin(), kLanguages.end(), [code](const LanguageInfo& l) {
        return static_cast<int>(l.language) == code;
    });
    return it == kLanguages.end() ? nullptr : &*it;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 can
    // be negative, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first locale variable that is set and not empty, as the C library picks it.
std::string_view userLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the search goes on to the next
        // one. The returned view points into the environment's own storage and holds no copy.
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

bool SystemLanguages::isLanguage(int code) { return infoOf(code) != nullptr; }

std::string_view SystemLanguages::name(int code) {
    const LanguageInfo* info = infoOf(code);
    return info ? info->name : "None";
}

std::string_view SystemLanguages::isoCode(int code) {
    const LanguageInfo* info = infoOf(code);
    return info ? info->iso : "";
}

std::optional<int> SystemLanguages::fromIsoCode(std::string_view iso) {
    const std::string wanted = lowered(iso);
    for (const LanguageInfo& l : kLanguages)
        if (l.iso == wanted) return static_cast<int>(l.language);
    return std::nullopt;
}

int SystemLanguages::userLanguage() {
    std::string_view locale = userLocale();
    // "pa_IN.UTF-8@euro": the language is what comes before the territory.
    locale = locale.substr(0, locale.find_first_of("_.@"));
    // With no separator the whole string is kept: "C" becomes "c", matches no row and ends as
    // kNone, as does an empty locale.
    return fromIsoCode(locale).value_or(kNone);
}

}  // namespace eng
