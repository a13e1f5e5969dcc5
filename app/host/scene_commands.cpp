// Queries and changes of the active scene by address: fields, actions, labels, images, buttons, the
// pointer and dumps of subtrees.
#include <cmath>
#include <memory>
#include <vector>

#include "app/host/address.h"
#include "app/host/host.h"
#include "app/host/host_commands.h"
#include "app/host/host_text.h"
#include "platform/scene/input.h"
#include "platform/scene/ui.h"

namespace hl {

namespace {

// The result can be null when no scene is running; DumpCommand tests for that before it walks the
// roots, while the other commands pass the pointer straight on to the address lookup.
Scene* ActiveScene(Host& host) { return host.App().Eng().ActiveScene(); }

// An address that ends at a field prints that field's value. One that stops earlier prints a
// reference built from the object and component reached, with a null component when only an object
// was named, so a caller can look up what an address leads to without reading a field.
std::string Get(Host& host, const std::string& addr) {
    Target t;
    std::string error;
    if (!AddressWalker(ActiveScene(host)).Resolve(addr, t, error)) return Err(error);
    if (t.field) return Ok(FormatValue(t.field->get(*t.component)));
    return Ok(FormatValue(Value(RefValue{t.object, t.component})));
}

std::string Set(Host& host, const std::string& rest) {
    // The address ends with ".field" followed by a space; the value is the rest.
    size_t split = std::string::npos;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '.') continue;
        size_t j = i + 1;
        while (j < rest.size() && IsIdentChar(rest[j])) ++j;
        if (j > i + 1 && j < rest.size() && rest[j] == ' ') split = j;
    }
    if (split == std::string::npos) return Err("usage: set ADDR.field VALUE");
    const std::string addr = rest.substr(0, split), valueText = Trim(rest.substr(split + 1));
    Target t;
    std::string error;
    // The address is resolved before the value is parsed, so a wrong address is reported first,
    // and nothing in the scene changes until the setter runs as the last step.
    if (!AddressWalker(ActiveScene(host)).Resolve(addr, t, error)) return Err(error);
    if (!t.field) return Err("set needs an address that ends with .field");
    Value v;
    size_t used;
    // The flag is true because this value is the last thing on the line, as it is for the final
    // argument in Call. `used` comes back as the number of characters taken.
    if (!ParseValue(ActiveScene(host), valueText, true, v, used, error)) return Err(error);
    // The value must take up the whole text: anything left over refuses the command before the
    // field is touched, so a half-understood value is never stored.
    if (used != valueText.size()) return Err("unexpected text after the value: " + valueText.substr(used));
    // The setter can still refuse a value that parsed well; its reason is returned with the
    // field's name in front.
    if (!t.field->set(*t.component, v, error)) return Err(t.field->name + ": " + error);
    return Ok();
}

