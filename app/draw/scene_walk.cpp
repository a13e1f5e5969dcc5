/*
 * Flattens a scene into draw items in window pixels, in painting order. Build lays down the
 * background, the world's sprites and bursts, the root canvases with their modal panels, and last
 * the open drop-down lists. An element is laid out in its local units, carried by a Mapper to the
 * canvas and by the ViewMapping to the window, and ends in EmitQuads or EmitFan, which pass items
 * to Add. The clip, modal and canvas index in force are members the walk sets and restores as it
 * goes. Advance moves the clocks of the shake and idle poses between builds.
 */
#include "app/draw/scene_walk.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

namespace {

constexpr float kPi = 3.14159265358979f;
// The haptic shake: a few canvas pixels side to side, fading out.
constexpr float kShakeSeconds = 0.2f, kShakeAmplitude = 9.0f, kShakeHertz = 24.0f;
// Button looks, as multipliers of the button's own picture colour.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr Color kGreyedTint{0.55f, 0.55f, 0.55f, 0.8f};
// Colours of an open drop-down list.
constexpr Rgba8 kListBorder{70, 70, 80, 255}, kListBackground{246, 246, 248, 255}, kListChosen{196, 218, 255, 255};
constexpr Color kListText{0.12f, 0.12f, 0.16f, 1};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Clamps before scaling, so colours over 1 or below 0 cannot wrap round in the byte; 0.5 becomes
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Rgba8 ToRgba8(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A font size in window pixels, in steps of 5 %, so that a label being scaled by a tween is
// rasterised a handful of times rather than every frame.
int QuantisedPixels(float pixels) {
    // Below 25 pixels a 5 % step is about a pixel or less, so plain rounding does. Above that the
    // size goes to the nearest power of 1.05: 100 lies between steps 94 and 95, nearer 94, and
    // becomes 98.
    if (pixels <= 24) return static_cast<int>(std::lround(pixels));
    const float step = std::log(1.05f);
    return static_cast<int>(std::lround(std::exp(std::round(std::log(pixels) / step) * step)));
}

// A number in 0..1 that depends only on (i, salt): the same burst every time.
float Hash01(int i, int salt) {
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the quotient stays within 0 and 1, both ends
    // possible.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The object itself counts, so callers that ask about an enclosing canvas start from the parent.
bool UnderCanvas(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

// The window-pixel box around some points.
struct Bounds {
    // Turned inside out at the start, so the first point taken sets all four edges; with no point
    // taken the box is meaningless.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    void Take(Vec2 p) {
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
};

}  // namespace

// ----------------------------------------------------------------------------------------------
// The canvas in the window

ViewMapping ViewMapping::Fit(int w, int h) {
    return FitCanvas(w, h, Canvas::SizeFor(static_cast<float>(w), static_cast<float>(h)));
}

// The smaller of the two ratios fits the whole canvas, and the space left over is shared equally
// between the two sides. A canvas of 1000 x 2000 in a window of 600 x 1000 gets scale min(0.6,
// 0.5) = 0.5 and offsets 50 and 0. Neither canvas side may be zero.
ViewMapping ViewMapping::FitCanvas(int w, int h, Vec2 canvas) {
    ViewMapping v;
    v.width = w;
    v.height = h;
    v.canvasWidth = canvas.x;
    v.canvasHeight = canvas.y;
    v.scale = std::min(static_cast<float>(w) / canvas.x, static_cast<float>(h) / canvas.y);
    v.offsetX = (static_cast<float>(w) - canvas.x * v.scale) / 2;
    v.offsetY = (static_cast<float>(h) - canvas.y * v.scale) / 2;
    return v;
}

Vec2 ViewMapping::ToWindow(Vec2 c) const { return {offsetX + c.x * scale, offsetY + (canvasHeight - c.y) * scale}; }

// The exact inverse of ToWindow. A point in the margin beside the canvas gives coordinates below 0
// or past the canvas size, which Build uses to cover the whole window. The scale must not be zero.
Vec2 ViewMapping::ToCanvas(float x, float y) const {
    return {(x - offsetX) / scale, canvasHeight - (y - offsetY) / scale};
}

// Rounds the far edges rather than the size, so that the area ends on the same pixel as anything
// drawn up to the canvas edge.
PixelRect ViewMapping::CanvasArea() const {
    const int x0 = static_cast<int>(std::lround(offsetX)), y0 = static_cast<int>(std::lround(offsetY));
    const int x1 = static_cast<int>(std::lround(offsetX + canvasWidth * scale));
    const int y1 = static_cast<int>(std::lround(offsetY + canvasHeight * scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Local point to parent space through the matrix, then through the camera for world objects;
// without a camera the matrix already ends in canvas pixels. The offset comes last, so a shake is
// measured in canvas pixels whatever the element's own scale or turn.
Vec2 SceneWalk::Mapper::ToCanvas(float x, float y) const {
    const Vec3 p = m.Apply({x, y, 0});
    const Vec2 c = camera ? camera->WorldToCanvas(p) : Vec2{p.x, p.y};
    return c + offset;
}

// Looks at the two shear terms alone, so a mirrored element or one turned by 180 degrees still
// counts as aligned. EmitQuads depends on this and sets flips for those cases.
bool SceneWalk::Mapper::AxisAligned() const {
    return std::fabs(m.m[0][1]) < 1e-5f && std::fabs(m.m[1][0]) < 1e-5f;
}

// The square root of the area factor, one number for both axes: an element stretched 4 times
// across and 1 time up has scale 2. A camera's orthographicSize is half the height it sees, so the
// second factor is canvas pixels per world unit.
float SceneWalk::Mapper::Scale() const {
    float s = std::sqrt(std::fabs(m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0]));
    if (camera) s *= Canvas::kHeight / (2 * camera->orthographicSize);
    return s;
}

// ----------------------------------------------------------------------------------------------
// The scene

void SceneWalk::Build(const Scene* scene, const ViewMapping& view, DrawList& out) {
    out.Clear();
    // Valid during Build alone; the drawing methods write through it, so none of them may run
    // outside a build.
    out_ = &out;
    view_ = view;
    // EmitQuads compares handles with this one to recognise plain rectangles, so it has to be set
    // before the first EmitRect.
    white_ = sources_.Sprite("");
    currentClip_ = view.CanvasArea();
    lists_.clear();
    panels_.clear();
    currentModal_ = nullptr;
    if (layout_) layout_->clear();
    // The key holds the label's text, so a counting number adds an entry for each value it shows.
    // Dropping the lot now and then bounds the memory; the fits still in use are worked out again.
    if (fits_.size() > 2048) fits_.clear();

    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    const Color background = camera ? camera->background : Color{0.1f, 0.12f, 0.16f, 1};
    // The background covers the whole window: beside a canvas narrower than the window (a tablet's)
    // the player sees the lab's colour, not bars.
    currentClip_ = {0, 0, view.width, view.height};
    const Vec2 topLeft = view.ToCanvas(0, 0), bottomRight = view.ToCanvas(static_cast<float>(view.width), static_cast<float>(view.height));
    // An empty Mapper leaves canvas coordinates as they are. The y values change places because
    // the window's bottom is the lower y on the canvas.
    EmitRect(ToRgba8(background), topLeft.x, bottomRight.y, bottomRight.x, topLeft.y, Mapper{});
    currentClip_ = view.CanvasArea();
    if (scene) {
        if (camera) DrawWorld(*scene, camera);
        // Canvases inside another canvas are drawn with it, in place.
        std::vector<Canvas*> canvases;
        for (Canvas* c : scene->ComponentsOfType<Canvas>(false))
            if (c->IsActiveAndEnabled() && !(c->Object().Parent() && UnderCanvas(*c->Object().Parent())))
                canvases.push_back(c);
        // Stable, so canvases with the same sorting order keep the order in which the scene lists
        // them, and do not swap from frame to frame.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        // Recorded with each element; the layout check compares elements of one canvas with each
        // other and leaves different canvases alone.
        canvasIndex_ = 0;
        for (Canvas* c : canvases) {
            const SceneObject* parent = c->Object().Parent();
            // The walk starts at the canvas object, so the matrix of whatever it hangs under has
            // to be supplied here.
            DrawInterface(c->Object(), parent ? parent->WorldMatrix() : Affine{}, {});
            DrawPanels();  // a canvas's shown modal panels over the rest of it
            ++canvasIndex_;
        }
        // Open drop-down lists lie over everything.
        for (const DeferredList& list : lists_) DrawDropdownList(list);
    }
    out_ = nullptr;
}

void SceneWalk::DrawWorld(const Scene& scene, const Camera* camera) {
    struct Item {
        int order;
        const SpriteRenderer* sprite;
        const ParticleEffect* particles;
        float depth = 0;  // world z: the camera looks along +z
    };
    std::vector<Item> items;
    for (SpriteRenderer* r : scene.ComponentsOfType<SpriteRenderer>(false))
        if (r->IsActiveAndEnabled() && !r->Object().DestroyPending())
            items.push_back({r->sortingOrder, r, nullptr, r->Object().WorldPosition().z});
    for (ParticleEffect* p : scene.ComponentsOfType<ParticleEffect>(false)) {
        // Bursts under a canvas are left to DrawInterface, which draws them in their place among
        // the elements; taking them here too would show them twice.
        if (!p->IsActiveAndEnabled() || !p->playing || UnderCanvas(p->Object())) continue;
        // A burst shares the sorting order of a sprite on the same object, and counts as order 0
        // without one.
        const SpriteRenderer* own = p->Object().GetComponent<SpriteRenderer>();
        items.push_back({own ? own->sortingOrder : 0, nullptr, p});
    }
    // Sprites first within one order, the farther ones before the nearer (a turning display), then
    // the bursts over them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if ((a.sprite != nullptr) != (b.sprite != nullptr)) return a.sprite != nullptr;
        // Two bursts of one order compare as equal here, since the test needs a sprite, and the
        // stable sort keeps them as found.
        return a.sprite && a.depth > b.depth;
    });
    for (const Item& it : items) {
        if (it.sprite) DrawSpriteRenderer(*it.sprite, *camera);
        else {
            Mapper m;
            m.m = it.particles->Object().WorldMatrix();
            m.camera = camera;
            DrawParticles(*it.particles, it.particles->Object(), m, true);
        }
    }
}

// Draws an object and then its children, so a child lies over its parent and a later sibling over
// an earlier one. The matrix is built up on the way down, and the offset is passed by value, so
// what one branch adds does not reach its siblings.
void SceneWalk::DrawInterface(const SceneObject& o, const Affine& parentMatrix, Vec2 offset) {
    if (!o.ActiveInHierarchy() || o.DestroyPending()) return;
    const Modal* modal = o.GetComponent<Modal>();
    const bool isModal = modal && modal->IsEnabled();
    // A modal panel is put off until the rest of its canvas is drawn. DrawPanels then names it in
    // drawingPanel_, which lets this one object past the test; a second panel inside it is still
    // put off.
    if (isModal && drawingPanel_ != &o) {
        // Keeps the matrix, offset and clip of this place in the tree, so the panel later appears
        // where it would have been, only on top.
        panels_.push_back({&o, parentMatrix, offset, currentClip_});
        return;
    }
    if (shakeLeft_ > 0 && shaken_.get() == &o) {
        // The fade falls from 1 to 0 over the shake while the age drives the sine. After 0.01 s
        // the fade is 0.95 and the sine nearly 1, which moves the element by about 8.5 canvas
        // pixels. Children get the same offset and move along.
        const float fade = shakeLeft_ / kShakeSeconds;
        offset.x += kShakeAmplitude * fade * std::sin(2 * kPi * kShakeHertz * shakeAge_);
    }
    Mapper m;
    m.m = parentMatrix * o.LocalMatrix();
    m.offset = offset;
    const SceneObject* outerModal = currentModal_;
    if (isModal) currentModal_ = &o;

    const Button* button = o.GetComponent<Button>();
    // Passed to the pictures on the button's own object alone; its text and its children keep
    // their colours.
    Color tint;
    if (button && button->IsEnabled()) {
        if (!button->interactable) tint = kGreyedTint;
        else if (button->pressed) tint = kPressedTint;
    }
    // An enabled button with a rect counts as shown even when it draws nothing, so that the layout
    // check hears of hidden spots too.
    bool shown = button && button->IsEnabled() && o.hasRect;
    Quad ink{};
    bool hasInk = false;
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            if (o.hasRect) DrawImage(*image, o, m, tint);
            shown = shown || (o.hasRect && image->color.a > 0.002f);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            if (o.hasRect && DrawText(*text, o, m, &ink)) shown = hasInk = true;
        } else if (const auto* burst = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (burst->playing) DrawParticles(*burst, o, m, false);
        } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(c.get())) {
            // Remembered with its mapper and drawn at the end of Build; drawn here, later siblings
            // and canvases would cover it.
            if (dropdown->expanded && o.hasRect) lists_.push_back({dropdown, m});
        }
    }
    // Has to follow the components directly: Record reads the size and cut flag the last label
    // left in members, and the children's labels would overwrite them.
    if (layout_ && shown) Record(o, m, hasInk ? &ink : nullptr);
    const auto* scroll = o.GetComponent<ScrollView>();
    const auto* mask = o.GetComponent<Mask>();
    const PixelRect outerClip = currentClip_;
    // Narrows the clip for the children alone, since the object's own pictures are already out.
    // ClipOf cuts within the clip in force, so nested masks can shrink it but not widen it.
    if (((scroll && scroll->IsEnabled()) || (mask && mask->IsEnabled())) && o.hasRect) currentClip_ = ClipOf(o, m);
    for (const auto& child : o.Children()) DrawInterface(*child, m.m, offset);
    currentClip_ = outerClip;
    currentModal_ = outerModal;
}

