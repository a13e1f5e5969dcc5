/*
 * Plays keyframed clips on scene objects: each layer of a player is in one state, a playhead moves
 * through that state's clip, and the sampled values are written to the object and its children.
 * Clips enter through AddClip, which checks and sorts them and stores them as shared, constant
 * objects. Step advances the registered players; a layer takes at most one transition, then fires
 * the events its playhead passed, then writes its pose. Events, show and hide, and property
 * setters can run any game code, so the player afterwards checks that it still exists and that the
 * layer's entry number is unchanged.
 */
#include "platform/scene/animation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/content.h"
#include "platform/scene/dev_log.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimationPlayer);

// =============================================================================================
// Clips

std::array<float, 4> ClipTrack::Sample(float time) const {
    if (keys.empty()) return {};
    // Outside the keyed range the end values hold. These two returns also guarantee that the
    // search below finds neither the first key nor the end, so both next - 1 and next can be read.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it is at or before `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& a = *(next - 1);
    const ClipKey& b = *next;
    // Flags switch at their key and do not blend: with false at 0 s and true at 1 s, 0.9 s still
    // gives false.
    if (kind == ClipProperty::Active) return a.value;
    const float span = b.time - a.time;
    // Linear between the two keys: with 10 at 0 s and 20 at 2 s, time 0.5 gives f = 0.25 and the
    // value 12.5. Inside a track, two keys at the same time make a jump, because the search steps
    // past both and takes the later one as `a`.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = Lerp(a.value[i], b.value[i], f);
    return out;
}

namespace {

using json = nlohmann::json;

// A name that is not built in is not refused here. It becomes Hooked, and whether a setter exists
// for it is found out in CheckClip and when ApplyPose binds the track.
ClipProperty PropertyKind(std::string_view name) {
    if (name == "position") return ClipProperty::Position;
    if (name == "scale") return ClipProperty::Scale;
    if (name == "rotation") return ClipProperty::Rotation;
    if (name == "active") return ClipProperty::Active;
    return ClipProperty::Hooked;
}

// What a property's values look like, for messages and for the width check.
const char* ValueShape(ClipProperty kind) {
    switch (kind) {
        case ClipProperty::Position: return "[x, y] or [x, y, z]";
        case ClipProperty::Scale: return "a number, [x, y] or [x, y, z]";
        case ClipProperty::Rotation: return "z degrees or [x, y, z] degrees";
        case ClipProperty::Active: return "true or false";
        case ClipProperty::Hooked: return "a number, [r, g, b(, a)] or \"#rrggbb(aa)\"";
    }
    return "";
}

// Looks at the width after ReadKeyValue has settled it, so a single scale number counts as 3 and a
// colour read from [r, g, b] as 4. A Hooked width of 3 can still come from a clip built in code. A
// pair such as [1, 2] for a Hooked property is refused here.
bool WidthFits(ClipProperty kind, int width) {
    switch (kind) {
        case ClipProperty::Position:
        case ClipProperty::Scale: return width == 2 || width == 3;
        case ClipProperty::Rotation: return width == 1 || width == 3;
        case ClipProperty::Active: return width == 1;
        case ClipProperty::Hooked: return width == 1 || width == 3 || width == 4;
    }
    return false;
}

std::string FormatTime(float t) { return FormatFloat(t) + " s"; }

// A key's value: a number, a flag, an array of 1 to 4 numbers or a colour text.
bool ReadKeyValue(const json& j, ClipProperty kind, std::array<float, 4>& out, int& width) {
    out = {};
    if (kind == ClipProperty::Active) {
        if (j.is_boolean()) { out[0] = j.get<bool>() ? 1.0f : 0.0f; width = 1; return true; }
        return false;
    }
    // Any kind but Active gets through with a single number; for a position the width of 1 is then
    // refused by WidthFits.
    if (j.is_number()) {
        out[0] = j.get<float>();
        width = 1;
        if (kind == ClipProperty::Scale) {  // a uniform scale
            // The number 2 becomes (2, 2, 2) with width 3, so it can share a track with [x, y, z]
            // keys but not with [x, y] keys.
            out = {out[0], out[0], out[0], 0};
            width = 3;
        }
        return true;
    }
    if (j.is_string() && kind == ClipProperty::Hooked) {
        Color c;
        if (!ColorFromValue(Value(j.get<std::string>()), c)) return false;
        out = {c.r, c.g, c.b, c.a};
        width = 4;
        return true;
    }
    if (!j.is_array() || j.empty() || j.size() > 4) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    width = static_cast<int>(j.size());
    if (kind == ClipProperty::Hooked && width == 3) {  // an opaque colour, so it mixes with "#rrggbb"
        out[3] = 1;
        width = 4;
    }
    return true;
}


// Reports keys of an object that the format does not have: a misspelt "lenght" must not pass.
bool OnlyKnownKeys(const json& j, std::initializer_list<const char*> known, std::string& unknown) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
            unknown = key;
            return false;
        }
    }
    return true;
}

// Reads one clip document and stops at the first problem, leaving a text that names the place,
// such as "walk.json: tracks[0].keys[2]: keys must be in time order". The text goes into the
// caller's string through a reference, so that string must outlive the reader. After a failure the
// clip may be partly filled. Its name is not touched.
class ClipReader {
public:
    ClipReader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

