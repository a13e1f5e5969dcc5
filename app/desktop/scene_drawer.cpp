#include "app/desktop/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A font size in window pixels, in steps of 5 %, so that a label being scaled by a tween is
// rasterised a handful of times rather than every frame.
int QuantisedPixels(float pixels) {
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
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

bool UnderCanvas(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// The canvas in the window

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

ViewMapping ViewMapping::Fit(int w, int h) {
    ViewMapping v;
    v.width = w;
    v.height = h;
    v.scale = std::min(static_cast<float>(w) / Canvas::kWidth, static_cast<float>(h) / Canvas::kHeight);
    v.offsetX = (static_cast<float>(w) - Canvas::kWidth * v.scale) / 2;
    v.offsetY = (static_cast<float>(h) - Canvas::kHeight * v.scale) / 2;
    return v;
}

SDL_FPoint ViewMapping::ToWindow(Vec2 c) const {
    return {offsetX + c.x * scale, offsetY + (Canvas::kHeight - c.y) * scale};
}

Vec2 ViewMapping::ToCanvas(float x, float y) const {
    return {(x - offsetX) / scale, Canvas::kHeight - (y - offsetY) / scale};
}

SDL_Rect ViewMapping::CanvasArea() const {
    const int x0 = static_cast<int>(std::lround(offsetX)), y0 = static_cast<int>(std::lround(offsetY));
    const int x1 = static_cast<int>(std::lround(offsetX + Canvas::kWidth * scale));
    const int y1 = static_cast<int>(std::lround(offsetY + Canvas::kHeight * scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 SceneDrawer::Mapper::ToCanvas(float x, float y) const {
    const Vec3 p = m.Apply({x, y, 0});
    const Vec2 c = camera ? camera->WorldToCanvas(p) : Vec2{p.x, p.y};
    return c + offset;
}

bool SceneDrawer::Mapper::AxisAligned() const {
    return std::fabs(m.m[0][1]) < 1e-5f && std::fabs(m.m[1][0]) < 1e-5f;
}

float SceneDrawer::Mapper::Scale() const {
    float s = std::sqrt(std::fabs(m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0]));
    if (camera) s *= Canvas::kHeight / (2 * camera->orthographicSize);
    return s;
}

bool SceneDrawer::Same(const Op& a, const Frame& fa, const Op& b, const Frame& fb) {
    const auto sameRect = [](const SDL_Rect& x, const SDL_Rect& y) {
        return x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
    };
    if (a.kind != b.kind || a.textureId != b.textureId || a.blend != b.blend || !sameRect(a.clip, b.clip) ||
        !sameRect(a.src, b.src) || !sameRect(a.dst, b.dst) || a.flip != b.flip ||
        std::memcmp(&a.color, &b.color, sizeof a.color) != 0 || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return false;
    return std::memcmp(&fa.vertices[static_cast<size_t>(a.firstVertex)], &fb.vertices[static_cast<size_t>(b.firstVertex)],
                       static_cast<size_t>(a.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
           std::equal(fa.indices.begin() + a.firstIndex, fa.indices.begin() + a.firstIndex + a.indexCount,
                      fb.indices.begin() + b.firstIndex);
}

// ----------------------------------------------------------------------------------------------
// Building a frame

bool SceneDrawer::Build(const Scene* scene, const ViewMapping& view) {
    view_ = view;
    frame_.Clear();
    currentClip_ = view.CanvasArea();
    lists_.clear();

    const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
    const Color background = camera ? camera->background : Color{0.1f, 0.12f, 0.16f, 1};
    EmitRect(ToSdl(background), 0, 0, Canvas::kWidth, Canvas::kHeight, Mapper{});
    if (scene) {
        if (camera) DrawWorld(*scene, camera);
        // Canvases inside another canvas are drawn with it, in place.
        std::vector<Canvas*> canvases;
        for (Canvas* c : scene->ComponentsOfType<Canvas>(false))
            if (c->IsActiveAndEnabled() && !(c->Object().Parent() && UnderCanvas(*c->Object().Parent())))
                canvases.push_back(c);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        for (Canvas* c : canvases) {
            const SceneObject* parent = c->Object().Parent();
            DrawInterface(c->Object(), parent ? parent->WorldMatrix() : Affine{}, {});
        }
        // Open drop-down lists lie over everything.
        for (const DeferredList& list : lists_) DrawDropdownList(list);
    }
    FindChanges();
    return !dirty_.empty();
}

// The calls that differ from the last frame's: after the common beginning and end of the two lists,
// everything in between, old and new, marks its pixels to be drawn again.
void SceneDrawer::FindChanges() {
    dirty_.clear();
    const size_t n = frame_.ops.size(), m = last_.ops.size();
    size_t head = 0;
    while (head < n && head < m && Same(frame_.ops[head], frame_, last_.ops[head], last_)) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           Same(frame_.ops[n - 1 - tail], frame_, last_.ops[m - 1 - tail], last_))
        ++tail;
    for (size_t i = head; i < n - tail; ++i) AddDirty(frame_.ops[i].box);
    for (size_t i = head; i < m - tail; ++i) AddDirty(last_.ops[i].box);
}

void SceneDrawer::AddDirty(SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    const auto area = [](const SDL_Rect& a) { return static_cast<long>(a.w) * a.h; };
    // Rectangles that overlap, or whose union wastes little, become one; a long list is closed up.
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < dirty_.size(); ++i) {
            SDL_Rect u;
            SDL_UnionRect(&dirty_[i], &r, &u);
            if (SDL_HasIntersection(&dirty_[i], &r) || area(u) <= (area(dirty_[i]) + area(r)) * 5 / 4 ||
                dirty_.size() >= 12) {
                r = u;
                dirty_.erase(dirty_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        if (!merged) break;
    }
    dirty_.push_back(r);
}

void SceneDrawer::DrawWorld(const Scene& scene, const Camera* camera) {
    struct Item {
        int order;
        const SpriteRenderer* sprite;
        const ParticleEffect* particles;
    };
    std::vector<Item> items;
    for (SpriteRenderer* r : scene.ComponentsOfType<SpriteRenderer>(false))
        if (r->IsActiveAndEnabled() && !r->Object().DestroyPending()) items.push_back({r->sortingOrder, r, nullptr});
    for (ParticleEffect* p : scene.ComponentsOfType<ParticleEffect>(false)) {
        if (!p->IsActiveAndEnabled() || !p->playing || UnderCanvas(p->Object())) continue;
        const SpriteRenderer* own = p->Object().GetComponent<SpriteRenderer>();
        items.push_back({own ? own->sortingOrder : 0, nullptr, p});
    }
    // Sprites first within one order, then the bursts over them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sprite && !b.sprite;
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

void SceneDrawer::DrawInterface(const SceneObject& o, const Affine& parentMatrix, Vec2 offset) {
    if (!o.ActiveInHierarchy() || o.DestroyPending()) return;
    if (shakeLeft_ > 0 && shaken_.get() == &o) {
        const float fade = shakeLeft_ / kShakeSeconds;
        offset.x += kShakeAmplitude * fade * std::sin(2 * kPi * kShakeHertz * shakeAge_);
    }
    Mapper m;
    m.m = parentMatrix * o.LocalMatrix();
    m.offset = offset;

    const Button* button = o.GetComponent<Button>();
    Color tint;
    if (button && button->IsEnabled()) {
        if (!button->interactable) tint = kGreyedTint;
        else if (button->pressed) tint = kPressedTint;
    }
    for (const auto& c : o.Components()) {
        if (!c->IsEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            if (o.hasRect) DrawImage(*image, o, m, tint);
        } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
            if (o.hasRect) DrawText(*text, o, m);
        } else if (const auto* burst = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (burst->playing) DrawParticles(*burst, o, m, false);
        } else if (const auto* dropdown = dynamic_cast<const Dropdown*>(c.get())) {
            if (dropdown->expanded && o.hasRect) lists_.push_back({dropdown, m});
        }
    }
    const auto* scroll = o.GetComponent<ScrollView>();
    const SDL_Rect outerClip = currentClip_;
    if (scroll && scroll->IsEnabled() && o.hasRect) currentClip_ = ClipOf(o, m);
    for (const auto& child : o.Children()) DrawInterface(*child, m.m, offset);
    currentClip_ = outerClip;
}

// ----------------------------------------------------------------------------------------------
// Elements

std::vector<SceneDrawer::Quad> SceneDrawer::SlicedQuads(const Texture& t, float x0, float y0, float x1, float y1) {
    const float w = x1 - x0, h = y1 - y0;
    if (t.slice <= 0 || w <= 0 || h <= 0) return {Quad{x0, y0, x1, y1, 0, 1, 0, 1}};
    // The border keeps its size in canvas pixels, as long as the element is big enough for two.
    const float b = std::min({static_cast<float>(t.slice), w / 2, h / 2});
    const float bu = static_cast<float>(t.slice) / static_cast<float>(t.width);
    const float bv = static_cast<float>(t.slice) / static_cast<float>(t.height);
    const float xs[4] = {x0, x0 + b, x1 - b, x1}, us[4] = {0, bu, 1 - bu, 1};
    const float ys[4] = {y0, y0 + b, y1 - b, y1}, vs[4] = {1, 1 - bv, bv, 0};  // v runs downwards
    std::vector<Quad> quads;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                quads.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[i + 1], vs[j + 1], vs[j]});
    return quads;
}

void SceneDrawer::DrawImage(const Image& image, const SceneObject& o, const Mapper& m, Color tint) {
    const Color color = Multiply(image.color, tint);
    if (color.a <= 0.002f) return;
    const Texture* t = sprites_.Get(image.sprite);
    if (!t) return;
    float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    float x1 = x0 + o.rect.size.x, y1 = y0 + o.rect.size.y;
    if (image.preserveAspect && t->height > 0 && o.rect.size.y > 0) {
        const float aspect = static_cast<float>(t->width) / static_cast<float>(t->height);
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
        std::vector<float> angles{0};
        for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4})
            if (corner < sweep) angles.push_back(corner);
        angles.push_back(sweep);
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
        std::vector<SDL_FPoint> local{{cx, cy}}, uv{{0.5f, 0.5f}};
        for (float a : angles) {
            const float dx = std::sin(a), dy = std::cos(a);
            const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            local.push_back({cx + dx * k * hw, cy + dy * k * hh});
            uv.push_back({0.5f + dx * k / 2, 0.5f - dy * k / 2});
        }
        EmitFan(t, local, uv, m, color);
        return;
    }
    std::vector<Quad> quads = SlicedQuads(*t, x0, y0, x1, y1);
    if (image.fillMethod == "horizontal" || image.fillMethod == "vertical") {
        const bool across = image.fillMethod == "horizontal";
        const float limit = across ? x0 + fill * (x1 - x0) : y0 + fill * (y1 - y0);
        std::vector<Quad> kept;
        for (Quad q : quads) {
            const float lo = across ? q.x0 : q.y0, hi = across ? q.x1 : q.y1;
            if (lo >= limit) continue;
            if (hi > limit) {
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

void SceneDrawer::DrawText(const Text& text, const SceneObject& o, const Mapper& m) {
    const Align align = text.alignment == "left" ? Align::Left : text.alignment == "right" ? Align::Right : Align::Center;
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    DrawLabel(text.text, text.fontSize, text.bold, align, text.color, x0, y0, x0 + o.rect.size.x, y0 + o.rect.size.y, m);
}

void SceneDrawer::DrawLabel(const std::string& text, int fontSize, bool bold, Align align, Color color, float x0,
                            float y0, float x1, float y1, const Mapper& m) {
    if (text.empty() || fontSize <= 0 || color.a <= 0.002f) return;
    const int pixels = std::min(QuantisedPixels(static_cast<float>(fontSize) * m.Scale() * view_.scale), 400);
    if (pixels < 3) return;
    const float k = static_cast<float>(pixels) / static_cast<float>(fontSize);  // label pixels per local unit
    const Label* label = texts_.Get(text, pixels, bold, static_cast<int>((x1 - x0) * k), align);
    if (!label) return;
    const float w = static_cast<float>(label->width) / k, h = static_cast<float>(label->height) / k;
    const float left = align == Align::Left ? x0 : align == Align::Right ? x1 - w : (x0 + x1 - w) / 2;
    const float bottom = (y0 + y1 - h) / 2;
    const std::vector<Quad> quad{{left, bottom, left + w, bottom + h, 0, 1, 0, 1}};
    if (label->ink) EmitQuads(label->ink.get(), quad, m, color);
    if (label->colour) EmitQuads(label->colour.get(), quad, m, {1, 1, 1, color.a});
}

void SceneDrawer::DrawSpriteRenderer(const SpriteRenderer& r, const Camera& camera) {
    Mapper m;
    m.m = r.Object().WorldMatrix();
    m.camera = &camera;
    const std::string& main = r.material.mainTexture.empty() ? r.sprite : r.material.mainTexture;
    const Texture* t = sprites_.Get(main);
    if (!t) return;
    const float hw = r.size.x / 2, hh = r.size.y / 2;
    const std::vector<Quad> quad{{-hw, -hh, hw, hh, 0, 1, 0, 1}};
    // "_Blend" cross-fades to the second texture; the two keep the picture opaque between them.
    const float blend = r.material.secondTexture.empty() ? 0.0f : std::clamp(r.material.GetFloat("_Blend"), 0.0f, 1.0f);
    Color first = r.color, second = r.color;
    first.a *= std::min(1.0f, 2 * (1 - blend));
    second.a *= std::min(1.0f, 2 * blend);
    if (first.a > 0.002f) EmitQuads(t, quad, m, first);
    if (second.a > 0.002f) EmitQuads(sprites_.Get(r.material.secondTexture), quad, m, second);
    // "_Highlighted" adds a glow: the picture again, lighter and a little larger.
    const float glow = std::clamp(r.material.GetFloat("_Highlighted"), 0.0f, 1.0f);
    if (glow > 0.002f) {
        const std::vector<Quad> halo{{-hw * 1.12f, -hh * 1.12f, hw * 1.12f, hh * 1.12f, 0, 1, 0, 1}};
        EmitQuads(t, halo, m, {1, 0.95f, 0.7f, 0.45f * glow}, SDL_BLENDMODE_ADD);
        EmitQuads(t, quad, m, {1, 1, 1, 0.35f * glow}, SDL_BLENDMODE_ADD);
    }
}

void SceneDrawer::DrawParticles(const ParticleEffect& p, const SceneObject& o, const Mapper& m, bool world) {
    const Texture* t = sprites_.Get(p.sprite);
    if (!t || p.count <= 0) return;
    const float life = p.duration > 0 ? std::clamp(p.elapsed / p.duration, 0.0f, 1.0f) : 1.0f;
    // Sizes in the object's own units: canvas pixels for an interface element, world units otherwise.
    const float reach = world ? 1.6f : 180.0f, size = world ? 0.4f : 44.0f;
    const Vec3 scale = o.LossyScale();
    const float s = std::max(0.01f, std::fabs(scale.x));
    Mapper burst = m;
    // Drawn around the object's origin, in its parent's orientation, unaffected by its own scale.
    burst.m = Affine::Compose({m.m.t.x, m.m.t.y, m.m.t.z}, {}, {s, s, 1});
    const float ease = 1 - (1 - life) * (1 - life);
    const Color colour{1, 1, 1, 1 - life};
    for (int i = 0; i < p.count; ++i) {
        const float a = 2 * kPi * (static_cast<float>(i) + 0.5f * Hash01(i, 1)) / static_cast<float>(p.count);
        const float dist = reach * (0.55f + 0.45f * Hash01(i, 2)) * ease;
        const float half = size * (0.7f + 0.6f * Hash01(i, 3)) * (1 - 0.6f * life) / 2;
        const float cx = std::sin(a) * dist, cy = std::cos(a) * dist;
        EmitQuads(t, {{cx - half, cy - half, cx + half, cy + half, 0, 1, 0, 1}}, burst, colour);
    }
}

int SceneDrawer::DropdownRowAt(const Dropdown& d, Vec2 p) {
    const SceneObject& o = d.Object();
    const Vec3 local = o.WorldMatrix().Inverse().Apply({p.x, p.y, 0});
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    const float rowHeight = o.rect.size.y;
    if (local.x < x0 || local.x > x0 + o.rect.size.x || local.y > y0 || rowHeight <= 0) return -1;
    const int row = static_cast<int>((y0 - local.y) / rowHeight);
    return row < static_cast<int>(d.options.size()) ? row : -1;
}

void SceneDrawer::DrawDropdownList(const DeferredList& list) {
    const Dropdown& d = *list.dropdown;
    const SceneObject& o = d.Object();
    const float x0 = -o.rect.pivot.x * o.rect.size.x, x1 = x0 + o.rect.size.x;
    const float top = -o.rect.pivot.y * o.rect.size.y, rowHeight = o.rect.size.y;
    const int fontSize = d.captionText ? d.captionText->fontSize : static_cast<int>(rowHeight * 0.45f);
    const SDL_Rect saved = currentClip_;
    currentClip_ = view_.CanvasArea();
    const float bottom = top - rowHeight * static_cast<float>(d.options.size());
    EmitRect({70, 70, 80, 255}, x0 - 3, bottom - 3, x1 + 3, top, list.mapper);
    EmitRect({246, 246, 248, 255}, x0, bottom, x1, top, list.mapper);
    for (size_t i = 0; i < d.options.size(); ++i) {
        const float rowTop = top - rowHeight * static_cast<float>(i), rowBottom = rowTop - rowHeight;
        if (static_cast<int>(i) == d.value) EmitRect({196, 218, 255, 255}, x0, rowBottom, x1, rowTop, list.mapper);
        DrawLabel(d.options[i], fontSize, false, Align::Left, {0.12f, 0.12f, 0.16f, 1}, x0 + 24, rowBottom, x1 - 24,
                  rowTop, list.mapper);
    }
    currentClip_ = saved;
}

// ----------------------------------------------------------------------------------------------
// Draw calls

void SceneDrawer::EmitRect(SDL_Color color, float x0, float y0, float x1, float y1, const Mapper& m) {
    const Texture* white = sprites_.Get("");
    Color c{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    EmitQuads(white, {{x0, y0, x1, y1, 0, 1, 0, 1}}, m, c);
}

void SceneDrawer::EmitQuads(const Texture* t, const std::vector<Quad>& quads, const Mapper& m, Color color,
                            SDL_BlendMode blend) {
    if (!t || quads.empty()) return;
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const bool aligned = m.AxisAligned();
    const bool plain = t == sprites_.Get("") && blend == SDL_BLENDMODE_BLEND;
    for (const Quad& q : quads) {
        const SDL_FPoint corners[4] = {view_.ToWindow(m.ToCanvas(q.x0, q.y1)), view_.ToWindow(m.ToCanvas(q.x1, q.y1)),
                                       view_.ToWindow(m.ToCanvas(q.x1, q.y0)), view_.ToWindow(m.ToCanvas(q.x0, q.y0))};
        Op op;
        op.source = t;
        op.textureId = t->id;
        op.texture = t->get();
        op.blend = blend;
        op.color = c;
        if (aligned) {
            // Edges on whole pixels, so that the pieces of a sliced picture meet without a seam.
            const int left = static_cast<int>(std::lround(std::min(corners[0].x, corners[1].x)));
            const int right = static_cast<int>(std::lround(std::max(corners[0].x, corners[1].x)));
            const int top = static_cast<int>(std::lround(std::min(corners[0].y, corners[3].y)));
            const int bottom = static_cast<int>(std::lround(std::max(corners[0].y, corners[3].y)));
            if (right <= left || bottom <= top) continue;
            op.dst = {left, top, right - left, bottom - top};
            if (plain) {
                // A plain rectangle is a fill, the cheapest drawing there is.
                op.kind = Op::Kind::Fill;
                op.textureId = 0;
                op.texture = nullptr;
                op.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            } else {
                if (corners[0].x > corners[1].x) op.flip |= SDL_FLIP_HORIZONTAL;
                if (corners[0].y > corners[3].y) op.flip |= SDL_FLIP_VERTICAL;
                const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
                const int sx0 = static_cast<int>(std::lround(q.u0 * tw)), sx1 = static_cast<int>(std::lround(q.u1 * tw));
                const int sy0 = static_cast<int>(std::lround(q.vTop * th)), sy1 = static_cast<int>(std::lround(q.vBottom * th));
                if (sx1 <= sx0 || sy1 <= sy0) continue;
                op.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
            }
            Push(op, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom));
        } else {
            op.kind = Op::Kind::Geometry;
            op.firstVertex = static_cast<int>(frame_.vertices.size());
            op.vertexCount = 4;
            op.firstIndex = static_cast<int>(frame_.indices.size());
            op.indexCount = 6;
            const SDL_FPoint uv[4] = {{q.u0, q.vTop}, {q.u1, q.vTop}, {q.u1, q.vBottom}, {q.u0, q.vBottom}};
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (int i = 0; i < 4; ++i) {
                frame_.vertices.push_back({corners[i], c, uv[i]});
                left = std::min(left, corners[i].x); right = std::max(right, corners[i].x);
                top = std::min(top, corners[i].y); bottom = std::max(bottom, corners[i].y);
            }
            for (int i : {0, 1, 2, 0, 2, 3}) frame_.indices.push_back(i);
            Push(op, left, top, right, bottom);
        }
    }
}

void SceneDrawer::EmitFan(const Texture* t, const std::vector<SDL_FPoint>& local, const std::vector<SDL_FPoint>& uv,
                          const Mapper& m, Color color) {
    if (local.size() < 3) return;
    Op op;
    op.kind = Op::Kind::Geometry;
    op.textureId = t->id;
    op.texture = t->get();
    op.color = ToSdl(color);
    op.firstVertex = static_cast<int>(frame_.vertices.size());
    op.vertexCount = static_cast<int>(local.size());
    op.firstIndex = static_cast<int>(frame_.indices.size());
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (size_t i = 0; i < local.size(); ++i) {
        const SDL_FPoint p = view_.ToWindow(m.ToCanvas(local[i].x, local[i].y));
        frame_.vertices.push_back({p, op.color, uv[i]});
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
    for (int i = 1; i + 1 < op.vertexCount; ++i)
        for (int k : {0, i, i + 1}) frame_.indices.push_back(k);
    op.indexCount = static_cast<int>(frame_.indices.size()) - op.firstIndex;
    Push(op, left, top, right, bottom);
}

// Adds a call with the pixels it covers, kept within the clip in force.
void SceneDrawer::Push(Op op, float left, float top, float right, float bottom) {
    op.clip = currentClip_;
    // A pixel of margin: filtering and anti-aliasing may touch the pixels at the edge.
    SDL_Rect extent{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1, 0, 0};
    extent.w = static_cast<int>(std::ceil(right)) + 1 - extent.x;
    extent.h = static_cast<int>(std::ceil(bottom)) + 1 - extent.y;
    if (!SDL_IntersectRect(&extent, &op.clip, &op.box)) return;  // nothing of it can be seen
    frame_.ops.push_back(op);
}

SDL_Rect SceneDrawer::ClipOf(const SceneObject& o, const Mapper& m) const {
    const float x0 = -o.rect.pivot.x * o.rect.size.x, y0 = -o.rect.pivot.y * o.rect.size.y;
    const float x1 = x0 + o.rect.size.x, y1 = y0 + o.rect.size.y;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
        const SDL_FPoint p = view_.ToWindow(m.ToCanvas(corner.x, corner.y));
        left = std::min(left, p.x); right = std::max(right, p.x);
        top = std::min(top, p.y); bottom = std::max(bottom, p.y);
    }
    SDL_Rect r{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
    r.w = static_cast<int>(std::lround(right)) - r.x;
    r.h = static_cast<int>(std::lround(bottom)) - r.y;
    SDL_Rect clipped{};
    if (!SDL_IntersectRect(&r, &currentClip_, &clipped)) clipped = {0, 0, 0, 0};
    return clipped;
}

void SceneDrawer::Draw(const Op& op, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(renderer_, &clip);
    switch (op.kind) {
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRect(renderer_, &op.dst);
            break;
        case Op::Kind::Copy:
            if (SDL_Texture* copy = software_ && op.flip == 0 ? ScaledCopy(op) : nullptr) {
                SDL_RenderCopy(renderer_, copy, nullptr, &op.dst);
                break;
            }
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_RenderCopyEx(renderer_, op.texture, &op.src, &op.dst, 0, nullptr, static_cast<SDL_RendererFlip>(op.flip));
            break;
        case Op::Kind::Geometry:
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_SetTextureColorMod(op.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(op.texture, 255);
            SDL_RenderGeometry(renderer_, op.texture, &frame_.vertices[static_cast<size_t>(op.firstVertex)],
                               op.vertexCount, &frame_.indices[static_cast<size_t>(op.firstIndex)], op.indexCount);
            break;
    }
}

void SceneDrawer::Submit(bool full) {
    if (!picture_ || pictureW_ != view_.width || pictureH_ != view_.height) {
        picture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view_.width,
                                         view_.height));
        pictureW_ = view_.width;
        pictureH_ = view_.height;
        full = true;
    }
    const bool kept = picture_ && SDL_SetRenderTarget(renderer_, picture_.get()) == 0;
    if (!kept) full = true;  // no picture to keep: the window is drawn whole
    std::vector<SDL_Rect> areas = full ? std::vector<SDL_Rect>{{0, 0, view_.width, view_.height}} : dirty_;
    long drawn = 0;
    for (const SDL_Rect& area : areas) {
        drawn += static_cast<long>(area.w) * area.h;
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &area);
        for (const Op& op : frame_.ops) {
            SDL_Rect touched, clip;
            if (SDL_IntersectRect(&op.box, &area, &touched) && SDL_IntersectRect(&op.clip, &area, &clip)) Draw(op, clip);
        }
    }
    drawnShare_ = static_cast<double>(drawn) / std::max(1.0, static_cast<double>(view_.width) * view_.height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, picture_.get(), nullptr, nullptr);
    }
    // What was drawn, for the next frame's comparison; Build starts its list afresh.
    std::swap(frame_, last_);
    dirty_.clear();
    ForgetScaledCopies();
}

size_t SceneDrawer::CopyKeyHash::operator()(const CopyKey& k) const {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&k);
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return static_cast<size_t>(h);
}

SDL_Texture* SceneDrawer::ScaledCopy(const Op& op) {
    if (!op.source || !op.source->pixels) return nullptr;
    CopyKey key{};
    key.texture = op.textureId;
    key.src = op.src;
    key.w = op.dst.w;
    key.h = op.dst.h;
    key.color = op.color;
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = submits_;
        return it->second.texture.get();
    }
    // Only what stays: a picture whose size or tint changes every frame is drawn as it is.
    if (!wantedBefore_.count(key)) {
        wanted_.insert(key);
        return nullptr;
    }
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled) return nullptr;
    SDL_Rect src = key.src;
    if (src.w == key.w && src.h == key.h) {
        SDL_SetSurfaceBlendMode(op.source->pixels.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(op.source->pixels.get(), &src, scaled.get(), nullptr);
    } else if (SDL_SoftStretchLinear(op.source->pixels.get(), &src, scaled.get(), nullptr) != 0) {
        return nullptr;
    }
    const SDL_Color c = key.color;
    if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) {
        SDL_LockSurface(scaled.get());
        for (int y = 0; y < key.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(scaled->pixels) + y * scaled->pitch);
            for (int x = 0; x < key.w; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = ((p >> 24) * c.a + 127) / 255, r = (((p >> 16) & 255) * c.r + 127) / 255;
                const uint32_t g = (((p >> 8) & 255) * c.g + 127) / 255, b = ((p & 255) * c.b + 127) / 255;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        SDL_UnlockSurface(scaled.get());
    }
    ScaledTexture made;
    made.texture.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture.get(), op.blend);
    made.lastUsed = submits_;
    made.bytes = static_cast<size_t>(key.w) * key.h * 4;
    copyBytes_ += made.bytes;
    SDL_Texture* out = made.texture.get();
    copies_.emplace(key, std::move(made));
    return out;
}

// Copies not drawn for a few seconds go, and the oldest go first when they take too much memory.
void SceneDrawer::ForgetScaledCopies() {
    ++submits_;
    wantedBefore_.swap(wanted_);
    wanted_.clear();
    constexpr uint64_t kUnusedSubmits = 300;
    constexpr size_t kMaxBytes = 64u << 20;
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (submits_ - it->second.lastUsed > kUnusedSubmits) {
            copyBytes_ -= it->second.bytes;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    while (copyBytes_ > kMaxBytes && !copies_.empty()) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        copyBytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
    }
}

// ----------------------------------------------------------------------------------------------
// The haptic shake

void SceneDrawer::Shake(SceneObject* element) {
    if (!element) return;
    shaken_ = element;
    shakeLeft_ = kShakeSeconds;
    shakeAge_ = 0;
}

void SceneDrawer::Advance(float dt) {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    shakeAge_ += dt;
}

}  // namespace hl