void SceneWalk::DrawPanels() {
    // Drawing a panel may defer a panel inside it: that one comes after.
    for (size_t i = 0; i < panels_.size(); ++i) {
        // A copy, because drawing the panel may append to panels_ and move its elements, which
        // would leave a reference dangling. The loop goes by index for the same reason.
        const DeferredPanel panel = panels_[i];
        const PixelRect saved = currentClip_;
        const SceneObject* savedModal = currentModal_;
        // The clip saved at the panel's own place, so a panel inside a scroll view is still cut by
        // it.
        currentClip_ = panel.clip;
        drawingPanel_ = panel.object;
        DrawInterface(*panel.object, panel.parentMatrix, panel.offset);
        drawingPanel_ = nullptr;
        currentClip_ = saved;
        currentModal_ = savedModal;
    }
    panels_.clear();
}

void SceneWalk::Record(const SceneObject& o, const Mapper& m, const Quad* ink) {
    LaidOutElement e;
    e.object = &o;
    e.canvas = canvasIndex_;
    // The position in the list is also the drawing order, which the layout check uses to tell
    // which of two elements lies on top.
    e.order = static_cast<int>(layout_->size());
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    e.box = WindowBox(m, x0, y0, x0 + o.rect.size.x, y0 + o.rect.size.y);
    e.isText = ink != nullptr;
    if (ink) {
        e.ink = WindowBox(m, ink->x0, ink->y0, ink->x1, ink->y1);
        // Left behind by DrawText and DrawLabelIn for the label just drawn; they mean nothing for
        // an element without ink.
        e.textPixels = lastLabelPixels_;
        e.cut = lastLabelCut_;
    }
    const Button* button = o.GetComponent<Button>();
    e.isButton = button && button->IsEnabled();
    if (e.isButton) {
        // The area starts as the button's own box and can only grow as the children are visited.
        e.hit = e.box;
        for (const auto& child : o.Children()) TakeHitArea(*child, m.offset, e.hit);
    }
    e.modal = currentModal_;
    e.clip = currentClip_;
    layout_->push_back(e);
}

