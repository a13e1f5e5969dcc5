/*
 * Carries the behaviour of the interface elements: fitting a canvas to its scene, testing whether
 * a point lies on an element, running clicks and dropdown choices, and moving scrolled content.
 * State lives in the components' own public fields, which the Describe methods list by name after
 * those of the base class. Clicks and choices end in a CallList, invoked once the component's own
 * checks and updates are done. Animation clips reach the colours through two setters registered
 * with the AnimationSystem.
 */
#include "platform/scene/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/animation.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(Canvas);
HL_REGISTER_COMPONENT(Text);
HL_REGISTER_COMPONENT(Modal);
HL_REGISTER_COMPONENT(Mask);
HL_REGISTER_COMPONENT(Image);
HL_REGISTER_COMPONENT(Button);
HL_REGISTER_COMPONENT(RefusedPressShake);
HL_REGISTER_COMPONENT(Dropdown);
HL_REGISTER_COMPONENT(LayoutElement);
HL_REGISTER_COMPONENT(ScrollView);

void RegisterInterfaceProperties(AnimationSystem& system) {
    // Changes only the alpha of the Graphics on this very object; their red, green and blue stay,
    // and child objects are not visited.
    system.RegisterProperty("alpha", AnimationSystem::FloatSetter([](SceneObject& o, float a) {
        for (const auto& c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = a;
    }));
    // Replaces the whole colour, alpha included, so when a clip drives both properties the setter
    // that runs last decides the alpha.
    system.RegisterProperty("tint", AnimationSystem::ColorSetter([](SceneObject& o, Color tint) {
        for (const auto& c : o.Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color = tint;
    }));
}

Vec2 Canvas::SizeFor(float width, float height) {
    // Written as negated comparisons so that NaN, like zero or a negative size, falls back to the
    // reference and never reaches the division.
    if (!(width > 0) || !(height > 0)) return {kWidth, kHeight};
    // A wider screen keeps the reference: what waits beside the lab (panels that slide in, the
    // professors at the door) stays out of sight, and the lab's colour fills the sides.
    const float aspect = width / height;
    // A 1440 x 3200 screen has aspect 0.45, below 0.5625, and gets 1080 x 2400; a 1536 x 2048 one
    // has 0.75 and keeps 1080 x 1920.
    if (aspect < kWidth / kHeight) return {kWidth, std::round(kWidth / aspect)};
    return {kWidth, kHeight};
}

void Canvas::Awake() { SpanCanvas(); }

void Canvas::SpanCanvas() {
    SceneObject& o = Object();
    const Vec2 size = o.GetScene() ? o.GetScene()->CanvasSize() : Vec2{kWidth, kHeight};
    o.hasRect = true;
    o.rect.size = size;
    o.rect.pivot = {0.5f, 0.5f};
    o.rect.anchored = false;
    // With the pivot in the middle, half the size as position puts the rect's lower left corner at
    // the parent's origin: a 1080 x 2400 canvas sits at (540, 1200). Size and position must
    // therefore change together.
    o.transform.localPosition = {size.x / 2, size.y / 2, 0};
    o.transform.localScale = Vec3::One();
}

bool Modal::AnyShown(const Scene& scene) {
    for (Modal* m : scene.ComponentsOfType<Modal>(false))
        if (m->IsActiveAndEnabled()) return true;
    return false;
}

void Canvas::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("sortingOrder", sortingOrder);
}

void Graphic::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

// Takes the point back into the element's own frame, so the element's position, rotation and scale
// are all accounted for. The rect extends around the pivot: 200 wide with pivot 0.5 covers -100 to
// 100, with pivot 0 it covers 0 to 200. Points on the edge count as inside.
bool Graphic::Contains(Vec2 p) const {
    const SceneObject& o = Object();
    const Vec3 local = o.WorldMatrix().Inverse().Apply({p.x, p.y, 0});
    const Vec2 size = o.rect.size, pivot = o.rect.pivot;
    return local.x >= -pivot.x * size.x && local.x <= (1 - pivot.x) * size.x &&
           local.y >= -pivot.y * size.y && local.y <= (1 - pivot.y) * size.y;
}

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("alignment", alignment);
    f.Field("bold", bold);
    f.Field("bestFit", bestFit);
    f.Field("minFontSize", minFontSize);
}

