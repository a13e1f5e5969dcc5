/*
 * Reads a flat JSON file into a map of strings and answers lookups from the environment first,
 * then from that map. Load reads the file once, while Get asks the environment on each call, so a
 * changed variable is seen at the next Get but an edited file needs a new Load.
 */
#include "platform/analytics/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/analytics/dev_log.h"

namespace hl {
namespace {

std::optional<std::string> ScalarText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Numbers and booleans are kept as their JSON text, so 5 becomes "5" and true becomes "true".
    // Null, arrays and objects give no text and are skipped by Load.
    if (value.is_number() || value.is_boolean()) return value.dump();
    return std::nullopt;
}

// The reason is written in general terms: a parser's own message may quote the file.
void ReportMalformed(const std::filesystem::path& path, std::string_view reason) {
    AnalyticsDevLog("settings: ignoring " + path.string() + " (" + std::string(reason) + ")");
}

}  // namespace

std::string Settings::EnvironmentName(std::string_view name) const {
    // Get takes the empty result as the sign not to ask the environment.
    if (prefix_.empty()) return "";
    std::string result = prefix_;
    for (char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // Works byte by byte on ASCII: with the prefix "GAME_", "a-b.c" gives GAME_A_B_C.
        // Different names can therefore share one variable, as "a-b" and "a.b" do.
        result += keep ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) : '_';
    }
    return result;
}

Settings Settings::Load(const std::filesystem::path& dataDir, std::string environmentPrefix) {
    Settings settings(std::move(environmentPrefix));
    const std::filesystem::path path = dataDir / kFileName;
    std::ifstream in(path);
    if (!in) return settings;

    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        ReportMalformed(path, "not valid JSON");
        return settings;
    }
    if (!root.is_object()) {
        ReportMalformed(path, "expected a JSON object of names to values");
        return settings;
    }
    for (const auto& [key, value] : root.items()) {
        if (auto textValue = ScalarText(value)) {
            settings.fileValues_[key] = std::move(*textValue);
        } else {
            AnalyticsDevLog("settings: " + path.string() + ": \"" + key + "\" is not a plain value; ignored");
        }
    }
    return settings;
}

std::optional<std::string> Settings::Get(std::string_view name) const {
    const std::string variable = EnvironmentName(name);
    if (const char* fromEnvironment = variable.empty() ? nullptr : std::getenv(variable.c_str());
        fromEnvironment && *fromEnvironment) {
        return std::string(fromEnvironment);
    }
    if (auto found = fileValues_.find(name); found != fileValues_.end()) return found->second;
    return std::nullopt;
}

}  // namespace hl