// A picture under a button that takes presses widens where the button is pressed; a button under it
// is pressed for itself.
void SceneWalk::TakeHitArea(const SceneObject& o, Vec2 offset, PixelRect& hit) const {
    // Returns before the children are reached, so nothing below an inactive object or a nested
    // button widens the area.
    if (!o.ActiveInHierarchy() || o.GetComponent<Button>()) return;
    if (o.hasRect)
        for (const auto& c : o.Components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->raycastTarget || !g->IsEnabled()) continue;
            Mapper m;
            m.m = o.WorldMatrix();
            m.offset = offset;
            const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
            const PixelRect box = WindowBox(m, x0, y0, x0 + o.rect.size.x, y0 + o.rect.size.y);
            // The far edges are taken before x and y move, or the old width would be added to the
            // new corner. A hit area at (100, 100) of 50 x 50 joined with a box at (90, 110) of 40
            // x 80 gives right 150 and bottom 190, so (90, 100) of 60 x 90.
            const int right = std::max(hit.x + hit.w, box.x + box.w), bottom = std::max(hit.y + hit.h, box.y + box.h);
            hit.x = std::min(hit.x, box.x);
            hit.y = std::min(hit.y, box.y);
            hit.w = right - hit.x;
            hit.h = bottom - hit.y;
            // Graphics on one object share its rect, so the first that takes presses settles the
            // matter.
            break;
        }
    // Objects without a rect add nothing themselves but still lead on to their children.
    for (const auto& child : o.Children()) TakeHitArea(*child, offset, hit);
}