// Works in four steps: split the line into address and arguments, resolve the address, pick the
// one component that has the action, then parse the arguments and invoke. Each step returns its
// own error, and the action runs only after all of them have passed.
std::string Call(Host& host, const std::string& rest) {
    // ADDR.Action, then arguments separated by spaces. The action is the first ".Name" that is
    // followed by a space or the end and names an action of the component reached.
    std::string addrPart = rest, argsText;
    // For "Shop.Panel.Open 2 3" the scan skips ".Shop"-style parts that run into another dot: at
    // the first dot the name stops at the second dot, so it goes on, and ".Open" is followed by a
    // space, which gives the address "Shop.Panel.Open" and the arguments "2 3". If nothing
    // matches, the whole line stays the address and there are no arguments.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '.') continue;
        size_t j = i + 1;
        while (j < rest.size() && IsIdentChar(rest[j])) ++j;
        if (j > i + 1 && (j == rest.size() || rest[j] == ' ')) {
            addrPart = rest.substr(0, j);
            argsText = j == rest.size() ? "" : Trim(rest.substr(j + 1));
            break;
        }
    }
    Scene* scene = ActiveScene(host);
    Target t;
    std::string error, action;
    // With `action` passed in, the walker hands back the action's name separately, and the target
    // is what stands before it.
    if (!AddressWalker(scene).Resolve(addrPart, t, error, &action)) return Err(error);
    // The component that has the action: the one addressed, or the single one on the object.
    Component* owner = t.component;
    const ActionInfo* entry = nullptr;
    // When the address passes through a field, the action belongs to what the field refers to, not
    // to the component that holds the field. A reference to a component fixes the owner; a
    // reference to a bare object moves the search to that object's components.
    if (t.field) {
        Value v = t.field->get(*t.component);
        auto* ref = v.As<RefValue>();
        if (!ref) return Err("field " + t.field->name + " holds no reference");
        owner = ref->component;
        if (!owner) t.object = ref->object;
    }
    // A known owner is the only candidate, so an action of the same name on a neighbouring
    // component neither answers nor counts as ambiguous. Without an owner, every component of the
    // object is tried.
    std::vector<Component*> candidates;
    if (owner) candidates.push_back(owner);
    else
        for (const auto& c : t.object->Components()) candidates.push_back(c.get());
    int count = 0;
    // The first match is kept, but the count goes on over all candidates, because a second match
    // must turn the call into an error and not into a silent choice by component order.
    for (Component* c : candidates) {
        if (const ActionInfo* found = FieldTable::Of(*c).FindAction(action)) {
            ++count;
            if (!entry) {
                owner = c;
                entry = found;
            }
        }
    }
    if (!entry) {
        // Name the actions that exist, so the fix is in the message.
        std::string known;
        // Components without actions are left out, and the rest are joined as "Type: names; Type:
        // names". `owner` is still null here if only an object was addressed, and the message then
        // names no component type.
        for (Component* c : candidates) {
            const std::string names = FieldTable::Of(*c).ActionNames();
            if (names.empty()) continue;
            if (!known.empty()) known += "; ";
            known += std::string(c->TypeName()) + ": " + names;
        }
        return Err("no action \"" + action + "\" on " + (owner ? std::string(owner->TypeName()) + " of " : std::string()) +
                   t.object->Path() + " (actions there: " + (known.empty() ? "none" : known) + ")");
    }
    if (count > 1)
        return Err("ambiguous action \"" + action + "\" on " + t.object->Path() + ": " + std::to_string(count) +
                   " components have it");
    ValueList args;
    // This is a view into `argsText`, which therefore has to stay alive and unchanged until the
    // loop ends.
    std::string_view remaining = argsText;
    while (!remaining.empty()) {
        Value v;
        size_t used;
        // True for the argument that fills the last declared parameter. With two parameters it is
        // false for the first (0 + 1 against 2) and true for the second (1 + 1 against 2); for an
        // action without parameters it is never true. The number of arguments is not compared
        // here: the whole list goes to invoke, which can refuse it.
        const bool last = args.size() + 1 == entry->argTypes.size();
        if (!ParseValue(scene, remaining, last, v, used, error)) return Err(error);
        args.push_back(std::move(v));
        remaining = remaining.substr(used);
        while (!remaining.empty() && remaining.front() == ' ') remaining.remove_prefix(1);
    }
    Value result;
    if (!entry->invoke(*owner, args, result, error)) return Err(action + ": " + error);
    // An empty return type marks an action that gives nothing back, so `result` is not printed.
    if (entry->returnType.empty()) return Ok();
    return Ok(FormatValue(result));
}

// A query of the object an address names.
using ObjectQuery = std::string (*)(SceneObject&);

std::string QueryObject(Host& host, const std::string& addr, ObjectQuery answer) {
    SceneObject* o;
    Component* c;
    std::string error;
    // The component found is not used, so the address of a component answers for the object it
    // sits on.
    if (!ObjectOf(ActiveScene(host), addr, o, c, error)) return Err(error);
    return answer(*o);
}

// A query of a component of type T: the one addressed, or the one on the object.
template <class T>
std::string WithComponent(Host& host, const std::string& addr, const char* what, const std::function<std::string(T&)>& answer) {
    SceneObject* o;
    Component* c;
    std::string error;
    if (!ObjectOf(ActiveScene(host), addr, o, c, error)) return Err(error);
    // An addressed component of another type is no error: the search falls back to the same
    // object, so `text` on the address of an Image still answers if a Text sits beside it. The
    // dynamic cast also accepts types derived from T.
    T* t = c ? dynamic_cast<T*>(c) : nullptr;
    if (!t) t = o->GetComponent<T>();
    if (!t) return Err(o->Path() + " has no " + what);
    return answer(*t);
}

std::string Click(Host& host, const std::string& addr, bool player) {
    // The type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function. The checks inside run from the object to the button, and both `click` and
    // `submit` must pass them, so a scripted press cannot reach a button that is hidden or
    // switched off.
    return WithComponent<Button>(host, addr, "Button", [&](Button& b) {
        if (!b.Object().ActiveInHierarchy()) return Err(b.Object().Path() + " is hidden");
        if (!b.IsEnabled()) return Err(b.Object().Path() + ": its Button is switched off");
        if (!b.interactable) return Err(b.Object().Path() + " is not interactable");
        // A player's press goes through the engine's UI events, while the simulated one calls the
        // button directly.
        if (player) host.App().Eng().UiEvents().Click(b);
        else b.Submit();
        return Ok();
    });
}

