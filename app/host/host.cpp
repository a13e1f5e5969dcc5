#include "app/host/host.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/host/content_check.h"
#include "platform/analytics/event_sink.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/ui.h"
#include "platform/store/clock.h"

namespace hl {

namespace {

std::string Ok() { return "ok"; }
std::string Ok(const std::string& value) { return "ok " + value; }
std::string Err(const std::string& message) { return "error " + message; }

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Splits off the first word of `rest`.
std::string NextWord(std::string& rest) {
    rest = Trim(rest);
    const size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? "" : Trim(rest.substr(space + 1));
    return word;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// ---------------------------------------------------------------------------------------------
// Addresses

// What an address designates.
struct Target {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    std::optional<FieldEntry> field;  // with `component`
    std::unique_ptr<Fields> table;    // keeps the field's closures valid
};

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class AddressWalker {
public:
    AddressWalker(Scene* scene) : scene_(scene) {}

    // Resolves the whole of `text`. With `wantAction`, a final ".Name" is left for the caller.
    bool Resolve(std::string_view text, Target& out, std::string& error, std::string* action = nullptr) {
        text_ = text;
        pos_ = 0;
        if (!scene_) return Fail(error, "no active scene");
        if (text_.empty()) return Fail(error, "expected an address");
        if (!Root(out, error)) return false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '/') {
                ++pos_;
                if (!ChildStep(out, error)) return false;
            } else if (c == '#') {
                ++pos_;
                if (!ComponentStep(out, error)) return false;
            } else if (c == '.') {
                ++pos_;
                const std::string name = Ident();
                if (name.empty()) return Fail(error, "expected a field name after '.'");
                if (action && pos_ == text_.size()) {
                    *action = name;
                    return true;
                }
                if (!FieldStep(out, name, error)) return false;
            } else {
                return Fail(error, "unexpected '" + std::string(1, c) + "' in address \"" + std::string(text_) + "\"");
            }
        }
        if (action) return Fail(error, "expected ADDR.Action");
        return true;
    }

private:
    bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }

    std::string Ident() {
        const size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // An object name runs to the next '/', '#' or '.' (names may hold spaces).
    std::string Name() {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '/' && text_[pos_] != '#' && text_[pos_] != '.') ++pos_;
        // ".." is a step, and a dot inside a name followed by more name is part of it only when it
        // is not a field: names here never hold dots.
        return std::string(text_.substr(start, pos_ - start));
    }

    bool Root(Target& out, std::string& error) {
        const char kind = text_[pos_++];
        if (kind == '/') {
            const std::string name = Name();
            int count = 0;
            for (const auto& r : scene_->Roots())
                if (r->name == name && !r->DestroyPending()) {
                    out.object = r.get();
                    ++count;
                }
            if (count == 0) return Fail(error, "no root object \"" + name + "\"");
            if (count > 1) return Fail(error, "ambiguous root \"" + name + "\": " + std::to_string(count) + " found");
            return true;
        }
        if (kind == '~') {
            const std::string name = Name();
            std::vector<SceneObject*> found;
            auto visit = [&](auto& self, SceneObject& o) -> void {
                if (o.DestroyPending()) return;
                if (o.name == name) found.push_back(&o);
                for (const auto& c : o.Children()) self(self, *c);
            };
            for (const auto& r : scene_->Roots()) visit(visit, *r);
            if (found.empty()) return Fail(error, "no object \"" + name + "\"");
            if (found.size() > 1)
                return Fail(error, "ambiguous \"~" + name + "\": " + std::to_string(found.size()) + " objects");
            out.object = found.front();
            return true;
        }
        if (kind == '@') {
            const std::string type = Ident();
            std::vector<Component*> found;
            auto visit = [&](auto& self, SceneObject& o) -> void {
                if (o.DestroyPending()) return;
                for (const auto& c : o.Components())
                    if (type == c->TypeName()) found.push_back(c.get());
                for (const auto& c : o.Children()) self(self, *c);
            };
            for (const auto& r : scene_->Roots()) visit(visit, *r);
            if (pos_ + 1 < text_.size() && text_[pos_] == '#' && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
                ++pos_;
                const std::string digits = Ident();
                int64_t n;
                if (!ParseInt(digits, n)) return Fail(error, "expected @Type#N");
                if (n < 0 || static_cast<size_t>(n) >= found.size())
                    return Fail(error, "@" + type + "#" + digits + ": " + std::to_string(found.size()) + " found");
                Select(out, found[static_cast<size_t>(n)]);
                return true;
            }
            if (found.empty()) return Fail(error, "no component " + type + " (0 found)");
            if (found.size() > 1) {
                std::vector<Component*> shown;
                for (Component* c : found)
                    if (c->Object().ActiveInHierarchy()) shown.push_back(c);
                if (shown.size() != 1)
                    return Fail(error, "ambiguous @" + type + ": " + std::to_string(found.size()) + " found, " +
                                           std::to_string(shown.size()) + " shown");
                found = shown;
            }
            Select(out, found.front());
            return true;
        }
        return Fail(error, "an address starts with /Name, ~Name or @Type");
    }

