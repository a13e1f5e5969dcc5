/*
 * Resolves an address string to an object, component or field of the scene. Resolve puts a cursor
 * at the start of the text, Root reads the opening step, and every '/', '#' or '.' after it goes
 * to ChildStep, ComponentStep or FieldStep, which narrow the same Target in place. The steps share
 * text_ and pos_, so a step that succeeds must leave pos_ just past what it read. The first step
 * that fails ends the walk with its message in `error`. ObjectOf runs the same walk and then
 * follows a final reference field to what it holds.
 */
#include "app/host/address.h"

#include <cctype>
#include <vector>

#include "app/host/host_text.h"

namespace hl {

namespace {

// "Text: text, fontSize; Button: interactable": the fields an object's components have, for an
// error that says what is there.
std::string FieldsOfComponents(const SceneObject& object) {
    std::string out;
    for (const auto& c : object.Components()) {
        if (!out.empty()) out += "; ";
        out += std::string(c->TypeName()) + ": " + FieldTable::Of(*c).FieldNames();
    }
    return out.empty() ? "no components" : out;
}

}  // namespace

// Letters beyond ASCII (the dotless i of `ıguanaMat`) are UTF-8 bytes of 0x80 and above.
bool IsIdentChar(char c) {
    // The cast comes first because plain char may be signed: std::isalnum is undefined for
    // negative values, and the comparison with 0x80 would never hold.
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// `text` is kept as a view, not copied, so its characters must live until the call returns. After
// a failure `out` may hold the part that did resolve: "/Canvas/Nope" leaves it at Canvas, so
// callers go by the result.
bool AddressWalker::Resolve(std::string_view text, Target& out, std::string& error, std::string* action) {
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
            // Only a name that ends the text is the action. In "/Menu#Panel.button.Close" the name
            // `button` still goes through FieldStep, and `Close` is handed back with out.field
            // left at `button`.
            if (action && pos_ == text_.size()) {
                *action = name;
                return true;
            }
            if (!FieldStep(out, name, error)) return false;
        } else {
            return Fail(error, "unexpected '" + std::string(1, c) + "' in address \"" + std::string(text_) + "\"");
        }
    }
    // The text ran out without a final ".Name", so there is no action to hand back.
    if (action) return Fail(error, "expected ADDR.Action");
    return true;
}

bool AddressWalker::Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// Returns an empty string, with pos_ unmoved, when the cursor is not at an identifier character.
std::string AddressWalker::Ident() {
    const size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
}

std::string AddressWalker::Name() {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '/' && text_[pos_] != '#' && text_[pos_] != '.') ++pos_;
    // ".." is a step, and a dot inside a name followed by more name is part of it only when it
    // is not a field: names here never hold dots.
    return std::string(text_.substr(start, pos_ - start));
}