void Image::SetFill(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite);
    // Writes go through SetFill, so a value of 1.4 set by name is stored as 1, as it is for a
    // direct call.
    f.Property("fillAmount", [](Image& i) { return i.fillAmount; }, [](Image& i, float v) { i.SetFill(v); });
    f.Field("fillMethod", fillMethod);
    f.Field("preserveAspect", preserveAspect);
}

bool Button::Submit() {
    if (!IsPressable()) return false;
    onClick.Invoke();
    return true;
}

void Button::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("interactable", interactable);
    f.Calls("onClick", onClick);
    f.Field("pressed", pressed);
    f.Action("Submit", &Button::Submit);
}

bool RefusedPressShake::Refused() const {
    // An empty `whenSprite` never matches; otherwise an image without a sprite would compare equal
    // to it and count as refused.
    return IsActiveAndEnabled() && image && !whenSprite.empty() && image->sprite == whenSprite;
}

void RefusedPressShake::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("image", image);
    f.Field("whenSprite", whenSprite);
}

void Dropdown::SetValue(int index) {
    // Must come before the clamp: with no options the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (options.empty()) return;
    // With three options, 7 becomes 2 and -4 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // Closes the list before the comparison, so choosing the current option again also folds it
    // up, without running the change calls.
    expanded = false;
    if (index == value) return;
    // The value and the caption are updated before the calls run, so a listener that reads the
    // dropdown sees the new choice.
    value = index;
    RefreshCaption();
    onValueChanged.Invoke();
}

void Dropdown::RefreshCaption() {
    // A value outside the options leaves the caption text as it was.
    if (captionText && value >= 0 && value < static_cast<int>(options.size()))
        captionText->text = options[static_cast<size_t>(value)];
}

void Dropdown::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("options", options);
    f.Field("value", value);
    f.Field("expanded", expanded);
    f.Ref("captionText", captionText);
    f.Field("interactable", interactable);
    f.Calls("onValueChanged", onValueChanged);
    f.Action("SetValue", &Dropdown::SetValue);
    f.Action("GetValue", &Dropdown::GetValue);
    f.Action("Toggle", &Dropdown::Toggle);
}

void LayoutElement::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("preferredWidth", preferredWidth);
    f.Field("preferredHeight", preferredHeight);
    f.Field("flexibleWidth", flexibleWidth);
    f.Field("flexibleHeight", flexibleHeight);
    f.Field("ignoreLayout", ignoreLayout);
}

void ScrollView::Scroll(Vec2 delta) {
    SceneObject* c = content.get();
    if (!c) return;
    const Vec2 view = Object().rect.size;
    const Vec2 extent = c->rect.size;
    Vec2 pos = c->AnchoredPosition();
    // The content starts centred on the view; it may move by the part that does not fit.
    const float maxX = std::max(0.0f, (extent.x - view.x) / 2);
    // A view 800 high over content 1200 high gives 200: from 150, a drag of 100 stops at 200.
    // Content smaller than the view gives 0, which holds it at the centre.
    const float maxY = std::max(0.0f, (extent.y - view.y) / 2);
    // An axis that is switched off keeps its present position and is not clamped either.
    if (horizontal) pos.x = std::clamp(pos.x + delta.x, -maxX, maxX);
    if (vertical) pos.y = std::clamp(pos.y + delta.y, -maxY, maxY);
    c->SetAnchoredPosition(pos);
}

Vec2 ScrollView::ScrollOffset() const { return content ? content->AnchoredPosition() : Vec2{}; }

void ScrollView::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("content", content);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Action("Scroll", &ScrollView::Scroll);
}

}  // namespace hl
