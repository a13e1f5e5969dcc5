// `hybridlab save export|import|check`: a saved game carried to another machine, kept safe, or
// looked at by support, without starting the game.
#pragma once

#include <iosfwd>

namespace hl {

// argv[first] is the subcommand. Returns the process's exit code: 0 done, 1 refused or failed,
// 2 a usage error.
int RunSaveCommand(int argc, char** argv, int first, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace hl
