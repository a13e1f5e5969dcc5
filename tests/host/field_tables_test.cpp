// Field tables built once per component type: the same table as a fresh Describe of any component
// of the type, for every registered type and every component of the laboratory.
#include <gtest/gtest.h>

#include "app/host/game_app.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"

namespace hl {
namespace {

// The cached table says of `c` what `c`'s own Describe says: the same fields, actions and values.
void ExpectSameAsFreshDescribe(Component& c) {
    // A component whose object is in no scene is traced by type name alone; the path is added just
    // for those in one.
    SCOPED_TRACE(std::string(c.TypeName()) + (c.Object().GetScene() ? " at " + c.Object().Path() : ""));
    // The table belongs to the type, so its accessors are handed `c` at each call. The fresh list
    // is bound to `c` from the start.
    const FieldTable& table = FieldTable::Of(c);
    Fields fresh(&c);
    c.Describe(fresh);
    // A fatal check, since the loop reads both lists with one index. It leaves this helper but not
    // the test that called it.
    ASSERT_EQ(table.FieldList().size(), fresh.FieldList().size());
    for (size_t i = 0; i < table.FieldList().size(); ++i) {
        const FieldInfo& cached = table.FieldList()[i];
        const FieldEntry& own = fresh.FieldList()[i];
        EXPECT_EQ(cached.name, own.name);
        EXPECT_EQ(cached.kind, own.kind);
        EXPECT_EQ(cached.typeName, own.typeName);
        EXPECT_EQ(cached.get(c), own.get()) << cached.name;
        // Call lists are compared by address: both routes must reach the very same list inside the
        // component, not an equal copy.
        if (cached.kind == FieldKind::Calls) {
            EXPECT_EQ(&cached.calls(c), own.calls) << cached.name;
        }
    }
    ASSERT_EQ(table.ActionList().size(), fresh.ActionList().size());
    for (size_t i = 0; i < table.ActionList().size(); ++i) {
        EXPECT_EQ(table.ActionList()[i].name, fresh.ActionList()[i].name);
        EXPECT_EQ(table.ActionList()[i].argTypes, fresh.ActionList()[i].argTypes);
        EXPECT_EQ(table.ActionList()[i].returnType, fresh.ActionList()[i].returnType);
    }
}

TEST(FieldTables, EveryRegisteredTypeHasOneTableThatMatchesEachComponentsOwnDescribe) {
    SceneObject holder("Holder");
    // Two components per type, because a table that had kept hold of the first one's members would
    // still pass on the first and fail on the second.
    for (const std::string& name : ComponentRegistry::Instance().Names()) {
        Component& first = holder.AddComponent(ComponentRegistry::Instance().Find(name)->create());
        Component& second = holder.AddComponent(ComponentRegistry::Instance().Find(name)->create());
        EXPECT_EQ(&FieldTable::Of(first), &FieldTable::Of(second)) << name;
        ExpectSameAsFreshDescribe(first);
        ExpectSameAsFreshDescribe(second);
    }
}

TEST(FieldTables, AWriteThroughTheTableChangesOnlyTheComponentItIsGiven) {
    SceneObject holder("Holder");
    const ComponentType* text = ComponentRegistry::Instance().Find("Text");
    ASSERT_NE(text, nullptr);
    Component& a = holder.AddComponent(text->create());
    Component& b = holder.AddComponent(text->create());
    const FieldInfo* field = FieldTable::Of(a).FindField("text");
    ASSERT_NE(field, nullptr);
    std::string error;
    // Both writes come before the reads. If they landed in the same place, `b` would read "first"
    // below.
    ASSERT_TRUE(field->set(b, Value("second"), error)) << error;
    ASSERT_TRUE(field->set(a, Value("first"), error)) << error;
    EXPECT_EQ(field->get(a), Value("first"));
    EXPECT_EQ(field->get(b), Value("second"));
    // A value of the wrong type is refused with a message, and the text written before stays.
    EXPECT_FALSE(field->set(a, Value(3), error));
    EXPECT_EQ(error, "expected string");
    EXPECT_EQ(field->get(a), Value("first"));
}

TEST(FieldTables, EveryComponentOfTheLaboratoryReadsTheSameThroughItsTypesTable) {
    AppOptions o;
    o.memoryStore = true;
    o.manualClock = true;
    o.contentDir = HL_CONTENT_DIR;
    std::string error;
    auto app = GameApp::Create(o, error);
    ASSERT_NE(app, nullptr) << error;
    ASSERT_TRUE(app->Eng().Loader().OpenNow(1)) << app->Eng().Loader().LastError();
    // A few frames run first, so the comparison covers values of a scene that has been running.
    for (int i = 0; i < 3; ++i) app->Frame(1.0f / 60);
    size_t checked = 0;
    // The lambda receives itself as `self`, since it cannot call itself by name. It takes an
    // object's components, then its children, and does not skip inactive objects.
    auto visit = [&](auto& self, SceneObject& object) -> void {
        for (const auto& c : object.Components()) {
            ExpectSameAsFreshDescribe(*c);
            ++checked;
        }
        for (const auto& child : object.Children()) self(self, *child);
    };
    for (const auto& root : app->Eng().ActiveScene()->Roots()) visit(visit, *root);
    EXPECT_GT(checked, 100u);  // the laboratory, not an empty scene
}

// A field that lives outside its component cannot be shared by a table of the type.
class StrayField : public Component {
    HL_COMPONENT(StrayField)
    void Describe(Fields& f) override {
        // A static has one address for the whole program, outside the memory of any StrayField, so
        // no offset within the component can describe it.
        static int elsewhere = 0;
        f.Field("elsewhere", elsewhere);
    }
};

TEST(FieldTablesDeathTest, AFieldThatIsNotAMemberStopsTheProgramNamingIt) {
    StrayField stray;
    // The statement runs in a child process, so the test program survives. The child must end with
    // a failure and print text matching this pattern on stderr.
    EXPECT_DEATH(FieldTable::Of(stray), "StrayField.elsewhere: the field is not a member of the component");
}

}  // namespace
}  // namespace hl
