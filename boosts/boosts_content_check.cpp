/*
 * Looks through a scene for boost components whose setup is incomplete and returns one line of
 * text per problem. A table maps component type names to the fields that must be set, and each
 * component's own Describe supplies the values to test. Further passes check the children that
 * components find by index, which no field reveals. The table therefore has to follow both the
 * type names and the field names in Describe.
 */
#include "boosts/boosts_content_check.h"

#include <map>

#include "boosts/multipilier.h"
#include "boosts/professor_tube.h"
#include "boosts/proffesor_boosts.h"
#include "boosts/proffesor_gift.h"
#include "boosts/wandering_boost.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

namespace {

// The references each component needs; without them it does nothing, which in a scene is a mistake.
const std::map<std::string, std::vector<std::string>, std::less<>>& RequiredReferences() {
    // Names must match those given to Describe letter for letter, including the dotless ı; a name
    // that is not found is skipped without a report.
    static const std::vector<std::string> wandering = {"countImage", "uıCountDownText", "countdownTextBackGround", "panel"};
    static const std::vector<std::string> cycled = {"extraTimeSprite", "target", "instantDnaClock"};
    // Appends the shared lists and the type's own names: AutoTap gets 4 + 3 + 2 = 9. AutoUpgrade
    // passes an empty middle list because it derives from WanderingBoost directly and has none of
    // the cycled fields.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b, std::vector<std::string> c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    static const std::vector<std::string> professor = {"iconSprite", "countdownText", "button", "extraTimeSprite", "target"};
    // Built on the first call and kept. Rows are found by exact type name, so a derived component
    // needs a row of its own; a base class's row is not applied to it.
    static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
        {"Multipilier", {"countImage", "uıCountDownText", "x3Image", "playImage", "descriptionText", "x3ImageAfterPressed",
                         "mult3CountDownImage", "lightining1", "lightining2", "boostlightining1", "boostlightining2"}},
        {"MultipilierCounter", {"target", "button"}},
        {"Tapx3", join(wandering, cycled, {"mult3Sprite", "mult3Icon"})},
        {"AutoTap", join(wandering, cycled, {"tapButton", "tapx3"})},
        {"AutoUpgrade", join(wandering, {}, {"character1Container", "character2Container", "character3Container",
                                             "character4Container", "character5Container", "character6Container"})},
        {"BoostCountScript", {"fatherObject"}},
        {"ProffesorBoosts", {"SelectCnvas", "instanceDnaClock"}},
        {"ProfessorTube", join(professor, {}, {"discountPanel"})},
        {"ProffesorGift", join(professor, {}, {"boostPanel", "canvas", "particle", "tapButton", "MultipilierPanel", "tapx3",
                                               "autoTap", "character1Container", "character2Container", "character3Container",
                                               "character4Container", "character5Container", "character6Container",
                                               "character7Container", "character8Container"})},
        {"ClockBoost", {"button", "freeButton", "freeText", "adsButton", "instantDnaClockPanel", "panelGaineedText", "target"}},
        {"ClockBoostMove", {"akrep", "yelkovan"}},
        {"FreeBoostCounter", {"claimButton", "adButton"}},
        {"FreeMultipiler", {"panel"}},
        {"UIShine", {"shine"}},
        {"DelayAnimation", {"animator"}},
        {"InstantDelayAnim", {"animator"}},
    };
    return table;
}

// A reference counts as set when it holds either an object or a component. Values of other kinds
// count as set unless they are none, so a number 0 passes.
bool Unset(const Value& v) {
    if (v.IsNone()) return true;
    const auto* ref = v.As<RefValue>();
    return ref && !ref->object && !ref->component;
}

}  // namespace

std::vector<std::string> CheckBoostContent(const Scene& scene, const std::string& file) {
    std::vector<std::string> out;
    // The text passed in starts with its own separator: ".tapButton: not set" names a field, while
    // ": child 0 must carry" concerns the whole component.
    auto report = [&](const Component& c, const std::string& what) {
        out.push_back(file + ": " + c.Object().Path() + "#" + c.TypeName() + what);
    };
    const auto& required = RequiredReferences();
    // Passing true takes in hidden objects too, which matters because the boost buttons stay
    // hidden until they are offered.
    for (Component* c : scene.ComponentsOfType<Component>(true)) {
        const auto it = required.find(c->TypeName());
        // Types without a row have no required references and are passed over.
        if (it == required.end()) continue;
        Fields f(c);
        c->Describe(f);
        for (const std::string& name : it->second)
            if (const FieldEntry* entry = f.FindField(name); entry && Unset(entry->get()))
                report(*c, "." + name + ": not set; the component needs it to work");
    }
    // Objects found by their place among their siblings.
    for (WanderingBoost* b : scene.ComponentsOfType<WanderingBoost>(true))
        if (b->Object().ChildCount() < 2) report(*b, ": its button needs a second child, the flash image");
    for (ProffesorBoosts* cycle : scene.ComponentsOfType<ProffesorBoosts>(true)) {
        const SceneObject& o = cycle->Object();
        // The child is tested before its component, so a missing child gives the same message as a
        // wrong one. If the two professors are swapped, both lines report.
        if (!o.Child(0) || !o.Child(0)->GetComponent<ProfessorTube>()) report(*cycle, ": child 0 must carry the ProfessorTube");
        if (!o.Child(1) || !o.Child(1)->GetComponent<ProffesorGift>()) report(*cycle, ": child 1 must carry the ProffesorGift");
    }
    // Checked only when the panel is set, since an unset MultipilierPanel is left to the table
    // pass above and would otherwise be dereferenced here.
    for (ProffesorGift* gift : scene.ComponentsOfType<ProffesorGift>(true))
        if (gift->MultipilierPanel && !(gift->MultipilierPanel->Child(0) && gift->MultipilierPanel->Child(0)->GetComponent<Multipilier>()))
            report(*gift, ".MultipilierPanel: its first child must carry the Multipilier");
    return out;
}

}  // namespace hl