    static void Select(Target& out, Component* c) {
        out.component = c;
        out.object = &c->Object();
        out.field.reset();
    }

    SceneObject* CurrentObject(const Target& t) const { return t.component ? &t.component->Object() : t.object; }

    bool ChildStep(Target& out, std::string& error) {
        SceneObject* current = CurrentObject(out);
        if (out.field) return Fail(error, "a field has no children");
        if (text_.substr(pos_, 2) == "..") {
            pos_ += 2;
            if (!current->Parent()) return Fail(error, current->Path() + " has no parent");
            out = Target{current->Parent()};
            return true;
        }
        const std::string name = Name();
        if (name.empty()) return Fail(error, "expected a child name after '/'");
        int64_t index;
        if (ParseInt(name, index)) {
            if (index < 0 || static_cast<size_t>(index) >= current->ChildCount())
                return Fail(error, current->Path() + " has no child " + name + " (" +
                                       std::to_string(current->ChildCount()) + " children)");
            out = Target{current->Child(static_cast<size_t>(index))};
            return true;
        }
        SceneObject* found = nullptr;
        int count = 0;
        for (const auto& c : current->Children())
            if (c->name == name && !c->DestroyPending()) {
                found = c.get();
                ++count;
            }
        if (!found) return Fail(error, "no child \"" + name + "\" under " + current->Path());
        if (count > 1)
            return Fail(error, "ambiguous child \"" + name + "\" under " + current->Path() + ": " +
                                   std::to_string(count) + " found");
        out = Target{found};
        return true;
    }

    bool ComponentStep(Target& out, std::string& error) {
        if (out.field) return Fail(error, "a field has no components");
        SceneObject* current = CurrentObject(out);
        const std::string type = Ident();
        Component* c = current->GetComponentByType(type);
        if (!c) return Fail(error, "no component " + type + " on " + current->Path());
        Select(out, c);
        return true;
    }

