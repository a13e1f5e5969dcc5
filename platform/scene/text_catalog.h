// Phrases by key in every language the game ships, and the current language.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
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
    // so a missing phrase shows up on screen instead of an empty label.
    const std::string& Get(const std::string& key) const;
    bool Has(const std::string& language, const std::string& key) const;

    const std::string& Language() const { return language_; }
    bool SetLanguage(const std::string& language);  // false for a language the game does not ship
    std::vector<std::string> Languages() const;
    const std::map<std::string, std::string>* PhrasesOf(const std::string& language) const;
    // Called after a language switch, so labels can refresh.
    void OnLanguageChanged(std::function<void()> f) { listeners_.push_back(std::move(f)); }

private:
    std::map<std::string, std::map<std::string, std::string>> phrases_;
    std::string language_ = "en";
    std::vector<std::function<void()>> listeners_;
};

}  // namespace hl
