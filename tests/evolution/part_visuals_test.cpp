// The part visuals of the lab animal: the replacement material of a PlayAnimation, the progress of a
// part whose target is not known yet, and the glow after changes.
#include "core/product_class.h"
#include "evolution/animal_product.h"
#include "evolution/collection/animal_settling.h"
#include "evolution/visuals/ping_pong_shader.h"
#include "evolution/visuals/play_animation.h"
#include "evolution_fixture.h"

namespace hl {
namespace {

struct PartVisuals : testing::EvolutionFixture {
    // The part outside the scene: only its numbers matter here.
    SceneObject partObject{"Head"};
    ProductClass* part = &partObject.AddComponent<ProductClass>();
    AnimalProduct* panel = &partObject.AddComponent<AnimalProduct>();
};

TEST_F(PartVisuals, AReplacementMaterialGoesOnEveryRendererButTheSeaHorsesEyes) {
    SceneObject& model = scene->CreateRoot("Model");
    auto& own = model.AddComponent<SpriteRenderer>();
    SceneObject& body = model.CreateChild("Body");
    auto& bodyRenderer = body.AddComponent<SpriteRenderer>();
    SceneObject& eyes = model.CreateChild("EyesSeaHorse");
    auto& eyesRenderer = eyes.AddComponent<SpriteRenderer>();
    eyesRenderer.material.mainTexture = "eyes";
    SceneObject& hidden = body.CreateChild("Fin");
    hidden.SetActive(false);
    auto& hiddenRenderer = hidden.AddComponent<SpriteRenderer>();
    SceneObject& extra = scene->CreateRoot("Extra");
    auto& special = extra.AddComponent<SpriteRenderer>();
    special.material.mainTexture = "special";
    auto& follower = model.AddComponent<PlayAnimation>();
    follower.mat.mainTexture = "hybrid";
    follower.mat.SetFloat("_Blend", 1);
    follower.specialRenderers = {&special};
    follower.productClass = part;
    follower.product = panel;
    GoLive();
    for (SpriteRenderer* r : {&own, &bodyRenderer, &hiddenRenderer}) EXPECT_EQ(r->material.mainTexture, "hybrid");
    EXPECT_EQ(eyesRenderer.material.mainTexture, "eyes");
    EXPECT_EQ(special.material.mainTexture, "special");
    // Every renderer found, the sea horse's eyes included, glows; the special one too.
    EXPECT_EQ(follower.renderers.size(), 5u);
    EXPECT_EQ(follower.renderers.back().get(), &special);
}

TEST_F(PartVisuals, WithoutAReplacementOnlyTheSpecialRenderersGlow) {
    SceneObject& model = scene->CreateRoot("Model");
    model.AddComponent<SpriteRenderer>().material.mainTexture = "mom";
    auto& follower = model.AddComponent<PlayAnimation>();
    GoLive();
    EXPECT_TRUE(follower.renderers.empty());
    EXPECT_EQ(model.GetComponent<SpriteRenderer>()->material.mainTexture, "mom");
}

TEST_F(PartVisuals, APartWithoutATargetHasNoProgressAndGlowsOnlyWhenItChanges) {
    SceneObject& model = scene->CreateRoot("Model");
    auto& look = model.AddComponent<SpriteRenderer>();
    auto& blend = model.AddComponent<PingPongShader>();
    blend.productClass = part;
    blend.product = panel;
    blend.renderers = {&look};
    panel->needToFinish = 0;
    part->owned = 3;
    GoLive();
    Step();
    EXPECT_EQ(look.material.GetFloat("_Blend"), 0.0f);  // not 3 / 0
    EXPECT_EQ(look.material.GetFloat("_Highlighted"), 0.0f);
    panel->needToFinish = 12;
    Step();
    EXPECT_EQ(look.material.GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(look.material.GetFloat("_Highlighted"), 1.0f);
    Run(0.65f);  // 39 frames of 1/60 s
    EXPECT_EQ(look.material.GetFloat("_Highlighted"), 1.0f);
    Run(0.1f);
    EXPECT_EQ(look.material.GetFloat("_Highlighted"), 0.0f);
    Run(2.0f);  // no change, no glow
    EXPECT_EQ(look.material.GetFloat("_Highlighted"), 0.0f);
}

// The lab animal that appears sinks 0.01 a frame until the stand's trigger reports it; child 2 of the
// animals never sinks; a new animal starts sinking again.
TEST_F(PartVisuals, ANewlyShownAnimalSettlesOnTheStandButChildTwoNeverSinks) {
    SceneObject& father = scene->CreateRoot("Animals");
    std::vector<SceneObject*> animals;
    for (int i = 0; i < 5; ++i) {
        SceneObject& a = father.CreateChild("Animal" + std::to_string(i));
        a.transform.localPosition = {0, 1, 0};
        a.AddComponent<Collider>().size = {1, 1, 1};
        a.SetActive(i == 2);
        animals.push_back(&a);
    }
    SceneObject& stand = scene->CreateRoot("Stand");
    stand.transform.localPosition = {0, 0.2f, 0};
    auto& standBox = stand.AddComponent<Collider>();
    standBox.size = {2, 0.2f, 1};
    standBox.isTrigger = true;
    auto& settle = stand.AddComponent<AnimalColliderGameScene>();
    settle.animalsFather = &father;
    GoLive();
    Run(0.5f);
    EXPECT_EQ(settle.animal.get(), animals[2]);
    EXPECT_EQ(animals[2]->transform.localPosition.y, 1.0f);
    // Child 4 shown: it is the current animal now (before child 2) and sinks until it touches.
    animals[4]->SetActive(true);
    Run(2.0f);
    EXPECT_EQ(settle.animal.get(), animals[4]);
    EXPECT_TRUE(settle.colliderBool);
    const float rest = animals[4]->transform.localPosition.y;
    EXPECT_LT(rest, 0.81f);  // its bottom reached the stand's top at 0.3
    EXPECT_GT(rest, 0.76f);
    Run(1.0f);
    EXPECT_EQ(animals[4]->transform.localPosition.y, rest);
    // Child 0 takes over: it starts from its own place and sinks likewise.
    animals[0]->SetActive(true);
    Step();
    Step();
    EXPECT_EQ(settle.animal.get(), animals[0]);
    EXPECT_LT(animals[0]->transform.localPosition.y, 1.0f);
}

}  // namespace
}  // namespace hl
