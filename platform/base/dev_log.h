// The developer log: lines for the people building the game (a broken binding, a store moved aside, a
// missing analytics key), never for the player. Every layer writes to it through its channel
// ("scene", "store", "analytics", ...). Where the lines go is chosen once by the front end: a file in
// the data folder (developer.log), standard error too when the developer asks for it, or standard
// error alone when nothing was chosen (tests, tools).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hl {

void DevLog(std::string_view channel, std::string_view line);
// The same line of a channel only the first time it comes: a broken binding pressed every frame
// says so once.
void DevLogOnce(std::string_view channel, std::string_view line);

// Routes one channel to a handler instead of the file and standard error (tests listen this way);
// an empty handler gives the channel back to the common destination.
void SetDevLogHandler(std::string_view channel, std::function<void(std::string_view)> handler);

// The common destination: the log file in the data folder, appended to (a file past 1 MiB at open is
// kept as developer.log.1 and a new one begun), and standard error as well when `alsoStandardError`.
// False with the reason when the file cannot be opened; the lines then go to standard error only
// when `alsoStandardError` and are otherwise dropped, so a player never sees them.
bool SendDevLogToFile(const std::filesystem::path& dataDir, bool alsoStandardError, std::string& error);
// Back to standard error alone (the default), closing the file.
void SendDevLogToStandardError();

inline constexpr std::string_view kDevLogFileName = "developer.log";

// Whether the developer asked to see the log on standard error: HYBRIDLAB_VERBOSE set to anything
// but "" or "0".
bool VerboseFromEnvironment(const char* variable = "HYBRIDLAB_VERBOSE");

}  // namespace hl
