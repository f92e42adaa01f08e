#pragma once
// How serialised fields are read from data, written back and cloned. Included
// by the source files that describe types (never by headers).
//
//   void Spinner::Describe(engine::TypeBuilder<Spinner>& type) {
//       type.Field("_zRotationPerSecond", &Spinner::_zRotationPerSecond)
//           .Operation("TurnOn", &Spinner::TurnOn);
//   }
//   ENGINE_DEFINE_TYPE(Spinner)
//
// Plain records declare `static void Describe(engine::FieldListBuilder<R>&)` and
// can then be fields themselves.

#include "Assets.h"
#include "Color.h"
#include "Component.h"
#include "Curve.h"
#include "DataError.h"
#include "Event.h"
#include "Handle.h"
#include "Quaternion.h"
#include "Rect.h"
#include "SceneObject.h"
#include "TypeInfo.h"
#include "Vector.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// Where reading is: for error messages and for references that can only be
// resolved once every object of the file exists.
class ReadContext {
public:
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldPath;
    // Resolves "Root/Child" paths and "#id" names within the file being read.
    std::function<SceneObject*(const std::string& reference)> resolveObject;
    std::vector<std::function<void()>> fixups;

    [[noreturn]] void Fail(const std::string& problem) const;
    std::string FieldText() const;
    // Runs `resolve` after all objects exist, with this position kept for errors.
    void Defer(std::function<void(const ReadContext&)> resolve);
    void RunFixups();
};

class CloneContext {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    SceneObject* Map(SceneObject* source) const {
        const auto it = objects.find(source);
        return it == objects.end() ? source : it->second;
    }
    Component* Map(Component* source) const {
        const auto it = components.find(source);
        return it == components.end() ? source : it->second;
    }
};

struct FieldOps {
    void (*read)(const Json& json, void* member, ReadContext& context);
    void (*write)(const void* member, Json& json);
    void (*copy)(const void* source, void* destination, const CloneContext& context);
};

template <class T, class Enable = void>
struct FieldTraits; // specialised per field type below

template <class T>
const FieldOps* OpsFor() {
    static const FieldOps ops{
        [](const Json& j, void* m, ReadContext& c) { FieldTraits<T>::Read(j, *static_cast<T*>(m), c); },
        [](const void* m, Json& j) { FieldTraits<T>::Write(*static_cast<const T*>(m), j); },
        [](const void* s, void* d, const CloneContext& c) {
            FieldTraits<T>::Copy(*static_cast<const T*>(s), *static_cast<T*>(d), c);
        }};
    return &ops;
}

// ---------------------------------------------------------------- enums

namespace detail {
// "[i]" for error messages (built without operator+, which g++ 12 warns about falsely).
std::string IndexText(std::size_t index);

struct EnumTable {
    std::vector<std::pair<std::int64_t, std::string>> names;
    bool flags = false;
};
template <class E>
EnumTable& EnumTableOf() {
    static EnumTable table;
    return table;
}
std::int64_t ReadEnumValue(const Json& json, const EnumTable& table, const ReadContext& context);
void WriteEnumValue(std::int64_t value, const EnumTable& table, Json& json);
} // namespace detail

// Names an enumeration's values so data can use them; `flags` allows "A|B".
template <class E>
void DescribeEnum(std::initializer_list<std::pair<E, const char*>> values, bool flags = false) {
    auto& table = detail::EnumTableOf<E>();
    table.names.clear();
    for (const auto& [value, name] : values) {
        table.names.emplace_back(static_cast<std::int64_t>(value), name);
    }
    table.flags = flags;
}

template <class E>
const char* EnumName(E value) {
    for (const auto& [v, name] : detail::EnumTableOf<E>().names) {
        if (v == static_cast<std::int64_t>(value)) {
            return name.c_str();
        }
    }
    return "";
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& out, ReadContext& c) {
        out = static_cast<T>(detail::ReadEnumValue(j, detail::EnumTableOf<T>(), c));
    }
    static void Write(const T& in, Json& j) {
        detail::WriteEnumValue(static_cast<std::int64_t>(in), detail::EnumTableOf<T>(), j);
    }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

