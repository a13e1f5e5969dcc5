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
//   --scene NAME      play a showcase scene (build.json "showcases", by file stem) by itself, on a store
//                     of its own in memory: the saved game is neither read nor written
//   --record DIR      with --scene: the game at 60 fps, every second frame saved as DIR/frame_00001.png ...
//                     for the scene's length (or --frames N pictures), then DIR/NAME.mp4 through ffmpeg
//                     where it is installed
//   --script FILE     run headless-host command lines from FILE between frames, answers on stdout;
//                     frames advance only through the script, then the window quits. Besides the host's
//                     commands a script may use the window's own:
//                       screenshot FILE                 the window's picture as a PNG
//                       mouse down|move|up X Y          a mouse press, drag or release at window pixels
//                       window focus-lost|focus-gained|minimised|restored|hidden|shown|close
//                     handled as the real events are (the real ones are ignored while a script plays), and
//                       rect ADDR                       an interface element's box on the window, in the
//                                                       pixels `mouse` takes: ok [LEFT,TOP,WIDTH,HEIGHT]
//   --help, --version the usage, the flags and the script commands, or the game's name and version
// Returns the process exit code: 0, 1 when the game cannot start, a scene cannot load or a showcase name
// is unknown (the message lists the showcases), 2 for bad flags.
//
// HYBRIDLAB_STATS=1 prints start-up times, the frame rate and processor use on stderr;
// HYBRIDLAB_FULL_REDRAW=1 draws every frame whole instead of only what changed.
int RunDesktop(int argc, char** argv, int firstArg);

}  // namespace hl
