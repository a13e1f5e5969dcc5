// `hybridlab save export|import|check`: a saved game carried to another machine, kept safe, or
// looked at by support, without starting the game.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "platform/store/save_file.h"

namespace hl {

// Reads a save file's text from `file` ("-": from `in`) into `text`: a regular file or a pipe, at
// most kMaxSaveFileBytes. False with `error` saying why (a folder, a device, too big, unreadable).
bool ReadSaveInput(const std::string& file, std::istream& in, std::string& text, std::string& error);

// argv[first] is the subcommand. Returns the process's exit code: 0 done, 1 refused or failed,
// 2 a usage error.
int RunSaveCommand(int argc, char** argv, int first, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace hl