// ---------------------------------------------------------------- scalars

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& out, ReadContext& c);
    static void Write(const bool& in, Json& j) { j = in; }
    static void Copy(const bool& s, bool& d, const CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, ReadContext& c) {
        if (!j.is_number_integer() && !(j.is_number_float() && j.get<double>() == static_cast<double>(
                                                                    static_cast<std::int64_t>(j.get<double>())))) {
            c.Fail("expected a whole number, got " + j.dump());
        }
        out = static_cast<T>(j.get<std::int64_t>());
    }
    static void Write(const T& in, Json& j) { j = in; }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& out, ReadContext& c) {
        if (!j.is_number()) {
            c.Fail("expected a number, got " + j.dump());
        }
        out = j.get<T>();
    }
    static void Write(const T& in, Json& j) { j = in; }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext& c);
    static void Write(const std::string& in, Json& j) { j = in; }
    static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

#define ENGINE_PLAIN_TRAITS(Type)                                                                                  \
    template <>                                                                                                    \
    struct FieldTraits<Type> {                                                                                     \
        static void Read(const Json& j, Type& out, ReadContext& c);                                                \
        static void Write(const Type& in, Json& j);                                                                \
        static void Copy(const Type& s, Type& d, const CloneContext&) { d = s; }                                   \
    };

ENGINE_PLAIN_TRAITS(Vector2)
ENGINE_PLAIN_TRAITS(Vector3)
ENGINE_PLAIN_TRAITS(Quaternion)
ENGINE_PLAIN_TRAITS(Color)
ENGINE_PLAIN_TRAITS(Rect)
ENGINE_PLAIN_TRAITS(Curve)
ENGINE_PLAIN_TRAITS(Gradient)
ENGINE_PLAIN_TRAITS(CallArg)
#undef ENGINE_PLAIN_TRAITS

// ---------------------------------------------------------------- references

namespace detail {
// Reads an object reference: null, "Root/Child", "#id" or {"template": "path"}.
// The result is delivered through `assign` once it can be resolved.
void ReadObjectReference(const Json& j, ReadContext& c, std::function<void(SceneObject*, const ReadContext&)> assign);
} // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, ReadContext& c) {
        out.Reset();
        detail::ReadObjectReference(j, c, [&out](SceneObject* object, const ReadContext& at) {
            if (object == nullptr) {
                out.Reset();
                return;
            }
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = object;
            } else {
                T* component = object->template GetComponent<T>();
                if (component == nullptr) {
                    at.Fail("object '" + object->Path() + "' has no " + T::StaticType().Name());
                }
                out = component;
            }
        });
    }
    static void Write(const Ref<T>& in, Json& j) {
        T* target = in.Get();
        if (target == nullptr) {
            j = nullptr;
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            j = target->Path();
        } else {
            j = target->Object().Path();
        }
    }
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneContext& c) {
        T* target = s.Get();
        if (target == nullptr) {
            d = s; // keeps a stale handle stale
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            d = c.Map(target);
        } else {
            d = static_cast<T*>(c.Map(static_cast<Component*>(target)));
        }
    }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& out, ReadContext& c) {
        if (j.is_null()) {
            out = AssetRef<T>();
            return;
        }
        if (!j.is_string()) {
            c.Fail("expected an asset path, got " + j.dump());
        }
        try {
            out = AssetRef<T>(Assets::Load<T>(j.get<std::string>()));
        } catch (const DataError& e) {
            c.Fail(e.what());
        }
    }
    static void Write(const AssetRef<T>& in, Json& j) {
        if (in) {
            j = in.Path();
        } else {
            j = nullptr;
        }
    }
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Event> {
    static void Read(const Json& j, Event& out, ReadContext& c);
    static void Write(const Event& in, Json& j);
    static void Copy(const Event& s, Event& d, const CloneContext& c);
};

// ---------------------------------------------------------------- containers

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Read(const Json& j, std::vector<E>& out, ReadContext& c) {
        if (!j.is_array()) {
            c.Fail("expected a list, got " + j.dump());
        }
        // Sized once before reading so deferred references keep valid addresses.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<E>::Read(j[i], out[i], c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const std::vector<E>& in, Json& j) {
        j = Json::array();
        for (const E& e : in) {
            Json element;
            FieldTraits<E>::Write(e, element);
            j.push_back(std::move(element));
        }
    }
    static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneContext& c) {
        d.clear();
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            FieldTraits<E>::Copy(s[i], d[i], c);
        }
    }
};