// Maps all four corners because a turn or mirror can make any of them the outermost; a turned
// element gets the upright box around it. Edges are rounded and the size is their difference, so
// boxes that touch on the canvas touch in the window.
PixelRect SceneWalk::WindowBox(const Mapper& m, float x0, float y0, float x1, float y1) const {
    Bounds bounds;
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
        bounds.Take(ToWindow(m, corner.x, corner.y));
    PixelRect r{static_cast<int>(std::lround(bounds.left)), static_cast<int>(std::lround(bounds.top)), 0, 0};
    r.w = static_cast<int>(std::lround(bounds.right)) - r.x;
    r.h = static_cast<int>(std::lround(bounds.bottom)) - r.y;
    return r;
}

// ----------------------------------------------------------------------------------------------
// Elements

std::vector<SceneWalk::Quad> SceneWalk::SlicedQuads(const DrawTexture& t, float x0, float y0, float x1, float y1) {
    const float w = x1 - x0, h = y1 - y0;
    // Without a border, or with no area to divide, the whole picture goes out as a single quad.
    if (t.slice <= 0 || w <= 0 || h <= 0) return {Quad{x0, y0, x1, y1, 0, 1, 0, 1}};
    // The border keeps its size in canvas pixels, as long as the element is big enough for two.
    const float b = std::min({static_cast<float>(t.slice), w / 2, h / 2});
    // The border's share of the texture is fixed, even where the drawn border had to shrink. A
    // slice of 10 in a texture 40 wide on an element 100 wide puts the cuts at 0, 10, 90, 100 and
    // the texture coordinates at 0, 0.25, 0.75, 1.
    const float bu = static_cast<float>(t.slice) / static_cast<float>(t.width);
    const float bv = static_cast<float>(t.slice) / static_cast<float>(t.height);
    const float xs[4] = {x0, x0 + b, x1 - b, x1}, us[4] = {0, bu, 1 - bu, 1};
    const float ys[4] = {y0, y0 + b, y1 - b, y1}, vs[4] = {1, 1 - bv, bv, 0};  // v runs downwards
    std::vector<Quad> quads;
    // Columns or rows of no width are left out: an element 12 wide with a border of 10 gets
    // borders of 6 and no middle column.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quads.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[i + 1], vs[j + 1], vs[j]});
    return quads;
}

void SceneWalk::DrawImage(const Image& image, const SceneObject& o, const Mapper& m, Color tint) {
    const Color color = Multiply(image.color, tint);
    // Below about one step of an 8-bit alpha nothing would show, so the texture is not even asked
    // for.
    if (color.a <= 0.002f) return;
    const DrawTexture t = sources_.Sprite(image.sprite);
    if (!t) return;
    float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    float x1 = x0 + o.rect.size.x, y1 = y0 + o.rect.size.y;
    if (image.preserveAspect && t.height > 0 && o.rect.size.y > 0) {
        // Shrinks the side that is too long and keeps the centre. A 200 x 100 picture in a 100 x
        // 100 element has aspect 2 against 1, so the width stays and the height becomes 50.
        const float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float w = x1 - x0, h = y1 - y0;
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
        x0 = cx - w / 2; x1 = cx + w / 2; y0 = cy - h / 2; y1 = cy + h / 2;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == "radial360") {
        if (fill <= 0) return;
        // A sweep clockwise from twelve o'clock, through the corners of the element it passes.
        const float sweep = fill * 2 * kPi;
        // Besides start and end, the fan needs a point at each corner it passes, or its edge would
        // cut straight across that corner. At a fill of 0.5 the angles are 0, 45, 135 and 180
        // degrees: with the centre five points, three triangles.
        std::vector<float> angles{0};
        for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4})
            if (corner < sweep) angles.push_back(corner);
        angles.push_back(sweep);
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
        std::vector<Vec2> local{{cx, cy}}, uv{{0.5f, 0.5f}};
        for (float a : angles) {
            const float dx = std::sin(a), dy = std::cos(a);
            // Stretches the direction until it meets the edge of a square reaching 1 each way; at
            // 45 degrees k is 1.41 and the point is (1, 1). Scaling by the half sizes afterwards
            // puts it on the element's corner, whatever its proportions.
            const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            local.push_back({cx + dx * k * hw, cy + dy * k * hh});
            // The same point on the texture, with the sign of y turned because v runs downwards.
            uv.push_back({0.5f + dx * k / 2, 0.5f - dy * k / 2});
        }
        EmitFan(t, local, uv, m, color);
        return;
    }
    std::vector<Quad> quads = SlicedQuads(t, x0, y0, x1, y1);
    // Any other fill method draws the whole picture, whatever the fill amount.
    if (image.fillMethod == "horizontal" || image.fillMethod == "vertical") {
        const bool across = image.fillMethod == "horizontal";
        // The line up to which the picture shows, measured from the left or from the bottom. At a
        // fill of 0 it is the near edge itself, and the loop below drops every quad.
        const float limit = across ? x0 + fill * (x1 - x0) : y0 + fill * (y1 - y0);
        std::vector<Quad> kept;
        for (Quad q : quads) {
            const float lo = across ? q.x0 : q.y0, hi = across ? q.x1 : q.y1;
            if (lo >= limit) continue;
            if (hi > limit) {
                // The texture is cut in the same proportion as the quad, so the picture is
                // uncovered rather than squeezed. A quad from 10 to 90 cut at 50 keeps half: u
                // from 0.25 to 0.75 ends at 0.5.
                const float f = (limit - lo) / (hi - lo);
                if (across) { q.u1 = q.u0 + f * (q.u1 - q.u0); q.x1 = limit; }
                else { q.vTop = q.vBottom + f * (q.vTop - q.vBottom); q.y1 = limit; }
            }
            kept.push_back(q);
        }
        quads = std::move(kept);
    }
    EmitQuads(t, quads, m, color);
}

// From local units through the element's own scale and the window's scale to pixels. The cap of
// 400 bounds the size of a label's picture; DrawLabelIn works out its ratio from the capped size,
// so a larger label is enlarged, not shrunk.
int SceneWalk::LabelPixels(float fontSize, const Mapper& m) const {
    return std::min(QuantisedPixels(fontSize * m.Scale() * view_.scale), 400);
}

