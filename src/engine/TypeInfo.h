#pragma once
// Run-time type information for components, configuration assets and plain
// records: the type's name, its base, how to create one, the serialised fields
// it declares and the operations that may be called on it by name.
//
// A class declares itself with ENGINE_TYPE(Class, Base) in its body and defines
//   void Class::Describe(engine::TypeBuilder<Class>& type) { type.Field(...).Operation(...); }
// in its source file together with ENGINE_DEFINE_TYPE(Class). See Reflect.h.

#include "CallArg.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Asset;
class PolymorphicRecord;
class TypeInfo;
struct FieldOps;

namespace TypeRegistry {
void RegisterKind(const TypeInfo& kind);
} // namespace TypeRegistry

// Which engine callbacks a component type overrides; the engine only keeps
// per-frame lists for the hooks a type uses.
enum HookFlags : std::uint32_t {
    kHookFrame = 1u << 0,
    kHookAfterFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookTriggers = 1u << 3,
    kHookCollisions = 1u << 4,
    kHookAppEvents = 1u << 5,
};

struct FieldAccess {
    virtual ~FieldAccess() = default;
    virtual void* Get(void* owner) const = 0;
};

// What a field accepts beyond its type: a range for its numbers, a limit on
// the length of its lists, and whether data must give it. Sizes that allocate
// (pool amounts, buffer lengths) should declare a range.
struct FieldOptions {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::size_t maxCount = std::numeric_limits<std::size_t>::max();
    bool required = false;
};
constexpr FieldOptions FieldRange(double min, double max) {
    FieldOptions options;
    options.min = min;
    options.max = max;
    return options;
}
constexpr FieldOptions FieldMaxCount(std::size_t count) {
    FieldOptions options;
    options.maxCount = count;
    return options;
}
constexpr FieldOptions FieldRequired() {
    FieldOptions options;
    options.required = true;
    return options;
}
// Both sets of limits: `FieldRange(1, 8) | FieldRequired()`.
constexpr FieldOptions operator|(FieldOptions a, const FieldOptions& b) {
    a.min = a.min > b.min ? a.min : b.min;
    a.max = a.max < b.max ? a.max : b.max;
    a.maxCount = a.maxCount < b.maxCount ? a.maxCount : b.maxCount;
    a.required = a.required || b.required;
    return a;
}

struct FieldDesc {
    std::string name;
    const FieldOps* ops = nullptr;
    std::unique_ptr<FieldAccess> access;
    FieldOptions options;
};

struct Operation {
    std::string name;
    std::function<void(Component&, const CallArg&)> invoke;
};

class TypeInfo {
public:
    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    bool IsA(const TypeInfo& other) const;
    bool IsComponent() const { return _createComponent != nullptr; }
    bool IsAsset() const { return _createAsset != nullptr; }
    bool IsRecordKind() const { return _createRecord != nullptr; }
    std::uint32_t Hooks() const { return _hooks; }

    std::unique_ptr<Component> CreateComponent() const;
    std::unique_ptr<Asset> CreateAsset() const;
    std::unique_ptr<PolymorphicRecord> CreateRecord() const;

    // The kinds registered with this type as their base (itself included once
    // registered), by name; null for an unknown name.
    const TypeInfo* FindKind(std::string_view name) const;
    // "A, B, C" for messages.
    std::string KindNames() const;

    // Fields declared by this type only; the base type's come first in the chain.
    const std::vector<FieldDesc>& OwnFields() const { return _fields; }
    // Casts a component of this type (or derived) to the pointer its own fields
    // expect.
    void* FieldOwner(void* object) const { return _fieldOwner ? _fieldOwner(object) : object; }
    // Finds an operation on this type or its bases.
    const Operation* FindOperation(std::string_view name) const;
    bool HasField(std::string_view name) const;

private:
    template <class T>
    friend class TypeBuilder;
    template <class T>
    friend class FieldListBuilder;
    friend void TypeRegistry::RegisterKind(const TypeInfo& kind);

    std::string _name;
    const TypeInfo* _base = nullptr;
    std::uint32_t _hooks = 0;
    std::unique_ptr<Component> (*_createComponent)() = nullptr;
    std::unique_ptr<Asset> (*_createAsset)() = nullptr;
    std::unique_ptr<PolymorphicRecord> (*_createRecord)() = nullptr;
    // Written only while types register, before anything loads.
    mutable std::vector<const TypeInfo*> _kinds;
    void* (*_fieldOwner)(void*) = nullptr;
    std::vector<FieldDesc> _fields;
    std::vector<Operation> _operations;
};

template <class T>
class TypeBuilder;

namespace TypeRegistry {
void Register(const TypeInfo& type);
const TypeInfo* Find(std::string_view name);
template <class T>
void Register() {
    Register(T::StaticType());
}
// Makes a kind of record known to its bases (not to the registry of
// components and assets), so two lists may have kinds of the same name.
void RegisterKind(const TypeInfo& kind);
template <class T>
void RegisterKind() {
    RegisterKind(T::StaticType());
}
} // namespace TypeRegistry

// The root of records that come in kinds: the entries of one list that differ
// in kind (behaviour nodes, sequence steps, tutorial goals). A base derives
// from it, each kind from the base, both with ENGINE_TYPE; kinds are
// registered with TypeRegistry::RegisterKind. A field holds them as
// std::unique_ptr<Base> (or a list of those); in data each entry names its
// kind: {"type": "FollowState", <its fields>}.
class PolymorphicRecord {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }
    virtual ~PolymorphicRecord() = default;

private:
    template <class T>
    friend class TypeBuilder;
    static void Describe(TypeBuilder<PolymorphicRecord>& type);
};

} // namespace engine

// Inside a class body. Base is the direct base with its own ENGINE_TYPE.
#define ENGINE_TYPE(Class, BaseClass)                                                                              \
public:                                                                                                            \
    using Self = Class;                                                                                            \
    using Super = BaseClass;                                                                                       \
    static const ::engine::TypeInfo& StaticType();                                                                 \
    const ::engine::TypeInfo& Type() const override { return StaticType(); }                                       \
                                                                                                                   \
private:                                                                                                           \
    friend class ::engine::TypeBuilder<Class>;                                                                     \
    static void Describe(::engine::TypeBuilder<Class>& type);                                                      \
                                                                                                                   \
public:

// In the class's source file, after including Reflect.h.
#define ENGINE_DEFINE_TYPE(Class)                                                                                  \
    const ::engine::TypeInfo& Class::StaticType() {                                                                \
        static const ::engine::TypeInfo& info = ::engine::TypeBuilder<Class>::Build(#Class);                        \
        return info;                                                                                               \
    }
