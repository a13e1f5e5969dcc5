// Keyframe animation: clips from content, the animation controller of an object (AnimationPlayer),
// and the system that advances every player once per frame (step 7 of the frame, see engine.h).
//
// A clip is a file content/clips/<name>.json (comments allowed); its name is the file's stem:
//
//   { "length": 0.5,                 // seconds, above 0 (required)
//     "loop": false,                 // optional, false when left out
//     "tracks": [                    // optional
//       { "path": "",      "property": "scale",    "keys": [[0, 1], [0.25, [1.2, 1.2, 1]], [0.5, 1]] },
//       { "path": "Glow",  "property": "active",   "keys": [[0, false], [0.3, true]] },
//       { "path": "Icon",  "property": "position", "keys": [[0, [0, 0]], [0.5, [0, 40]]] },
//       { "path": "Icon",  "property": "rotation", "keys": [[0, 0], [0.5, 90]] },
//       { "path": "Label", "property": "alpha",    "keys": [[0, 1], [0.5, 0]] },
//       { "path": "Label", "property": "tint",     "keys": [[0, "#ffffff"], [0.5, [1, 0.2, 0.2]]] } ],
//     "events": [                    // optional
//       { "time": 0.5, "action": "AnimStart" },
//       { "time": 0.2, "action": "PlayEffect", "args": ["pop"] } ] }
//
// - "path" is a child path of names from the animated object ("Panel/Icon"); "" is the object itself.
// - Keys are [time, value] in time order, times within 0..length. Values are linear between keys and
//   held before the first and after the last; "active" switches at each key instead.
// - Built-in properties set the local transform: "position" [x, y, z] ([x, y] leaves z alone),
//   "scale" s or [x, y, z] ([x, y] leaves z alone), "rotation" z-degrees or [x, y, z] degrees,
//   and "active" (true/false: shown or hidden). Any other property ("alpha", "tint") goes through a
//   setter registered with AnimationSystem::RegisterProperty, by whoever owns the component it
//   touches: a one-number value for a float setter, [r, g, b(, a)] or "#rrggbb(aa)" for a colour one.
// - An event calls the named action (see fields.h) on every component of the animated object that
//   has it, with "args" as its arguments. It fires once each time the playhead passes its time: once
//   per pass of a looping clip, for every pass a long frame covers. Events exactly at the time a state
//   is entered (time 0 for an ordinary Play) fire on entry.
// - A position track owns the position while its state plays: a Tween on the same object loses.
//   Animate a child and move the parent instead.
//
// The controller of an object is its AnimationPlayer, set in the scene:
//
//   { "type": "AnimationPlayer",
//     "controller":  [ "Idle",                                   // name (clip of the same name), layer 0
//                      ["HandClickAnim", 0, "hand_click"],       // name, layer, clip
//                      ["Glow", 1, "glow", 0.5, true] ],         // ..., speed, loop (else the clip's)
//     "transitions": [ ["HandClickAnim", "unclick", true, "HandUnclick"],   // from, bool, value, to
//                      ["*", "reset", true, "Idle"] ],           // "*": from any other state
//     "parameters":  [ "click", ["unclick", false] ] }           // bools and their first values
//
// Each layer starts in the first state listed for it. A transition is taken on the animation step
// while its layer is in `from` and the bool has the value; its target starts from the beginning.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace hl {

class SceneObject;
class AnimationSystem;

// A property the engine does not know itself, set through functions its owner registered.
struct AnimatedProperty {
    std::function<void(SceneObject&, float)> onFloat;
    std::function<void(SceneObject&, Color)> onColor;
};

// ---------------------------------------------------------------------------------------------
// Clips

enum class ClipProperty : uint8_t { Position, Scale, Rotation, Active, Hooked };

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};
};

struct ClipTrack {
    std::string path;      // child path from the animated object; "" is the object itself
    std::string property;  // "position", "scale", "rotation", "active", or a registered name
    ClipProperty kind = ClipProperty::Hooked;
    int width = 1;               // numbers per value, 1 to 4
    std::vector<ClipKey> keys;   // in time order, at least one