    bool Read(const json& doc, AnimationClip& clip) {
        std::string unknown;
        if (!doc.is_object())
            return Fail("", "expected an object {\"length\": seconds, \"loop\", \"tracks\", \"events\"}");
        if (!OnlyKnownKeys(doc, {"length", "loop", "tracks", "events"}, unknown))
            return Fail("", "unknown key \"" + unknown + "\" (expected length, loop, tracks, events)");
        if (!doc.contains("length")) return Fail("", "missing \"length\" (seconds, a number above 0)");
        const json& length = doc["length"];
        // The comparison is written as a negation so that NaN fails too. The length has to be
        // settled before tracks and events are read, because their times are checked against it.
        if (!length.is_number() || !(length.get<float>() > 0) || !std::isfinite(length.get<float>()))
            return Fail("length", "expected a number of seconds above 0, got " + length.dump());
        clip.length = length.get<float>();
        clip.loop = false;
        if (doc.contains("loop")) {
            if (!doc["loop"].is_boolean()) return Fail("loop", "expected true or false, got " + doc["loop"].dump());
            clip.loop = doc["loop"].get<bool>();
        }
        // The caller's clip may hold earlier content, and the readers below append.
        clip.tracks.clear();
        clip.events.clear();
        if (doc.contains("tracks") && !ReadTracks(doc["tracks"], clip)) return false;
        if (doc.contains("events") && !ReadEvents(doc["events"], clip)) return false;
        return true;
    }

private:
    bool Fail(const std::string& where, const std::string& what) {
        error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    bool ReadTracks(const json& list, AnimationClip& clip) {
        if (!list.is_array()) return Fail("tracks", "expected an array of tracks");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "tracks[" + std::to_string(i) + "]";
            const json& t = list[i];
            std::string unknown;
            if (!t.is_object()) return Fail(where, "expected {\"path\", \"property\", \"keys\"}");
            if (!OnlyKnownKeys(t, {"path", "property", "keys"}, unknown))
                return Fail(where, "unknown key \"" + unknown + "\" (expected path, property, keys)");
            ClipTrack track;
            if (t.contains("path")) {
                if (!t["path"].is_string())
                    return Fail(where + ".path", "expected a child path (\"\" for the object itself)");
                track.path = t["path"].get<std::string>();
            }
            if (!t.contains("property") || !t["property"].is_string() || t["property"].get<std::string>().empty())
                return Fail(where + ".property",
                            "expected a property name (position, scale, rotation, active, or a registered one)");
            track.property = t["property"].get<std::string>();
            // Must be known before ReadKeys, which reads and checks each value by kind.
            track.kind = PropertyKind(track.property);
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                return Fail(where + ".keys", "expected a non-empty array of [time, value]");
            if (!ReadKeys(t["keys"], track, where + ".keys", clip.length)) return false;
            clip.tracks.push_back(std::move(track));
        }
        return true;
    }

    bool ReadKeys(const json& keys, ClipTrack& track, const std::string& where, float length) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string at = where + "[" + std::to_string(k) + "]";
            const json& key = keys[k];
            if (!key.is_array() || key.size() != 2 || !key[0].is_number())
                return Fail(at, "expected [time, value]");
            ClipKey parsed;
            parsed.time = key[0].get<float>();
            // Both ends belong to the clip: with a length of 2, keys at 0 and at 2 are accepted.
            if (!(parsed.time >= 0 && parsed.time <= length))
                return Fail(at, "time " + key[0].dump() + " is outside the clip (0 to " + FormatFloat(length) + ")");
            // Equal times are allowed and make a jump in the value; only going back is refused,
            // since Sample searches the keys by time.
            if (k > 0 && parsed.time < track.keys.back().time) return Fail(at, "keys must be in time order");
            int width = 0;
            if (!ReadKeyValue(key[1], track.kind, parsed.value, width) || !WidthFits(track.kind, width))
                return Fail(at, "\"" + track.property + "\" expects " + ValueShape(track.kind) + ", got " +
                                    key[1].dump());
            // Sample blends component by component, so a track that mixed [1, 2] with [1, 2, 6]
            // would slide z from 0 towards 6 although the first key says nothing about z.
            if (k > 0 && width != track.width)
                return Fail(at, "every key of a track needs the same kind of value as the first");
            track.width = width;
            track.keys.push_back(parsed);
        }
        return true;
    }

    bool ReadEvents(const json& list, AnimationClip& clip) {
        if (!list.is_array()) return Fail("events", "expected an array of events");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            const json& e = list[i];
            std::string unknown;
            if (!e.is_object()) return Fail(where, "expected {\"time\", \"action\", \"args\"}");
            if (!OnlyKnownKeys(e, {"time", "action", "args"}, unknown))
                return Fail(where, "unknown key \"" + unknown + "\" (expected time, action, args)");
            ClipEvent event;
            if (!e.contains("time") || !e["time"].is_number())
                return Fail(where + ".time", "expected a time in seconds");
            event.time = e["time"].get<float>();
            if (!(event.time >= 0 && event.time <= clip.length))
                return Fail(where + ".time", "time " + e["time"].dump() + " is outside the clip (0 to " +
                                                 FormatFloat(clip.length) + ")");
            if (!e.contains("action") || !e["action"].is_string() || e["action"].get<std::string>().empty())
                return Fail(where + ".action", "expected the name of an action");
            event.action = e["action"].get<std::string>();
            if (e.contains("args")) {
                Value args;
                if (!e["args"].is_array() || !JsonToValue(e["args"], args))
                    return Fail(where + ".args", "expected an array of numbers, strings, booleans or arrays");
                event.args = std::move(*args.As<ValueList>());
            }
            // Kept in the order of the file; AddClip sorts them by time later.
            clip.events.push_back(std::move(event));
        }
        return true;
    }

    std::string file_;
    std::string& error_;
};

