#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Configuration values of the build, such as service keys, which never live in the source.
//
// A value comes first from the environment, as the app's prefix followed by the name upper-cased
// (letters, digits and '_' kept, anything else turned into '_'): with the prefix "GAME_",
// "param_events_api_key" is read from GAME_PARAM_EVENTS_API_KEY. An empty variable counts as unset;
// without a prefix the environment is not read. Otherwise it comes from settings.json in the data
// folder, a flat JSON object of names to values.
//
// Values may be secrets: nothing here ever logs one, nor the contents of the file.
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    // No file: only the environment.
    explicit Settings(std::string environmentPrefix = "") : prefix_(std::move(environmentPrefix)) {}
    // Reads <dataDir>/settings.json once. A missing file is normal and silent; a malformed one
    // gives a developer log line naming the file and no settings from it.
    static Settings Load(const std::filesystem::path& dataDir, std::string environmentPrefix);

    std::optional<std::string> Get(std::string_view name) const;

    // The variable a name is read from; empty without a prefix.
    std::string EnvironmentName(std::string_view name) const;

private:
    std::string prefix_;
    std::map<std::string, std::string, std::less<>> fileValues_;
};

}  // namespace hl
