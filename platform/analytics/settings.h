#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Configuration values of the build, such as service keys, which never live in the source.
//
// A value comes first from the environment, as HYBRIDLAB_ followed by the name upper-cased
// (letters, digits and '_' kept, anything else turned into '_'): "param_events_api_key" is
// read from HYBRIDLAB_PARAM_EVENTS_API_KEY. An empty variable counts as unset. Otherwise it
// comes from settings.json in the data folder, a flat JSON object of names to values.
//
// Values may be secrets: nothing here ever logs one, nor the contents of the file.
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    // No file: only the environment.
    Settings() = default;
    // Reads <dataDir>/settings.json once. A missing file is normal and silent; a malformed one
    // gives a developer log line naming the file and no settings from it.
    static Settings Load(const std::filesystem::path& dataDir);

    std::optional<std::string> Get(std::string_view name) const;

    static std::string EnvironmentName(std::string_view name);

private:
    std::map<std::string, std::string, std::less<>> fileValues_;
};

}  // namespace hl