// Repeats the reader's main rules because a clip built in code reaches AddClip without passing
// ClipReader. Later code leans on them: NormalizedTime divides by the length, and Sample needs
// keys in order. Events may still be unsorted here.
bool ValidateClip(const AnimationClip& clip, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = "clip \"" + clip.name + "\": " + what;
        return false;
    };
    if (!(clip.length > 0) || !std::isfinite(clip.length)) return fail("length must be above 0");
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& t = clip.tracks[i];
        const std::string where = "track " + std::to_string(i) + " (\"" + t.path + "\" " + t.property + "): ";
        if (t.keys.empty()) return fail(where + "has no keys");
        // ApplyPose chooses what to write by kind alone, so a kind that disagrees with the name
        // would move the wrong property.
        if (t.kind != PropertyKind(t.property)) return fail(where + "kind does not match the property name");
        if (!WidthFits(t.kind, t.width)) return fail(where + "values must be " + ValueShape(t.kind));
        for (size_t k = 0; k < t.keys.size(); ++k) {
            if (!(t.keys[k].time >= 0 && t.keys[k].time <= clip.length))
                return fail(where + "a key lies outside the clip");
            if (k > 0 && t.keys[k].time < t.keys[k - 1].time) return fail(where + "keys must be in time order");
        }
    }
    for (const ClipEvent& e : clip.events)
        if (!(e.time >= 0 && e.time <= clip.length)) return fail("event \"" + e.action + "\" lies outside the clip");
    return true;
}

// Where a playhead placed at a fraction of a clip sits, in seconds.
float PlaceTime(float length, bool loop, float normalized) {
    if (!(normalized > 0)) return 0;  // also NaN
    if (!loop) return std::min(normalized, 1.0f) * length;
    // On a looping clip of 2 s, 1.25 wraps to 0.25 and gives 0.5 s, while exactly 1 is left alone
    // and gives the end, 2 s. Without a loop, 1.25 is cut to 1 and also gives 2 s.
    if (normalized > 1) normalized -= std::floor(normalized);
    return normalized * length;
}

}  // namespace

// =============================================================================================
// Controller values

namespace detail {

// Accepts a bare name or a list of name, layer, clip, speed and loop in which everything after the
// name may be left off, for example ["run", 1, "run_fast", 1.5, true]. Parts left off keep the
// defaults of AnimatorState. When it returns false, `out` may be partly filled.
bool StateFromValue(const Value& v, AnimatorState& out) {
    out = AnimatorState{};
    if (const auto* name = v.As<std::string>()) {
        out.name = *name;
        return !out.name.empty();
    }
    const auto* list = v.As<ValueList>();
    if (!list || list->empty() || list->size() > 5) return false;
    const ValueList& l = *list;
    if (!ValueTraits<std::string>::From(l[0], out.name) || out.name.empty()) return false;
    if (l.size() > 1 && (!ValueTraits<int>::From(l[1], out.layer) || out.layer < 0)) return false;
    if (l.size() > 2 && !ValueTraits<std::string>::From(l[2], out.clip)) return false;
    // Refuses negative speeds and NaN: the playhead moves forward only, and PlayThrough has no
    // path for playing backwards.
    if (l.size() > 3 && (!ValueTraits<float>::From(l[3], out.speed) || !(out.speed >= 0))) return false;
    if (l.size() > 4) {
        bool loop = false;
        if (!ValueTraits<bool>::From(l[4], loop)) return false;
        out.loop = loop;
    }
    return true;
}

Value StateToValue(const AnimatorState& s) {
    ValueList out{Value(s.name), Value(static_cast<int32_t>(s.layer)), Value(s.clip), Value(s.speed)};
    // Written only when the state sets it, so a state that takes its loop from the clip still does
    // so after being saved and read back.
    if (s.loop) out.push_back(Value(*s.loop));
    return Value(std::move(out));
}

// Needs all four parts in the order from, parameter, value, to. A from of "*" passes as an
// ordinary name here and gets its meaning in ResolveTransitions.
bool TransitionFromValue(const Value& v, AnimatorTransition& out) {
    out = AnimatorTransition{};
    const auto* list = v.As<ValueList>();
    if (!list || list->size() != 4) return false;
    const ValueList& l = *list;
    return ValueTraits<std::string>::From(l[0], out.from) && !out.from.empty() &&
           ValueTraits<std::string>::From(l[1], out.param) && !out.param.empty() &&
           ValueTraits<bool>::From(l[2], out.value) && ValueTraits<std::string>::From(l[3], out.to) &&
           !out.to.empty();
}

Value TransitionToValue(const AnimatorTransition& t) {
    return Value(ValueList{Value(t.from), Value(t.param), Value(t.value), Value(t.to)});
}

// A bare name leaves the value at the default of AnimatorBool; a pair gives both.
bool BoolFromValue(const Value& v, AnimatorBool& out) {
    out = AnimatorBool{};
    if (const auto* name = v.As<std::string>()) {
        out.name = *name;
        return !out.name.empty();
    }
    const auto* list = v.As<ValueList>();
    return list && list->size() == 2 && ValueTraits<std::string>::From((*list)[0], out.name) &&
           !out.name.empty() && ValueTraits<bool>::From((*list)[1], out.value);
}

Value BoolToValue(const AnimatorBool& b) { return Value(ValueList{Value(b.name), Value(b.value)}); }

}  // namespace detail

// =============================================================================================
// AnimationPlayer

AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other), states_(other.states_), transitions_(other.transitions_), params_(other.params_) {
    // The copy takes the setup and the current parameter values but not the playheads: each of its
    // layers begins at the start of its first state.
    Rebuild();
}