template <class E, std::size_t N>
struct FieldTraits<std::array<E, N>> {
    static void Read(const Json& j, std::array<E, N>& out, ReadContext& c) {
        if (!j.is_array() || j.size() != N) {
            c.Fail("expected a list of " + std::to_string(N) + " entries, got " + j.dump());
        }
        for (std::size_t i = 0; i < N; ++i) {
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<E>::Read(j[i], out[i], c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const std::array<E, N>& in, Json& j) {
        j = Json::array();
        for (const E& e : in) {
            Json element;
            FieldTraits<E>::Write(e, element);
            j.push_back(std::move(element));
        }
    }
    static void Copy(const std::array<E, N>& s, std::array<E, N>& d, const CloneContext& c) {
        for (std::size_t i = 0; i < N; ++i) {
            FieldTraits<E>::Copy(s[i], d[i], c);
        }
    }
};

// A map that keeps the designer's order; in data a list of {"key": k, "value": v}.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& entry : _entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    V& operator[](const K& key) {
        if (V* v = Find(key)) {
            return *v;
        }
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    std::size_t Size() const { return _entries.size(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

template <class K, class V>
struct FieldTraits<OrderedMap<K, V>> {
    static void Read(const Json& j, OrderedMap<K, V>& out, ReadContext& c) {
        if (!j.is_array()) {
            c.Fail("expected a list of {\"key\", \"value\"} entries, got " + j.dump());
        }
        auto& entries = out.Entries();
        entries.clear();
        entries.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_object() || !j[i].contains("key") || !j[i].contains("value")) {
                c.Fail("entry " + std::to_string(i) + " needs \"key\" and \"value\"");
            }
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<K>::Read(j[i]["key"], entries[i].first, c);
            for (std::size_t k = 0; k < i; ++k) {
                if (entries[k].first == entries[i].first) {
                    c.Fail("duplicate key " + j[i]["key"].dump());
                }
            }
            FieldTraits<V>::Read(j[i]["value"], entries[i].second, c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const OrderedMap<K, V>& in, Json& j) {
        j = Json::array();
        for (const auto& [key, value] : in) {
            Json entry;
            FieldTraits<K>::Write(key, entry["key"]);
            FieldTraits<V>::Write(value, entry["value"]);
            j.push_back(std::move(entry));
        }
    }
    static void Copy(const OrderedMap<K, V>& s, OrderedMap<K, V>& d, const CloneContext& c) {
        auto& entries = d.Entries();
        entries.clear();
        entries.resize(s.Size());
        for (std::size_t i = 0; i < s.Size(); ++i) {
            FieldTraits<K>::Copy(s.Entries()[i].first, entries[i].first, c);
            FieldTraits<V>::Copy(s.Entries()[i].second, entries[i].second, c);
        }
    }
};

// ---------------------------------------------------------------- records and builders

template <class T>
class FieldListBuilder {
public:
    explicit FieldListBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    FieldListBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described type");
        struct Access final : FieldAccess {
            M C::*pointer;
            explicit Access(M C::*p) : pointer(p) {}
            void* Get(void* owner) const override { return &(static_cast<T*>(owner)->*pointer); }
        };
        FieldDesc desc;
        desc.name = name;
        desc.ops = OpsFor<M>();
        desc.access = std::make_unique<Access>(member);
        _info._fields.push_back(std::move(desc));
        return *this;
    }

protected:
    TypeInfo& _info;
};

namespace detail {
// Reads the members of a JSON object into fields described by `type` (and its
// bases); unknown members are errors.
void ReadFields(const TypeInfo& type, void* object, const Json& json, ReadContext& context,
                std::initializer_list<const char*> reservedKeys = {});
void WriteFields(const TypeInfo& type, const void* object, Json& json);
void CopyFields(const TypeInfo& type, const void* source, void* destination, const CloneContext& context);
} // namespace detail

template <class T>
concept DescribedRecord = requires(FieldListBuilder<T>& builder) { T::Describe(builder); };

template <class T>
const TypeInfo& RecordType() {
    static const TypeInfo& info = [] () -> const TypeInfo& {
        static TypeInfo storage;
        FieldListBuilder<T> builder(storage);
        T::Describe(builder);
        return storage;
    }();
    return info;
}

template <DescribedRecord T>
struct FieldTraits<T> {
    static void Read(const Json& j, T& out, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected an object, got " + j.dump());
        }
        detail::ReadFields(RecordType<T>(), &out, j, c);
    }
    static void Write(const T& in, Json& j) { detail::WriteFields(RecordType<T>(), &in, j); }
    static void Copy(const T& s, T& d, const CloneContext& c) { detail::CopyFields(RecordType<T>(), &s, &d, c); }
};

namespace detail {
template <class A>
A ConvertArg(const CallArg& arg) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, bool>) {
        return ArgToBool(arg);
    } else if constexpr (std::is_enum_v<Plain>) {
        return static_cast<Plain>(ArgToInt(arg));
    } else if constexpr (std::is_integral_v<Plain>) {
        return static_cast<Plain>(ArgToInt(arg));
    } else if constexpr (std::is_floating_point_v<Plain>) {
        return static_cast<Plain>(ArgToFloat(arg));
    } else {
        static_assert(std::is_same_v<Plain, std::string>, "operations take nothing, bool, a number or text");
        return ArgToString(arg);
    }
}

template <class T, class Method>
struct MethodInvoker;

template <class T, class C, class R, class... Args>
struct MethodInvoker<T, R (C::*)(Args...)> {
    static_assert(sizeof...(Args) <= 1, "operations called by name take at most one argument");
    static void Call(T& self, R (C::*method)(Args...), const CallArg& arg) {
        if constexpr (sizeof...(Args) == 0) {
            (self.*method)();
        } else {
            (self.*method)(ConvertArg<Args...>(arg));
        }
    }
};

template <class T, class C, class R, class... Args>
struct MethodInvoker<T, R (C::*)(Args...) const> {
    static void Call(T& self, R (C::*method)(Args...) const, const CallArg& arg) {
        if constexpr (sizeof...(Args) == 0) {
            (self.*method)();
        } else {
            (self.*method)(ConvertArg<Args...>(arg));
        }
    }
};

} // namespace detail

