// Sprite recipes: how the desktop paints every picture of the game from content/sprites.json.
//
//   { "NAME": RECIPE, ... }                      (comments allowed)
//
// RECIPE
//   "size":   [w, h]          picture size in pixels (default [128, 128], at most 1024 a side)
//   "slice":  px              optional nine-slice border in picture pixels: when the picture is
//                             stretched over an element, its corners keep their shape (panels, buttons)
//   "base":   "OTHER"         optional: paint OTHER's layers first (its size and slice are the defaults)
//   "layers": [LAYER, ...]    painted in order, each over the ones before
//
// LAYER, a shape:
//   "shape":  "rect" | "roundrect" | "ellipse" | "ring" | "polygon" | "star" | "line"
//   "box":    [x0, y0, x1, y1]  where the shape sits, in fractions of the picture, y downwards
//                               (default [0, 0, 1, 1], the whole picture)
//   "radius": f               roundrect corners, a fraction of the box's shorter side (default 0.25)
//   "thickness": f            ring and line width, a fraction of the picture's shorter side (default 0.1)
//   "points": [[x, y], ...]   polygon corners, fractions of the picture
//   "count": n, "inner": f    star: number of points (default 5), inner radius over outer (default 0.45)
//   "from": [x, y], "to": [x, y]   line ends, fractions of the picture
//   "rotate": degrees         turns the shape about the centre of its box, clockwise
//   "fill":   COLOUR | GRADIENT   (default white; "none" paints no inside)
//   "outline": {"color": COLOUR, "width": px}   a border on the inside of the shape's edge
//   "opacity": 0..1
// LAYER, a glyph:
//   {"emoji": "🧬", "box": [...], "else": [LAYER, ...]}
//        a glyph of the colour emoji font fitted into the box; the `else` layers are painted instead
//        on a machine where that font is missing or does not draw the glyph
//   {"text": "x3", "box": [...], "color": COLOUR, "bold": true}   DejaVu text fitted into the box
//
// COLOUR:   "#rrggbb", "#rrggbbaa", or [r, g, b] / [r, g, b, a] in 0..1
// GRADIENT: {"linear": [COLOUR, ...], "angle": degrees}   evenly spaced stops across the shape's box;
//                                                          angle 0 runs top to bottom, 90 left to right
//           {"radial": [COLOUR, ...], "center": [x, y], "radius": f}   from the centre (fractions of
//                                                          the box) out to f times its shorter side
//
// RECIPE, a drawing:
//   {"svg": "drawings/cat/Head.svg", "size": [w, h]}
//        a vector file of the content folder, rasterised by the front end (librsvg on the desktop, the
//        page's own SVG decoding in the browser) at the recipe's size; one drawing may have several
//        recipes, one per size it is shown at
//
// The shapes above are drawn here; the drawings of "svg" recipes are the game's own files in
// content/drawings/ (see content/README.md).
#include "app/draw/sprite_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace hl {

namespace {

using Json = nlohmann::json;

// Straight alpha, each channel meant to be 0..1. The default is opaque white, and it is what a
// shape without "fill" and a text without "color" are painted in.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

struct P2 {
    float x = 0, y = 0;
};

P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
float Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
float Length(P2 a) { return std::sqrt(Dot(a, a)); }

// t is not clamped here. Brush::At passes a fraction between two neighbouring stops, so the result
// stays between them.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A working canvas of straight-alpha floats.
struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}
    // Source-over for colours that are not premultiplied. The sum is weighted by alpha and divided
    // by the resulting alpha, so half-covered white over an empty pixel stays white at alpha 0.5,
    // while over opaque black it gives grey 0.5 at alpha 1. There is no range check on x and y:
    // callers clamp their loops to the canvas first.
    void Over(int x, int y, Rgba c, float coverage) {
        const float sa = c.a * coverage;
        if (sa <= 0) return;
        Rgba& d = px[static_cast<size_t>(y) * w + x];
        const float oa = sa + d.a * (1 - sa);
        if (oa <= 0) return;
        const float keep = d.a * (1 - sa);
        d.r = (c.r * sa + d.r * keep) / oa;
        d.g = (c.g * sa + d.g * keep) / oa;
        d.b = (c.b * sa + d.b * keep) / oa;
        d.a = oa;
    }
};