bool SceneWalk::DrawText(const Text& text, const SceneObject& o, const Mapper& m, Quad* drawn) {
    const Align align = text.alignment == "left" ? Align::Left : text.alignment == "right" ? Align::Right : Align::Center;
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    const float x1 = x0 + o.rect.size.x, y1 = y0 + o.rect.size.y;
    const int pixels = text.fontSize > 0 ? LabelPixels(static_cast<float>(text.fontSize), m) : 0;
    lastLabelCut_ = false;
    // Zeros for the size and ratio tell DrawLabelIn to work them out itself and to wrap the text
    // to its box.
    if (!text.bestFit || pixels < 3 || text.text.empty())
        return DrawLabelIn(text.text, text.fontSize, text.bold, align, text.color, x0, y0, x1, y1, m, 0, 0, drawn);
    const float k = static_cast<float>(pixels) / static_cast<float>(text.fontSize);
    // The smallest size is scaled like the font size: a font of 40 with a minimum of 20, drawn at
    // 60 pixels, may go down to 30. The clamp needs at least 3 pixels as its upper end, which the
    // test above ensures.
    const int minPixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.minFontSize) * k)), 3, pixels);
    const Fitted fit = FitLabel(text.text, pixels, minPixels, text.bold, (x1 - x0) * k, (y1 - y0) * k);
    lastLabelCut_ = fit.text != text.text;
    // The ratio stays that of the full size even when the fit is smaller; DrawLabelIn divides by
    // it, so a label set in fewer pixels also comes out smaller on the element.
    return DrawLabelIn(fit.text, text.fontSize, text.bold, align, text.color, x0, y0, x1, y1, m, fit.pixels, k, drawn);
}

namespace {

// The byte offsets at which the code points of UTF-8 text start, and its length.
std::vector<size_t> CodePointStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    // With the length at the end, starts[n] is the number of bytes in the first n characters, for
    // n up to the whole text. A one-byte letter followed by a two-byte one gives 0, 1, 3.
    starts.push_back(s.size());
    return starts;
}

}  // namespace

// Finds the largest size between the two limits at which the text fits its box, and cuts the text
// when even the smallest does not. Measuring is repeated many times on the way, so the answer is
// kept under everything it depends on.
SceneWalk::Fitted SceneWalk::FitLabel(const std::string& text, int pixels, int minPixels, bool bold, float boxWidth,
                                      float boxHeight) {
    std::string key = text;
    // The separator keeps digits at the end of the text apart from the size. The box is rounded to
    // whole pixels, so tiny changes of layout share an entry.
    key += '\x1f' + std::to_string(pixels) + ',' + std::to_string(minPixels) + (bold ? "b" : "r") +
           std::to_string(std::lround(boxWidth)) + 'x' + std::to_string(std::lround(boxHeight));
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    const auto fits = [&](const std::string& t, int p) {
        LabelSize size;
        if (!sources_.Measure(t, p, bold, 0, size)) return true;  // nothing shows
        // The last line counts with its font size rather than a full line skip: three lines of 40
        // pixels with a skip of 48 need 2 * 48 + 40 = 136.
        const int ink = (size.lines - 1) * size.lineSkip + p;
        return static_cast<float>(size.width) <= boxWidth + 0.5f && static_cast<float>(ink) <= boxHeight + 0.5f;
    };
    Fitted fit{text, pixels};
    if (!fits(text, pixels)) {
        // A first guess from the overshoot, then down a pixel at a time.
        LabelSize size;
        // The full size has just failed, so the search starts one below it even if measuring gives
        // no better guess.
        int p = pixels - 1;
        if (sources_.Measure(text, pixels, bold, 0, size) && size.width > 0) {
            const float ratio = std::min(boxWidth / static_cast<float>(size.width),
                                         boxHeight / static_cast<float>((size.lines - 1) * size.lineSkip + pixels));
            // One pixel is added because the cast rounds down and could skip a size that fits. At
            // 60 pixels a text 310 wide in a box of 200 gives 38.7, so the search starts at 39.
            p = std::min(p, static_cast<int>(static_cast<float>(pixels) * ratio) + 1);
        }
        p = std::max(p, minPixels);
        while (p > minPixels && !fits(text, p)) --p;
        fit.pixels = p;
        if (!fits(text, p)) {
            // The longest beginning that fits with an ellipsis after it.
            const std::vector<size_t> starts = CodePointStarts(text);
            const auto cut = [&](size_t n) {
                // Cuts between whole UTF-8 characters; spaces at the end go, so that the ellipsis
                // stands against the last word.
                std::string t = text.substr(0, starts[n]);
                while (!t.empty() && t.back() == ' ') t.pop_back();
                return t + "\u2026";
            };
            size_t lo = 0, hi = starts.size() - 1;  // cut(lo) is the fallback: the ellipsis alone
            // Halves the range between a beginning known to fit, or none at all, and one taken not
            // to fit. With five letters of which two fit, it tries 2, then 3, and ends with lo at
            // 2. The ellipsis alone is used even if it does not fit either.
            while (lo + 1 < hi) {
                const size_t mid = (lo + hi) / 2;
                if (fits(cut(mid), p)) lo = mid;
                else hi = mid;
            }
            fit.text = cut(lo);
        }
    }
    fits_.emplace(std::move(key), fit);
    return fit;
}

