// The component registry: type names to factories, so that scenes can create components by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace hl {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Saved keys that a component of this type forms from scene-object names; the content check
    // reports two components forming the same key.
    std::function<std::vector<std::string>(Component&)> savedKeys;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    void Add(ComponentType type);
    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(std::function<std::vector<std::string>(Component&)> savedKeys = {}) {
        ComponentRegistry::Instance().Add(
            {T::kTypeName, [] { return std::make_unique<T>(); }, std::move(savedKeys)});
    }
};

#define HL_REGISTER_COMPONENT(Type) \
    static const ::hl::ComponentRegistrar<Type> hl_registrar_##Type
#define HL_REGISTER_COMPONENT_WITH_KEYS(Type, keys) \
    static const ::hl::ComponentRegistrar<Type> hl_registrar_##Type{keys}

}  // namespace hl