void AnimationPlayer::Describe(Fields& f) {
    Component::Describe(f);
    f.Property(
        "controller", [](AnimationPlayer& p) { return p.states_; },
        [](AnimationPlayer& p, std::vector<AnimatorState> states) {
            // Layers and resolved transitions refer to states by index, so a new list makes those
            // indices meaningless. Everything is built again, and each layer restarts.
            p.states_ = std::move(states);
            p.Rebuild();
        });
    f.Property(
        "transitions", [](AnimationPlayer& p) { return p.transitions_; },
        [](AnimationPlayer& p, std::vector<AnimatorTransition> transitions) {
            // Playing layers go on undisturbed. The properties may arrive in either order:
            // transitions set before the controller resolve to nothing at first and are resolved
            // again by Rebuild.
            p.transitions_ = std::move(transitions);
            p.ResolveTransitions();
        });
    f.Property(
        "parameters", [](AnimationPlayer& p) { return p.params_; },
        [](AnimationPlayer& p, std::vector<AnimatorBool> params) {
            // Resolved transitions hold parameter indices, so they are looked up afresh. A
            // parameter that a transition names but the new list lacks is added back as false.
            p.params_ = std::move(params);
            p.ResolveTransitions();
        });
    f.Computed("currentStates", "list string", [](AnimationPlayer& p) {
        ValueList out;
        for (int layer = 0; layer < p.LayerCount(); ++layer) out.push_back(Value(p.CurrentState(layer)));
        return Value(std::move(out));
    });
    // The casts on these two actions pick one of the two overloads of Play.
    f.Action("Play", static_cast<void (AnimationPlayer::*)(const std::string&)>(&AnimationPlayer::Play));
    f.Action("PlayAt",
             static_cast<void (AnimationPlayer::*)(const std::string&, int, float)>(&AnimationPlayer::Play));
    f.Action("SetBool", &AnimationPlayer::SetBool);
    f.Action("GetBool", &AnimationPlayer::GetBoolAction);
    f.Action("CurrentState", &AnimationPlayer::CurrentStateAction);
    f.Action("NormalizedTime", &AnimationPlayer::NormalizedTimeAction);
}

void AnimationPlayer::OnEnable() {
    Scene* scene = Object().GetScene();
    // A player without a scene or an engine is not registered, so no Step advances it.
    if (Engine* engine = scene ? scene->GetEngine() : nullptr) engine->Animations().Add(*this);
}

// The system's list drops an entry whose player has left; nothing to tell it.
void AnimationPlayer::OnDisable() { registered_ = false; }

// Both lists are replaced before the single Rebuild, so the new transitions are matched against
// the new states. Parameters keep their values.
void AnimationPlayer::SetController(std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions) {
    states_ = std::move(states);
    transitions_ = std::move(transitions);
    Rebuild();
}

void AnimationPlayer::Rebuild() {
    layers_.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        const int layer = states_[i].layer;
        // A state on a negative layer stays in the list, but no layer enters it and FindState
        // passes over it.
        if (layer < 0) continue;
        const size_t index = static_cast<size_t>(layer);
        // The list reaches up to the highest layer in use. With states on layers 0 and 2 there are
        // three layers, and layer 1 has no state and is passed over in StepLayer.
        if (layers_.size() <= index) layers_.resize(index + 1);
        // The first state listed for a layer is the one it starts in; later ones find the layer
        // taken.
        if (layers_[index].state < 0) Enter(layers_[index], static_cast<int>(i), 0);
    }
    // Has to come after the layers are made, because FindState accepts only states whose layer
    // exists.
    ResolveTransitions();
}

void AnimationPlayer::ResolveTransitions() {
    resolved_.clear();
    for (const AnimatorTransition& t : transitions_) {
        // Done before the states are looked up, so the parameter exists even when the transition
        // leads nowhere.
        const int param = ParamIndex(t.param);
        if (t.from == "*") {
            // The target of a "*" transition is the first state of that name on any layer. The -1
            // stands for any source, and TakeTransition limits the transition to the target's own
            // layer.
            if (int to = FindState(t.to, -1); to >= 0) resolved_.push_back({-1, param, t.value, to});
            continue;
        }
        // A name may stand for a state on several layers: each one gets the transition.
        for (size_t from = 0; from < states_.size(); ++from) {
            if (states_[from].name != t.from) continue;
            // The target must be on the same layer as the source, since a transition changes one
            // layer's state. A transition without such a target is left out.
            if (int to = FindState(t.to, states_[from].layer); to >= 0)
                resolved_.push_back({static_cast<int>(from), param, t.value, to});
        }
    }
}

// Returns the first match in controller order, or -1; a negative layer searches all of them. The
// layer of a state found here is a valid index into layers_, which both forms of Play rely on.
int AnimationPlayer::FindState(std::string_view name, int layer) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        const AnimatorState& s = states_[i];
        if (s.name == name && s.layer >= 0 && static_cast<size_t>(s.layer) < layers_.size() &&
            (layer < 0 || s.layer == layer))
            return static_cast<int>(i);
    }
    return -1;
}

int AnimationPlayer::ParamIndex(const std::string& name) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return static_cast<int>(i);
    // An unknown name is added as false, so the result is a valid index. Adding at the end leaves
    // the indices held by resolved_ correct.
    params_.push_back({name, false});
    return static_cast<int>(params_.size()) - 1;
}

// Starts a state from scratch, even if the layer is already in it. The clip may not be known yet,
// so the wanted place is kept as a fraction and LookUpClip turns it into seconds.
void AnimationPlayer::Enter(Layer& layer, int state, float normalizedTime) {
    const AnimatorState& s = states_[static_cast<size_t>(state)];
    layer.state = state;
    // A new number for each entry, on whichever layer. Code that has called out compares it with
    // the number it noted before; since Rebuild enters states too, this also catches a rebuilt
    // list.
    layer.entry = ++entries_;
    layer.clip.reset();
    layer.clipLooked = false;
    layer.startNormalized = normalizedTime;
    layer.time = 0;
    layer.speed = s.speed;
    layer.loop = s.loop.value_or(false);
    // The next step shows the entry point without moving on, so the first pose is not skipped by
    // that frame's time.
    layer.hold = true;
    layer.dirty = true;
    layer.pending = true;  // the events exactly at the entry point
    layer.pendingInclusive = true;
    layer.pendingFrom = 0;
    layer.targetsBound = false;
    // Bound tracks point into the tracks of the old clip, which the layer may just have let go.
    layer.targets.clear();
    // Without a system there are no clips to look in; StepLayer does this on the first step
    // instead.
    if (system_) LookUpClip(layer, *system_);
}