std::string Pointer(Host& host, const std::string& args) {
    std::string rest = args;
    const std::string phase = NextWord(rest);
    const std::string xs = NextWord(rest), ys = NextWord(rest);
    double x, y;
    // The coordinates are tested as floats, the type that is queued: 1e39 is a finite double but
    // too large for a float. The order matters too, since x and y hold a value only after
    // ParseDouble has succeeded.
    if ((phase != "down" && phase != "move" && phase != "up") || !ParseDouble(xs, x) || !ParseDouble(ys, y) ||
        !std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y)))
        return Err("usage: pointer down|move|up X Y");
    const Input::Phase p = phase == "down" ? Input::Phase::Down : phase == "move" ? Input::Phase::Move : Input::Phase::Up;
    // Canvas pixels with the origin top left, as a screen reports them.
    Engine& engine = host.App().Eng();
    // The y axis is turned over, because the command counts from the top and the input from the
    // bottom: on a canvas 1920 high, y = 100 is queued as 1820.
    engine.GetInput().Queue(p, {static_cast<float>(x), static_cast<float>(engine.CanvasSize().y - y)});
    return Ok();
}

// `type "TEXT"`: typed on a keyboard, for the text field that has the focus, at the next frame.
std::string TypeCommand(Host& host, const std::string& args) {
    // Without exceptions, malformed JSON yields a discarded value that is not a string, so bad
    // syntax and valid JSON of another type, such as 42, both end in the usage error.
    const auto j = nlohmann::json::parse(args, nullptr, /*allow_exceptions=*/false);
    if (!j.is_string()) return Err("usage: type \"TEXT\" (JSON-quoted)");
    host.App().Eng().GetInput().QueueText(j.get<std::string>());
    return Ok();
}

// `key NAME`: an editing key for the text field that has the focus, at the next frame.
std::string KeyCommand(Host& host, const std::string& args) {
    // Names are matched exactly, in lower case. A key added here also needs its place in the usage
    // text below and in the command's help.
    static const std::pair<const char*, Input::Key> kKeys[] = {
        {"backspace", Input::Key::Backspace}, {"delete", Input::Key::Delete}, {"left", Input::Key::Left},
        {"right", Input::Key::Right},         {"home", Input::Key::Home},     {"end", Input::Key::End},
        {"enter", Input::Key::Enter}};
    for (const auto& [name, key] : kKeys)
        if (args == name) {
            host.App().Eng().GetInput().QueueKey(key);
            return Ok();
        }
    return Err("usage: key backspace|delete|left|right|home|end|enter");
}

// Calls itself for each child, so the result nests as the scene does. The fields of a component
// stand beside its "type" in one object, and come from the same field table that Call uses for
// actions.
nlohmann::json Dump(const SceneObject& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["active"] = o.ActiveSelf();
    // "active" is the object's own switch and "shown" also depends on its parents: an active child
    // of an inactive parent gives true and false.
    j["shown"] = o.ActiveInHierarchy();
    // Layer and tag are written only when they differ from the defaults, so a reader must take a
    // missing key as "Default" or "Untagged".
    if (o.layer != "Default") j["layer"] = o.layer.Str();
    if (o.tag != "Untagged") j["tag"] = o.tag;
    const Vec3 p = o.transform.localPosition;
    j["position"] = {p.x, p.y, p.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.Components()) {
        nlohmann::json cj;
        cj["type"] = c->TypeName();
        for (const FieldInfo& field : FieldTable::Of(*c).FieldList()) cj[field.name] = ValueToJson(field.get(*c));
        comps.push_back(cj);
    }
    j["components"] = comps;
    // Created as an array so that an object without children prints [] and not null; the
    // components above do the same.
    nlohmann::json kids = nlohmann::json::array();
    // Children waiting to be destroyed are left out together with everything below them.
    for (const auto& child : o.Children())
        if (!child->DestroyPending()) kids.push_back(Dump(*child));
    j["children"] = kids;
    return j;
}

std::string DumpCommand(Host& host, const std::string& addr) {
    Scene* scene = ActiveScene(host);
    if (!scene) return Err("no active scene");
    // Without an address the dump holds the scene's name and each root that is not about to be
    // destroyed. A single object, named by address, is dumped without that test.
    if (addr.empty()) {
        nlohmann::json roots = nlohmann::json::array();
        for (const auto& r : scene->Roots())
            if (!r->DestroyPending()) roots.push_back(Dump(*r));
        return Ok(JsonText({{"scene", scene->Name()}, {"objects", roots}}));
    }
    SceneObject* o;
    Component* c;
    std::string error;
    if (!ObjectOf(scene, addr, o, c, error)) return Err(error);
    return Ok(JsonText(Dump(*o)));
}

}  // namespace

