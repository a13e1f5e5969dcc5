// The manager of the eight animal slots: draws the animal of a slot, makes the selection box for it,
// places a confirmed animal's container into its slot with the slot's cost records, and puts every
// saved animal back into its slot at start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "evolution/purchase_data.h"
#include "platform/scene/scene_singleton.h"

namespace hl {

class RandomSelectManager : public SceneSingleton<RandomSelectManager> {
    HL_COMPONENT(RandomSelectManager)

    static inline const Ref<RandomSelectManager>& instance = LiveInstance;

    Ref<SceneObject> catContainer, dogContainer, tigerContainer, flamingoContainer;
    Ref<SceneObject> pandaContainer, horseContainer, turtleContainer, frogContainer;
    Ref<SceneObject> catBoxSelect, dogBoxSelect, tigerBoxSelect, flamingoBoxSelect;
    Ref<SceneObject> pandaBoxSelect, horseBoxSelect, turtleBoxSelect, frogBoxSelect;
    std::string catSprite, dogSprite, tigerSprite, flamingoSprite;
    std::string pandaSprite, horseSprite, TurtleSprite, frogSprite;

    Ref<SceneObject> charactersPanel;   // child n - 1 is the slot panel of slot n
    Ref<SceneObject> charactersButton;  // child n - 1 is the tab of slot n
    std::vector<std::string> animalsList;
    std::vector<std::string> sevenPartAnimalsList;  // still to be drawn for slots 1, 3, 6
    std::vector<std::string> sixPartAnimalsList;    // still to be drawn for slots 2, 5, 7
    std::vector<std::string> passedAnimalsList;     // skipped during the current selection
    // The cost tables of the slots, as content files: entry n - 1 serves slot n.
    std::vector<std::string> dataList;
    std::string beforeAnimal;
    std::string random;
    std::string numberOfPurchaseAnimal;  // the slot panel whose unlock paid for this selection
    int32_t order = 1;

    void Awake() override;
    void Start() override;

    // Draws the animal of slot `order` and returns a new, hidden copy of its selection box; null
    // when the slot's list holds no animal that could be drawn.
    SceneObject* SelectRandomBoxSelect();
    // Whether a draw for slot `slot` has a candidate (an animal without a slot, unlike the last draw).
    bool CanDraw(int32_t slot);
    // Places animal `a` into slot `order`.
    void ConfirmAnimal(std::string a);
    // A new, hidden copy of the animal's selection box, named like the common engines name copies;
    // null for a name that is not one of the eight.
    SceneObject* ReturnAnimalsSelectCanvas(std::string animal);

    void ChooseUpgradePanel(std::string animal, int32_t slot);
    void SetContainerSettings(SceneObject& container, const PurchaseData& data);
    void SetUpgradePanel(SceneObject* container, int32_t slot);
    void SetCharacterButton(std::string sprite, int32_t slot);
    void PurchaseIsFinish();

    // The loaded cost table of a slot (1 to 8); null when it is missing or unreadable.
    const PurchaseData* TableOf(int32_t slot) const;
    SceneObject* ContainerOf(const std::string& animal) const;
    SceneObject* BoxTemplateOf(const std::string& animal) const;
    const std::string* SpriteOf(const std::string& animal) const;
    // The draw list of a slot: six-part for 2, 5, 7; seven-part for 1, 3, 6; none for 4 and 8.
    std::vector<std::string>* DrawListOf(int32_t slot);
    // The draw list that holds `animal`, if any.
    std::vector<std::string>* ListHolding(const std::string& animal);
    // Whether `animal` can be placed into `slot`: a known animal with a container and a table that
    // has a usable record for every one of its parts.
    bool CanPlace(const std::string& animal, int32_t slot) const;

    void Describe(Fields& f) override;

private:
    std::string Candidate(int32_t slot);
    bool Drawable(const std::string& animal) const;
    void LoadTables();

    std::vector<PurchaseData> tables_;
    std::vector<bool> tableLoaded_;
};

}  // namespace hl
