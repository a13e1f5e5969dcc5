/*
 * Loads a count from the store at start and, on each press, raises it, writes it back under the
 * same key and redraws the label.
 */
#include "core/demo_counter.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

// The key is a field and may differ between instances, so the registration reads it from the
// component itself.
HL_REGISTER_COMPONENT_WITH_KEYS(DemoCounter, [](Component& c) {
    return std::vector<std::string>{static_cast<DemoCounter&>(c).key};
});

void DemoCounter::Start() {
    count = Eng().Store().GetInt(key, 0);
    Show();
}

void DemoCounter::Add() {
    ++count;
    Eng().Store().SetInt(key, count);
    Eng().GetHaptics().LightPulse();
    Show();
}

void DemoCounter::OnApplicationPause(bool) { Eng().Store().Save(); }

void DemoCounter::Show() {
    // The label is optional; counting and storing go on without it.
    if (label) label->text = Eng().Texts().Get("demo.count") + " " + std::to_string(count);
}

void DemoCounter::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("label", label);
    f.Field("key", key);
    f.Field("count", count);
    f.Action("Add", &DemoCounter::Add);
}

}  // namespace hl
