// Finding a component's action, as every button click and animation event does: a fresh Describe of
// the component each time against the table its type keeps.
#include <benchmark/benchmark.h>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {
namespace {

enum class Lookup { FreshDescribe, TypeTable };

void BM_FindAction(benchmark::State& state, Lookup lookup) {
    SceneObject holder("GameManager");
    Component& manager = holder.AddComponent(ComponentRegistry::Instance().Find("GameManager")->create());
    const std::string action = "ShowUIBonusDNA";
    for (auto _ : state) {
        if (lookup == Lookup::FreshDescribe) {
            Fields f(&manager);
            manager.Describe(f);
            benchmark::DoNotOptimize(f.FindAction(action));
        } else {
            benchmark::DoNotOptimize(FieldTable::Of(manager).FindAction(action));
        }
    }
    state.SetLabel(std::to_string(FieldTable::Of(manager).FieldList().size()) + " fields, " +
                   std::to_string(FieldTable::Of(manager).ActionList().size()) + " actions");
}
BENCHMARK_CAPTURE(BM_FindAction, fresh_describe, Lookup::FreshDescribe);
BENCHMARK_CAPTURE(BM_FindAction, type_table, Lookup::TypeTable);

}  // namespace
}  // namespace hl