template <class T>
class TypeBuilder : public FieldListBuilder<T> {
public:
    explicit TypeBuilder(TypeInfo& info) : FieldListBuilder<T>(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        FieldListBuilder<T>::Field(name, member);
        return *this;
    }

    template <class Method>
    TypeBuilder& Operation(const char* name, Method method) {
        engine::Operation op;
        op.name = name;
        op.invoke = [method](Component& component, const CallArg& arg) {
            detail::MethodInvoker<T, Method>::Call(static_cast<T&>(component), method, arg);
        };
        this->_info._operations.push_back(std::move(op));
        return *this;
    }

    // Which hooks T overrides: a hook T does not override still has Component's type.
    static constexpr std::uint32_t HooksOf() {
        std::uint32_t hooks = 0;
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) {
                hooks |= kHookFrame;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) {
                hooks |= kHookAfterFrame;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
                hooks |= kHookPhysicsStep;
            }
            using ContactHook = void (Component::*)(const Contact&);
            if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), ContactHook> ||
                          !std::is_same_v<decltype(&T::OnTriggerStay), ContactHook> ||
                          !std::is_same_v<decltype(&T::OnTriggerEnd), ContactHook>) {
                hooks |= kHookTriggers;
            }
            if constexpr (!std::is_same_v<decltype(&T::OnCollisionBegin), ContactHook> ||
                          !std::is_same_v<decltype(&T::OnCollisionStay), ContactHook> ||
                          !std::is_same_v<decltype(&T::OnCollisionEnd), ContactHook>) {
                hooks |= kHookCollisions;
            }
            using AppHook = void (Component::*)(bool);
            if constexpr (!std::is_same_v<decltype(&T::OnAppPaused), AppHook> ||
                          !std::is_same_v<decltype(&T::OnFocusChanged), AppHook>) {
                hooks |= kHookAppEvents;
            }
        }
        return hooks;
    }

    static const TypeInfo& Build(const char* name) {
        static TypeInfo info;
        info._name = name;
        using Base = typename T::Super;
        if constexpr (!std::is_void_v<Base>) {
            info._base = &Base::StaticType();
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            info._hooks = HooksOf();
            info._fieldOwner = [](void* object) -> void* {
                return static_cast<T*>(static_cast<Component*>(object));
            };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info._createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            info._fieldOwner = [](void* object) -> void* { return static_cast<T*>(static_cast<Asset*>(object)); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info._createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            }
        }
        TypeBuilder builder(info);
        T::Describe(builder);
        return info;
    }
};

} // namespace engine