    // The value at `time` (see the top of this file). Only the first `width` numbers mean anything.
    std::array<float, 4> Sample(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string action;
    ValueList args;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, above 0
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // in time order; events of equal time in file order
};

// ---------------------------------------------------------------------------------------------
// Controller data, as the scene sets it

struct AnimatorState {
    std::string name;
    int layer = 0;
    std::string clip;          // empty: the clip named like the state
    float speed = 1;           // 0 holds the pose; never negative
    std::optional<bool> loop;  // unset: the clip's own flag
    const std::string& ClipName() const { return clip.empty() ? name : clip; }
    friend bool operator==(const AnimatorState&, const AnimatorState&) = default;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "*" for any state other than `to`
    std::string param;
    bool value = true;
    std::string to;
    friend bool operator==(const AnimatorTransition&, const AnimatorTransition&) = default;
};

struct AnimatorBool {
    std::string name;
    bool value = false;
    friend bool operator==(const AnimatorBool&, const AnimatorBool&) = default;
};

// How the controller lists travel as field values (the forms shown at the top of this file).
namespace detail {
bool StateFromValue(const Value& v, AnimatorState& out);
Value StateToValue(const AnimatorState& s);
bool TransitionFromValue(const Value& v, AnimatorTransition& out);
Value TransitionToValue(const AnimatorTransition& t);
bool BoolFromValue(const Value& v, AnimatorBool& out);
Value BoolToValue(const AnimatorBool& b);

template <class T, bool (*FromOne)(const Value&, T&), Value (*ToOne)(const T&)>
struct AnimListTraits {
    static Value To(const std::vector<T>& items) {
        ValueList out;
        for (const T& item : items) out.push_back(ToOne(item));
        return Value(std::move(out));
    }
    static bool From(const Value& v, std::vector<T>& out) {
        const auto* list = v.As<ValueList>();
        if (!list) return false;
        std::vector<T> parsed(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            if (!FromOne((*list)[i], parsed[i])) return false;
        out = std::move(parsed);
        return true;
    }
};
}  // namespace detail

template <>
struct ValueTraits<std::vector<AnimatorState>>
    : detail::AnimListTraits<AnimatorState, &detail::StateFromValue, &detail::StateToValue> {
    static constexpr const char* kName = "list state";
};
template <>
struct ValueTraits<std::vector<AnimatorTransition>>
    : detail::AnimListTraits<AnimatorTransition, &detail::TransitionFromValue, &detail::TransitionToValue> {
    static constexpr const char* kName = "list transition";
};
template <>
struct ValueTraits<std::vector<AnimatorBool>>
    : detail::AnimListTraits<AnimatorBool, &detail::BoolFromValue, &detail::BoolToValue> {
    static constexpr const char* kName = "list parameter";
};

// ---------------------------------------------------------------------------------------------
// The animation controller of an object

class AnimationPlayer : public Component {
    HL_COMPONENT(AnimationPlayer)

    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer& other);  // the same controller, started afresh
    // A pooled copy is reset from its prefab by assignment: every member, as the prefab holds it.
    AnimationPlayer& operator=(const AnimationPlayer&) = default;
    ~AnimationPlayer() override = default;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the controller; every layer goes back to its first state.
    void SetController(std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions = {});
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }

    // Plays a state from its beginning on its layer, even when it is already playing.
    void Play(const std::string& state);
    // Puts the playhead of `layer` (-1: the state's own layer) on `state` at a fraction of its clip
    // (0 start, 0.5 middle, 1 end). When the layer already plays that state the playhead just moves:
    // a move forward fires the events it passes. The next animation step shows that pose without
    // advancing, so calling this every frame holds the pose exactly.
    void Play(const std::string& state, int layer, float normalizedTime);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false for a bool never set

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    std::string CurrentState(int layer = 0) const;  // "" when the layer has no state
    // Fraction of the current pass of the clip, 0 to 1.
    float NormalizedTime(int layer = 0) const;

    // The animation step for this player; AnimationSystem::Step calls it.
    void Advance(AnimationSystem& system, float dt);

private:
    friend class AnimationSystem;

    struct BoundTrack {
        const ClipTrack* track = nullptr;
        Ref<SceneObject> target;
        const AnimatedProperty* setter = nullptr;  // hooked properties only
    };
    struct Layer {
        int state = -1;  // index into states_
        uint64_t entry = 0;  // which entry into a state this is; changes with every Play
        std::shared_ptr<const AnimationClip> clip;
        bool clipLooked = false;       // the clip was looked up in the library
        float startNormalized = 0;     // where the state was entered, until the clip is looked up
        float time = 0;                // seconds into the current pass
        float speed = 1;
        bool loop = false;
        bool hold = false;             // the next step shows `time` without advancing
        bool dirty = true;             // the pose at `time` is not applied yet
        bool pending = false;          // events from `pendingFrom` up to `time` are due
        bool pendingInclusive = false;
        float pendingFrom = 0;
        bool targetsBound = false;
        std::vector<BoundTrack> targets;
    };
    enum class StepResult { Continue, StopLayer, StopPlayer, Dead };

