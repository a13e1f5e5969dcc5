/*
 * Poses the model at a part's progress, raises an event flag and glows when the progress changes.
 * Awake builds the list of renderers that glow, Start finds the animator, and Update plays the
 * state and compares the progress with the last one kept. EventFollower polls EventBool to know
 * when to show its piece.
 */
#include "evolution/visuals/play_animation.h"

#include "evolution/animal_product.h"
#include "core/product_class.h"
#include "platform/scene/engine.h"
#include "platform/scene/material_value.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(PlayAnimation);

void PlayAnimation::Awake() {
    renderers.clear();
    // Without a replacement material the model's own renderers are not gathered, and only
    // specialRenderers can glow.
    if (!mat.mainTexture.empty()) {
        std::vector<SpriteRenderer*> found;
        if (Object().ChildCount() == 0) {
            if (auto* own = GetComponent<SpriteRenderer>()) found.push_back(own);
        } else {
            Object().GetComponentsInChildren(found, /*includeHidden=*/true);
        }
        for (SpriteRenderer* r : found) {
            renderers.emplace_back(r);
            // The sea horse's eyes keep their own look.
            if (r->Object().name != "EyesSeaHorse") r->material = mat;
        }
    }
    // Added after the loop, so these glow with the rest but are not given `mat` by it.
    for (const auto& r : specialRenderers) renderers.push_back(r);
}

void PlayAnimation::Start() { animator = GetComponent<AnimationPlayer>(); }

void PlayAnimation::Update(float) {
    const float t = PartProgress(productClass.get(), product.get());
    if (animator) animator->Play(AnimName, layer, t);
    // The first progress seen becomes the starting point, so a part already half bought does not
    // glow on its first update.
    if (!isFirst) {
        lastF = t;
        isFirst = true;
    }
    // Update never clears the flag, so it stays up even if the progress falls back.
    if (t >= eventFrame) EventBool = true;
    const double now = Eng().Time();
    if (t != lastF && !renderers.empty()) {
        lastF = t;
        SetHighlighted(renderers, 1);
        glow_.Restart(now);
    }
    if (glow_.Due(now)) SetHighlighted(renderers, 0);
}

void PlayAnimation::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("product", product);
    f.Ref("animator", animator);
    f.Field("AnimName", AnimName);
    f.Field("layer", layer);
    f.Field("EventBool", EventBool);
    f.Field("eventFrame", eventFrame);
    f.Field("mat", mat);
    f.Ref("specialRenderers", specialRenderers);
    f.Ref("renderers", renderers);
    f.Field("lastF", lastF);
    f.Field("isFirst", isFirst);
    f.Computed("glowPending", "bool", [](PlayAnimation& a) { return Value(a.glow_.Pending()); });
}

}  // namespace hl