// Draws one label centred vertically in the given local box and says whether anything was drawn. A
// size above zero means FitLabel has settled the size and text; otherwise both size and ratio are
// worked out here.
bool SceneWalk::DrawLabelIn(const std::string& text, int fontSize, bool bold, Align align, Color color, float x0,
                            float y0, float x1, float y1, const Mapper& m, int pixels, float k, Quad* drawn) {
    if (text.empty() || fontSize <= 0 || color.a <= 0.002f) return false;
    const bool fitted = pixels > 0;
    if (!fitted) pixels = LabelPixels(static_cast<float>(fontSize), m);
    if (pixels < 3) return false;
    if (!fitted) k = static_cast<float>(pixels) / static_cast<float>(fontSize);  // label pixels per local unit
    DrawLabel label;
    // A fitted label keeps to its lines; any other wraps to its box.
    const int wrap = fitted ? 0 : static_cast<int>((x1 - x0) * k);
    if (!sources_.Label(text, pixels, bold, wrap, align, label)) return false;
    lastLabelPixels_ = pixels;
    // From the label's pixels back to local units, so the mapper's scale is not applied twice.
    const float w = static_cast<float>(label.width) / k, h = static_cast<float>(label.height) / k;
    const float left = align == Align::Left ? x0 : align == Align::Right ? x1 - w : (x0 + x1 - w) / 2;
    const float bottom = (y0 + y1 - h) / 2;
    const std::vector<Quad> quad{{left, bottom, left + w, bottom + h, 0, 1, 0, 1}};
    // The ink takes the text's colour; the coloured part keeps its own and takes the text's alpha
    // alone, so the two fade together.
    if (label.ink) EmitQuads(label.ink, quad, m, color);
    if (label.colour) EmitQuads(label.colour, quad, m, {1, 1, 1, color.a});
    if (drawn) {
        // The ink of the lines: the line skip's leading below the last line is not the text's.
        const float inkHeight =
            label.lineSkip > 0 ? static_cast<float>((label.lines - 1) * label.lineSkip + pixels) / k : h;
        // The ink box is centred on the element: two lines of 40 pixels with a skip of 50 at a
        // ratio of 2 are (50 + 40) / 2 = 45 units high. The layout check compares this box with
        // the element's.
        const float middle = (y0 + y1) / 2;
        *drawn = {left, middle - inkHeight / 2, left + w, middle + inkHeight / 2, 0, 1, 0, 1};
    }
    return true;
}

void SceneWalk::DrawSpriteRenderer(const SpriteRenderer& r, const Camera& camera) {
    Mapper m;
    m.m = r.Object().WorldMatrix();
    m.camera = &camera;
    const std::string& main = r.material.mainTexture.empty() ? r.sprite : r.material.mainTexture;
    const DrawTexture t = sources_.Sprite(main);
    if (!t) return;
    if (r.material.floats.size() > 0) {
        // Worked out from the idle clock at each build and applied to this mapper alone; the
        // object's own transform is left untouched.
        const IdlePose pose = IdlePoseOf(r.material, idleClock_);
        if (!pose.shown) return;
        // Multiplied on the right, so the pose acts about the sprite's own origin before it is
        // placed in the world. A swell of 0.1 makes it 10 % taller but 5 % wider.
        if (pose.turn != 0 || pose.swell != 0)
            m.m = m.m * Affine::Compose({0, 0, 0}, {0, 0, pose.turn}, {1 + pose.swell * 0.5f, 1 + pose.swell, 1});
    }
    const float hw = r.size.x / 2, hh = r.size.y / 2;
    const std::vector<Quad> quad{{-hw, -hh, hw, hh, 0, 1, 0, 1}};
    // "_Blend" cross-fades to the second texture; the two keep the picture opaque between them.
    const float blend = r.material.secondTexture.empty() ? 0.0f : std::clamp(r.material.GetFloat("_Blend"), 0.0f, 1.0f);
    Color first = r.color, second = r.color;
    // At a blend of 0.25 the first is at full alpha and the second at half; at 0.5 both are full;
    // at 0.75 the first is at half. Fading both in a straight line would let the background
    // through midway.
    first.a *= std::min(1.0f, 2 * (1 - blend));
    second.a *= std::min(1.0f, 2 * blend);
    if (first.a > 0.002f) EmitQuads(t, quad, m, first);
    if (second.a > 0.002f) EmitQuads(sources_.Sprite(r.material.secondTexture), quad, m, second);
    // "_Highlighted" adds a glow: the picture again, lighter and a little larger.
    const float glow = std::clamp(r.material.GetFloat("_Highlighted"), 0.0f, 1.0f);
    if (glow > 0.002f) {
        const std::vector<Quad> halo{{-hw * 1.12f, -hh * 1.12f, hw * 1.12f, hh * 1.12f, 0, 1, 0, 1}};
        EmitQuads(t, halo, m, {1, 0.95f, 0.7f, 0.45f * glow}, DrawBlend::Add);
        EmitQuads(t, quad, m, {1, 1, 1, 0.35f * glow}, DrawBlend::Add);
    }
}

// Keeps no state per particle: each position follows from its number and the elapsed share of the
// duration, so a burst can be drawn at any moment without the frames before it.
void SceneWalk::DrawParticles(const ParticleEffect& p, const SceneObject& o, const Mapper& m, bool world) {
    const DrawTexture t = sources_.Sprite(p.sprite);
    if (!t || p.count <= 0) return;
    // An effect without a duration counts as finished, and its alpha of 0 then draws nothing.
    const float life = p.duration > 0 ? std::clamp(p.elapsed / p.duration, 0.0f, 1.0f) : 1.0f;
    // Sizes in the object's own units: canvas pixels for an interface element, world units otherwise.
    const float reach = world ? 1.6f : 180.0f, size = world ? 0.4f : 44.0f;
    const Vec3 scale = o.LossyScale();
    const float s = std::max(0.01f, std::fabs(scale.x));
    Mapper burst = m;
    // Drawn around the object's origin, in its parent's orientation, unaffected by its own scale.
    burst.m = Affine::Compose({m.m.t.x, m.m.t.y, m.m.t.z}, {}, {s, s, 1});
    // Fast at first and slowing down: halfway through its life a particle has covered three
    // quarters of its way.
    const float ease = 1 - (1 - life) * (1 - life);
    const Color colour{1, 1, 1, 1 - life};
    for (int i = 0; i < p.count; ++i) {
        // Each particle has its own equal slice of the circle and strays over at most half of it,
        // so the burst looks uneven without gaps or clumps. With 12 particles a slice is 30
        // degrees and the stray up to 15.
        const float a = 2 * kPi * (static_cast<float>(i) + 0.5f * Hash01(i, 1)) / static_cast<float>(p.count);
        const float dist = reach * (0.55f + 0.45f * Hash01(i, 2)) * ease;
        const float half = size * (0.7f + 0.6f * Hash01(i, 3)) * (1 - 0.6f * life) / 2;
        const float cx = std::sin(a) * dist, cy = std::cos(a) * dist;
        EmitQuads(t, {{cx - half, cy - half, cx + half, cy + half, 0, 1, 0, 1}}, burst, colour);
    }
}

