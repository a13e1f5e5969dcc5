#include "platform/scene/text_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace hl {

bool TextCatalog::LoadFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return true;  // a game without phrases
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json doc;
        try {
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
            phrases_[language][key] = text.get<std::string>();
        }
    }
    return true;
}

void TextCatalog::Add(const std::string& language, const std::string& key, const std::string& text) {
    phrases_[language][key] = text;
}

const std::string& TextCatalog::Get(const std::string& key) const {
    for (const std::string* lang : {&language_, static_cast<const std::string*>(nullptr)}) {
        auto it = phrases_.find(lang ? *lang : std::string("en"));
        if (it == phrases_.end()) continue;
        auto found = it->second.find(key);
        if (found != it->second.end()) return found->second;
    }
    return key;
}

bool TextCatalog::Has(const std::string& language, const std::string& key) const {
    auto it = phrases_.find(language);
    return it != phrases_.end() && it->second.count(key) > 0;
}

bool TextCatalog::SetLanguage(const std::string& language) {
    if (!phrases_.count(language)) return false;
    language_ = language;
    for (auto& f : listeners_) f();
    return true;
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

}  // namespace hl