bool AddressWalker::Root(Target& out, std::string& error) {
    // Reading a character without a bounds check relies on Resolve having refused an empty text.
    const char kind = text_[pos_++];
    if (kind == '/') {
        const std::string name = Name();
        int count = 0;
        // The loop goes on after a match so that a second root of the same name is counted and
        // reported. Objects waiting to be destroyed are passed over, so an old object and its
        // replacement do not make a name ambiguous.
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
        // The lambda receives itself as `self` because it cannot call itself by name. Returning at
        // an object about to be destroyed leaves out its whole subtree as well.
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
        // The scene keeps the walk for a type name until its tree changes: bots and scenarios ask for
        // the same few types thousands of times.
        std::vector<Component*> found;
        for (Component* c : scene_->ComponentsOfTypeName(type))
            if (!c->Object().DestroyPending()) found.push_back(c);
        // A '#' is an index only when a digit follows. In "@Button#2" it picks the third entry of
        // `found`, counted from 0 with inactive ones included, while in "@Button#Image" the '#'
        // stays for ComponentStep.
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
        // Several matches are narrowed to those active in the hierarchy, and exactly one must
        // remain: three found with one shown gives that one, two shown is an error. A single match
        // skips this test and is taken even when inactive.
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

// Keeps the three parts of the target in agreement: the object is the component's own, and the
// field is cleared because it belonged to the component held before.
void AddressWalker::Select(Target& out, Component* c) {
    out.component = c;
    out.object = &c->Object();
    out.field = nullptr;
}

bool AddressWalker::ChildStep(Target& out, std::string& error) {
    SceneObject* current = CurrentObject(out);
    if (out.field) return Fail(error, "a field has no children");
    // This is tested before Name, which stops at a dot and would return an empty name here.
    if (text_.substr(pos_, 2) == "..") {
        pos_ += 2;
        if (!current->Parent()) return Fail(error, current->Path() + " has no parent");
        // Building a fresh Target also clears the component and field, so the next step starts
        // from the object alone.
        out = Target{current->Parent()};
        return true;
    }
    const std::string name = Name();
    if (name.empty()) return Fail(error, "expected a child name after '/'");
    int64_t index;
    // A name that parses as a number is a position, so "/Canvas/0" is the first child. A child
    // whose own name is a number cannot be reached by that name in this step.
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

bool AddressWalker::ComponentStep(Target& out, std::string& error) {
    if (out.field) return Fail(error, "a field has no components");
    // The component is looked up on the current object even when a component is already selected,
    // so "/Panel#Image#Button" moves from one component of Panel to another.
    SceneObject* current = CurrentObject(out);
    const std::string type = Ident();
    Component* c = current->GetComponentByType(type);
    if (!c) return Fail(error, "no component " + type + " on " + current->Path());
    Select(out, c);
    return true;
}

// Resolve has already read `name`, so pos_ stands just after it. The field is sought on the
// selected component or, when only an object is selected, among all its components.
bool AddressWalker::FieldStep(Target& out, const std::string& name, std::string& error) {
    if (out.field) {
        // The walk goes on from what a reference field holds.
        Value v = out.field->get(*out.component);
        auto* ref = v.As<RefValue>();
        if (!ref || (!ref->object && !ref->component))
            return Fail(error, "field " + out.field->name + " holds no reference");
        // A referenced component is preferred to an object because it says more: Select derives
        // the object from it.
        if (ref->component) Select(out, ref->component);
        else out = Target{ref->object};
    }
    // This is read after any reference was followed, so it is the referenced component, or null
    // when the reference holds an object.
    Component* owner = out.component;
    const FieldInfo* field = nullptr;
    if (owner) {
        const FieldTable& table = FieldTable::Of(*owner);
        field = table.FindField(name);
        // The members of a record field are fields of their own: "musicButton.btn".
        std::string joined = name;
        // Looks ahead with `at` and moves pos_ only on a hit, so a failed try consumes nothing.
        // For ".musicButton.btn", when `musicButton` alone is no field, the loop tries
        // "musicButton.btn" and on success puts pos_ after `btn`. The shortest joined name that
        // matches wins, and an empty part, as in "a..b", ends the search.
        for (size_t at = pos_; !field && at + 1 < text_.size() && text_[at] == '.';) {
            size_t end = at + 1;
            while (end < text_.size() && IsIdentChar(text_[end])) ++end;
            if (end == at + 1) break;
            joined += std::string(text_.substr(at, end - at));
            if ((field = table.FindField(joined))) pos_ = end;
            at = end;
        }
        if (!field)
            return Fail(error, "no field \"" + name + "\" on " + owner->TypeName() + " of " + owner->Object().Path() +
                                   " (its fields: " + table.FieldNames() + ")");
    } else {
        // On an object: the one component that has a field of that name.
        int count = 0;
        // All components are tried even after a match, because a name that two of them share must
        // be refused rather than settled by their order.
        for (const auto& c : out.object->Components()) {
            if (const FieldInfo* found = FieldTable::Of(*c).FindField(name)) {
                ++count;
                owner = c.get();
                field = found;
            }
        }
        if (count == 0) return Fail(error, "no field \"" + name + "\" on " + out.object->Path() + " (fields there: " +
                                               FieldsOfComponents(*out.object) + ")");
        if (count > 1)
            return Fail(error, "ambiguous field \"" + name + "\" on " + out.object->Path() + ": " +
                                   std::to_string(count) + " components have it");
    }
    // When the address named only an object, this records which component turned out to have the
    // field; readers of the field need that component.
    out.component = owner;
    out.object = &owner->Object();
    out.field = field;
    // A reference field followed by more steps: continue from what it references.
    if (pos_ < text_.size() && (text_[pos_] == '/' || text_[pos_] == '#')) {
        Value v = out.field->get(*out.component);
        auto* ref = v.As<RefValue>();
        if (!ref || (!ref->object && !ref->component))
            return Fail(error, "field " + name + " holds no reference");
        if (ref->component) Select(out, ref->component);
        else out = Target{ref->object};
    }
    return true;
}

// The outputs are meaningful only on success: when a field holds no reference, `object` has
// already been set to the field's owner.
bool ObjectOf(Scene* scene, const std::string& addr, SceneObject*& object, Component*& component, std::string& error) {
    Target t;
    AddressWalker walker(scene);
    if (!walker.Resolve(addr, t, error)) return false;
    object = t.object;
    // With a field, the component that owns it is not the answer, so this stays null until the
    // reference has been read.
    component = t.field ? nullptr : t.component;
    if (t.field) {
        Value v = t.field->get(*t.component);
        auto* ref = v.As<RefValue>();
        if (!ref || (!ref->object && !ref->component)) {
            error = "field " + t.field->name + " holds no reference";
            return false;
        }
        component = ref->component;
        object = component ? &component->Object() : ref->object;
    }
    return true;
}

}  // namespace hl
