// The picture of a finished animal in a tube or in the collection: the hybrid of whichever animal was
// placed in the slot it shows (each animal's container key holds the slot it went to). On an
// interface Image it sets the sprite; on a world SpriteRenderer the material's second look, which
// the finished blend shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"


namespace hl {

class TubeAnimalPicture : public Component {
    HL_COMPONENT(TubeAnimalPicture)
    int32_t slot = 1;
    // The hybrid pictures, in the order of the animal containers (CatContainer ... FrogContainer).
    std::vector<std::string> hybridSprites;
    void OnEnable() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
