/*
 * Keeps a two-level map, language code to phrase key to text, filled from JSON files or one phrase
 * at a time, and answers lookups against the current language. Switching language first resolves a
 * code or name to a loaded code, then advances the revision and calls the listeners.
 * LanguagesOfLocale turns environment variables into an ordered list of locale tags, the form
 * DeviceLanguage takes to pick a loaded language.
 */
#include "platform/scene/text_catalog.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hl {

bool TextCatalog::LoadFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // A missing folder counts as success and leaves the revision as it was.
    if (!std::filesystem::is_directory(folder, ec)) return true;  // a game without phrases
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json doc;
        try {
            // The last two arguments let the parser throw on bad JSON, which the catch below
            // needs, and accept comments in the file.
            doc = nlohmann::json::parse(in, nullptr, true, true);
        } catch (const nlohmann::json::parse_error& e) {
            error = entry.path().string() + ": " + e.what();
            return false;
        }
        if (!doc.is_object()) {
            error = entry.path().string() + ": expected an object of phrase keys to texts";
            return false;
        }
        const std::string language = entry.path().stem().string();
        for (const auto& [key, text] : doc.items()) {
            if (!text.is_string()) {
                error = entry.path().string() + ": phrase \"" + key + "\": expected a string";
                return false;
            }
            // Writing into the existing map lets a second folder add to a language already loaded;
            // a key found in both takes the later text.
            phrases_[language][key] = text.get<std::string>();
        }
    }
    ++revision_;
    return true;
}

void TextCatalog::Add(const std::string& language, const std::string& key, const std::string& text) {
    phrases_[language][key] = text;
    ++revision_;
}

const std::string& TextCatalog::Get(const std::string& key) const {
    if (auto current = phrases_.find(language_); current != phrases_.end())
        if (auto found = current->second.find(key); found != current->second.end()) return found->second;
    // The insertion succeeds only the first time for a pair of language and key, so a label asking
    // again stays quiet. This comes before the English fallback, so a phrase that exists only in
    // English is still reported.
    if (reported_.emplace(language_, key).second) {
        if (missing_) missing_(language_, key);
        else std::fprintf(stderr, "hybridlab: no phrase \"%s\" in language \"%s\"\n", key.c_str(), language_.c_str());
    }
    if (auto english = phrases_.find("en"); english != phrases_.end())
        if (auto found = english->second.find(key); found != english->second.end()) return found->second;
    // This refers to the caller's own string, so the result lasts only as long as that argument
    // does.
    return key;
}

bool TextCatalog::Has(const std::string& language, const std::string& key) const {
    auto it = phrases_.find(language);
    return it != phrases_.end() && it->second.count(key) > 0;
}

bool TextCatalog::SetLanguage(const std::string& language) {
    const std::string code = FindLanguage(language);
    if (code.empty()) return false;
    language_ = code;
    chosen_ = true;
    ++revision_;
    // Listeners run last, so the phrases they read are already in the new language. Choosing the
    // current language again calls them too.
    for (auto& f : listeners_) f();
    return true;
}

std::string TextCatalog::LanguageName(const std::string& language) const {
    auto it = phrases_.find(language);
    if (it == phrases_.end()) return language;
    auto name = it->second.find("language.name");
    return name == it->second.end() ? language : name->second;
}

std::string TextCatalog::FindLanguage(const std::string& codeOrName) const {
    // Codes are tried before names, so a text that is both is taken as the code.
    if (phrases_.count(codeOrName)) return codeOrName;
    for (const auto& [code, phrases] : phrases_)
        if (auto name = phrases.find("language.name"); name != phrases.end() && name->second == codeOrName) return code;
    return {};
}

std::vector<std::string> TextCatalog::Languages() const {
    std::vector<std::string> out;
    for (const auto& [lang, map] : phrases_) out.push_back(lang);
    return out;
}

const std::map<std::string, std::string>* TextCatalog::PhrasesOf(const std::string& language) const {
    auto it = phrases_.find(language);
    return it == phrases_.end() ? nullptr : &it->second;
}

namespace {
// "tr" of "tr-TR", "tr_TR.UTF-8@euro" or "TR": the language subtag, lower case.
std::string LanguageSubtag(const std::string& tag) {
    std::string code;
    for (char c : tag) {
        // The cast matters because isalpha is undefined for negative values, which bytes above
        // 0x7F can be where char is signed.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}
}  // namespace

std::string TextCatalog::DeviceLanguage(const std::vector<std::string>& deviceLanguages) const {
    for (const std::string& tag : deviceLanguages) {
        const std::string code = LanguageSubtag(tag);
        // Only the language part is compared, so "pt-BR" finds "pt". A tag that starts with no
        // letter gives an empty code and is passed over.
        if (!code.empty() && phrases_.count(code)) return code;
    }
    return "";
}

std::vector<std::string> LanguagesOfLocale(const std::function<const char*(const char*)>& env) {
    auto read = [&](const char* name) {
        const char* v = env(name);
        return std::string(v ? v : "");
    };
    std::string messages = read("LC_ALL");
    if (messages.empty()) messages = read("LC_MESSAGES");
    if (messages.empty()) messages = read("LANG");
    // The encoding and modifier are cut off first, so "C.UTF-8" is recognised as the plain "C"
    // locale.
    const std::string base = messages.substr(0, messages.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return {};
    std::vector<std::string> languages;
    std::stringstream list(read("LANGUAGE"));
    for (std::string entry; std::getline(list, entry, ':');)
        if (!entry.empty()) languages.push_back(entry);
    // The locale itself goes last, behind the LANGUAGE list: "tr:en" with LANG "de_DE.UTF-8" gives
    // tr, en, de_DE.UTF-8.
    languages.push_back(messages);
    return languages;
}

}  // namespace hl
