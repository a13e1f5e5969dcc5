// The content check of the names that the rooms turn into saved keys: tube names and layer names must
// not collide with a fixed key, with a key another object forms, or with each other.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/host/content_check.h"
#include "evolution/boost/animal_part_boost.h"
#include "core/product_class.h"
#include "evolution/saved_name_check.h"
#include "evolution/tube_room/tube_canvas.h"
#include "platform/scene/scene.h"

namespace hl {
namespace {

struct Names {
    std::vector<std::string> tubes;
    std::vector<std::string> partLayers;
    std::vector<std::string> panelLayers;
};

std::vector<std::string> Problems(const Names& names, const std::multimap<std::string, std::string>& formed = {}) {
    Scene scene("rooms", 2);
    SceneObject& strip = scene.CreateRoot("Tubes");
    for (const auto& t : names.tubes) strip.CreateChild(t).CreateChild("TubeCanvas").AddComponent<TubeCanvas>();
    SceneObject& parts = scene.CreateRoot("CatContainer");
    for (size_t i = 0; i < names.partLayers.size(); ++i) {
        SceneObject& part = parts.CreateChild("Part" + std::to_string(i));
        part.layer = names.partLayers[i];
        part.AddComponent<ProductClass>();
    }
    for (const auto& l : names.panelLayers) {
        SceneObject& panel = scene.CreateRoot("Boost" + l);
        panel.layer = l;
        panel.AddComponent<AnimalPartBoost>();
    }
    std::multimap<std::string, std::string> all = formed;
    // The tubes' own registered keys, as the content check sees them.
    for (const auto& t : names.tubes)
        for (const std::string& k : {t, "LastTime" + t, "SpeedBoostLastTime" + t, "SpeedBoostTime" + t})
            all.emplace(k, "rooms.json: /Tubes/" + t + "/TubeCanvas");
    return CheckRoomNames(RoomNameKeys(scene, "rooms.json"), all);
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(RoomNames, DistinctNamesAndSharedLayersAreSound) {
    // Several parts and two panels on one layer share its factor on purpose.
    EXPECT_EQ(Problems({{"Tube1", "Tube2"}, {"HeadParts", "HeadParts", "BodyParts"}, {"HeadParts", "HeadParts"}}),
              std::vector<std::string>{});
}

TEST(RoomNames, CollisionsAreReportedWithTheNameAndTheOtherUser) {
    const struct {
        Names names;
        std::multimap<std::string, std::string> formed;
        std::string expected;
    } cases[] = {
        {{{"Money"}, {}, {}}, {}, "the tube name \"Money\" forms the saved key \"Money\", which the game's fixed key"},
        {{{}, {"Diamonds"}, {}}, {}, "the layer name \"Diamonds\" forms the saved key \"Diamonds\""},
        // A layer whose level key is a fixed key.
        {{{}, {}, {"UpgradeMultiplier"}}, {}, "saved key \"UpgradeMultiplierLevel\", which the game's fixed key"},
        // "LastTime" + a tube's name against the period key of a reward whose parent has that name.
        {{{"Daily"}, {}, {}}, {{"LastTimeDaily", "laboratory.json: /Canvas/Daily/Reward"}},
         "saved key \"LastTimeDaily\", which laboratory.json: /Canvas/Daily/Reward also uses"},
        // A layer named like a part's owned-count key.
        {{{}, {"CatContainerHead"}, {}}, {{"CatContainerHead", "laboratory.json: /Canvas/CatContainer/Head"}},
         "the layer name \"CatContainerHead\""},
        // A tube and a layer of the same name.
        {{{"Tube1"}, {"Tube1"}, {}}, {}, "(the layer name \"Tube1\")"},
    };
    for (const auto& c : cases) {
        const auto problems = Problems(c.names, c.formed);
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.expected << "\n got: " << ::testing::PrintToString(problems);
        EXPECT_TRUE(Mentions(problems, "rename it"));
    }
}

TEST(RoomNames, TheGameContentIsSound) {
    const auto problems = CheckContent(HL_CONTENT_DIR);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace hl