// A type of its own lets PaintLayers catch a fault in the recipe and put the layer's index in
// front of the message before passing it on.
class RecipeError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

float Num(const Json& j, const char* key, float fallback) {
    // The lookup must come first: operator[] on a const Json has no defined result for a missing
    // key. A missing key gives the fallback, but one of the wrong type is an error and not
    // silently replaced.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw RecipeError(std::string("\"") + key + "\": expected a number");
    return j[key].get<float>();
}

P2 Point(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw RecipeError(what + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Returns -1 for anything but a hex digit, which ParseColour turns into an error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Rgba ParseColour(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            std::array<float, 4> v{1, 1, 1, 1};
            // i counts characters after the '#', two to a channel, so "#ff8000" gives v[0] = 1,
            // v[1] = 128/255 and v[2] = 0. With seven characters the loop ends after blue and
            // alpha keeps its preset 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) throw RecipeError("colour \"" + s + "\": bad hex digit");
                v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            return {v[0], v[1], v[2], v[3]};
        }
        throw RecipeError("colour \"" + s + "\": expected #rrggbb or #rrggbbaa");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        std::array<float, 4> v{1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw RecipeError("colour: expected numbers");
            // Numbers out of range are pulled into 0..1 here, whereas a malformed hex string is
            // refused.
            v[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
        }
        return {v[0], v[1], v[2], v[3]};
    }
    throw RecipeError("colour: expected \"#rrggbb\" or [r, g, b, a]");
}

// The fill of a shape at a point: one colour or a gradient across the shape's box.
struct Brush {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::Solid;
    // Never empty: ParsePaint refuses an empty list, and At relies on there being at least one
    // stop.
    std::vector<Rgba> stops{Rgba{}};
    // Unit direction along which a linear gradient advances, y down, so the default runs from top
    // to bottom.
    P2 dir{0, 1};
    P2 centre{0.5f, 0.5f};
    float radius = 0.5f;

    Rgba At(P2 p, float x0, float y0, float x1, float y1) const {
        // A gradient with a single stop has to leave here too, because the index below takes two
        // from the number of stops and would wrap round.
        if (kind == Kind::Solid || stops.size() == 1) return stops.front();
        const float w = std::max(x1 - x0, 1e-3f), h = std::max(y1 - y0, 1e-3f);
        float t;
        if (kind == Kind::Linear) {
            const P2 c{(x0 + x1) / 2, (y0 + y1) / 2};
            // The box's extent measured along dir, so that the gradient just reaches its furthest
            // corners. For a 100 x 100 box at 45 degrees span is about 141.4, and the top left
            // corner projects to -70.7, which gives t = 0.
            const float span = std::fabs(dir.x) * w + std::fabs(dir.y) * h;
            t = 0.5f + Dot(p - c, dir) / span;
        } else {
            const P2 c{x0 + centre.x * w, y0 + centre.y * h};
            t = Length(p - c) / std::max(radius * std::min(w, h), 1e-3f);
        }
        // Scales t to stop units: with three stops, t = 0.75 becomes 1.5, halfway between stops 1
        // and 2. At t = 1 the index is held at the last pair, and the mix fraction of 1 then
        // yields the last stop exactly.
        t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
        const size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
        return Mix(stops[i], stops[i + 1], t - static_cast<float>(i));
    }
};

Brush ParsePaint(const Json& j) {
    Brush p;
    // Tested before the colour branch, since ParseColour would reject the word as a malformed
    // colour.
    if (j.is_string() && j.get<std::string>() == "none") {
        p.kind = Brush::Kind::None;
        return p;
    }
    if (!j.is_object()) {
        p.stops = {ParseColour(j)};
        return p;
    }
    const bool linear = j.contains("linear");
    if (!linear && !j.contains("radial")) throw RecipeError("fill: expected a colour, \"linear\" or \"radial\"");
    const Json& stops = linear ? j["linear"] : j["radial"];
    if (!stops.is_array() || stops.empty()) throw RecipeError("fill: expected a list of colours");
    // Removes the white stop that a default Brush carries, which would otherwise become the
    // gradient's first colour.
    p.stops.clear();
    for (const auto& s : stops) p.stops.push_back(ParseColour(s));
    if (linear) {
        p.kind = Brush::Kind::Linear;
        const float a = Num(j, "angle", 0) * 3.14159265f / 180.0f;
        // Sine for x and cosine for y, so angle 0 gives (0, 1), downwards, and 90 gives (1, 0), to
        // the right.
        p.dir = {std::sin(a), std::cos(a)};
    } else {
        p.kind = Brush::Kind::Radial;
        if (j.contains("center")) p.centre = Point(j["center"], "center");
        p.radius = Num(j, "radius", 0.5f);
    }
    return p;
}

// A shape as a signed distance in pixels (negative inside).
struct Shape {
    enum class Kind { Rect, RoundRect, Ellipse, Ring, Polygon, Line } kind = Kind::Rect;
    // Also set for polygons and lines, which take their outline from other fields: the box is
    // still the centre of their rotation and the span of their gradient.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box, in pixels
    float radius = 0, thickness = 0;
    std::vector<P2> points;  // polygon corners, in pixels
    P2 from, to;
    float cosR = 1, sinR = 0;
    bool rotated = false;

    P2 Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }

    float Distance(P2 p) const {
        // Turns the point backwards instead of turning the shape forwards, so the distance
        // functions below need only handle upright shapes. With y down, a positive angle appears
        // clockwise.
        if (rotated) {
            const P2 c = Centre(), d = p - c;
            p = {c.x + d.x * cosR + d.y * sinR, c.y - d.x * sinR + d.y * cosR};
        }
        switch (kind) {
            case Kind::Rect:
            case Kind::RoundRect: return BoxDistance(p);
            case Kind::Ellipse: return EllipseDistance(p);
            // Turns the filled ellipse into a band lying inside its edge. With a thickness of 10,
            // an ellipse distance of 0 or -10 gives 0, the two rims, and -5 gives -5, the middle
            // of the band.
            case Kind::Ring: return std::fabs(EllipseDistance(p) + thickness / 2) - thickness / 2;
            case Kind::Polygon: return PolygonDistance(p);
            // Distance to the bare segment less half the width, which gives the line round ends
            // that reach half a thickness beyond its end points.
            case Kind::Line: return SegmentDistance(p, from, to) - thickness / 2;
        }
        return 1e9f;
    }

    // Measures to a box shrunk by the radius on each side, then grows it back, which rounds the
    // corners. A 100 x 40 box with radius 10 has hx = 40 and hy = 10, so its centre gives -10 - 10
    // = -20, half the shorter side. A plain rect has radius 0 and keeps sharp corners.
    float BoxDistance(P2 p) const {
        const P2 c = Centre();
        const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
        const float qx = std::fabs(p.x - c.x) - hx, qy = std::fabs(p.y - c.y) - hy;
        const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    }

    // An estimate: the implicit ellipse value divided by its slope. It is zero on the edge and
    // exact for a circle, where it reduces to the distance from the centre less the radius. On a
    // long ellipse it drifts away from the edge, so wide outlines and rings may vary in width.
    float EllipseDistance(P2 p) const {
        const P2 c = Centre();
        const float a = std::max((x1 - x0) / 2, 1e-3f), b = std::max((y1 - y0) / 2, 1e-3f);
        const P2 d = p - c;
        const float k0 = Length({d.x / a, d.y / b});
        const float k1 = Length({d.x / (a * a), d.y / (b * b)});
        // At the centre the quotient below would be 0 / 0. The depth there is the shorter
        // half-axis.
        if (k1 < 1e-6f) return -std::min(a, b);
        return k0 * (k0 - 1) / k1;
    }

    static float SegmentDistance(P2 p, P2 a, P2 b) {
        const P2 ab = b - a, ap = p - a;
        const float len2 = Dot(ab, ab);
        // Clamping t makes points beyond an end measure to that end. A segment of no length is
        // treated as a single point, which avoids dividing by zero.
        const float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return Length({ap.x - ab.x * t, ap.y - ab.y * t});
    }

    float PolygonDistance(P2 p) const {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is included. There
        // must be at least one corner, or size() - 1 wraps; ParseShape ensures at least three.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const P2 a = points[j], b = points[i];
            best = std::min(best, SegmentDistance(p, a, b));
            // Counts the edges crossed by a ray to the right; an odd count means inside, so an
            // area a self-crossing outline covers twice is left out. The first test passes only if
            // the edge's ends lie on different sides of p.y, so a level edge never reaches the
            // division.
            if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
        }
        return inside ? -best : best;
    }

    // The pixels the shape can touch, so that a small shape costs only its own area.
    void Bounds(int w, int h, int& bx0, int& by0, int& bx1, int& by1) const {
        float lx = x0, ly = y0, hx = x1, hy = y1;
        if (kind == Kind::Polygon) {
            lx = ly = 1e9f;
            hx = hy = -1e9f;
            for (P2 q : points) {
                lx = std::min(lx, q.x); ly = std::min(ly, q.y);
                hx = std::max(hx, q.x); hy = std::max(hy, q.y);
            }
        } else if (kind == Kind::Line) {
            lx = std::min(from.x, to.x) - thickness; hx = std::max(from.x, to.x) + thickness;
            ly = std::min(from.y, to.y) - thickness; hy = std::max(from.y, to.y) + thickness;
        }
        if (rotated) {
            const P2 c{(lx + hx) / 2, (ly + hy) / 2};
            const float r = Length({(hx - lx) / 2, (hy - ly) / 2});
            lx = c.x - r; hx = c.x + r; ly = c.y - r; hy = c.y + r;
        }
        // The margin of two pixels leaves room for the soft edge, which reaches half a pixel
        // outside the shape. Clamping to the canvas keeps Over within its pixels, and a shape
        // wholly off the picture ends up with an empty range. bx1 and by1 are exclusive.
        bx0 = std::clamp(static_cast<int>(std::floor(lx)) - 2, 0, w);
        by0 = std::clamp(static_cast<int>(std::floor(ly)) - 2, 0, h);
        bx1 = std::clamp(static_cast<int>(std::ceil(hx)) + 2, 0, w);
        by1 = std::clamp(static_cast<int>(std::ceil(hy)) + 2, 0, h);
    }
};