void AnimationPlayer::LookUpClip(Layer& layer, AnimationSystem& system) {
    // Set even when nothing is found, so a missing clip is searched for once per entry and not on
    // each step.
    layer.clipLooked = true;
    const AnimatorState& s = states_[static_cast<size_t>(layer.state)];
    layer.clip = system.ClipHandle(s.ClipName());
    if (!layer.clip) return;  // the content check reports it; the layer just shows nothing
    // A loop given by the state wins over the clip's own. It must be settled before PlaceTime,
    // which wraps or cuts according to it.
    layer.loop = s.loop.value_or(layer.clip->loop);
    layer.time = PlaceTime(layer.clip->length, layer.loop, layer.startNormalized);
    // The entry events are due at the entry point, not at 0. Entering a 2 s clip at 0.5 puts both
    // ends at 1 s, so only events at exactly 1 s fire.
    if (layer.pending && layer.pendingInclusive) layer.pendingFrom = layer.time;
}

// Moves the playhead within the current state without a new entry, so bound targets and the entry
// number stay. Events due are only noted here; they fire in the next step, which also holds the
// new position instead of moving on.
void AnimationPlayer::Seek(Layer& layer, float normalizedTime) {
    layer.hold = true;
    if (!layer.clip) {
        layer.dirty = true;
        // Without a clip there is no length to place the fraction in; LookUpClip uses it once the
        // clip is found.
        layer.startNormalized = normalizedTime;
        return;
    }
    const float t = PlaceTime(layer.clip->length, layer.loop, normalizedTime);
    // The pose on show already: holding it needs no new pose and passes no event.
    if (t == layer.time && !layer.dirty && !layer.pending) return;
    layer.dirty = true;
    if (t >= layer.time) {
        // Forward: the events passed on the way are due (and an entry still due stays due).
        if (!layer.pending) {
            layer.pending = true;
            layer.pendingInclusive = false;
            // Moving from 0.5 s to 1.2 s makes the events after 0.5 and up to 1.2 due. A second
            // move forward before the next step keeps 0.5 as the start, so nothing in between is
            // lost.
            layer.pendingFrom = layer.time;
        }
    } else if (layer.pending && layer.pendingInclusive) {
        layer.pendingFrom = t;  // entered and moved back before a step: the entry is here now
    } else {
        layer.pending = false;  // a jump back passes nothing
    }
    layer.time = t;
}

void AnimationPlayer::Play(const std::string& state) {
    const int s = FindState(state, -1);
    if (s < 0) return;
    // A fresh entry even when this state is already playing: the playhead returns to the start and
    // the events there fire again.
    Enter(layers_[static_cast<size_t>(states_[static_cast<size_t>(s)].layer)], s, 0);
}

void AnimationPlayer::Play(const std::string& state, int layer, float normalizedTime) {
    const int s = FindState(state, layer);
    if (s < 0) return;
    Layer& l = layers_[static_cast<size_t>(states_[static_cast<size_t>(s)].layer)];
    // Asking for the state already playing only moves its playhead, so a caller may set a growing
    // fraction each frame and have each event passed fire once. Any other state is entered at the
    // given place.
    if (l.state == s) Seek(l, normalizedTime);
    else Enter(l, s, normalizedTime);
}

void AnimationPlayer::SetBool(const std::string& name, bool value) {
    // An unknown name is added. The change causes no transition at once; the layers look at it in
    // their next step.
    params_[static_cast<size_t>(ParamIndex(name))].value = value;
}

bool AnimationPlayer::GetBool(const std::string& name) const {
    for (const AnimatorBool& b : params_)
        if (b.name == name) return b.value;
    // An unknown parameter reads as false, the same value it would get when added.
    return false;
}

std::string AnimationPlayer::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return "";
    const int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? "" : states_[static_cast<size_t>(s)].name;
}

float AnimationPlayer::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.state < 0) return 0;
    // Until a clip is found, the place asked for is all there is to report, cut to 0 to 1. On a
    // looping state, 1.5 reads as 1 here and as 0.5 once the clip is known.
    if (!l.clip) return std::clamp(l.startNormalized, 0.0f, 1.0f);
    return l.time / l.clip->length;
}

bool AnimationPlayer::TakeTransition(size_t index) {
    Layer& layer = layers_[index];
    const int layerIndex = static_cast<int>(index);
    for (const ResolvedTransition& r : resolved_) {
        // A transition with a named source needs the layer to be in that state. One from any state
        // is passed over when its target is already playing, since it would otherwise restart that
        // state on each step while the parameter holds, and when its target is on another layer.
        if (r.from >= 0 ? r.from != layer.state
                        : (r.to == layer.state || states_[static_cast<size_t>(r.to)].layer != layerIndex))
            continue;
        if (params_[static_cast<size_t>(r.param)].value != r.value) continue;
        // The first match in list order wins, so the order of the transitions is their priority.
        Enter(layer, r.to, 0);
        return true;  // one a step: the next one is looked at from the new state
    }
    return false;
}

void AnimationPlayer::Advance(AnimationSystem& system, float dt) {
    if (!system_) system_ = &system;
    // The size is read again on each turn because an action may replace the controller and with it
    // the list of layers.
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!IsActiveAndEnabled()) return;  // an event or a pose hid or switched it off
        const StepResult r = StepLayer(i, system, dt);
        // After Dead this object is gone, so nothing of it may be read on the way out.
        if (r == StepResult::Dead || r == StepResult::StopPlayer) return;
    }
}

