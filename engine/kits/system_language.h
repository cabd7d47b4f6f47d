#pragma once
#include <optional>
#include <string_view>

namespace eng {

/// The languages the engine knows, by the integer code that preferences and scenes store. The
/// codes are fixed: never renumber them. None (43) stands for no language.
enum class SystemLanguage : int {
    Arabic = 0,
    Bengali = 1,
    Chinese = 2,
    Czech = 3,
    Danish = 4,
    Dutch = 5,
    English = 6,
    Finnish = 7,
    French = 8,
    German = 9,
    Greek = 10,
    Hebrew = 11,
    Hindi = 12,
    Hungarian = 13,
    Indonesian = 14,
    Italian = 15,
    Japanese = 16,
    Korean = 17,
    Malay = 18,
    Norwegian = 19,
    Polish = 20,
    Portuguese = 21,
    Punjabi = 22,
    Romanian = 23,
    Russian = 24,
    Spanish = 25,
    Swedish = 26,
    Tamil = 27,
    Thai = 28,
    Turkish = 29,
    Ukrainian = 30,
    Urdu = 31,
    Vietnamese = 32,
    None = 43,
};

/// Names and ISO 639-1 codes of the languages, and the language of the user's locale.
class SystemLanguages {
  public:
    static constexpr int kNone = static_cast<int>(SystemLanguage::None);

    /// True for the code of a language (not None, not an unknown number).
    static bool isLanguage(int code);
    /// The enumeration name ("Punjabi"), or "None" for anything else.
    static std::string_view name(int code);
    /// The two-letter code ("pa"), or "" for anything that is not a language.
    static std::string_view isoCode(int code);
    /// The language of a two-letter code, in any case; nullopt for an unknown one.
    static std::optional<int> fromIsoCode(std::string_view iso);
    /// The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG, as in
    /// "pa_IN.UTF-8"), or None when it is unset, "C", "POSIX" or unknown.
    static int userLanguage();
};

}  // namespace eng