    bool FieldStep(Target& out, const std::string& name, std::string& error) {
        if (out.field) {
            // The walk goes on from what a reference field holds.
            Value v = out.field->get();
            auto* ref = v.As<RefValue>();
            if (!ref || (!ref->object && !ref->component))
                return Fail(error, "field " + out.field->name + " holds no reference");
            if (ref->component) Select(out, ref->component);
            else out = Target{ref->object};
        }
        Component* owner = out.component;
        std::unique_ptr<Fields> table;
        if (owner) {
            table = std::make_unique<Fields>(owner);
            owner->Describe(*table);
            if (!table->FindField(name))
                return Fail(error, "no field \"" + name + "\" on " + owner->TypeName() + " of " + owner->Object().Path());
        } else {
            // On an object: the one component that has a field of that name.
            int count = 0;
            for (const auto& c : out.object->Components()) {
                auto t = std::make_unique<Fields>(c.get());
                c->Describe(*t);
                if (t->FindField(name)) {
                    ++count;
                    owner = c.get();
                    table = std::move(t);
                }
            }
            if (count == 0) return Fail(error, "no field \"" + name + "\" on " + out.object->Path());
            if (count > 1)
                return Fail(error, "ambiguous field \"" + name + "\" on " + out.object->Path() + ": " +
                                       std::to_string(count) + " components have it");
        }
        out.component = owner;
        out.object = &owner->Object();
        out.field = *table->FindField(name);
        out.table = std::move(table);
        // A reference field followed by more steps: continue from what it references.
        if (pos_ < text_.size() && (text_[pos_] == '/' || text_[pos_] == '#')) {
            Value v = out.field->get();
            auto* ref = v.As<RefValue>();
            if (!ref || (!ref->object && !ref->component))
                return Fail(error, "field " + name + " holds no reference");
            if (ref->component) Select(out, ref->component);
            else out = Target{ref->object};
        }
        return true;
    }

    Scene* scene_;
    std::string_view text_;
    size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Values in the host's forms

bool IsAddressStart(char c) { return c == '/' || c == '~' || c == '@'; }


// One value from the front of `text`; `consumed` is how much it took.
bool ParseValue(Scene* scene, std::string_view text, bool wholeText, Value& out, size_t& consumed, std::string& error) {
    if (text.empty()) {
        error = "expected a value";
        return false;
    }
    if (IsAddressStart(text[0])) {
        // An address value runs to the end (it may hold spaces) when it is the last argument.
        const size_t end = wholeText ? text.size() : std::min(text.find(' '), text.size());
        Target t;
        AddressWalker walker(scene);
        if (!walker.Resolve(text.substr(0, end), t, error)) return false;
        if (t.field) {
            Value v = t.field->get();
            if (!v.Is<RefValue>()) {
                error = "the address names a field that holds no reference";
                return false;
            }
            out = v;
        } else {
            out = Value(RefValue{t.object, t.component});
        }
        consumed = end;
        return true;
    }
    if (text[0] == '"' || text[0] == '[') {
        // A JSON string or array: let the JSON parser find where it ends.
        try {
            size_t depth = 0, i = 0;
            bool inString = false;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                if (inString) {
                    if (c == '\\') ++i;
                    else if (c == '"') { inString = false; if (depth == 0) { ++i; break; } }
                } else if (c == '"') {
                    inString = true;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    if (--depth == 0) { ++i; break; }
                }
            }
            consumed = i;
            if (JsonToValue(nlohmann::json::parse(text.substr(0, i)), out)) return true;
            error = "a value cannot be a JSON object";
            return false;
        } catch (const nlohmann::json::exception&) {
            error = "malformed value " + std::string(text.substr(0, 40));
            return false;
        }
    }
    const size_t end = std::min(text.find(' '), text.size());
    const std::string word(text.substr(0, end));
    consumed = end;
    if (word == "true") { out = Value(true); return true; }
    if (word == "false") { out = Value(false); return true; }
    if (word == "null") { out = Value(); return true; }
    int64_t i;
    if (ParseInt(word, i) && i >= INT32_MIN && i <= INT32_MAX) { out = Value(static_cast<int32_t>(i)); return true; }
    double d;
    if (ParseDouble(word, d)) { out = Value(d); return true; }
    error = "expected a number, true/false, a JSON string or list, or an address; got \"" + word + "\"";
    return false;
}

// A value inside a `dump`: the host's forms as JSON; a reference as the text `ref "/Path"`,
// numbers that JSON cannot hold (not a number, infinite) as their text.
nlohmann::json ValueToJson(const Value& v) {
    if (auto* list = v.As<ValueList>()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : *list) out.push_back(ValueToJson(item));
        return out;
    }
    if (auto* s = v.As<std::string>()) return *s;
    if (v.Is<RefValue>()) return FormatValue(v);
    double d;
    if (v.ToDouble(d) && !std::isfinite(d)) return FormatValue(v);
    return nlohmann::json::parse(FormatValue(v));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Host::Host(AppOptions options) : options_(std::move(options)) {}