// Takes a canvas point back into the element's own units and counts rows down from its lower edge,
// or gives -1 when the point is on no row. It has to agree with the rows DrawDropdownList draws,
// or a press would choose another row than the one seen.
int SceneWalk::DropdownRowAt(const Dropdown& d, Vec2 p) {
    const SceneObject& o = d.Object();
    const Vec3 local = o.WorldMatrix().Inverse().Apply({p.x, p.y, 0});
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    const float rowHeight = o.rect.size.y;
    if (local.x < x0 || local.x > x0 + o.rect.size.x || local.y > y0 || rowHeight <= 0) return -1;
    // With the lower edge at -30 and rows of 60, a point at -100 is 70 below it, which is 1.17
    // rows and so row 1. Points above the edge were turned away already, so the cast does not
    // round a negative number up to row 0.
    const int row = static_cast<int>((y0 - local.y) / rowHeight);
    return row < static_cast<int>(d.options.size()) ? row : -1;
}

void SceneWalk::DrawDropdownList(const DeferredList& list) {
    const Dropdown& d = *list.dropdown;
    const SceneObject& o = d.Object();
    const float x0 = -o.rect.pivot.x * o.rect.size.x, x1 = x0 + o.rect.size.x;
    const float top = -o.rect.pivot.y * o.rect.size.y, rowHeight = o.rect.size.y;
    // The list is set in the caption's size; without a caption it takes 45 % of the row, 27 for a
    // row of 60.
    const int fontSize = d.captionText ? d.captionText->fontSize : static_cast<int>(rowHeight * 0.45f);
    const PixelRect saved = currentClip_;
    // The list may hang out of a scroll view or mask around its element, so the whole canvas is
    // its clip rather than the one in force there.
    currentClip_ = view_.CanvasArea();
    const float bottom = top - rowHeight * static_cast<float>(d.options.size());
    // Three units wider than the background at the sides and bottom, which leaves a frame; the top
    // stays flush with the element the list hangs from.
    EmitRect(kListBorder, x0 - 3, bottom - 3, x1 + 3, top, list.mapper);
    EmitRect(kListBackground, x0, bottom, x1, top, list.mapper);
    for (size_t i = 0; i < d.options.size(); ++i) {
        const float rowTop = top - rowHeight * static_cast<float>(i), rowBottom = rowTop - rowHeight;
        if (static_cast<int>(i) == d.value) EmitRect(kListChosen, x0, rowBottom, x1, rowTop, list.mapper);
        DrawLabelIn(d.options[i], fontSize, false, Align::Left, kListText, x0 + 24, rowBottom, x1 - 24, rowTop,
                    list.mapper);
    }
    currentClip_ = saved;
}

// ----------------------------------------------------------------------------------------------
// Draw items

