// Checks a laid-out screen as a player would look at it: no shown text runs out of its box or is cut
// short with an ellipsis to fit it, and no two shown texts or buttons of one canvas lie over each
// other, unless one is in a modal panel drawn over the other or a button that draws nothing (a hidden
// spot) lies over a label. Nothing here knows SDL: it reads what the scene walk laid out.
#pragma once

#include <string>
#include <vector>

#include "app/draw/scene_walk.h"

namespace hl {

// One fault: what is wrong, naming the elements by path and their boxes in window pixels.
struct LayoutFault {
    std::string message;
};

// What a thumb and an eye need, in window pixels: the smallest area a button is pressed on, the
// smallest size a text is drawn at (0: not checked).
struct LayoutRules {
    int smallestTarget = 0;
    int smallestText = 0;
    // A phone's: 44 x 44 CSS px targets and 12 CSS px text on a screen 390 CSS px wide, which is
    // 122 and 33 reference pixels, at the scale `view` draws the canvas.
    static LayoutRules Phone(const ViewMapping& view);
    static constexpr float kTargetReferencePixels = 122, kTextReferencePixels = 33.2f;
};

// With rules, also a button pressed on less than the smallest target and a text drawn smaller than
// the smallest text.
std::vector<LayoutFault> FindLayoutFaults(const std::vector<LaidOutElement>& elements, const LayoutRules& rules = {});

// "[x,y,w,h]"
std::string FormatBox(const PixelRect& r);

}  // namespace hl
