#include "app/draw/layout_check.h"

#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {

// A label may reach a pixel past its box: rounding to whole pixels, not a fault a player sees.
constexpr int kSlack = 1;

bool Within(const SceneObject* inner, const SceneObject* outer) {
    for (const SceneObject* o = inner; o; o = o->Parent())
        if (o == outer) return true;
    return false;
}

// What of an element a player sees: its label for a text, else its rect, within its clip.
PixelRect Seen(const LaidOutElement& e) {
    PixelRect seen;
    Intersect(e.isText ? e.ink : e.box, e.clip, seen);
    return seen;
}

// Whether `later`, drawn after `earlier`, lies in a modal panel that covers `earlier`.
bool ModalOver(const LaidOutElement& later, const LaidOutElement& earlier) {
    return later.modal && !Within(earlier.object, later.modal);
}

std::string WordsOf(const LaidOutElement& e) {
    const auto* text = e.object->GetComponent<hl::Text>();
    return text ? text->text : std::string();
}

// A hidden spot: a button that draws nothing (a clear picture, nothing in it), such as the secret
// under the multiplier's star. It may lie over a label, which stays whole to read; never over
// another control, where a press would have two meanings.
bool HiddenSpot(const LaidOutElement& e) {
    if (!e.isButton || e.object->ChildCount() > 0) return false;
    const Image* image = e.object->GetComponent<Image>();
    return !image || image->color.a == 0;
}

bool HiddenSpotOverLabel(const LaidOutElement& a, const LaidOutElement& b) {
    return (a.isText && !a.isButton && HiddenSpot(b)) || (b.isText && !b.isButton && HiddenSpot(a));
}

}  // namespace

std::string FormatBox(const PixelRect& r) {
    return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h) + "]";
}

LayoutRules LayoutRules::Phone(const ViewMapping& view) {
    LayoutRules r;
    // A box is its edges rounded to whole pixels: its width is the exact one rounded down or up.
    r.smallestTarget = static_cast<int>(std::floor(kTargetReferencePixels * view.scale));
    r.smallestText = static_cast<int>(std::lround(kTextReferencePixels * view.scale));
    return r;
}

std::vector<LayoutFault> FindLayoutFaults(const std::vector<LaidOutElement>& elements, const LayoutRules& rules) {
    std::vector<LayoutFault> faults;
    for (const LaidOutElement& e : elements) {
        if (Seen(e).Empty()) continue;
        if (e.isButton && (e.hit.w < rules.smallestTarget || e.hit.h < rules.smallestTarget))
            faults.push_back({"the button " + e.object->Path() + " is pressed on " + FormatBox(e.hit) + ", less than " +
                              std::to_string(rules.smallestTarget) + " x " + std::to_string(rules.smallestTarget) +
                              " for a thumb"});
        if (!e.isText) continue;
        if (e.textPixels < rules.smallestText)
            faults.push_back({"the text of " + e.object->Path() + " is drawn at " + std::to_string(e.textPixels) +
                              " px, less than " + std::to_string(rules.smallestText) + " px"});
        if (e.cut)
            faults.push_back({"the text of " + e.object->Path() + " \"" + WordsOf(e) + "\" is cut short to fit its box " +
                              FormatBox(e.box)});
        if (e.ink.w > e.box.w + kSlack || e.ink.h > e.box.h + kSlack)
            faults.push_back({"the text of " + e.object->Path() + " " + FormatBox(e.ink) + " runs out of its box " +
                              FormatBox(e.box)});
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        const LaidOutElement& a = elements[i];
        if (!a.isText && !a.isButton) continue;
        const PixelRect seenA = Seen(a);
        if (seenA.Empty()) continue;
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const LaidOutElement& b = elements[j];  // drawn after a
            if ((!b.isText && !b.isButton) || b.canvas != a.canvas) continue;
            if (Within(a.object, b.object) || Within(b.object, a.object)) continue;  // one is part of the other
            if (!Overlap(seenA, Seen(b)) || ModalOver(b, a) || HiddenSpotOverLabel(a, b)) continue;
            const bool overModal = a.modal && !Within(b.object, a.modal);
            faults.push_back({b.object->Path() + " " + FormatBox(Seen(b)) + (overModal ? " is drawn over the modal " : " overlaps ") +
                              (overModal ? a.modal->Path() + "'s " : std::string()) + a.object->Path() + " " + FormatBox(seenA)});
        }
    }
    return faults;
}

}  // namespace hl