AnimationPlayer::StepResult AnimationPlayer::StepLayer(size_t index, AnimationSystem& system, float dt) {
    {
        Layer& layer = layers_[index];
        if (layer.state < 0) return StepResult::Continue;
        if (!layer.clipLooked) LookUpClip(layer, system);
        // Comes before events and pose, so a change of state shows in this same step: the entry
        // marks the layer as held, its starting events fire and its first pose is written, and
        // this step's time is not used.
        TakeTransition(index);
        if (!layer.clip) return StepResult::Continue;
    }
    Layer& layer = layers_[index];
    // Noted before any callback runs, for the comparisons that follow.
    const uint64_t entry = layer.entry;
    StepResult r = StepResult::Continue;
    if (layer.hold) {
        // Cleared before the events fire, so an action that enters or seeks can set it again for
        // the next step.
        layer.hold = false;
        if (layer.pending) {
            layer.pending = false;
            r = FireRange(index, entry, layer.pendingFrom, layer.time, layer.pendingInclusive, false);
        }
    } else {
        const float advance = dt * layer.speed;
        // A clip without a loop that has reached its end stands still: no events and no new pose.
        // The same holds for a speed or a step time of 0.
        if (advance > 0 && (layer.loop || layer.time < layer.clip->length)) r = PlayThrough(index, entry, advance);
    }
    if (r == StepResult::StopLayer) return StepResult::Continue;  // the new state shows on the next step
    if (r != StepResult::Continue) return r;
    // An unchanged pose is not written again, so other code may move the object while a finished
    // or held clip rests. The index is still good: Continue means that no callback ran or that the
    // layer was checked after each one.
    if (!layers_[index].dirty) return StepResult::Continue;
    r = ApplyPose(index, system);
    // A state entered while the pose was being written ends this layer's turn but not the turn of
    // the layers after it.
    return r == StepResult::StopLayer ? StepResult::Continue : r;
}

AnimationPlayer::StepResult AnimationPlayer::FireRange(size_t index, uint64_t entry, float from, float to,
                                                       bool inclusive, bool playing) {
    // Holds the clip: a callback may play another state and drop the layer's hold on this one.
    const std::shared_ptr<const AnimationClip> clip = layers_[index].clip;
    for (const ClipEvent& e : clip->events) {
        // The start is left out during normal play because the step before already fired the
        // events there. From 0.5 to 1, an event at 0.5 is passed over and one at 1 fires.
        if (e.time < from || (!inclusive && e.time == from)) continue;
        // Relies on AddClip having sorted the events by time.
        if (e.time > to) break;
        const StepResult r = FireEvent(index, entry, e);
        // FireEvent returns StopPlayer only after finding the entry number unchanged, so the index
        // still leads to the same layer. For a held position the playhead was placed on purpose
        // and stays there.
        if (r == StepResult::StopPlayer && playing) {
            // Switched off by this event: the playhead stays here, so the events after it still
            // fire once the player runs again.
            layers_[index].time = e.time;
            layers_[index].dirty = true;
        }
        if (r != StepResult::Continue) return r;
    }
    return StepResult::Continue;
}

AnimationPlayer::StepResult AnimationPlayer::PlayThrough(size_t index, uint64_t entry, float advance) {
    Layer& layer = layers_[index];
    const float length = layer.clip->length;
    layer.dirty = true;
    if (layer.clip->events.empty()) {
        // Without events the number of rounds does not matter, so the remainder is enough: 1.5 +
        // 1.25 = 2.75 gives 0.75 on a looping 2 s clip, or 2 without a loop.
        layer.time = layer.loop ? std::fmod(layer.time + advance, length) : std::min(layer.time + advance, length);
        return StepResult::Continue;
    }
    float from = layer.time;
    float remaining = advance;
    for (int passes = 0; remaining > 0; ++passes) {
        Layer& current = layers_[index];  // callbacks below may grow or rebuild the list
        const float end = from + remaining;
        // The last stretch. A loop that lands exactly on the end does not stop here but goes
        // round, so it rests at 0 as the remainder above would.
        if (!current.loop || end < length) {
            // Set before the events fire, so an action that asks for the time sees where this
            // stretch ends.
            current.time = std::min(end, length);
            return FireRange(index, entry, from, current.time, false, true);
        }
        // Bounds the work when a long step meets a very short clip: the rounds left over are
        // skipped without their events, and only the final position is kept.
        if (passes == AnimationSystem::kMaxPassesPerStep) {
            current.time = std::fmod(remaining, length);
            return StepResult::Continue;
        }
        // To the end of this pass, then round to the start of the next one.
        current.time = length;
        StepResult r = FireRange(index, entry, from, length, false, true);
        if (r != StepResult::Continue) return r;
        layers_[index].time = 0;
        // Events at exactly 0 need a range of their own, because the next stretch leaves out its
        // start.
        r = FireRange(index, entry, 0, 0, true, true);
        if (r != StepResult::Continue) return r;
        remaining -= length - from;
        from = 0;
    }
    return StepResult::Continue;
}

// Runs the action on each component of the object that has it, in component order, with the
// event's arguments. A failed call is logged and the other components still get theirs. The result
// tells the caller how much of the player can still be used.
AnimationPlayer::StepResult AnimationPlayer::FireEvent(size_t index, uint64_t entry, const ClipEvent& event) {
    const Ref<AnimationPlayer> self(this);
    // Refs first: an action may add, remove or destroy components of the object.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : Object().Components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& receiver : receivers) {
        Component* c = receiver.get();
        if (!c) continue;
        const ActionInfo* action = FieldTable::Of(*c).FindAction(event.action);
        if (!action) continue;
        Value result;
        std::string error;
        if (!action->invoke(*c, event.args, result, error))  // the content check reports these before play
            SceneDevLogOnce("animation event " + c->Object().Path() + "#" + c->TypeName() + "." + event.action +
                            " failed: " + error);
        // Must come before any member is read, since the action may have destroyed this player.
        if (!self) return StepResult::Dead;
    }
    // A changed entry is reported ahead of a switched-off player. It ends the old clip's events,
    // and Advance looks at the enabled state itself before the next layer.
    if (index >= layers_.size() || layers_[index].entry != entry) return StepResult::StopLayer;
    if (!IsActiveAndEnabled()) return StepResult::StopPlayer;
    return StepResult::Continue;
}

