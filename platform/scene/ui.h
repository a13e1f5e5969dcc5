// Interface elements as components. Their objects carry a rect (SceneObject::hasRect) whose size is in
// reference-canvas pixels (1080 x 1920, y up, origin bottom left); the front end draws them.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace hl {

class Scene;

// The root of an interface: its object spans the whole canvas of its scene (Scene::CanvasSize).
class Canvas : public Component {
    HL_COMPONENT(Canvas)
    // The reference canvas, the narrowest and shortest a screen gets: content is laid out on it.
    static constexpr float kWidth = 1080, kHeight = 1920;
    // The canvas for a screen of `width` x `height` pixels: the reference made taller for a phone
    // taller than 9:16, so that it fills the screen from edge to edge; on a wider screen (a
    // tablet) the reference, fitted to the screen's height.
    static Vec2 SizeFor(float width, float height);
    int sortingOrder = 0;  // canvases with a higher order draw on top
    void Awake() override;
    // Spans its scene's canvas (again, after the canvas size changed).
    void SpanCanvas();
    void Describe(Fields& f) override;
};

// The visible part of an element: the front end draws Images and Texts; the event system hits them.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    void Describe(Fields& f) override;
    // Whether a canvas point (y up) falls inside the element's rect.
    bool Contains(Vec2 canvasPoint) const;
};

class Text : public Graphic {
    HL_COMPONENT(Text)
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 40;
    std::string alignment = "center";  // left, center, right
    bool bold = false;
    // Best fit: a label too big for its rect is drawn smaller, down to `minFontSize`, and what still
    // does not fit is cut with an ellipsis. Such a label keeps to one line unless it has line breaks.
    bool bestFit = false;
    int minFontSize = 20;
    void Describe(Fields& f) override;
};

// A panel that, while shown, lies above every other element of its canvas (its dim with it): the
// front end draws it after the rest of the canvas, whatever its place among its siblings.
// Presses go to it and what is on it, never to what it covers: its dim takes them.
class Modal : public Component {
    HL_COMPONENT(Modal)
    // Whether a modal panel of the scene is shown: the world under it takes no presses either.
    static bool AnyShown(const Scene& scene);
};

// Clips what its element's children draw to the element's rect (a reel's window, a list's frame).
class Mask : public Component {
    HL_COMPONENT(Mask)
};

class Image : public Graphic {
    HL_COMPONENT(Image)
    // A sprite recipe name from content; empty: a plain rectangle. Interned: the game swaps sprites
    // by comparing names in every frame.
    InternedName sprite;
    float fillAmount = 1;             // 0..1, used when fillMethod is not "none"
    std::string fillMethod = "none";  // none, horizontal, vertical, radial360
    bool preserveAspect = false;
    void SetFill(float amount);
    void Describe(Fields& f) override;
};

class Button : public Component {
    HL_COMPONENT(Button)
    bool interactable = true;
    CallList onClick;
    // What game code sends to press a button: runs the click when the button may be pressed.
    // Returns false when it is hidden, switched off or not interactable.
    bool Submit();
    bool IsPressable() const { return interactable && IsActiveAndEnabled(); }
    bool pressed = false;  // held down right now (drawn darker)
    void Describe(Fields& f) override;
};

// A buy or upgrade button that answers a press the player cannot afford with a short shake of the
// button: it cannot be afforded while `image` shows `whenSprite` (the look the game gives it then).
// The press itself goes on as ever; only the front end's drawing moves.
class RefusedPressShake : public Component {
    HL_COMPONENT(RefusedPressShake)
    Ref<Image> image;
    std::string whenSprite;
    bool Refused() const;
    void Describe(Fields& f) override;
};

class Dropdown : public Component {
    HL_COMPONENT(Dropdown)
    std::vector<std::string> options;
    int value = 0;
    bool expanded = false;
    Ref<Text> captionText;
    bool interactable = true;
    CallList onValueChanged;
    // Chooses an option; runs the change calls when the value changed.
    void SetValue(int index);
    int GetValue() { return value; }
    void Toggle() { expanded = !expanded; }
    void RefreshCaption();
    void Start() override { RefreshCaption(); }
    void Describe(Fields& f) override;
};

class LayoutElement : public Component {
    HL_COMPONENT(LayoutElement)
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
    void Describe(Fields& f) override;
};

// A clipped window onto a larger content object that the player drags.
class ScrollView : public Component {
    HL_COMPONENT(ScrollView)
    Ref<SceneObject> content;
    bool horizontal = false, vertical = true;
    // Moves the content by a drag of `delta` canvas pixels, kept inside the content's extent.
    void Scroll(Vec2 delta);
    Vec2 ScrollOffset() const;
    void Describe(Fields& f) override;
};

class AnimationSystem;
// Lets animation clips fade ("alpha") and colour ("tint") the Images and Texts of an object.
void RegisterInterfaceProperties(AnimationSystem& system);

}  // namespace hl
