/*
 * Once per update this walks eight rows, each pairing a panel with an animal object and two
 * picture names, and shows the animal exactly while its panel counts as open. The open row also
 * sends its two names to the screens, and if no animal ends up shown, both screens get the empty
 * picture. Each screen keeps a small cache of its picture renderer, so the component search and
 * the texture write are skipped while nothing changes.
 */
#include "evolution/animal_switch.h"

#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimalSwitch);

namespace {
// The picture of a screen: the main texture of its second material.
SpriteRenderer* SecondRenderer(const SceneObject& screen) {
    int seen = 0;
    for (const auto& c : screen.Components()) {
        auto* renderer = dynamic_cast<SpriteRenderer*>(c.get());
        // Counts sprite renderers in component order and passes over other kinds: for a renderer,
        // a script and a renderer it returns the third component. With fewer than two the result
        // is null.
        if (renderer && ++seen == 2) return renderer;
    }
    return nullptr;
}
}  // namespace

void AnimalSwitch::SetPicture(const Ref<SceneObject>& screen, ScreenPicture& cache, const std::string& texture) {
    SceneObject* object = screen.get();
    if (!object) return;
    // The component count is part of the cache key because adding or removing a component can
    // change which renderer comes second. A null result is cached too, so a screen with one
    // renderer is left alone until its count changes.
    if (cache.screen.get() != object || cache.components != object->Components().size()) {
        cache.screen = object;
        cache.components = object->Components().size();
        cache.renderer = SecondRenderer(*object);
    }
    if (cache.renderer && cache.renderer->material.mainTexture != texture) cache.renderer->material.mainTexture = texture;
}

bool AnimalSwitch::RowActive(const SceneObject* container) const {
    // Each level's own flag is tested, up to the grandparent, so a panel that is itself switched
    // on still counts as closed under a hidden parent. A panel with fewer than two ancestors
    // counts as closed.
    if (!container || !canvas || !canvas->ActiveSelf() || !container->ActiveSelf()) return false;
    const SceneObject* parent = container->Parent();
    const SceneObject* grandparent = parent ? parent->Parent() : nullptr;
    return parent && grandparent && parent->ActiveSelf() && grandparent->ActiveSelf();
}

void AnimalSwitch::ShowOnScreens(const std::string& mom, const std::string& dad) {
    SetPicture(momEkran, momPicture_, mom);
    SetPicture(dadEkran, dadPicture_, dad);
}

void AnimalSwitch::Update(float) {
    struct Row {
        const Ref<SceneObject>& container;
        const Ref<SceneObject>& animal;
        const std::string& mom;
        const std::string& dad;
    };
    // The rows hold references to the members, so no string is copied per update. If several
    // panels are open at once, the later row overwrites the screens.
    const Row rows[] = {
        {characterPanel1, Cat, catMat, beeMat},           {characterPanel2, Dog, dogMat, seehorseMat},
        {characterPanel3, Tiger, tigerMat, ıguanaMat},    {characterPanel4, animal4, flamingoMat, dragonMat},
        {characterPanel5, animal5, pandaMat, butterflyMat}, {characterPanel6, animal6, horseMat, sharkMat},
        {characterPanel7, turtle, turtleMat, chickenMat}, {characterPanel8, frog, frogMat, kangorooMat},
    };
    bool anyShown = false;
    for (const Row& row : rows) {
        const bool active = RowActive(row.container.get());
        SetShown(row.animal.get(), active);
        if (active) ShowOnScreens(row.mom, row.dad);
        // Read after SetShown, so it reflects this update. An open row without an animal object
        // does not count, and the screens can still go empty below.
        anyShown = anyShown || (row.animal && row.animal->ActiveSelf());
    }
    if (!anyShown) ShowOnScreens(emptyMat, emptyMat);
}

void AnimalSwitch::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("characterPanel1", characterPanel1);
    f.Ref("characterPanel2", characterPanel2);
    f.Ref("characterPanel3", characterPanel3);
    f.Ref("characterPanel4", characterPanel4);
    f.Ref("characterPanel5", characterPanel5);
    f.Ref("characterPanel6", characterPanel6);
    f.Ref("characterPanel7", characterPanel7);
    f.Ref("characterPanel8", characterPanel8);
    f.Ref("canvas", canvas);
    f.Ref("Cat", Cat);
    f.Ref("Dog", Dog);
    f.Ref("Tiger", Tiger);
    f.Ref("animal4", animal4);
    f.Ref("animal5", animal5);
    f.Ref("animal6", animal6);
    f.Ref("turtle", turtle);
    f.Ref("frog", frog);
    f.Ref("momEkran", momEkran);
    f.Ref("dadEkran", dadEkran);
    f.Field("catMat", catMat);
    f.Field("beeMat", beeMat);
    f.Field("dogMat", dogMat);
    f.Field("seehorseMat", seehorseMat);
    f.Field("tigerMat", tigerMat);
    f.Field("ıguanaMat", ıguanaMat);
    f.Field("flamingoMat", flamingoMat);
    f.Field("dragonMat", dragonMat);
    f.Field("pandaMat", pandaMat);
    f.Field("butterflyMat", butterflyMat);
    f.Field("horseMat", horseMat);
    f.Field("sharkMat", sharkMat);
    f.Field("turtleMat", turtleMat);
    f.Field("chickenMat", chickenMat);
    f.Field("frogMat", frogMat);
    f.Field("kangorooMat", kangorooMat);
    f.Field("emptyMat", emptyMat);
}

}  // namespace hl