Host::~Host() = default;

bool Host::Start(std::string& error) {
    app_ = GameApp::Create(options_, error);
    return app_ != nullptr;
}

struct HostCommands {
    Host& host;
    Engine& eng() { return host.app_->Eng(); }
    Scene* scene() { return eng().ActiveScene(); }

    bool Resolve(const std::string& addr, Target& t, std::string& error) {
        AddressWalker walker(scene());
        return walker.Resolve(addr, t, error);
    }

    std::string RunFrames(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            host.app_->Frame(host.dt_);
            if (host.afterFrame_) host.afterFrame_();
            if (!eng().Loader().LastError().empty()) {
                const std::string message = eng().Loader().LastError();
                eng().Loader().ClearError();
                return Err("scene load failed: " + message);
            }
            if (host.quit_) break;
        }
        return Ok();
    }

    std::string Frames(std::string rest) {
        int64_t n;
        if (!ParseInt(rest, n) || n < 0) return Err("usage: frames N (N >= 0)");
        if (eng().Paused()) return Err("the app is paused: resume first");
        return RunFrames(n);
    }

    // `repeat N COMMAND [; COMMAND ...]`: the commands N times over, in order; the first error ends it.
    std::string Repeat(std::string rest) {
        int64_t n;
        if (!ParseInt(NextWord(rest), n) || n < 0 || rest.empty()) return Err("usage: repeat N COMMAND [; COMMAND ...]");
        std::vector<std::string> commands;
        for (size_t from = 0;;) {
            const size_t semicolon = rest.find(';', from);
            commands.push_back(Trim(rest.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from)));
            if (semicolon == std::string::npos) break;
            from = semicolon + 1;
        }
        for (std::string c : commands)
            if (c.empty() || NextWord(c) == "repeat") return Err("usage: repeat N COMMAND [; COMMAND ...]");
        for (int64_t i = 0; i < n && !host.quit_; ++i)
            for (const std::string& c : commands) {
                const std::string answer = Execute(c);
                if (answer.rfind("error", 0) == 0) return Err("pass " + std::to_string(i + 1) + ": " + answer.substr(6));
            }
        return Ok();
    }

    std::string WaitSeconds(std::string rest) {
        double s;
        if (!ParseDouble(rest, s) || s < 0 || !std::isfinite(s)) return Err("usage: wait SECONDS (SECONDS >= 0)");
        if (eng().Paused()) return Err("the app is paused: resume first");
        // Frames of the fixed frame time until that much game time has passed.
        const int64_t n = static_cast<int64_t>(std::ceil(s / host.dt_ - 1e-6));
        return RunFrames(n);
    }

    std::string SetDt(std::string rest) {
        double s;
        if (!ParseDouble(rest, s) || s <= 0 || s > 3600) return Err("usage: dt SECONDS (0 < SECONDS <= 3600)");
        host.dt_ = static_cast<float>(s);
        return Ok();
    }

    std::string Get(const std::string& addr) {
        Target t;
        std::string error;
        if (!Resolve(addr, t, error)) return Err(error);
        if (t.field) return Ok(FormatValue(t.field->get()));
        if (t.component) return Ok(FormatValue(Value(RefValue{t.object, t.component})));
        return Ok(FormatValue(Value(RefValue{t.object, nullptr})));
    }

    std::string Set(const std::string& rest) {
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
        if (!Resolve(addr, t, error)) return Err(error);
        if (!t.field) return Err("set needs an address that ends with .field");
        Value v;
        size_t used;
        if (!ParseValue(scene(), valueText, true, v, used, error)) return Err(error);
        if (used != valueText.size()) return Err("unexpected text after the value: " + valueText.substr(used));
        if (!t.field->set(v, error)) return Err(t.field->name + ": " + error);
        return Ok();
    }

    std::string Call(const std::string& rest) {
        // ADDR.Action, then arguments separated by spaces. The action is the first ".Name" that is
        // followed by a space or the end and names an action of the component reached.
        std::string addrPart = rest, argsText;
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
        Target t;
        std::string error, action;
        AddressWalker walker(scene());
        if (!walker.Resolve(addrPart, t, error, &action)) return Err(error);
        // The component that has the action: the one addressed, or the single one on the object.
        Component* owner = t.component;
        std::unique_ptr<Fields> table;
        const ActionEntry* entry = nullptr;
        if (t.field) {
            Value v = t.field->get();
            auto* ref = v.As<RefValue>();
            if (!ref) return Err("field " + t.field->name + " holds no reference");
            owner = ref->component;
            if (!owner) t.object = ref->object;
        }
        std::vector<Component*> candidates;
        if (owner) candidates.push_back(owner);
        else
            for (const auto& c : t.object->Components()) candidates.push_back(c.get());
        int count = 0;
        for (Component* c : candidates) {
            auto f = std::make_unique<Fields>(c);
            c->Describe(*f);
            if (f->FindAction(action)) {
                ++count;
                if (!entry) {
                    owner = c;
                    table = std::move(f);
                    entry = table->FindAction(action);
                }
            }
        }
        if (!entry) return Err("no action \"" + action + "\" on " + (owner ? std::string(owner->TypeName()) + " of " : std::string()) + t.object->Path());
        if (count > 1) return Err("ambiguous action \"" + action + "\" on " + t.object->Path() + ": " + std::to_string(count) + " components have it");
        ValueList args;
        std::string_view remaining = argsText;
        while (!remaining.empty()) {
            Value v;
            size_t used;
            const bool last = args.size() + 1 == entry->argTypes.size();
            if (!ParseValue(scene(), remaining, last, v, used, error)) return Err(error);
            args.push_back(std::move(v));
            remaining = remaining.substr(used);
            while (!remaining.empty() && remaining.front() == ' ') remaining.remove_prefix(1);
        }
        Value result;
        if (!entry->invoke(args, result, error)) return Err(action + ": " + error);
        if (entry->returnType.empty()) return Ok();
        return Ok(FormatValue(result));
    }

    // The object a query names: the object itself, or what a reference field holds.
    bool ObjectOf(const std::string& addr, SceneObject*& o, Component*& c, std::string& error) {
        Target t;
        if (!Resolve(addr, t, error)) return false;
        o = t.object;
        c = t.field ? nullptr : t.component;
        if (t.field) {
            Value v = t.field->get();
            auto* ref = v.As<RefValue>();
            if (!ref || (!ref->object && !ref->component)) {
                error = "field " + t.field->name + " holds no reference";
                return false;
            }
            c = ref->component;
            o = c ? &c->Object() : ref->object;
        }
        return true;
    }

    template <class T>
    std::string WithComponent(const std::string& addr, const char* what, std::function<std::string(T&)> answer) {
        SceneObject* o;
        Component* c;
        std::string error;
        if (!ObjectOf(addr, o, c, error)) return Err(error);
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (!t) t = o->GetComponent<T>();
        if (!t) return Err(o->Path() + " has no " + what);
        return answer(*t);
    }

    std::string Shown(const std::string& addr) {
        SceneObject* o;
        Component* c;
        std::string error;
        if (!ObjectOf(addr, o, c, error)) return Err(error);
        return Ok(o->ActiveInHierarchy() && !o->DestroyPending() ? "true" : "false");
    }

    std::string Click(const std::string& addr, bool player) {
        return WithComponent<Button>(addr, "Button", [&](Button& b) {
            if (!b.Object().ActiveInHierarchy()) return Err(b.Object().Path() + " is hidden");
            if (!b.IsEnabled()) return Err(b.Object().Path() + ": its Button is switched off");
            if (!b.interactable) return Err(b.Object().Path() + " is not interactable");
            if (player) eng().UiEvents().Click(b);
            else b.Submit();
            return Ok();
        });
    }

    std::string Pointer(std::string rest) {
        const std::string phase = NextWord(rest);
        const std::string xs = NextWord(rest), ys = NextWord(rest);
        double x, y;
        if ((phase != "down" && phase != "move" && phase != "up") || !ParseDouble(xs, x) || !ParseDouble(ys, y) ||
            !rest.empty())
            return Err("usage: pointer down|move|up X Y");
        const Input::Phase p = phase == "down" ? Input::Phase::Down : phase == "move" ? Input::Phase::Move : Input::Phase::Up;
        // Reference-canvas pixels with the origin top left, as a screen reports them.
        eng().GetInput().Queue(p, {static_cast<float>(x), static_cast<float>(Canvas::kHeight - y)});
        return Ok();
    }

    std::string ClockCmd(std::string rest) {
        ManualClock* clock = host.app_->Manual();
        if (!clock) return Err("this host runs on the system clock");
        const std::string verb = NextWord(rest);
        if (verb == "set") {
            auto ticks = ParseIso8601Utc(rest);
            if (!ticks) return Err("usage: clock set YYYY-MM-DDTHH:MM:SSZ");
            clock->Set(*ticks);
            return Ok();
        }
        if (verb == "advance") {
            double s;
            if (!ParseDouble(rest, s) || !std::isfinite(s)) return Err("usage: clock advance SECONDS");
            clock->Advance(s);
            return Ok();
        }
        if (verb.empty()) return Ok(QuoteJson(FormatIso8601Utc(clock->UtcNowTicks())));
        return Err("usage: clock set ISO-8601-UTC | clock advance SECONDS");
    }

    std::string Tz(std::string rest) {
        ManualClock* clock = host.app_->Manual();
        int64_t m;
        if (!clock) return Err("this host runs on the system clock");
        if (!ParseInt(rest, m) || m < -24 * 60 || m > 24 * 60) return Err("usage: tz MINUTES (-1440..1440)");
        clock->SetOffsetMinutes(static_cast<int32_t>(m));
        return Ok();
    }

    std::string Pref(std::string rest) {
        const std::string verb = NextWord(rest);
        PrefStore& store = host.app_->Store();
        if (verb == "get") {
            if (rest.empty()) return Err("usage: pref get KEY");
            const PrefValue* v = store.Find(rest);
            if (!v) return Ok("none");
            if (auto* i = std::get_if<int32_t>(v)) return Ok("int " + std::to_string(*i));
            if (auto* f = std::get_if<float>(v)) return Ok("float " + FormatFloat(*f));
            return Ok("string " + QuoteJson(std::get<std::string>(*v)));
        }
        if (verb == "set") {
            for (const char* type : {"int", "float", "string"}) {
                const std::string marker = std::string(" ") + type + " ";
                const size_t at = rest.find(marker);
                if (at == std::string::npos || at == 0) continue;
                const std::string key = rest.substr(0, at), value = Trim(rest.substr(at + marker.size()));
                if (std::string(type) == "int") {
                    int64_t i;
                    if (!ParseInt(value, i) || i < INT32_MIN || i > INT32_MAX) return Err("expected a 32-bit integer");
                    store.SetInt(key, static_cast<int32_t>(i));
                } else if (std::string(type) == "float") {
                    double d;
                    if (!ParseDouble(value, d)) return Err("expected a number");
                    store.SetFloat(key, static_cast<float>(d));
                } else {
                    try {
                        auto j = nlohmann::json::parse(value);
                        if (!j.is_string()) return Err("expected a JSON-quoted string");
                        store.SetString(key, j.get<std::string>());
                    } catch (const nlohmann::json::exception&) {
                        return Err("expected a JSON-quoted string");
                    }
                }
                return Ok();
            }
            return Err("usage: pref set KEY int|float|string VALUE");
        }
        if (verb == "save") return store.Save() ? Ok() : Err("the store could not be written");
        return Err("usage: pref get KEY | pref set KEY TYPE VALUE | pref save");
    }

    std::string Events(const std::string& which) {
        AnalyticsServices* a = host.app_->Analytics();
        EventRecorder* recorder = a ? a->Recorder() : nullptr;
        if (!recorder) return Err("this host records no analytics events");
        if (!which.empty() && which != "design" && which != "param" && which != "app")
            return Err("usage: events [design|param|app]");
        const auto events = which.empty() ? recorder->TakeAll() : recorder->Take(which);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& e : events) list.push_back(nlohmann::json::parse(e.ToJsonLine()));
        return Ok(list.dump());
    }

    nlohmann::json Dump(const SceneObject& o) {
        nlohmann::json j;
        j["name"] = o.name;
        j["active"] = o.ActiveSelf();
        j["shown"] = o.ActiveInHierarchy();
        if (o.layer != "Default") j["layer"] = o.layer;
        if (o.tag != "Untagged") j["tag"] = o.tag;
        const Vec3 p = o.transform.localPosition;
        j["position"] = {p.x, p.y, p.z};
        nlohmann::json comps = nlohmann::json::array();
        for (const auto& c : o.Components()) {
            nlohmann::json cj;
            cj["type"] = c->TypeName();
            Fields f(c.get());
            c->Describe(f);
            for (const auto& field : f.FieldList()) cj[field.name] = ValueToJson(field.get());
            comps.push_back(cj);
        }
        j["components"] = comps;
        nlohmann::json kids = nlohmann::json::array();
        for (const auto& child : o.Children())
            if (!child->DestroyPending()) kids.push_back(Dump(*child));
        j["children"] = kids;
        return j;
    }

    std::string DumpCmd(const std::string& addr) {
        if (!scene()) return Err("no active scene");
        if (addr.empty()) {
            nlohmann::json roots = nlohmann::json::array();
            for (const auto& r : scene()->Roots())
                if (!r->DestroyPending()) roots.push_back(Dump(*r));
            return Ok(nlohmann::json{{"scene", scene()->Name()}, {"objects", roots}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
        SceneObject* o;
        Component* c;
        std::string error;
        if (!ObjectOf(addr, o, c, error)) return Err(error);
        return Ok(Dump(*o).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    std::string Execute(const std::string& line) {
        std::string rest = Trim(line);
        const std::string cmd = NextWord(rest);
        if (!host.app_) return Err("the game is not running");
        if (cmd == "frames") return Frames(rest);
        if (cmd == "wait") return WaitSeconds(rest);
        if (cmd == "repeat") return Repeat(rest);
        if (cmd == "dt") return SetDt(rest);
        if (cmd == "get") return Get(rest);
        if (cmd == "set") return Set(rest);
        if (cmd == "call") return Call(rest);
        if (cmd == "text")
            return WithComponent<Text>(rest, "Text", [](Text& t) { return Ok(QuoteJson(t.text)); });
        if (cmd == "shown") return Shown(rest);
        if (cmd == "name" || cmd == "path" || cmd == "count") {
            SceneObject* o;
            Component* c;
            std::string error;
            if (!ObjectOf(rest, o, c, error)) return Err(error);
            if (cmd == "name") return Ok(QuoteJson(o->name));
            if (cmd == "path") return Ok(QuoteJson(o->Path()));
            return Ok(std::to_string(o->ChildCount()));
        }
        if (cmd == "sprite")
            return WithComponent<Image>(rest, "Image", [](Image& i) { return Ok(QuoteJson(i.sprite)); });
        if (cmd == "fill")
            return WithComponent<Image>(rest, "Image", [](Image& i) { return Ok(FormatFloat(i.fillAmount)); });
        if (cmd == "tint")
            return WithComponent<Image>(rest, "Image", [](Image& i) { return Ok(FormatValue(Value(i.color))); });
        if (cmd == "interactable")
            return WithComponent<Button>(rest, "Button", [](Button& b) { return Ok(b.interactable ? "true" : "false"); });
        if (cmd == "click") return Click(rest, true);
        if (cmd == "submit") return Click(rest, false);
        if (cmd == "pointer") return Pointer(rest);
        if (cmd == "pause" || cmd == "resume") {
            if (!rest.empty()) return Err("usage: " + cmd);
            eng().SetPaused(cmd == "pause");
            return Ok();
        }
        if (cmd == "relaunch") {
            std::string error;
            if (!host.app_->Relaunch(error)) return Err("relaunch failed: " + error);
            return Ok();
        }
        if (cmd == "quit") {
            host.quit_ = true;
            return Ok();
        }
        if (cmd == "clock") return ClockCmd(rest);
        if (cmd == "tz") return Tz(rest);
        if (cmd == "pref") return Pref(rest);
        if (cmd == "scene") return Ok(std::to_string(eng().Loader().ActiveIndex()));
        if (cmd == "load") {
            int64_t n;
            if (!ParseInt(rest, n) || n < 0 || n > INT32_MAX) return Err("usage: load N");
            if (!eng().Loader().OpenNow(static_cast<int>(n))) {
                const std::string message = eng().Loader().LastError();
                eng().Loader().ClearError();
                return Err(message);
            }
            return Ok();
        }
        if (cmd == "events") return Events(rest);
        if (cmd == "sounds") {
            nlohmann::json list = eng().Audio().TakePlayed();
            return Ok(list.dump());
        }
        if (cmd == "haptics") return Ok(std::to_string(eng().GetHaptics().TakePulses()));
        if (cmd == "dump") return DumpCmd(rest);
        if (cmd == "check") {
            const auto problems = CheckContent(eng().ContentDir());
            return Ok(nlohmann::json(problems).dump());
        }
        if (cmd == "screenshot") {
            if (!host.screenshot_) return Err("screenshots need the desktop front end");
            if (rest.empty()) return Err("usage: screenshot FILE");
            std::string error;
            return host.screenshot_(rest, error) ? Ok() : Err(error);
        }
        if (cmd.empty()) return Err("empty command");
        return Err("unknown command \"" + cmd + "\"");
    }
};

std::string Host::Execute(const std::string& line) {
    HostCommands commands{*this};
    return commands.Execute(line);
}

int Host::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        out << Execute(trimmed) << std::endl;  // at once: a driving program waits for each answer
    }
    return 0;
}

bool ParseHostFlags(int argc, char** argv, int first, HostFlags& flags, std::string& error) {
    flags.app.manualClock = true;
    flags.app.recordAnalytics = true;
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--data") {
            if (!value(v)) return false;
            flags.app.dataDir = v;
        } else if (flag == "--content") {
            if (!value(v)) return false;
            flags.app.contentDir = v;
        } else if (flag == "--script") {
            if (!value(flags.script)) return false;
        } else if (flag == "--fps") {
            double fps;
            if (!value(v)) return false;
            if (!ParseDouble(v, fps) || fps <= 0 || fps > 1000) {
                error = "--fps: expected a rate between 0 and 1000";
                return false;
            }
            flags.fps = static_cast<float>(fps);
        } else if (flag == "--seed") {
            int64_t seed;
            if (!value(v)) return false;
            if (!ParseInt(v, seed)) {
                error = "--seed: expected an integer";
                return false;
            }
            flags.app.seed = static_cast<uint64_t>(seed);
        } else if (flag == "--clock") {
            if (!value(v)) return false;
            auto ticks = ParseIso8601Utc(v);
            if (!ticks) {
                error = "--clock: expected an ISO-8601 UTC time such as 2026-12-23T12:00:00Z";
                return false;
            }
            flags.app.clockUtcTicks = *ticks;
        } else if (flag == "--tz") {
            int64_t m;
            if (!value(v)) return false;
            if (!ParseInt(v, m) || m < -1440 || m > 1440) {
                error = "--tz: expected minutes from UTC (-1440..1440)";
                return false;
            }
            flags.app.tzMinutes = static_cast<int32_t>(m);
        } else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    return true;
}

}  // namespace hl
