// A small engine on an in-memory store and a manual clock, for scene tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/clock.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_backend.h"

namespace hl::testing {

// Each call makes a fresh memory store and a fresh clock, so nothing saved through one engine
// shows up in another.
inline std::unique_ptr<Engine> MakeEngine(const std::string& contentDir = "") {
    EngineOptions o;
    o.store = std::make_shared<PrefStore>(std::make_shared<MemoryBackend>());
    o.clock = std::make_shared<ManualClock>();
    o.contentDir = contentDir;
    return std::make_unique<Engine>(std::move(o));
}

// Records lifecycle calls as "Name.Call" into a shared log.
class Recorder : public Component {
    HL_COMPONENT(Recorder)
    std::vector<std::string>* log = nullptr;
    std::string label;
    Ref<SceneObject> other;
    int value = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void Bump() { ++value; }
    int Add(int a, int b) { return a + b; }
    // The names given here are the ones content files use and error messages list. The base call
    // adds the fields common to components, such as enabled.
    void Describe(Fields& f) override {
        Component::Describe(f);
        f.Field("label", label);
        f.Ref("other", other);
        f.Field("value", value);
        f.Action("Bump", &Recorder::Bump);
        f.Action("Add", &Recorder::Add);
    }
    void Note(const char* what) {
        // The log is not among the described fields, so a Recorder built from a content file has
        // none and stays silent.
        if (log) log->push_back(label + "." + what);
    }
};

// Log and label are set after AddComponent returns, so calls made during it go unrecorded, as
// Awake does on an active scene. The log must outlive the component, since OnDestroy writes to it
// too.
inline Recorder& AddRecorder(SceneObject& o, std::vector<std::string>& log, const std::string& label) {
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    r.label = label;
    return r;
}

}  // namespace hl::testing
