// Addresses of the host's command language: what `/Canvas/Counter#Text.fontSize` designates in the
// active scene. The grammar is in the README.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/fields.h"
#include "platform/scene/scene.h"

namespace hl {

// What an address designates.
struct Target {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    const FieldInfo* field = nullptr;  // with `component`: an entry of its type's field table
};

bool IsIdentChar(char c);

// Walks one address through the scene, step by step, naming the step that fails.
class AddressWalker {
public:
    explicit AddressWalker(Scene* scene) : scene_(scene) {}

    // Resolves the whole of `text`. With `action`, a final ".Name" is left for the caller there.
    bool Resolve(std::string_view text, Target& out, std::string& error, std::string* action = nullptr);

private:
    bool Fail(std::string& error, const std::string& message);
    std::string Ident();
    // An object name runs to the next '/', '#' or '.' (names may hold spaces).
    std::string Name();
    bool Root(Target& out, std::string& error);
    static void Select(Target& out, Component* c);
    SceneObject* CurrentObject(const Target& t) const { return t.component ? &t.component->Object() : t.object; }
    bool ChildStep(Target& out, std::string& error);
    bool ComponentStep(Target& out, std::string& error);
    bool FieldStep(Target& out, const std::string& name, std::string& error);

    Scene* scene_;
    std::string_view text_;
    size_t pos_ = 0;
};

// The object a query names: the object itself, or what a reference field holds; `component` is the
// component addressed or referenced, null for an object.
bool ObjectOf(Scene* scene, const std::string& addr, SceneObject*& object, Component*& component, std::string& error);

}  // namespace hl