AnimationPlayer::StepResult AnimationPlayer::ApplyPose(size_t index, AnimationSystem& system) {
    Layer& layer = layers_[index];
    // Keeps the clip alive while setters run, since the bound tracks point into it and a setter
    // may make the layer let it go.
    const std::shared_ptr<const AnimationClip> clip = layer.clip;
    if (!layer.targetsBound) {
        // Once per entry into a state, so a frame never looks a path up.
        layer.targets.clear();
        for (const ClipTrack& track : clip->tracks) {
            BoundTrack bound;
            bound.track = &track;
            SceneObject* target = track.path.empty() ? &Object() : Object().Find(track.path);
            // A track whose object or setter is missing is dropped without a message; CheckClip is
            // what reports it. An object added under that path later is picked up at the next
            // entry into a state.
            if (!target) continue;
            bound.target = target;
            if (track.kind == ClipProperty::Hooked && !(bound.setter = system.FindSetter(track.property))) continue;
            layer.targets.push_back(std::move(bound));
        }
        layer.targetsBound = true;
    }
    // Cleared before anything is written, so a setter that seeks this layer marks it again and the
    // next step shows the new place.
    layer.dirty = false;
    const uint64_t entry = layer.entry;
    const float time = layer.time;
    const Ref<AnimationPlayer> self(this);
    // The layer is reached through its index on each turn because a setter may cause the list of
    // layers to be rebuilt.
    for (size_t k = 0; k < layers_[index].targets.size(); ++k) {
        const BoundTrack& bound = layers_[index].targets[k];
        SceneObject* o = bound.target.get();
        // The object may have been destroyed since the track was bound.
        if (!o) continue;
        const ClipTrack& track = *bound.track;
        const std::array<float, 4> v = track.Sample(time);
        switch (track.kind) {
            case ClipProperty::Position:
            case ClipProperty::Scale: {
                Vec3& p = track.kind == ClipProperty::Position ? o->transform.localPosition : o->transform.localScale;
                p.x = v[0];
                p.y = v[1];
                // Keys of two numbers leave the object's own z as it is.
                if (track.width == 3) p.z = v[2];
                break;
            }
            case ClipProperty::Rotation:
                // A single number turns the object about z and leaves its x and y angles alone.
                if (track.width == 1) {
                    o->transform.localEulerAngles.z = v[0];
                } else {
                    o->transform.localEulerAngles = {v[0], v[1], v[2]};
                }
                break;
            case ClipProperty::Active:
                // Showing or hiding runs OnEnable and OnDisable, which may do anything.
                o->SetActive(v[0] >= 0.5f);
                if (!self) return StepResult::Dead;
                // A new entry means the remaining tracks belong to a state that is no longer
                // playing. If the player only hid itself, the remaining tracks are still written
                // and Advance stops before the next layer.
                if (index >= layers_.size() || layers_[index].entry != entry) return StepResult::StopLayer;
                break;
            case ClipProperty::Hooked:
                // A track whose keys do not suit the registered setter does nothing here. A colour
                // of three numbers gets an alpha of 1.
                if (track.width == 1 && bound.setter->onFloat) {
                    bound.setter->onFloat(*o, v[0]);
                } else if (track.width >= 3 && bound.setter->onColor) {
                    bound.setter->onColor(*o, {v[0], v[1], v[2], track.width == 4 ? v[3] : 1.0f});
                }
                if (!self) return StepResult::Dead;
                if (index >= layers_.size() || layers_[index].entry != entry) return StepResult::StopLayer;
                break;
        }
    }
    return StepResult::Continue;
}

// =============================================================================================
// AnimationSystem

bool AnimationSystem::ParseClip(const std::string& text, const std::string& fileName, AnimationClip& out,
                                std::string& error) {
    json doc;
    if (!Content::ParseText(text, fileName, doc, error)) return false;
    // Only the content is read. The clip's name stays as the caller set it, and nothing is stored
    // until AddClip.
    return ClipReader(fileName, error).Read(doc, out);
}

bool AnimationSystem::LoadClips(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return true;  // a game without clips
    std::vector<std::filesystem::path> files;
    // Only files directly in the folder count, and the extension must be lower-case.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same order of messages on every machine
    std::string problems;
    for (const auto& file : files) {
        std::string fileError;
        // One bad file does not stop the others: its text is added on a line of its own and the
        // good clips stay loaded, though the result is false.
        if (!LoadClipFile(file, fileError)) problems += (problems.empty() ? "" : "\n") + fileError;
    }
    if (problems.empty()) return true;
    error = problems;
    return false;
}

bool AnimationSystem::LoadClipFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    AnimationClip clip;
    // States find a clip by this name: walk.json becomes "walk". It is set before parsing because
    // the document has no name of its own.
    clip.name = file.stem().string();
    if (!ParseClip(text.str(), file.string(), clip, error)) return false;
    if (AddClip(std::move(clip), error)) return true;
    // AddClip names just the clip in its message, while the texts from ParseClip already carry the
    // file.
    error = file.string() + ": " + error;
    return false;
}

bool AnimationSystem::AddClip(AnimationClip clip, std::string& error) {
    if (!ValidateClip(clip, error)) return false;
    // FireRange stops at the first event past its range, so the order matters. The sort is stable,
    // so events at the same time fire in the order they were listed.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    // Copied first, because the clip, with its name, is moved away in the next statement.
    std::string name = clip.name;
    // A clip of the same name is replaced. Layers that play the old one hold a share of it and go
    // on with it until they next enter a state.
    clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
    return true;
}

const AnimationClip* AnimationSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

