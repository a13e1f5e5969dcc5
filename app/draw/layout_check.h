// Checks a laid-out screen as a player would look at it: no shown text runs out of its box, and no two
// shown texts or buttons of one canvas lie over each other, unless one is in a modal panel drawn over
// the other. Nothing here knows SDL: it reads what the scene walk laid out.
#pragma once

#include <string>
#include <vector>

#include "app/draw/scene_walk.h"

namespace hl {

// One fault: what is wrong, naming the elements by path and their boxes in window pixels.
struct LayoutFault {
    std::string message;
};

std::vector<LayoutFault> FindLayoutFaults(const std::vector<LaidOutElement>& elements);

// "[x,y,w,h]"
std::string FormatBox(const PixelRect& r);

}  // namespace hl
