// The part visuals of the lab animal: the replacement material of a PlayAnimation, the progress of a
// part whose target is not known yet, and the glow after changes.
#include "core/product_class.h"
#include "evolution/animal_product.h"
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

}  // namespace
}  // namespace hl
