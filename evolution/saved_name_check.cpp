/*
 * Finds names in a scene that would make two features write to the same saved key. RoomNameKeys
 * lists the keys that tube and layer names produce, each with its origin, and CheckRoomNames
 * compares them with the fixed keys, with the keys formed by other objects, and with each other.
 * Neither changes the scene; the result is a list of messages, empty when no names collide.
 */
#include "evolution/saved_name_check.h"

#include <algorithm>
#include <set>

#include "core/saved_keys.h"
#include "evolution/boost/animal_part_boost.h"
#include "core/product_class.h"
#include "evolution/tube_room/tube_canvas.h"
#include "platform/scene/scene.h"

namespace hl {

std::vector<NamedKey> RoomNameKeys(const Scene& scene, const std::string& file) {
    std::vector<NamedKey> out;
    for (TubeCanvas* tube : scene.ComponentsOfType<TubeCanvas>(true)) {
        const std::string t = tube->TubeName();
        const std::string what = "the tube name \"" + t + "\"";
        // where points to the object whose name needs changing, while owner stays the canvas's own
        // path, because CheckRoomNames matches it against the paths in formed.
        const std::string where = file + ": " + (tube->Tube() ? tube->Tube()->Path() : tube->Object().Path());
        const std::string owner = file + ": " + tube->Object().Path();
        for (const std::string& key : {t, "LastTime" + t, "SpeedBoostLastTime" + t, "SpeedBoostTime" + t})
            out.push_back({key, what, where, owner});
    }
    std::set<std::string> layers;
    auto addLayer = [&](const SceneObject& o) {
        // Many parts share a layer, so only the first object met with it is reported. owner stays
        // empty, so no path in formed is taken for the layer's own.
        if (!layers.insert(o.layer).second) return;
        const std::string what = "the layer name \"" + o.layer + "\"";
        out.push_back({o.layer, what, file + ": " + o.Path(), ""});
        out.push_back({o.layer + "Level", what, file + ": " + o.Path(), ""});
    };
    for (ProductClass* part : scene.ComponentsOfType<ProductClass>(true)) addLayer(part->Object());
    for (AnimalPartBoost* panel : scene.ComponentsOfType<AnimalPartBoost>(true)) addLayer(panel->Object());
    return out;
}

std::vector<std::string> CheckRoomNames(const std::vector<NamedKey>& named,
                                        const std::multimap<std::string, std::string>& formed) {
    std::vector<std::string> problems;
    const auto& fixed = FixedSavedKeys();
    std::set<std::string> told;
    // The set drops repeated messages, while the vector keeps the order in which they were found.
    auto tell = [&](const NamedKey& n, const std::string& other) {
        std::string line = n.where + ": " + n.what + " forms the saved key \"" + n.key + "\", which " + other +
                           " also uses: rename it";
        if (told.insert(line).second) problems.push_back(std::move(line));
    };
    for (const NamedKey& n : named) {
        if (std::find(fixed.begin(), fixed.end(), n.key) != fixed.end()) tell(n, "the game's fixed key");
        auto [first, last] = formed.equal_range(n.key);
        // A key found under the name's own owner is the same use seen twice, not a collision.
        for (auto it = first; it != last; ++it)
            if (it->second != n.owner) tell(n, it->second);
        // Equal what means the same name used by several objects, which is allowed. A tube
        // "HeadPartsLevel" and a layer "HeadParts" do collide, since the layer also forms
        // "HeadPartsLevel", and each side gets its own message.
        for (const NamedKey& other : named)
            if (&other != &n && other.key == n.key && other.what != n.what) tell(n, other.where + " (" + other.what + ")");
    }
    return problems;
}

}  // namespace hl