class Painter {
public:
    Painter(const Json& recipes, const GlyphSource& glyphs) : recipes_(recipes), glyphs_(glyphs) {}

    Picture Paint(const std::string& name) {
        std::set<std::string> seen;
        const Json& recipe = Find(name, seen);
        int w = 128, h = 128, slice = 0;
        // The size has to be settled before the canvas exists, so the chain of bases is walked
        // once for size and slice and again for painting.
        SizeOf(recipe, w, h, slice);
        Canvas canvas(w, h);
        // Find above has already entered this name, and PaintRecipe looks it up again with the
        // same set. Without the clear, every recipe would be refused as looping back to itself.
        seen.clear();
        PaintRecipe(name, canvas, seen);
        Picture out;
        out.width = w;
        out.height = h;
        out.slice = slice;
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < canvas.px.size(); ++i) {
            const Rgba& c = canvas.px[i];
            out.rgba[i * 4 + 0] = ToByte(c.r);
            out.rgba[i * 4 + 1] = ToByte(c.g);
            out.rgba[i * 4 + 2] = ToByte(c.b);
            out.rgba[i * 4 + 3] = ToByte(c.a);
        }
        return out;
    }

private:
    // Clamped before the cast, since a value outside 0..255 would wrap round in a byte. Rounds to
    // nearest: 0.5 becomes 128.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

    // Has a side effect: it enters the name in `seen` and throws if it was there already, so a set
    // can serve only one walk. The reference returned points into recipes_.
    const Json& Find(const std::string& name, std::set<std::string>& seen) const {
        if (!recipes_.contains(name)) throw RecipeError("no recipe named \"" + name + "\"");
        if (!seen.insert(name).second) throw RecipeError("\"base\" loops back to \"" + name + "\"");
        const Json& r = recipes_[name];
        if (!r.is_object()) throw RecipeError("\"" + name + "\": expected an object");
        return r;
    }

    // Goes down to the base first, so values are set from the deepest recipe upwards and each one
    // overrides only what it states. The caller's w, h and slice are the defaults when none does.
    void SizeOf(const Json& recipe, int& w, int& h, int& slice) const {
        if (recipe.contains("base")) {
            std::set<std::string> seen;
            SizeOf(Find(recipe["base"].get<std::string>(), seen), w, h, slice);
        }
        if (recipe.contains("size")) {
            const P2 s = Point(recipe["size"], "size");
            w = static_cast<int>(s.x);
            h = static_cast<int>(s.y);
            if (w < 1 || h < 1 || w > 1024 || h > 1024) throw RecipeError("size: expected 1 to 1024 pixels a side");
        }
        if (recipe.contains("slice")) slice = static_cast<int>(Num(recipe, "slice", 0));
        // The two borders may meet in the middle but not overlap: a 128 x 64 picture with slice 40
        // gets 32. This runs at every level, so a base's slice is limited by the base's own size
        // before it is inherited.
        slice = std::clamp(slice, 0, std::min(w, h) / 2);
    }

    void PaintRecipe(const std::string& name, Canvas& canvas, std::set<std::string>& seen) const {
        const Json& recipe = Find(name, seen);
        if (recipe.contains("base")) {
            if (!recipe["base"].is_string()) throw RecipeError("base: expected a recipe name");
            // The base paints on this recipe's canvas, not on one of its own size. Its boxes are
            // fractions and follow the new size, while its outline widths are in pixels and stay
            // as they are.
            PaintRecipe(recipe["base"].get<std::string>(), canvas, seen);
        }
        if (!recipe.contains("layers")) return;
        if (!recipe["layers"].is_array()) throw RecipeError("layers: expected a list");
        PaintLayers(recipe["layers"], canvas);
    }

    void PaintLayers(const Json& layers, Canvas& canvas) const {
        for (size_t i = 0; i < layers.size(); ++i) {
            try {
                PaintLayer(layers[i], canvas);
            } catch (const RecipeError& e) {
                throw RecipeError("layer " + std::to_string(i) + ": " + e.what());
            } catch (const Json::exception& e) {
                // Type errors thrown by the JSON library, such as a number given for "emoji", get
                // the layer's index as well. Inside an "else" list the prefixes add up, as in
                // "layer 2: layer 0: ...".
                throw RecipeError("layer " + std::to_string(i) + ": " + e.what());
            }
        }
    }

    void PaintLayer(const Json& layer, Canvas& canvas) const {
        if (!layer.is_object()) throw RecipeError("expected an object");
        const float opacity = std::clamp(Num(layer, "opacity", 1), 0.0f, 1.0f);
        if (layer.contains("emoji")) {
            Picture glyph = glyphs_.emoji ? glyphs_.emoji(layer["emoji"].get<std::string>()) : Picture{};
            // An empty picture means the glyph could not be had, and only then are the "else"
            // layers painted. Those place themselves in the whole picture and use their own
            // opacity, not this layer's box and opacity.
            if (!glyph.Empty()) return Blit(glyph, BoxOf(layer, canvas), nullptr, opacity, canvas);
            if (layer.contains("else")) PaintLayers(layer["else"], canvas);
            return;
        }
        if (layer.contains("text")) {
            Picture glyph = glyphs_.text ? glyphs_.text(layer["text"].get<std::string>(), layer.value("bold", false))
                                         : Picture{};
            // Read before the glyph is checked, so a bad colour is reported even where the text
            // cannot be drawn. Unlike an emoji, a text without a glyph has no substitute and is
            // skipped.
            const Rgba ink = layer.contains("color") ? ParseColour(layer["color"]) : Rgba{};
            if (!glyph.Empty()) Blit(glyph, BoxOf(layer, canvas), &ink, opacity, canvas);
            return;
        }
        const Shape shape = ParseShape(layer, canvas);
        const Brush fill = layer.contains("fill") ? ParsePaint(layer["fill"]) : Brush{};
        Rgba lineColour;
        float lineWidth = 0;
        if (layer.contains("outline")) {
            const Json& o = layer["outline"];
            lineColour = o.contains("color") ? ParseColour(o["color"]) : Rgba{0, 0, 0, 1};
            lineWidth = Num(o, "width", 2);
        }
        int bx0, by0, bx1, by1;
        shape.Bounds(canvas.w, canvas.h, bx0, by0, bx1, by1);
        for (int y = by0; y < by1; ++y)
            for (int x = bx0; x < bx1; ++x) {
                // Samples at the pixel's centre, so a box edge on a whole pixel falls between two
                // samples and stays sharp.
                const P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = shape.Distance(p);
                if (fill.kind != Brush::Kind::None) {
                    // A ramp one pixel wide stands in for supersampling: full cover from half a
                    // pixel inside, none from half a pixel outside, and 0.5 where the edge runs
                    // through the centre.
                    const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                    // The brush gets the unturned point, so "rotate" turns the outline of a shape
                    // but not the gradient within it.
                    if (cover > 0) canvas.Over(x, y, fill.At(p, shape.x0, shape.y0, shape.x1, shape.y1), cover * opacity);
                }
                if (lineWidth > 0) {
                    // The same band as for a ring, just inside the edge: with width 4 it runs from
                    // d = -4 to d = 0. It is painted after the fill, so a translucent outline
                    // shows the fill beneath it.
                    const float band = std::fabs(d + lineWidth / 2) - lineWidth / 2;
                    const float cover = std::clamp(0.5f - band, 0.0f, 1.0f);
                    if (cover > 0) canvas.Over(x, y, lineColour, cover * opacity);
                }
            }
    }

    // Converts fractions to pixels: 0.25 of a 128 pixel picture is 32. Values outside 0..1 are
    // kept, so a shape may hang over the edge; the painting loops do the cropping.
    static std::array<float, 4> BoxOf(const Json& layer, const Canvas& canvas) {
        std::array<float, 4> b{0, 0, 1, 1};
        if (layer.contains("box")) {
            const Json& j = layer["box"];
            if (!j.is_array() || j.size() != 4) throw RecipeError("box: expected [x0, y0, x1, y1]");
            for (size_t i = 0; i < 4; ++i) {
                if (!j[i].is_number()) throw RecipeError("box: expected numbers");
                b[i] = j[i].get<float>();
            }
        }
        const float w = static_cast<float>(canvas.w), h = static_cast<float>(canvas.h);
        return {b[0] * w, b[1] * h, b[2] * w, b[3] * h};
    }

    static Shape ParseShape(const Json& layer, const Canvas& canvas) {
        static const std::pair<const char*, Shape::Kind> kinds[] = {
            {"rect", Shape::Kind::Rect},       {"roundrect", Shape::Kind::RoundRect}, {"ellipse", Shape::Kind::Ellipse},
            {"ring", Shape::Kind::Ring},       {"polygon", Shape::Kind::Polygon},     {"star", Shape::Kind::Polygon},
            {"line", Shape::Kind::Line}};
        const std::string kindName = layer.value("shape", "rect");
        Shape s;
        bool known = false;
        for (auto [n, k] : kinds)
            if (kindName == n) { s.kind = k; known = true; }
        if (!known) throw RecipeError("shape \"" + kindName + "\": expected rect, roundrect, ellipse, ring, polygon, star or line");
        const auto box = BoxOf(layer, canvas);
        s.x0 = box[0]; s.y0 = box[1]; s.x1 = box[2]; s.y1 = box[3];
        const float w = static_cast<float>(canvas.w), h = static_cast<float>(canvas.h);
        const float shorterBox = std::min(std::fabs(s.x1 - s.x0), std::fabs(s.y1 - s.y0));
        // Capped at half the shorter side, where the ends become half circles. A larger radius
        // would make the inner box of BoxDistance negative.
        if (s.kind == Shape::Kind::RoundRect) s.radius = std::min(Num(layer, "radius", 0.25f), 0.5f) * shorterBox;
        s.thickness = Num(layer, "thickness", 0.1f) * std::min(w, h);
        // Goes by the name and not the kind, because a star is also a Polygon but computes its
        // corners instead of reading them.
        if (kindName == "polygon") {
            if (!layer.contains("points") || !layer["points"].is_array() || layer["points"].size() < 3)
                throw RecipeError("polygon: expected at least three points");
            for (const auto& p : layer["points"]) {
                const P2 q = Point(p, "points");
                s.points.push_back({q.x * w, q.y * h});
            }
        } else if (kindName == "star") {
            // Two points still make four corners, so the outline always encloses an area.
            const int count = std::max(2, static_cast<int>(Num(layer, "count", 5)));
            const float inner = Num(layer, "inner", 0.45f);
            const P2 c = s.Centre();
            const float rx = (s.x1 - s.x0) / 2, ry = (s.y1 - s.y0) / 2;
            for (int i = 0; i < count * 2; ++i) {
                // Corners alternate between the outer and inner radius, starting straight up. Five
                // points make ten corners, 36 degrees apart. Separate radii for x and y stretch
                // the star to fill a box that is not square.
                const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
                const float k = i % 2 ? inner : 1.0f;
                s.points.push_back({c.x + std::sin(a) * rx * k, c.y - std::cos(a) * ry * k});
            }
        } else if (s.kind == Shape::Kind::Line) {
            const P2 a = layer.contains("from") ? Point(layer["from"], "from") : P2{0, 0.5f};
            const P2 b = layer.contains("to") ? Point(layer["to"], "to") : P2{1, 0.5f};
            s.from = {a.x * w, a.y * h};
            s.to = {b.x * w, b.y * h};
        }
        if (layer.contains("rotate")) {
            const float r = Num(layer, "rotate", 0) * 3.14159265f / 180.0f;
            s.rotated = r != 0;
            s.cosR = std::cos(r);
            s.sinR = std::sin(r);
        }
        return s;
    }

    // Fits a glyph picture into a box, keeping its shape, with bilinear sampling.
    static void Blit(const Picture& glyph, std::array<float, 4> box, const Rgba* ink, float opacity, Canvas& canvas) {
        const float bw = box[2] - box[0], bh = box[3] - box[1];
        // The smaller ratio makes the whole glyph fit, and the rest is split evenly. A 100 x 50
        // glyph in a 64 x 64 box is scaled by 0.64 to 64 x 32 and sits 16 pixels down.
        const float scale = std::min(bw / static_cast<float>(glyph.width), bh / static_cast<float>(glyph.height));
        const float dw = static_cast<float>(glyph.width) * scale, dh = static_cast<float>(glyph.height) * scale;
        const float ox = box[0] + (bw - dw) / 2, oy = box[1] + (bh - dh) / 2;
        const int x0 = std::max(0, static_cast<int>(ox)), y0 = std::max(0, static_cast<int>(oy));
        const int x1 = std::min(canvas.w, static_cast<int>(std::ceil(ox + dw)));
        const int y1 = std::min(canvas.h, static_cast<int>(std::ceil(oy + dh)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Works back from the canvas pixel to the glyph, so no target pixel is missed when
                // enlarging. The final half is taken off because Sample puts pixel centres on
                // whole numbers.
                const float gx = (static_cast<float>(x) + 0.5f - ox) / scale - 0.5f;
                const float gy = (static_cast<float>(y) + 0.5f - oy) / scale - 0.5f;
                Rgba c = Sample(glyph, gx, gy);
                // Multiplying tints a white glyph to the ink while its alpha keeps the letter's
                // shape. An emoji passes no ink and keeps its own colours.
                if (ink) c = {ink->r * c.r, ink->g * c.g, ink->b * c.b, ink->a * c.a};
                canvas.Over(x, y, c, opacity);
            }
    }

    static Rgba Sample(const Picture& g, float x, float y) {
        // floor and not a plain cast, which would round towards zero: at the glyph's edge x can be
        // -0.5, and it must give ix = -1 with fx = 0.5.
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
        // Premultiplied while filtering, so transparent neighbours do not darken the edge.
        float acc[4] = {0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                // Neighbours beyond the border repeat the edge pixel, which keeps every read
                // inside the picture.
                const int sx = std::clamp(ix + dx, 0, g.width - 1), sy = std::clamp(iy + dy, 0, g.height - 1);
                const float wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
                const uint8_t* p = g.At(sx, sy);
                const float a = p[3] / 255.0f;
                acc[0] += p[0] / 255.0f * a * wgt;
                acc[1] += p[1] / 255.0f * a * wgt;
                acc[2] += p[2] / 255.0f * a * wgt;
                acc[3] += a * wgt;
            }
        // Nothing visible was gathered, and dividing by so small an alpha would give meaningless
        // colours.
        if (acc[3] <= 1e-6f) return {0, 0, 0, 0};
        return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
    }

    // Both are references, not copies, so what they refer to must outlive the Painter.
    // SpritePainter::Paint uses one only for a single call.
    const Json& recipes_;
    const GlyphSource& glyphs_;
};

}  // namespace

