// The desktop front end: the game in an SDL2 window, played with the mouse.
#pragma once

namespace hl {

// Runs the window with the flags from argv[firstArg] on:
//   --data DIR        the save folder (default: the user's data folder)
//   --content DIR     the content folder (default: the game's own)
//   --seed N          the seed of the game's chance
//   --window WxH      the window's size in pixels (default: portrait, fitted to the screen)
//   --frames N        quit after N frames
//   --screenshot FILE draw the first frames (N with --frames, else 5) at a fixed 60 fps, save a PNG, quit
//   --script FILE     run headless-host command lines from FILE between frames, answers on stdout,
//                     plus `screenshot FILE`; frames advance only through the script, then the window quits
// Returns the process exit code: 0, 1 when the game cannot start, 2 for bad flags.
int RunDesktop(int argc, char** argv, int firstArg);

}  // namespace hl