// Gives a share of the clip rather than a plain pointer, so a layer can outlast its replacement.
std::shared_ptr<const AnimationClip> AnimationSystem::ClipHandle(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationSystem::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

void AnimationSystem::RegisterProperty(std::string name, FloatSetter setter) {
    // One name can have both a number setter and a colour setter; registering the same kind again
    // replaces the earlier one.
    setters_[std::move(name)].onFloat = std::move(setter);
}

void AnimationSystem::RegisterProperty(std::string name, ColorSetter setter) {
    setters_[std::move(name)].onColor = std::move(setter);
}

bool AnimationSystem::HasProperty(std::string_view name) const {
    return PropertyKind(name) != ClipProperty::Hooked || FindSetter(name) != nullptr;
}

const AnimatedProperty* AnimationSystem::FindSetter(std::string_view name) const {
    auto it = setters_.find(name);
    return it == setters_.end() ? nullptr : &it->second;
}

// Looks for what playing would pass over in silence, without changing the object or firing
// anything. The result is empty when the clip fits.
std::vector<std::string> AnimationSystem::CheckClip(const AnimationClip& clip, const SceneObject& object) const {
    std::vector<std::string> problems;
    const std::string prefix = "clip \"" + clip.name + "\" on " + object.Path() + ": ";
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& t = clip.tracks[i];
        const std::string where = prefix + "track " + std::to_string(i) + " (\"" + t.path + "\" " + t.property + "): ";
        // Checking goes on after a missing object, so one track can yield two problems.
        if (!t.path.empty() && !object.Find(t.path)) problems.push_back(where + "no object at that path");
        if (t.kind != ClipProperty::Hooked) continue;
        const AnimatedProperty* setter = FindSetter(t.property);
        if (!setter) {
            problems.push_back(where + "no setter is registered for that property");
        } else if (t.width == 1 ? !setter->onFloat : !setter->onColor) {
            problems.push_back(where + (t.width == 1 ? "the property takes a colour, the keys are numbers"
                                                     : "the property takes a number, the keys are colours"));
        }
    }
    for (const ClipEvent& e : clip.events) {
        const std::string where = prefix + "event \"" + e.action + "\" at " + FormatTime(e.time) + ": ";
        bool found = false, fits = false;
        size_t expected = 0;
        std::string known;  // the actions there are, for the problem's text
        for (const auto& c : object.Components()) {
            const FieldTable& table = FieldTable::Of(*c);
            if (const ActionInfo* action = table.FindAction(e.action)) {
                found = true;
                expected = action->argTypes.size();
                // Several components may have the action, and one that takes this many arguments
                // is enough. The number in the message comes from the last component that has it.
                fits = fits || expected == e.args.size();
            } else if (!table.ActionList().empty()) {
                known += std::string(known.empty() ? "" : "; ") + c->TypeName() + ": " + table.ActionNames();
            }
        }
        if (!found)
            problems.push_back(where + "no component on the object has that action (" +
                               (known.empty() ? "it has no actions" : "its actions: " + known) + ")");
        else if (!fits)
            problems.push_back(where + "the action takes " + std::to_string(expected) +
                               " argument(s), the event gives " + std::to_string(e.args.size()));
    }
    return problems;
}

std::vector<std::string> AnimationSystem::CheckPlayer(const AnimationPlayer& player) const {
    std::vector<std::string> problems;
    const std::string prefix = player.Object().Path() + "#AnimationPlayer: ";
    const auto& states = player.States();
    std::vector<std::string> checkedClips;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        // FindState returns the first of two equal entries, so the second could not be reached by
        // name.
        for (size_t j = 0; j < i; ++j)
            if (states[j].name == s.name && states[j].layer == s.layer)
                problems.push_back(prefix + "state \"" + s.name + "\" is listed twice on layer " +
                                   std::to_string(s.layer));
        const AnimationClip* clip = FindClip(s.ClipName());
        if (!clip) {
            problems.push_back(prefix + "state \"" + s.name + "\": no clip \"" + s.ClipName() + "\"");
            continue;
        }
        // Several states may use one clip, and its problems would be the same each time.
        if (std::find(checkedClips.begin(), checkedClips.end(), clip->name) != checkedClips.end()) continue;
        checkedClips.push_back(clip->name);
        for (std::string& p : CheckClip(*clip, player.Object())) problems.push_back(std::move(p));
    }
    auto hasState = [&](const std::string& name) {
        return std::any_of(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
    };
    for (const AnimatorTransition& t : player.Transitions()) {
        const std::string where = prefix + "transition " + t.from + " -> " + t.to + ": ";
        if (t.from != "*" && !hasState(t.from)) problems.push_back(where + "no state \"" + t.from + "\"");
        if (!hasState(t.to)) problems.push_back(where + "no state \"" + t.to + "\"");
    }
    return problems;
}

// An entry counts while its player exists, is enabled and carries the same number. A player
// switched off and on again leaves its old entry with number 1 beside a new one with number 2;
// only the new one matches, so the player is not advanced twice.
bool AnimationSystem::Current(const Entry& e) {
    const AnimationPlayer* p = e.player.get();
    return p && p->registered_ && p->registration_ == e.registration;
}

void AnimationSystem::Add(AnimationPlayer& player) {
    // Set even for a player already listed, so that Enter can look clips up at once.
    player.system_ = this;
    if (player.registered_) return;
    player.registered_ = true;
    players_.push_back({Ref<AnimationPlayer>(&player), ++player.registration_});
}

size_t AnimationSystem::PlayerCount() const {
    // Entries of players that have left stay in the list until the end of the next step, so the
    // list's size would be too high.
    return static_cast<size_t>(std::count_if(players_.begin(), players_.end(), &Current));
}

void AnimationSystem::Step(float dt) {
    if (stepping_) return;  // an event cannot run the animation step again inside itself
    stepping_ = true;
    // Players that join during the step (made by an event) start on the next one.
    const size_t count = players_.size();
    // Goes by index because an event may add a player and make the list move in memory.
    for (size_t i = 0; i < count; ++i) {
        if (!Current(players_[i])) continue;
        AnimationPlayer* player = players_[i].player.get();
        if (player->IsActiveAndEnabled()) player->Advance(*this, dt);
    }
    // Done after the loop, so no entry shifts to another index while the players are being
    // advanced.
    std::erase_if(players_, [](const Entry& e) { return !Current(e); });
    stepping_ = false;
}

}  // namespace hl