    void Rebuild();
    void ResolveTransitions();
    int FindState(std::string_view name, int layer) const;
    int ParamIndex(const std::string& name);
    void Enter(Layer& layer, int state, float normalizedTime);
    void Seek(Layer& layer, float normalizedTime);
    void LookUpClip(Layer& layer, AnimationSystem& system);
    bool TakeTransition(size_t index);
    StepResult StepLayer(size_t index, AnimationSystem& system, float dt);
    StepResult FireRange(size_t index, uint64_t entry, float from, float to, bool inclusive, bool playing);
    StepResult PlayThrough(size_t index, uint64_t entry, float advance);
    StepResult FireEvent(size_t index, uint64_t entry, const ClipEvent& event);
    StepResult ApplyPose(size_t index, AnimationSystem& system);

    // Thin non-const entries for the action table.
    bool GetBoolAction(const std::string& name) { return GetBool(name); }
    std::string CurrentStateAction(int layer) { return CurrentState(layer); }
    float NormalizedTimeAction(int layer) { return NormalizedTime(layer); }

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorBool> params_;
    struct ResolvedTransition {
        int from = -1;  // -1: any state
        int param = 0;
        bool value = true;
        int to = -1;
    };
    std::vector<ResolvedTransition> resolved_;
    std::vector<Layer> layers_;
    uint64_t entries_ = 0;
    AnimationSystem* system_ = nullptr;  // the one it joined; the engine's outlives the scene
    bool registered_ = false;
    uint64_t registration_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The system: the clip library, property setters, and the per-frame step

class AnimationSystem {
public:
    using FloatSetter = std::function<void(SceneObject&, float)>;
    using ColorSetter = std::function<void(SceneObject&, Color)>;
    // Passes through one frame at most this many times a looping clip whose events must fire; a
    // longer frame skips the passes beyond (a guard against a stalled app, not a game rule).
    static constexpr int kMaxPassesPerStep = 1000;

    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Reads every <name>.json of the folder (none when it does not exist). A bad file is skipped;
    // false then, with one line per bad file naming it and what was expected.
    bool LoadClips(const std::filesystem::path& folder, std::string& error);
    // One clip from JSON text; `fileName` starts every error message.
    static bool ParseClip(const std::string& text, const std::string& fileName, AnimationClip& out,
                          std::string& error);
    // Adds or replaces a clip; false with an error for a clip that could not play (length not
    // above 0, a track without keys, keys or events outside the clip).
    bool AddClip(AnimationClip clip, std::string& error);
    const AnimationClip* FindClip(std::string_view name) const;
    std::shared_ptr<const AnimationClip> ClipHandle(std::string_view name) const;
    std::vector<std::string> ClipNames() const;

    // Setters for properties the engine does not know itself ("alpha", "tint").
    void RegisterProperty(std::string name, FloatSetter setter);
    void RegisterProperty(std::string name, ColorSetter setter);
    bool HasProperty(std::string_view name) const;

    // Content checks: what would not work when `clip` plays on `object` (a track path with no
    // object, a property nobody set up, an event action no component of the object has, ...).
    std::vector<std::string> CheckClip(const AnimationClip& clip, const SceneObject& object) const;
    // The same for every state of a player, plus missing clips and transitions to unknown states.
    std::vector<std::string> CheckPlayer(const AnimationPlayer& player) const;

    // Step 7 of the frame: every enabled player on a shown object advances by dt.
    void Step(float dt);
    // Players join in OnEnable; they leave by themselves when disabled, hidden or destroyed.
    void Add(AnimationPlayer& player);
    size_t PlayerCount() const;

private:
    friend class AnimationPlayer;
    struct Entry {
        Ref<AnimationPlayer> player;
        uint64_t registration = 0;
    };
    static bool Current(const Entry& e);
    bool LoadClipFile(const std::filesystem::path& file, std::string& error);
    const AnimatedProperty* FindSetter(std::string_view name) const;

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, AnimatedProperty, std::less<>> setters_;
    std::vector<Entry> players_;
    bool stepping_ = false;
};

}  // namespace hl
