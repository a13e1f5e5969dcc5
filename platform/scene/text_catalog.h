// Phrases by key in every language the game ships, and the current language.
#pragma once

#include <filesystem>
#include <functional>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hl {

class TextCatalog {
public:
    // Reads every phrases/<language>.json of a content folder: a flat object of key to text.
    // Returns false and fills `error` for a malformed file.
    bool LoadFolder(const std::filesystem::path& folder, std::string& error);
    void Add(const std::string& language, const std::string& key, const std::string& text);

    // The phrase in the current language; in its absence the English one; else the key itself,
    // so a missing phrase shows up on screen instead of an empty label. Each phrase missing from the
    // current language is reported once to the developer log.
    const std::string& Get(const std::string& key) const;
    bool Has(const std::string& language, const std::string& key) const;

    const std::string& Language() const { return language_; }
    // Takes a language's code ("tr") or its name as the player reads it (the phrase "language.name",
    // "Türkçe"). False, and the language stays, for a language the game does not ship.
    bool SetLanguage(const std::string& language);
    std::vector<std::string> Languages() const;
    // The name a language calls itself (its "language.name" phrase), else its code.
    std::string LanguageName(const std::string& language) const;
    // The language of a code or name, or an empty string.
    std::string FindLanguage(const std::string& codeOrName) const;
    // The first of a device's languages, most preferred first, that the game ships ("tr" for "tr-TR",
    // "tr_TR.UTF-8" or "TR"), or an empty string.
    std::string DeviceLanguage(const std::vector<std::string>& deviceLanguages) const;
    // Whether a language was chosen since the phrases were read (the device's or the player's): until
    // then the laboratory's language list applies its own choice.
    bool Chosen() const { return chosen_; }
    // Grows at every language switch and every added phrase: labels that show phrases compare it
    // with the one they last drew.
    uint64_t Revision() const { return revision_; }
    // Where the missing-phrase reports go (standard error by default).
    void OnMissingPhrase(std::function<void(const std::string& language, const std::string& key)> f) {
        missing_ = std::move(f);
    }
    const std::map<std::string, std::string>* PhrasesOf(const std::string& language) const;
    // Called after a language switch, so labels can refresh.
    void OnLanguageChanged(std::function<void()> f) { listeners_.push_back(std::move(f)); }

private:
    std::map<std::string, std::map<std::string, std::string>> phrases_;
    std::string language_ = "en";
    std::vector<std::function<void()>> listeners_;
    std::function<void(const std::string&, const std::string&)> missing_;
    mutable std::set<std::pair<std::string, std::string>> reported_;
    uint64_t revision_ = 0;
    bool chosen_ = false;
};

// The languages a POSIX locale asks for, most preferred first: GNU's LANGUAGE list, then the messages
// locale (LC_ALL, else LC_MESSAGES, else LANG); none for the plain "C" or "POSIX" locale, whose
// LANGUAGE is ignored as GNU gettext ignores it. `env` reads a variable (null when unset).
std::vector<std::string> LanguagesOfLocale(const std::function<const char*(const char*)>& env);

}  // namespace hl