void SceneWalk::EmitRect(Rgba8 color, float x0, float y0, float x1, float y1, const Mapper& m) {
    const Color c{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    EmitQuads(white_, {{x0, y0, x1, y1, 0, 1, 0, 1}}, m, c);
}

// An upright quad becomes a whole-pixel rectangle, either a fill or a piece of the texture with
// flips; a turned one becomes two triangles with exact corners. Items come out in the order of the
// quads.
void SceneWalk::EmitQuads(const DrawTexture& t, const std::vector<Quad>& quads, const Mapper& m, Color color,
                          DrawBlend blend) {
    if (!t || quads.empty()) return;
    const Rgba8 c = ToRgba8(color);
    if (c.a == 0) return;
    const bool aligned = m.AxisAligned();
    // An added rectangle keeps its texture, because a fill below is given Opaque or Alpha as its
    // blend.
    const bool plain = t.handle == white_.handle && blend == DrawBlend::Alpha;
    for (const Quad& q : quads) {
        // Clockwise from the top left as seen in local units, where y1 is the top. The flips, the
        // texture coordinates and the triangles below rely on this order.
        const Vec2 corners[4] = {ToWindow(m, q.x0, q.y1), ToWindow(m, q.x1, q.y1), ToWindow(m, q.x1, q.y0),
                                 ToWindow(m, q.x0, q.y0)};
        DrawItem item;
        item.texture = t;
        item.blend = blend;
        item.color = c;
        if (aligned) {
            // Edges on whole pixels, so that the pieces of a sliced picture meet without a seam.
            const int left = static_cast<int>(std::lround(std::min(corners[0].x, corners[1].x)));
            const int right = static_cast<int>(std::lround(std::max(corners[0].x, corners[1].x)));
            const int top = static_cast<int>(std::lround(std::min(corners[0].y, corners[3].y)));
            const int bottom = static_cast<int>(std::lround(std::max(corners[0].y, corners[3].y)));
            // A quad that rounds to no width or height covers no pixel and is dropped.
            if (right <= left || bottom <= top) continue;
            item.dst = {left, top, right - left, bottom - top};
            if (plain) {
                // A plain rectangle is a fill, the cheapest drawing there is.
                item.kind = DrawItem::Kind::Fill;
                item.texture = {};
                // With full alpha nothing behind can show, so no blending is needed.
                item.blend = c.a == 255 ? DrawBlend::Opaque : DrawBlend::Alpha;
            } else {
                // The rectangle itself has lost its direction through min and max, so a mirrored
                // element is told by its local left or top having landed on the other side.
                if (corners[0].x > corners[1].x) item.flip |= kFlipHorizontal;
                if (corners[0].y > corners[3].y) item.flip |= kFlipVertical;
                const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
                const int sx0 = static_cast<int>(std::lround(q.u0 * tw)), sx1 = static_cast<int>(std::lround(q.u1 * tw));
                const int sy0 = static_cast<int>(std::lround(q.vTop * th)), sy1 = static_cast<int>(std::lround(q.vBottom * th));
                // A strip of texture thinner than half a pixel can round to nothing, which would
                // leave an empty source.
                if (sx1 <= sx0 || sy1 <= sy0) continue;
                item.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
            }
            Add(item, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
        } else {
            DrawList& out = *out_;
            item.kind = DrawItem::Kind::Geometry;
            item.firstVertex = static_cast<int>(out.vertices.size());
            item.vertexCount = 4;
            item.firstIndex = static_cast<int>(out.indices.size());
            item.indexCount = 6;
            const Vec2 uv[4] = {{q.u0, q.vTop}, {q.u1, q.vTop}, {q.u1, q.vBottom}, {q.u0, q.vBottom}};
            Bounds bounds;
            for (int i = 0; i < 4; ++i) {
                out.vertices.push_back({corners[i].x, corners[i].y, c, uv[i].x, uv[i].y});
                bounds.Take(corners[i]);
            }
            // Indices count from the item's own first vertex, not from the start of the shared
            // list; EmitFan does the same.
            for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(i);
            Add(item, bounds.left, bounds.top, bounds.right, bounds.bottom);
        }
    }
}

// The first point is the centre shared by all triangles, the rest go round the edge in order. Both
// lists need the same length, as uv is read by the index of local.
void SceneWalk::EmitFan(const DrawTexture& t, const std::vector<Vec2>& local, const std::vector<Vec2>& uv,
                        const Mapper& m, Color color) {
    if (local.size() < 3) return;
    DrawList& out = *out_;
    DrawItem item;
    item.kind = DrawItem::Kind::Geometry;
    item.texture = t;
    item.color = ToRgba8(color);
    item.firstVertex = static_cast<int>(out.vertices.size());
    item.vertexCount = static_cast<int>(local.size());
    item.firstIndex = static_cast<int>(out.indices.size());
    Bounds bounds;
    for (size_t i = 0; i < local.size(); ++i) {
        const Vec2 p = ToWindow(m, local[i].x, local[i].y);
        out.vertices.push_back({p.x, p.y, item.color, uv[i].x, uv[i].y});
        bounds.Take(p);
    }
    // Joins each edge point with the next and the centre, so n points give n - 2 triangles. The
    // ring is not closed: a full sweep has to repeat its starting point at the end, as DrawImage
    // does.
    for (int i = 1; i + 1 < item.vertexCount; ++i)
        for (int k : {0, i, i + 1}) out.indices.push_back(k);
    item.indexCount = static_cast<int>(out.indices.size()) - item.firstIndex;
    Add(item, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// Adds an item within the clip in force.
void SceneWalk::Add(DrawItem item, float left, float top, float right, float bottom) {
    item.clip = currentClip_;
    out_->Add(item, left, top, right, bottom);
}

// The clip is an upright rectangle, so a turned mask cuts to the box around it and not to its
// slanted edges.
PixelRect SceneWalk::ClipOf(const SceneObject& o, const Mapper& m) const {
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    const PixelRect r = WindowBox(m, x0, y0, x0 + o.rect.size.x, y0 + o.rect.size.y);
    PixelRect clipped;
    Intersect(r, currentClip_, clipped);  // nothing of the clip left: an empty one
    return clipped;
}

// ----------------------------------------------------------------------------------------------
// The haptic shake

void SceneWalk::Shake(SceneObject* element) {
    // A null element leaves a shake already running alone, while a new one takes its place and
    // starts from the beginning.
    if (!element) return;
    shaken_ = element;
    shakeLeft_ = kShakeSeconds;
    shakeAge_ = 0;
}

// The pose depends on the material and the time given and on nothing else, so the same moment
// gives the same pose.
SceneWalk::IdlePose SceneWalk::IdlePoseOf(const Material& material, double seconds) {
    IdlePose pose;
    const auto phase = [seconds](float period) {
        // The remainder is taken in double before narrowing to float; a float of the whole running
        // time would grow coarse and make the motion jerk.
        return static_cast<float>(std::fmod(seconds, static_cast<double>(period)) / period);
    };
    if (const float sway = material.GetFloat("_Sway"); sway != 0) {
        const float hertz = material.GetFloat("_SwayHz");
        // Swings between -sway and +sway. The test for a positive rate also keeps the period from
        // being a division by zero.
        if (hertz > 0) pose.turn = sway * std::sin(2 * kPi * phase(1 / hertz));
    }
    if (const float breath = material.GetFloat("_Breath"); breath != 0) {
        const float period = material.GetFloat("_BreathSeconds");
        // Runs from 0 up to the full breath and back, never below the normal size. With a breath
        // of 0.1 and a period of 4 s, the swell is 0.05 after 1 s and 0.1 after 2 s.
        if (period > 0) pose.swell = breath * 0.5f * (1 - std::cos(2 * kPi * phase(period)));
    }
    // The value is the period in seconds, and the picture shows during the last kBlinkSeconds of
    // it and is hidden before that.
    if (const float blink = material.GetFloat("_Blink"); blink > 0)
        pose.shown = phase(blink) * blink >= blink - kBlinkSeconds;
    return pose;
}

void SceneWalk::Advance(float dt) {
    // Runs on whether or not anything shakes, since the idle poses read it; the shake's own times
    // move only while one is under way.
    idleClock_ += dt;
    if (shakeLeft_ <= 0) return;
    // Stops at exactly 0, which is what DrawInterface tests to end the shake, however long the
    // last step was.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    shakeAge_ += dt;
}

}  // namespace hl
