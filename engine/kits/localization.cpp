/*
 * Finds the game's texts by key and language, trying English when the wanted language has none.
 * One State object holds the language list, the current language, the parsed tables, the listeners
 * and the record of what was already logged. The list and each table are read on first use and
 * then kept, so a file changed on disk is not noticed until reset replaces the State. A language
 * change is stored first and then passed to the listeners, which can look up texts in the new
 * language at once.
 */
#include "engine/kits/localization.h"

#include <map>
#include <set>

#include "engine/kits/system_language.h"
#include "engine/kits/translation_table.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace eng {

namespace {

constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

struct State {
    // Empty until the list has been read; once read it holds at least one language.
    std::optional<std::vector<int>> available;
    int current = SystemLanguages::kNone;
    // A language whose file is missing or damaged has an empty table.
    std::map<int, TranslationTable> tables;
    std::map<int, Localization::Listener> listeners;
    std::set<std::pair<int, std::string>, std::less<>> reportedMissing;
    // Languages whose file was missing or damaged: reported once for the whole file.
    std::set<int> unreadable;
};

// Never reused, not even after a reset: an old id must not unsubscribe a new listener.
int nextListener = 0;

// Built on first use, so it also works when called while other files' globals are being
// initialized.
State& state() {
    static State s;
    return s;
}

std::vector<int> readLanguageList() {
    std::vector<int> languages;
    std::string error;
    std::optional<std::string> text =
        Resources::readText("lang/languages.txt", &error, kMaxFileBytes);
    if (text) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            // A last line without a newline gives npos, which min turns into the line's length.
            // For "en\npa" the first pass removes three characters and the second removes the
            // remaining two, which ends the loop.
            std::size_t end = std::min(rest.find('\n'), rest.size());
            std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            // Only the end of the line is trimmed, so a code with blanks before it goes to the
            // lookup with them.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.remove_suffix(1);
            if (line.empty() || line.front() == '#') continue;
            std::optional<int> code = SystemLanguages::fromIsoCode(line);
            // Unknown codes and repeats are skipped without a log line; the first mention sets a
            // language's place.
            if (code && std::find(languages.begin(), languages.end(), *code) == languages.end())
                languages.push_back(*code);
        }
    }
    // Guarantees a non-empty result, which currentLanguage relies on when it takes front().
    if (languages.empty()) {
        Log::warning("The language list lang/languages.txt " +
                     (text ? std::string("names no known language") : error) +
                     "; the game is in English only");
        languages.push_back(kEnglish);
    }
    return languages;
}

const TranslationTable& tableOf(int language) {
    State& s = state();
    auto it = s.tables.find(language);
    if (it != s.tables.end()) return it->second;
    const std::string file = "lang/" + std::string(SystemLanguages::isoCode(language)) + ".txt";
    std::string error;
    std::optional<TranslationTable> table;
    if (std::optional<std::string> text = Resources::readText(file, &error, kMaxFileBytes))
        table = TranslationTable::parse(*text, error);
    if (!table) {
        Log::warning("The translation file " + file + " " +
                     (error.starts_with("line") || error.starts_with("it ") ? "is damaged: " : "") +
                     error + "; its texts are shown in English");
        // The empty table is stored like a good one, so the file is neither read nor warned about
        // again on each lookup.
        table.emplace();
        s.unreadable.insert(language);
    }
    // The reference stays valid while other languages are loaded, since std::map does not move its
    // elements; reset ends it.
    return s.tables.emplace(language, std::move(*table)).first->second;
}

void reportMissingOnce(int language, std::string_view key, std::string_view outcome) {
    // An unreadable file has had its own warning, so its keys are not listed one by one. English
    // is exempt, because a key missing there may have no text at all.
    if (state().unreadable.contains(language) && language != kEnglish) return;
    // emplace reports false for a pair already in the set, which limits the log to one line per
    // language and key.
    if (!state().reportedMissing.emplace(language, std::string(key)).second) return;
    Log::warning("No " + std::string(SystemLanguages::name(language)) + " text for \"" +
                 std::string(key) + "\"; " + std::string(outcome));
}

}  // namespace

const std::vector<int>& Localization::availableLanguages() {
    State& s = state();
    if (!s.available) s.available = readLanguageList();
    return *s.available;
}

int Localization::currentLanguage() {
    State& s = state();
    if (s.current == SystemLanguages::kNone) {
        const std::vector<int>& available = availableLanguages();
        const int user = SystemLanguages::userLanguage();
        bool userAvailable = std::find(available.begin(), available.end(), user) != available.end();
        // The choice is stored, so later calls return the same language without asking for the
        // user's again.
        s.current = userAvailable ? user : available.front();
    }
    return s.current;
}

bool Localization::setCurrentLanguage(int language) {
    if (!SystemLanguages::isLanguage(language)) {
        Log::warning("There is no language with the code " + std::to_string(language) +
                     "; the language stays " +
                     std::string(SystemLanguages::name(currentLanguage())));
        return false;
    }
    // Goes through currentLanguage so that the default is settled first: choosing the language
    // already in use by default raises no event.
    if (language == currentLanguage()) return false;
    state().current = language;
    // A copy: a listener may subscribe or unsubscribe others while the event runs.
    std::map<int, Listener> listeners = state().listeners;
    // Ids grow with each subscription and the map is ordered by them, so listeners run in
    // subscription order. One removed during the round is skipped, and one added is not called
    // until the next change.
    for (const auto& [id, listener] : listeners)
        if (state().listeners.contains(id)) listener(language);
    return true;
}

int Localization::subscribe(Listener listener) {
    state().listeners.emplace(nextListener, std::move(listener));
    return nextListener++;
}

void Localization::unsubscribe(int id) { state().listeners.erase(id); }

std::optional<std::string> Localization::find(std::string_view key) {
    return find(key, currentLanguage());
}

std::optional<std::string> Localization::find(std::string_view key, int language) {
    // An invalid code goes straight to the English table, as there is no file to read for it.
    if (SystemLanguages::isLanguage(language)) {
        if (const std::string* text = tableOf(language).find(key)) return *text;
    }
    const std::string* english = tableOf(kEnglish).find(key);
    reportMissingOnce(language, key, english ? "it is shown in English" : "it has no text at all");
    if (english) return *english;
    return std::nullopt;
}

std::string Localization::text(std::string_view key) {
    return find(key).value_or(std::string(key));
}

// An id from before the reset matches nothing afterwards, so a late unsubscribe does no harm.
void Localization::reset() { state() = State{}; }

}  // namespace eng
