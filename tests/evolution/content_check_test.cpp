// The content checks of the animal slots: the game's own laboratory is sound, and each kind of
// fault in a cost table or a name is reported with its place.
#include <algorithm>

#include "evolution/evolution_content_check.h"
#include "evolution/set_active_animal.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_loader.h"
#include "slots_fixture.h"

namespace hl {
namespace {

// Matches part of a message, so a test can pin the place and the fault without the full wording.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(EvolutionContent, TheLaboratoryIsSound) {
    Content content;
    std::string error;
    ASSERT_TRUE(content.Load(HL_CONTENT_DIR, error)) << error;
    SceneBuilder builder(content, 1, true);
    builder.RunToEnd();
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors().front();
    // Every part forms its own saved key: container name, then part name.
    std::vector<std::string> keys;
    // A path with Container/ in it lies below an animal container, which picks the parts' keys out
    // of the others the scene saves.
    for (const auto& [key, path] : builder.SavedKeys())
        if (path.find("Container/") != std::string::npos) keys.push_back(key);
    EXPECT_EQ(keys.size(), 52u);
    // Sorting brings equal keys side by side, where adjacent_find sees them, and binary_search
    // needs the order too. Two parts with one key would share their saved count.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_TRUE(std::binary_search(keys.begin(), keys.end(), "CatContainerHead"));
    auto scene = builder.Take();
    ASSERT_TRUE(scene);
    const auto problems = CheckEvolutionContent(*scene, content, "scenes/laboratory.json");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each fault is put into a small lab in memory, and the check then runs on the live scene. The
// label lab.json is no file to load here but the prefix expected on each message.
struct BrokenContent : testing::SlotsFixture {
    std::vector<std::string> Check() {
        return CheckEvolutionContent(Active(), engine->GetContent(), "lab.json");
    }
};

TEST_F(BrokenContent, ShortTableFlatCoefficientAndStrangeNamesAreReported) {
    tables[1] = "tables/short.json";  // slot 2 draws three-part animals from a two-record table
    tables[2] = "tables/flat.json";
    tables[6] = "tables/missing.json";
    Build();
    manager->sixPartAnimalsList.push_back("LionContainer");
    manager->sevenPartAnimalsList.push_back("FlamingoContainer");
    SceneObject& display = Active().FindRoot("Canvas")->CreateChild("Display");
    // The first name is valid and the second lacks the Container ending, so the report must point
    // at index 1.
    display.AddComponent<SetActiveAnimal>().animalsList = {"CatContainer", "Cat"};
    const auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "dataList[1]: tables/short.json has 2 cost records, but DogContainer (slot 2) has 3 parts"));
    EXPECT_TRUE(Mentions(problems, "dataList[2]: tables/flat.json PurcData[0]: a coefficient of exactly 1"));
    EXPECT_TRUE(Mentions(problems, "dataList[6]"));
    EXPECT_TRUE(Mentions(problems, "sixPartAnimalsList[3]: \"LionContainer\" is not one of the eight animals"));
    EXPECT_TRUE(Mentions(problems, "sevenPartAnimalsList: FlamingoContainer has a slot of its own"));
    EXPECT_TRUE(Mentions(problems, "/Canvas/Display#SetActiveAnimal.animalsList[1]: \"Cat\" is not one of the eight"));
    // Searching backwards from position 0 can match only at the very start, so this demands the
    // prefix on each message.
    for (const auto& p : problems) EXPECT_EQ(p.rfind("lab.json: ", 0), 0u) << p;
}

// Several separate faults are made at once and each must be reported, so the check may not stop at
// the first. The resize leaves 7 tables for 8 slots.
TEST_F(BrokenContent, RenamedContainerAndMissingPiecesAreReported) {
    Build();
    Container("DogContainer")->name = "Dog";
    manager->frogBoxSelect = nullptr;
    manager->dataList.resize(7);
    manager->animalsList.pop_back();
    const auto problems = Check();
    EXPECT_TRUE(Mentions(problems, "the container of DogContainer is named \"Dog\""));
    EXPECT_TRUE(Mentions(problems, "no selection box for FrogContainer"));
    EXPECT_TRUE(Mentions(problems, "needs a cost table for each of the 8 slots, has 7"));
    EXPECT_TRUE(Mentions(problems, "FrogContainer is missing"));
}

// The unbroken fixture is the control for the tests above: without it, their reports could come
// from the fixture itself.
TEST_F(BrokenContent, SoundSlotsReportNothing) {
    Build();
    EXPECT_TRUE(Check().empty()) << Check().front();
}

}  // namespace
}  // namespace hl
