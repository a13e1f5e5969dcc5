// hybridlab-window: the desktop game in its window. `hybridlab` starts it for every command that
// is not one of its own, with the same arguments.
#include "app/desktop/desktop.h"

int main(int argc, char** argv) { return hl::RunDesktop(argc, argv, 1); }
