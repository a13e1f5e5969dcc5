// The shelf of the collection room: when the room opens, it shows the animal of every finished slot
// once (its children carry a TubeAnimalPicture naming their slot); a dragged animal that went into a
// tube stays gone until the room opens again.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class CollectionShelf : public Component {
    HL_COMPONENT(CollectionShelf)
    void Start() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