bool SpritePainter::Svg(const std::string& name, SvgRecipe& out) const {
    if (!recipes_.contains(name)) return false;
    const Json& r = recipes_[name];
    if (!r.is_object() || !r.contains("svg") || !r["svg"].is_string()) return false;
    out.file = r["svg"].get<std::string>();
    out.width = out.height = 128;
    if (r.contains("size") && r["size"].is_array() && r["size"].size() == 2 && r["size"][0].is_number() &&
        r["size"][1].is_number()) {
        out.width = std::clamp(r["size"][0].get<int>(), 1, 1024);
        out.height = std::clamp(r["size"][1].get<int>(), 1, 1024);
    }
    return true;
}

bool SpritePainter::Paint(const std::string& name, Picture& out, std::string& error) const {
    if (SvgRecipe svg; Svg(name, svg)) {
        std::string why;
        if (glyphs_.svg) out = glyphs_.svg(svg.file, svg.width, svg.height, why);
        else why = "this front end draws no SVG files";
        if (out.Empty()) {
            error = "sprite recipe \"" + name + "\": " + svg.file + ": " + (why.empty() ? "nothing drawn" : why);
            return false;
        }
        return true;
    }
    try {
        out = Painter(recipes_, glyphs_).Paint(name);
        return true;
    } catch (const std::exception& e) {
        error = "sprite recipe \"" + name + "\": " + e.what();
        return false;
    }
}

Picture SpritePainter::Missing() {
    // Magenta and black checks: a picture nobody would draw on purpose.
    Picture p;
    p.width = p.height = 32;
    p.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* px = p.At(x, y);
            // Squares of 8 pixels, four to a side, starting with magenta at the top left.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            px[0] = light ? 255 : 0;
            px[1] = 0;
            px[2] = light ? 255 : 0;
            px[3] = 255;
        }
    return p;
}

}  // namespace hl
