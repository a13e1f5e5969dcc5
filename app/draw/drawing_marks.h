// The marks of a part drawing (content/drawings/): its view box, the joint where it joins the
// skeleton and the anchors it offers the pieces that join it. A drawing marks them with invisible
// circles:  <circle class="joint" id="joint" data-joins="neck" cx=".." cy=".." r="0"/>  and
//           <circle class="anchor" id="anchor-tail-root" cx=".." cy=".." r="0"/>  (spaces written as '-').
#pragma once

#include <map>
#include <string>

namespace hl {

struct DrawingPoint {
    float x = 0, y = 0;
};

struct DrawingMarks {
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    // The anchors the joint joins, separated by spaces, a space in a name written as '-' ("tail-root";
    // "shoulders hips" for a leg, drawn once and standing at both).
    std::string joins;
    DrawingPoint joint;
    std::map<std::string, DrawingPoint> anchors;  // by name, with spaces ("tail root")
};

// Reads the marks of an SVG text. False with a message when it has no view box, no joint or a mark
// without its numbers.
bool ReadDrawingMarks(const std::string& svg, DrawingMarks& out, std::string& error);

}  // namespace hl
