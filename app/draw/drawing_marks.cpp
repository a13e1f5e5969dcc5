/*
 * Reads the view box, the joint and the named anchors from a drawing's SVG text with regular
 * expressions instead of an XML parser. ReadDrawingMarks finds the tags, Attribute pulls values
 * out of them as strings, and Number and Point turn those into floats. When it returns false,
 * `out` may already be partly filled.
 */
#include "app/draw/drawing_marks.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace hl {

namespace {

// The value of attribute `name` in one tag's text; empty when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
    // The whitespace in front keeps a search for `id` from matching the tail of a longer name such
    // as `data-id`.
    const std::regex re("\\s" + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// The whole of `text` as a number (the drawings are written in the C locale's form).
bool Number(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "12px" is refused here.
    return end == text.c_str() + text.size();
}

bool Point(const std::string& tag, DrawingPoint& out) { return Number(Attribute(tag, "cx"), out.x) && Number(Attribute(tag, "cy"), out.y); }

}  // namespace

bool ReadDrawingMarks(const std::string& svg, DrawingMarks& out, std::string& error) {
    out = {};
    const std::regex svgTag("<svg[^>]*>"), circleTag("<circle[^>]*>");
    std::smatch m;
    if (!std::regex_search(svg, m, svgTag)) {
        error = "no <svg> element";
        return false;
    }
    const std::string view = Attribute(m[0].str(), "viewBox");
    float box[4];
    size_t at = 0;
    for (float& v : box) {
        while (at < view.size() && view[at] == ' ') ++at;
        // After the last number find returns npos, which is cut to the text's length. Only spaces
        // separate numbers: "0,0,10,10" is taken as one piece and refused.
        const size_t next = std::min(view.find(' ', at), view.size());
        if (!Number(view.substr(at, next - at), v)) {
            error = "no view box of four numbers";
            return false;
        }
        at = next;
    }
    out.viewX = box[0];
    out.viewY = box[1];
    out.viewWidth = box[2];
    out.viewHeight = box[3];
    bool haveJoint = false;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circleTag); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        const std::string kind = Attribute(tag, "class");
        if (kind != "joint" && kind != "anchor") continue;
        DrawingPoint p;
        if (!Point(tag, p)) {
            error = "a " + kind + " mark without its cx and cy";
            return false;
        }
        if (kind == "joint") {
            out.joins = Attribute(tag, "data-joins");
            out.joint = p;
            // A later joint replaces an earlier one, and this flag follows the last one read.
            haveJoint = !out.joins.empty();
            continue;
        }
        std::string id = Attribute(tag, "id");
        // Seven is the length of "anchor-", so an id with nothing after the prefix is refused.
        if (id.rfind("anchor-", 0) != 0 || id.size() == 7) {
            error = "an anchor mark whose id is not anchor-NAME";
            return false;
        }
        id = id.substr(7);
        // "anchor-left-hand" is stored under "left hand"; a repeated name keeps its last point.
        std::replace(id.begin(), id.end(), '-', ' ');
        out.anchors[id] = p;
    }
    if (!haveJoint) {
        error = "no joint mark naming the anchor it joins";
        return false;
    }
    return true;
}

}  // namespace hl
