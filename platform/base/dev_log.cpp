/*
 * Writes each line either to its channel's handler or to the common destination, a file and
 * standard error as the two flags say. One process-wide state holds the handlers, the lines
 * already said, the stream and the flags. Every public function that touches that state locks its
 * mutex first, then works on it directly or through Write, which takes no lock itself.
 */
#include "platform/base/dev_log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace hl {
namespace {

constexpr std::uintmax_t kRotateAtBytes = 1u << 20;

struct DevLogState {
    std::mutex mutex;
    std::map<std::string, std::function<void(std::string_view)>, std::less<>> handlers;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> said;
    std::ofstream file;
    bool toFile = false;
    bool toStandardError = true;
};

DevLogState& State() {
    static DevLogState state;
    return state;
}

// The caller holds the mutex, so a handler runs under it and must not log or change handlers
// itself: the mutex is not recursive.
void Write(DevLogState& s, std::string_view channel, std::string_view line) {
    if (auto found = s.handlers.find(channel); found != s.handlers.end()) {
        found->second(line);
        return;
    }
    if (s.toFile) {
        s.file << '[' << channel << "] " << line << '\n';
        s.file.flush();  // a crash right after the line must not lose it
    }
    if (s.toStandardError) std::cerr << '[' << channel << "] " << line << '\n';
}

}  // namespace

void DevLog(std::string_view channel, std::string_view line) {
    DevLogState& s = State();
    std::lock_guard lock(s.mutex);
    Write(s, channel, line);
}

void DevLogOnce(std::string_view channel, std::string_view line) {
    DevLogState& s = State();
    std::lock_guard lock(s.mutex);
    auto said = s.said.find(channel);
    if (said == s.said.end()) said = s.said.emplace(std::string(channel), std::set<std::string, std::less<>>{}).first;
    // The set remembers whole lines per channel, so texts differing in one character are both
    // written.
    if (!said->second.emplace(line).second) return;
    Write(s, channel, line);
}

void SetDevLogHandler(std::string_view channel, std::function<void(std::string_view)> handler) {
    DevLogState& s = State();
    std::lock_guard lock(s.mutex);
    if (handler) s.handlers.insert_or_assign(std::string(channel), std::move(handler));
    else if (auto found = s.handlers.find(channel); found != s.handlers.end()) s.handlers.erase(found);
    if (auto said = s.said.find(channel); said != s.said.end()) said->second.clear();  // a new listener hears every line once again
}

bool SendDevLogToFile(const std::filesystem::path& dataDir, bool alsoStandardError, std::string& error) {
    namespace fs = std::filesystem;
    DevLogState& s = State();
    std::lock_guard lock(s.mutex);
    // Closed before the rename and reopening, since opening an already open stream fails. toFile
    // stays false until the new open succeeds.
    s.file.close();
    s.toFile = false;
    s.toStandardError = alsoStandardError;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path path = dataDir / kDevLogFileName;
    // A missing file sets ec and skips the rotation. If the rename fails, the lines are appended
    // to the oversized file.
    if (auto size = fs::file_size(path, ec); !ec && size > kRotateAtBytes) {
        fs::rename(path, fs::path(path).concat(".1"), ec);
    }
    s.file.open(path, std::ios::app);
    if (!s.file) {
        error = "cannot write the developer log " + path.string();
        return false;
    }
    s.toFile = true;
    return true;
}

void SendDevLogToStandardError() {
    DevLogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.toFile = false;
    s.toStandardError = true;
}

bool VerboseFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    // Only exactly "0" turns it off; "00" or "false" counts as on.
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace hl
