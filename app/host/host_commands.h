// The host's own rows of its command table, by job.
#pragma once

#include "app/host/command_table.h"

namespace hl {

class Host;

// Queries and changes of the scene by address: get, set, call, text, click, pointer, dump, ...
void AddSceneCommands(CommandTable& table, Host& host);
// The run of the app: frames, wait, repeat, dt, pause and resume, relaunch, quit, scenes.
void AddRunCommands(CommandTable& table, Host& host);
// The device and the records: clock, tz, pref, events, sounds, haptics, check, screenshot.
void AddDeviceCommands(CommandTable& table, Host& host);

}  // namespace hl
