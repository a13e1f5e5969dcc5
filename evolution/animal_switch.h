// The lab in the background: shows the 3D animal of the open slot and puts its mom and dad species
// on the two screens. Each screen is drawn by at least two sprite renderers, its materials; the
// second one carries the picture.
#pragma once

#include <string>

#include "core/feature_hooks.h"
#include "platform/scene/component.h"

namespace hl {

class SpriteRenderer;

class AnimalSwitch : public Component, public SwitchedOnByGameManager {
    HL_COMPONENT(AnimalSwitch)

    Ref<SceneObject> characterPanel1, characterPanel2, characterPanel3, characterPanel4;
    Ref<SceneObject> characterPanel5, characterPanel6, characterPanel7, characterPanel8;
    Ref<SceneObject> canvas;
    Ref<SceneObject> Cat, Dog, Tiger, animal4, animal5, animal6, turtle, frog;
    Ref<SceneObject> momEkran, dadEkran;  // the two screens ("ekran"): mom's and dad's species
    // Not materials: the names of the species' screen pictures, and the picture of an empty screen.
    std::string catMat, beeMat, dogMat, seehorseMat, tigerMat, ıguanaMat, flamingoMat, dragonMat;
    std::string pandaMat, butterflyMat, horseMat, sharkMat, turtleMat, chickenMat, frogMat, kangorooMat;
    std::string emptyMat;

    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    // A screen's picture renderer, found once and again only when the screen or its components change.
    struct ScreenPicture {
        Ref<SceneObject> screen;
        size_t components = 0;
        SpriteRenderer* renderer = nullptr;
    };

    bool RowActive(const SceneObject* container) const;
    void ShowOnScreens(const std::string& mom, const std::string& dad);
    static void SetPicture(const Ref<SceneObject>& screen, ScreenPicture& cache, const std::string& texture);

    ScreenPicture momPicture_, dadPicture_;
};

}  // namespace hl