void AddSceneCommands(CommandTable& table, Host& host) {
    // The handlers built here keep a reference to the host, so it must outlive the table; `run` is
    // copied into each of them, which lets this helper go out of scope.
    const auto with = [&host](std::string (*run)(Host&, const std::string&)) {
        return [&host, run](const std::string& args) { return run(host, args); };
    };
    // Takes a plain function pointer, so the lambdas passed to it below must capture nothing.
    const auto object = [&host](ObjectQuery answer) {
        return [&host, answer](const std::string& addr) { return QueryObject(host, addr, answer); };
    };
    table.Add({"get", "get ADDR", "the field's value (or a reference to the object or component)", kRestOfLine, with(Get)});
    table.Add({"set", "set ADDR.field VALUE", "sets a field; VALUE as the host prints values", kRestOfLine, with(Set)});
    table.Add({"call", "call ADDR.Action [ARG ...]", "invokes a registered action as a scene binding would", kRestOfLine,
               with(Call)});
    // Quoted as JSON so that line breaks and quotes in a label stay within a one-line answer.
    table.Add({"text", "text ADDR", "a label's text", kRestOfLine, [&host](const std::string& addr) {
                   return WithComponent<Text>(host, addr, "Text", [](Text& t) { return Ok(QuoteJson(t.text)); });
               }});
    // An object about to be destroyed counts as not shown, even while it is still active in the
    // hierarchy.
    table.Add({"shown", "shown ADDR", "whether the object is shown in the hierarchy", kRestOfLine, object([](SceneObject& o) {
                   return Ok(o.ActiveInHierarchy() && !o.DestroyPending() ? "true" : "false");
               })});
    table.Add({"name", "name ADDR", "the object's name", kRestOfLine,
               object([](SceneObject& o) { return Ok(QuoteJson(o.name)); })});
    table.Add({"path", "path ADDR", "the object's path", kRestOfLine,
               object([](SceneObject& o) { return Ok(QuoteJson(o.Path())); })});
    table.Add({"count", "count ADDR", "the object's number of children", kRestOfLine,
               object([](SceneObject& o) { return Ok(std::to_string(o.ChildCount())); })});
    table.Add({"sprite", "sprite ADDR", "an image's sprite", kRestOfLine, [&host](const std::string& addr) {
                   return WithComponent<Image>(host, addr, "Image", [](Image& i) { return Ok(QuoteJson(i.sprite)); });
               }});
    table.Add({"fill", "fill ADDR", "an image's fill amount", kRestOfLine, [&host](const std::string& addr) {
                   return WithComponent<Image>(host, addr, "Image", [](Image& i) { return Ok(FormatFloat(i.fillAmount)); });
               }});
    table.Add({"tint", "tint ADDR", "an image's tint", kRestOfLine, [&host](const std::string& addr) {
                   return WithComponent<Image>(host, addr, "Image", [](Image& i) { return Ok(FormatValue(Value(i.color))); });
               }});
    table.Add({"interactable", "interactable ADDR", "a button's interactable flag", kRestOfLine, [&host](const std::string& addr) {
                   return WithComponent<Button>(host, addr, "Button",
                                                [](Button& b) { return Ok(b.interactable ? "true" : "false"); });
               }});
    // This and `submit` share Click with its refusals; only the flag that picks the route of the
    // press differs.
    table.Add({"click", "click ADDR", "a player's press and release on a shown, interactable button", kRestOfLine,
               [&host](const std::string& addr) { return Click(host, addr, true); }});
    table.Add({"submit", "submit ADDR", "the simulated press that game code sends", kRestOfLine,
               [&host](const std::string& addr) { return Click(host, addr, false); }});
    table.Add({"pointer", "pointer down|move|up X Y",
               "a pointer event at reference-canvas pixels (1080 x 1920, origin top left), handled in the next frame", 3,
               with(Pointer)});
    table.Add({"type", "type \"TEXT\"", "text typed for the focused text field (JSON-quoted), handled in the next frame",
               kRestOfLine, with(TypeCommand)});
    table.Add({"key", "key backspace|delete|left|right|home|end|enter",
               "an editing key for the focused text field, handled in the next frame", kRestOfLine, with(KeyCommand)});
    table.Add({"dump", "dump [ADDR]", "a subtree (or the scene) as one line of JSON", kRestOfLine, with(DumpCommand)});
}

}  // namespace hl
