// The visual followers: each shows how far an animal has come, a progress p from 0 to 1, in one way
// (a pose, the eyes' depth), and one more shows a piece once a pose has passed its event frame.
// Where p comes from is the follower's source, written once each: a part of the lab animal
// (PartSource), a fixed value (FixedSource: the collection room's finished animals stand at 1), or
// the evolution showcase's manager (ShowcaseSource, in showcase/). A source registers its own fields,
// and on a frame it has no progress for the follower changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "evolution/visuals/part_progress.h"
#include "platform/scene/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_object.h"

namespace hl {

// A part of the lab animal: owned / needToFinish (PartProgress).
struct PartSource {
    Ref<ProductClass> productClass;
    Ref<AnimalProduct> product;

    std::optional<float> Read() { return PartProgress(productClass.get(), product.get()); }
    void Describe(Fields& f) {
        f.Ref("productClass", productClass);
        f.Ref("product", product);
    }
};

// The same progress every frame, with no fields of its own.
template <int32_t kProgress>
struct FixedSource {
    std::optional<float> Read() { return static_cast<float>(kProgress); }
    void Describe(Fields&) {}
};

// The follower's state played at p, on the animator it names or, when it names none, its own.
template <class Source>
class PoseFollower : public Component {
public:
    Source source;
    Ref<AnimationPlayer> animator;
    std::string AnimName;
    int32_t layer = 0;

    void Start() override {
        if (!animator) animator = GetComponent<AnimationPlayer>();
    }
    void Update(float) override {
        if (std::optional<float> p = source.Read()) Pose(*p);
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        source.Describe(f);
        f.Ref("animator", animator);
        f.Field("AnimName", AnimName);
        f.Field("layer", layer);
    }

protected:
    virtual void Pose(float p) {
        if (animator) animator->Play(AnimName, layer, p);
    }
};

// The pose, and EventBool, which stays true once p has reached eventFrame.
template <class Source>
class EventPoseFollower : public PoseFollower<Source> {
public:
    bool EventBool = false;
    float eventFrame = 1;

    void Describe(Fields& f) override {
        PoseFollower<Source>::Describe(f);
        f.Field("EventBool", EventBool);
        f.Field("eventFrame", eventFrame);
    }

protected:
    void Pose(float p) override {
        PoseFollower<Source>::Pose(p);
        if (p >= eventFrame) EventBool = true;
    }
};

// The eyes come forward with the progress: local z = p x -0.14 - 5.3.
template <class Source>
class EyesFollower : public Component {
public:
    Source source;

    void Update(float) override {
        if (std::optional<float> p = source.Read()) Object().transform.localPosition.z = *p * -0.14f - 5.3f;
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        source.Describe(f);
    }
};

// Shows `object1` once the pose it watches (`playAnimation`) has passed its event frame.
template <class Watched>
class EventFollower : public Component {
public:
    Ref<Watched> playAnimation;
    Ref<SceneObject> object1;

    void Update(float) override {
        if (playAnimation && playAnimation->EventBool) SetShown(object1.get(), true);
    }
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Ref("playAnimation", playAnimation);
        f.Ref("object1", object1);
    }
};

}  // namespace hl
