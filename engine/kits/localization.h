#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The localization kit: which text languages the game has, which one is current, and the
/// game's texts in each.
///
/// Languages are SystemLanguage codes, stored as integers; 43 (None) means no language.
///
/// Files, under the content folder:
///   lang/languages.txt  the text languages in the order the language menu lists them, one
///                       two-letter code per line ("en", "pa"); '#' starts a comment line.
///   lang/<code>.txt     one language's texts, UTF-8, one "key = text" per line. Keys are
///                       letters, digits, '_' and '.'; blanks round both are dropped; "\n" in a
///                       text is a line break; blank lines and lines starting with '#' are
///                       skipped. The key "language.name" holds the language's own name.
/// English (en.txt) is the fallback: a key missing from the current language gives the English
/// text and one log line per key; a missing or damaged file gives one log line and English.
///
/// A label follows the language when its object carries, beside its Text, the component
///     {"type": "LocalizedText", "key": "menu.play"}
/// which writes the key's text into the Text when it wakes and after every language change
/// (the authored text stays when no language has the key).
///
/// In code: Localization::text("menu.play"), Localization::setCurrentLanguage(code), and
/// Localization::subscribe(listener) / unsubscribe(id) for the language-changed event, which
/// is raised only when the current language really changes.
class Localization {
  public:
    using Listener = std::function<void(int language)>;

    /// The text languages of lang/languages.txt, in order (English alone when the list is
    /// missing or names nothing known, with one log line).
    static const std::vector<int>& availableLanguages();
    /// The current language; before any choice, the user's locale language when it is
    /// available, else the first available language.
    static int currentLanguage();
    /// Makes a language current and raises the language-changed event; false (and nothing
    /// raised) when it is current already, or when the code is not a language (with a warning).
    /// A language need not be available: its texts then fall back to English.
    static bool setCurrentLanguage(int language);

    /// Calls the listener with the new language after every change; returns the id to
    /// unsubscribe with.
    static int subscribe(Listener listener);
    static void unsubscribe(int id);

    /// The key's text in the current language, or in the given one; English when that language
    /// lacks it; nullopt when English lacks it too.
    static std::optional<std::string> find(std::string_view key);
    static std::optional<std::string> find(std::string_view key, int language);
    /// find(key), or the key itself when no language has it.
    static std::string text(std::string_view key);

    /// Back to the start-up state: no current language, no listeners, files read afresh.
    static void reset();
};

}  // namespace eng
