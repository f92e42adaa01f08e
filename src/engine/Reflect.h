/*
 * Turns C++ members into type-erased field descriptions, so that values can be read from data,
 * written back and cloned without the caller knowing their types. A type's Describe hands member
 * pointers to a builder, which stores a name, an accessor and the functions from OpsFor in a
 * TypeInfo; reading, writing and copying fields then start from that TypeInfo. Containers,
 * optionals and records hand their contents to the traits of the inner type, so nested values
 * recurse. Object references may be filled in late through captured addresses, so storage that has
 * been read must stay where it is until the fixups have run.
 */
#pragma once
// How serialised fields are read from data, written back and cloned. Included
// by the source files that describe types (never by headers).
//
//   void Spinner::Describe(engine::TypeBuilder<Spinner>& type) {
//       type.Field("_zRotationPerSecond", &Spinner::_zRotationPerSecond)
//           .Field("_teeth", &Spinner::_teeth, engine::FieldRange(1, 64))
//           .Operation("TurnOn", &Spinner::TurnOn);
//   }
//   ENGINE_DEFINE_TYPE(Spinner)
//
// Plain records declare `static void Describe(engine::FieldListBuilder<R>&)` and
// can then be fields themselves. Each field type has FieldTraits: Read from a
// DataNode, Write to a DataWriter, Copy for clones.

#include "Assets.h"
#include "Color.h"
#include "Component.h"
#include "Curve.h"
#include "Data.h"
#include "DataError.h"
#include "Enums.h"
#include "Event.h"
#include "Handle.h"
#include "OrderedMap.h"
#include "Quaternion.h"
#include "Rect.h"
#include "SceneObject.h"
#include "TypeInfo.h"
#include "Vector.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Where reading is: for error messages and for references that can only be
// resolved once every object of the file exists.
class ReadContext {
public:
    std::string file;
    std::string objectPath;
    // Works as a stack: the container traits push "[i]" before reading an entry and pop it
    // afterwards, so a nested failure can name the exact entry.
    std::vector<std::string> fieldPath;
    // Resolves "Root/Child" paths and "#id" names within the file being read.
    std::function<SceneObject*(const std::string& reference)> resolveObject;
    // Pending work can hold the address of the field it will fill, as the Ref traits do.
    // Destroying or moving an object, or resizing a list, between reading and RunFixups would
    // leave such an address dangling.
    std::vector<std::function<void()>> fixups;
    // The limits of the field being read (its numbers and list lengths).
    const FieldOptions* options = nullptr;

    // Does not return, so the traits use it as a guard: code after a failed check can rely on the
    // condition that was checked.
    [[noreturn]] void Fail(const std::string& problem) const;
    std::string FieldText() const;
    // Runs `resolve` after all objects exist, with this position kept for errors.
    void Defer(std::function<void(const ReadContext&)> resolve);
    void RunFixups();
};

// Pairs originals with their copies while a group of objects is cloned. Both maps must hold their
// pairs before references are copied, because a pointer that is not found is taken to lie outside
// the group.
class CloneContext {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    // Falls back to the source itself when there is no copy. If a door and its handle are cloned
    // together, the new door refers to the new handle, while its reference to a lamp elsewhere
    // still names the same lamp.
    SceneObject* Map(SceneObject* source) const {
        const auto it = objects.find(source);
        return it == objects.end() ? source : it->second;
    }
    // Looks up by the Component address, so a pointer to a derived type has to be converted to
    // Component* first.
    Component* Map(Component* source) const {
        const auto it = components.find(source);
        return it == components.end() ? source : it->second;
    }
};

// The untyped face of FieldTraits. The void pointers must address a value of exactly the type the
// table was made for, since the functions cast them back without a check.
struct FieldOps {
    void (*read)(const DataNode& data, void* member, ReadContext& context);
    void (*write)(const void* member, DataWriter data);
    void (*copy)(const void* source, void* destination, const CloneContext& context);
};

// The second parameter gives enable_if a place to select whole families such as enums or integers.
// A field type that matches no specialisation stops at compile time, when OpsFor needs its
// functions.
template <class T, class Enable = void>
struct FieldTraits; // specialised per field type below

// Builds one table per field type. The lambdas capture nothing, so they convert to plain function
// pointers, and the table is static, so a FieldDesc can keep its address without owning it.
template <class T>
const FieldOps* OpsFor() {
    static const FieldOps ops{
        [](const DataNode& j, void* m, ReadContext& c) { FieldTraits<T>::Read(j, *static_cast<T*>(m), c); },
        [](const void* m, DataWriter j) { FieldTraits<T>::Write(*static_cast<const T*>(m), j); },
        [](const void* s, void* d, const CloneContext& c) {
            FieldTraits<T>::Copy(*static_cast<const T*>(s), *static_cast<T*>(d), c);
        }};
    return &ops;
}

namespace detail {
// "[i]" for error messages (built without operator+, which g++ 12 warns about falsely).
std::string IndexText(std::size_t index);
// Numbers checked against their C++ type and the field's declared range.
std::int64_t ReadSigned(const DataNode& j, const ReadContext& c, std::int64_t lowest, std::int64_t highest);
// Takes no lower limit from the caller because the type's own lowest value is zero.
std::uint64_t ReadUnsigned(const DataNode& j, const ReadContext& c, std::uint64_t highest);
double ReadFloating(const DataNode& j, const ReadContext& c, double highest);
// A list's length checked against the field's limit.
void CheckCount(const DataNode& j, const ReadContext& c);
std::int64_t ReadEnumValue(const DataNode& j, const EnumTable& table, const ReadContext& c, std::int64_t lowest,
                           std::int64_t highest);
void WriteEnumValue(std::int64_t value, const EnumTable& table, DataWriter j);
} // namespace detail

// ---------------------------------------------------------------- enums

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    // Passes the limits of the underlying type along, so a number that does not fit can be refused
    // before the cast. An enum over std::uint8_t gives 0 to 255, one over std::int8_t gives -128
    // to 127, and one over std::uint64_t has its upper limit cut to the largest std::int64_t.
    static void Read(const DataNode& j, T& out, ReadContext& c) {
        using Underlying = std::underlying_type_t<T>;
        // Unsigned 64-bit enums are read within the signed range: no data names such values.
        constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<Underlying>::max()) >
                                         static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                     ? std::numeric_limits<std::int64_t>::max()
                                     : static_cast<std::int64_t>(std::numeric_limits<Underlying>::max());
        out = static_cast<T>(detail::ReadEnumValue(
            j, detail::EnumTableOf<T>(), c, static_cast<std::int64_t>(std::numeric_limits<Underlying>::min()),
            highest));
    }
    static void Write(const T& in, DataWriter j) {
        detail::WriteEnumValue(static_cast<std::int64_t>(in), detail::EnumTableOf<T>(), j);
    }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

// ---------------------------------------------------------------- scalars

template <>
struct FieldTraits<bool> {
    static void Read(const DataNode& j, bool& out, ReadContext& c);
    static void Write(const bool& in, DataWriter j) { j.SetBool(in); }
    static void Copy(const bool& s, bool& d, const CloneContext&) { d = s; }
};

// bool is left out because it counts as integral but has traits of its own. The character types
// stay in, so a char field is handled as a number and not as text.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const DataNode& j, T& out, ReadContext& c) {
        if constexpr (std::is_signed_v<T>) {
            // The limits of T go in with the call, so the range is checked on the wide value
            // before it is narrowed. For std::int8_t they are -128 and 127; casting first would
            // turn 300 into 44 and hide the mistake.
            out = static_cast<T>(
                detail::ReadSigned(j, c, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else {
            out = static_cast<T>(detail::ReadUnsigned(j, c, std::numeric_limits<T>::max()));
        }
    }
    static void Write(const T& in, DataWriter j) {
        if constexpr (std::is_signed_v<T>) {
            j.SetInteger(in);
        } else {
            j.SetUnsigned(in);
        }
    }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const DataNode& j, T& out, ReadContext& c) {
        // The value arrives as a double, so the largest T is passed as the limit. For a float
        // field, 1e300 is a valid double but lies beyond the float range, and has to be caught
        // before the cast.
        out = static_cast<T>(detail::ReadFloating(j, c, static_cast<double>(std::numeric_limits<T>::max())));
    }
    static void Write(const T& in, DataWriter j) { j.SetNumber(static_cast<double>(in)); }
    static void Copy(const T& s, T& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const DataNode& j, std::string& out, ReadContext& c);
    static void Write(const std::string& in, DataWriter j) { j.SetString(in); }
    static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

// Declares the traits of a value type whose assignment is already a full copy, so cloning needs no
// context. Read and Write are declared without a body, so a type added to the list also needs both
// defined in a source file.
#define ENGINE_PLAIN_TRAITS(Type)                                                                                  \
    template <>                                                                                                    \
    struct FieldTraits<Type> {                                                                                     \
        static void Read(const DataNode& j, Type& out, ReadContext& c);                                            \
        static void Write(const Type& in, DataWriter j);                                                           \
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
void ReadObjectReference(const DataNode& j, ReadContext& c,
                         std::function<void(SceneObject*, const ReadContext&)> assign);
void WriteObjectReference(const SceneObject* target, DataWriter j);
// Loads the asset a field names (null for null).
Asset* ReadAssetPath(const DataNode& j, const TypeInfo& type, const ReadContext& c);
} // namespace detail

// References to scene objects and components. In data both are references to an object; a
// component is found again from its type once that object is known.
template <class T>
struct FieldTraits<Ref<T>> {
    static_assert(!std::is_const_v<T>, "fields refer to objects and components they may change");
    static void Read(const DataNode& j, Ref<T>& out, ReadContext& c) {
        // Cleared at once, so the field does not keep an earlier target while the new one is
        // waiting to be resolved.
        out.Reset();
        // The callback holds the address of the field, not a copy, and may run long after this
        // function has returned. The field must therefore still exist at the same address by then.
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
                    // Reports through the context handed to the callback, because by the time a
                    // deferred reference resolves, the reader's own context may have moved on to
                    // another field.
                    at.Fail("object '" + object->Path() + "' has no " + T::StaticType().Name());
                }
                out = component;
            }
        });
    }
    // A component is written as the object it sits on, with nothing in the data about the
    // component itself; Read relies on the field's type to pick it out.
    static void Write(const Ref<T>& in, DataWriter j) {
        const T* target = in.Get();
        if constexpr (std::is_same_v<T, SceneObject>) {
            detail::WriteObjectReference(target, j);
        } else {
            detail::WriteObjectReference(target != nullptr ? &target->Object() : nullptr, j);
        }
    }
    // Redirects the reference to the copy when its target was cloned too, and otherwise keeps the
    // original target. Copying the handle alone would leave a clone pointing into the object it
    // was made from.
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneContext& c) {
        T* target = s.Get();
        if (target == nullptr) {
            d = s; // keeps a stale handle stale
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            d = c.Map(target);
        } else {
            // The map pairs each component with its copy, of the same type.
            d = static_cast<T*>(c.Map(static_cast<Component*>(target)));
        }
    }
};

// An asset is written as its path, or as null when the reference is empty. Cloning copies the
// reference, so the clone uses the same asset and not a duplicate of it.
template <class T>
struct FieldTraits<AssetRef<T>> {
    static void Read(const DataNode& j, AssetRef<T>& out, ReadContext& c) {
        // The downcast from Asset is unchecked here, so it depends on ReadAssetPath returning an
        // asset of the type passed to it, or null.
        out = AssetRef<T>(static_cast<T*>(detail::ReadAssetPath(j, T::StaticType(), c)));
    }
    static void Write(const AssetRef<T>& in, DataWriter j) {
        if (in) {
            j.SetString(in.Path());
        } else {
            j.SetNull();
        }
    }
    static void Copy(const AssetRef<T>& s, AssetRef<T>& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Event> {
    static void Read(const DataNode& j, Event& out, ReadContext& c);
    static void Write(const Event& in, DataWriter j);
    static void Copy(const Event& s, Event& d, const CloneContext& c);
};

// Events that carry a value (a toggle's state, a slider's value) keep their
// designer-wired calls in an Event; in data they are that list of calls.
template <class T>
concept WiredEvent = !std::is_same_v<T, Event> && requires(T& event, const T& constEvent) {
    { event.Calls() } -> std::same_as<Event&>;
    { constEvent.Calls() } -> std::same_as<const Event&>;
    event.RemoveAllListeners();
};

// Reads and writes the inner Event, so in data such a field looks the same as a plain Event.
// Listeners added from code are not part of what is written.
template <WiredEvent T>
struct FieldTraits<T> {
    static void Read(const DataNode& j, T& out, ReadContext& c) { FieldTraits<Event>::Read(j, out.Calls(), c); }
    static void Write(const T& in, DataWriter j) { FieldTraits<Event>::Write(in.Calls(), j); }
    static void Copy(const T& s, T& d, const CloneContext& c) {
        // Clears the destination before the calls are copied in, so the clone does not keep
        // listeners it had already. Doing this afterwards could also drop what was just copied.
        d.RemoveAllListeners();
        FieldTraits<Event>::Copy(s.Calls(), d.Calls(), c);
    }
};

// ---------------------------------------------------------------- containers

template <class E>
struct FieldTraits<std::vector<E>> {
    static void Read(const DataNode& j, std::vector<E>& out, ReadContext& c) {
        if (!j.IsArray()) {
            c.Fail("expected a list, got " + j.Dump());
        }
        // Checked before the resize, so a list over the field's limit fails before memory is set
        // aside for its entries.
        detail::CheckCount(j, c);
        // Sized once before reading so deferred references keep valid addresses.
        out.clear();
        // Clearing first makes every entry a fresh default value. Resizing alone would let the old
        // entries show through wherever the data leaves something out.
        out.resize(j.Size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<E>::Read(j[i], out[i], c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const std::vector<E>& in, DataWriter j) {
        j.SetArray(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            FieldTraits<E>::Write(in[i], j.Element(i));
        }
    }
    // Copies entry by entry and not with a plain assignment, because entries may hold references
    // that must be redirected or records that must be duplicated.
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
    // The length is part of the C++ type, so the data must have exactly N entries and the field's
    // count limit is not consulted. Entries are read over their present values, without the reset
    // that a vector gets.
    static void Read(const DataNode& j, std::array<E, N>& out, ReadContext& c) {
        if (!j.IsArray() || j.Size() != N) {
            c.Fail("expected a list of " + std::to_string(N) + " entries, got " + j.Dump());
        }
        for (std::size_t i = 0; i < N; ++i) {
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<E>::Read(j[i], out[i], c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const std::array<E, N>& in, DataWriter j) {
        j.SetArray(N);
        for (std::size_t i = 0; i < N; ++i) {
            FieldTraits<E>::Write(in[i], j.Element(i));
        }
    }
    static void Copy(const std::array<E, N>& s, std::array<E, N>& d, const CloneContext& c) {
        for (std::size_t i = 0; i < N; ++i) {
            FieldTraits<E>::Copy(s[i], d[i], c);
        }
    }
};

// A value that may be left out; in data, null means none.
template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(const DataNode& j, std::optional<T>& out, ReadContext& c) {
        if (j.IsNull()) {
            out.reset();
            return;
        }
        // The inner traits fill an existing object, so a default value is created first; T must be
        // default constructible. Null has been dealt with above and does not reach the inner Read.
        out.emplace();
        FieldTraits<T>::Read(j, *out, c);
    }
    static void Write(const std::optional<T>& in, DataWriter j) {
        if (!in) {
            j.SetNull();
            return;
        }
        FieldTraits<T>::Write(*in, j);
    }
    static void Copy(const std::optional<T>& s, std::optional<T>& d, const CloneContext& c) {
        if (!s) {
            d.reset();
            return;
        }
        // Replaces any value the destination held with a fresh one, so the inner Copy does not
        // start from leftovers.
        d.emplace();
        FieldTraits<T>::Copy(*s, *d, c);
    }
};

namespace detail {
// An entry {"type": "Kind", <fields>} of a kind registered with `base`; null
// reads as none.
std::unique_ptr<PolymorphicRecord> ReadKind(const DataNode& j, const TypeInfo& base, ReadContext& c);
void WriteKind(const PolymorphicRecord* record, DataWriter j);
// A copy of the same kind that owns copies of everything inside.
std::unique_ptr<PolymorphicRecord> CopyKind(const PolymorphicRecord* record, const CloneContext& c);
} // namespace detail

// A record of any kind registered with B (see PolymorphicRecord in TypeInfo.h).
template <class B>
    requires std::is_base_of_v<PolymorphicRecord, B>
struct FieldTraits<std::unique_ptr<B>> {
    static void Read(const DataNode& j, std::unique_ptr<B>& out, ReadContext& c) {
        // ReadKind finishes before reset runs, so a failed read leaves the old record in place; on
        // success reset deletes it. Release hands ownership straight to the field, and the
        // downcast relies on the kind being one registered with B.
        out.reset(static_cast<B*>(detail::ReadKind(j, B::StaticType(), c).release()));
    }
    static void Write(const std::unique_ptr<B>& in, DataWriter j) { detail::WriteKind(in.get(), j); }
    static void Copy(const std::unique_ptr<B>& s, std::unique_ptr<B>& d, const CloneContext& c) {
        // Makes a separate record, so original and clone do not share one owner. The pointer from
        // CopyKind changes hands as in Read.
        d.reset(static_cast<B*>(detail::CopyKind(s.get(), c).release()));
    }
};

// Stored as a list of key and value pairs instead of a data object, which keeps the order of
// entries and lets keys be of any type with traits, not just text.
template <class K, class V>
struct FieldTraits<OrderedMap<K, V>> {
    static void Read(const DataNode& j, OrderedMap<K, V>& out, ReadContext& c) {
        if (!j.IsArray()) {
            c.Fail("expected a list of {\"key\", \"value\"} entries, got " + j.Dump());
        }
        detail::CheckCount(j, c);
        // Works on the entry list directly, so this function itself has to keep the keys unique.
        // The list is sized once, because values read into it may leave deferred references to
        // their addresses.
        auto& entries = out.Entries();
        entries.clear();
        entries.resize(j.Size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DataNode entry = j[i];
            if (!entry.IsObject() || !entry.Has("key") || !entry.Has("value")) {
                // The index is spelled out in the message because it has not been pushed onto the
                // field path yet.
                c.Fail("entry " + std::to_string(i) + " needs \"key\" and \"value\"");
            }
            c.fieldPath.push_back(detail::IndexText(i));
            FieldTraits<K>::Read(entry.Member("key"), entries[i].first, c);
            // Compares the new key with those before it, before its value is read. The cost grows
            // with the square of the length: 100 distinct keys take 4950 comparisons.
            for (std::size_t k = 0; k < i; ++k) {
                if (entries[k].first == entries[i].first) {
                    c.Fail("duplicate key " + entry.Member("key").Dump());
                }
            }
            FieldTraits<V>::Read(entry.Member("value"), entries[i].second, c);
            c.fieldPath.pop_back();
        }
    }
    static void Write(const OrderedMap<K, V>& in, DataWriter j) {
        j.SetArray(in.Size());
        for (std::size_t i = 0; i < in.Size(); ++i) {
            DataWriter entry = j.Element(i);
            FieldTraits<K>::Write(in.Entries()[i].first, entry.Member("key"));
            FieldTraits<V>::Write(in.Entries()[i].second, entry.Member("value"));
        }
    }
    static void Copy(const OrderedMap<K, V>& s, OrderedMap<K, V>& d, const CloneContext& c) {
        // The keys are copied through their traits without another uniqueness check, and the order
        // of the source is kept.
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
    // Fills the given TypeInfo in place and keeps only a reference, so the TypeInfo has to outlive
    // the builder.
    explicit FieldListBuilder(TypeInfo& info) : _info(info) {}

    // Adds one field after those already described. M is deduced from the member pointer and
    // selects the traits, so changing a member's C++ type also changes how its data is read.
    template <class M, class C>
    FieldListBuilder& Field(const char* name, M C::*member, FieldOptions options = {}) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described type");
        // Hides the member pointer behind FieldAccess, so fields of different types fit in one
        // list. Get expects the address of the T itself; an address of a base such as Component
        // must go through _fieldOwner first.
        struct Access final : FieldAccess {
            M C::*pointer;
            explicit Access(M C::*p) : pointer(p) {}
            void* Get(void* owner) const override { return &(static_cast<T*>(owner)->*pointer); }
        };
        FieldDesc desc;
        desc.name = name;
        desc.ops = OpsFor<M>();
        desc.access = std::make_unique<Access>(member);
        desc.options = options;
        _info._fields.push_back(std::move(desc));
        return *this;
    }

protected:
    TypeInfo& _info;
};

namespace detail {
// Whether fields data leaves out must be checked: a fresh object must get its
// required fields, changes to a copy of a template need not repeat them.
enum class Presence { CheckRequired, ChangesOnly };
// Reads the members of a data object into fields described by `type` (and its
// bases); unknown members are errors.
void ReadFields(const TypeInfo& type, void* object, const DataNode& data, ReadContext& context,
                std::initializer_list<const char*> reservedKeys = {},
                Presence presence = Presence::CheckRequired);
void WriteFields(const TypeInfo& type, const void* object, DataWriter data);
void CopyFields(const TypeInfo& type, const void* source, void* destination, const CloneContext& context);
} // namespace detail

// Asks for a Describe that accepts a FieldListBuilder. One that takes a TypeBuilder does not
// qualify, so components described that way cannot be embedded as plain records.
template <class T>
concept DescribedRecord = requires(FieldListBuilder<T>& builder) { T::Describe(builder); };

// Describes a record on first use and returns the same TypeInfo from then on. Describing a field
// stores just the functions from OpsFor and does not call RecordType for the field's type, so a
// record may hold a list of its own type without re-entering this initialisation.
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
    static void Read(const DataNode& j, T& out, ReadContext& c) {
        if (!j.IsObject()) {
            c.Fail("expected an object, got " + j.Dump());
        }
        detail::ReadFields(RecordType<T>(), &out, j, c);
    }
    static void Write(const T& in, DataWriter j) { detail::WriteFields(RecordType<T>(), &in, j); }
    static void Copy(const T& s, T& d, const CloneContext& c) { detail::CopyFields(RecordType<T>(), &s, &d, c); }
};

namespace detail {
// The parameter type of the method decides the conversion, not the kind of value in the argument.
// bool is tested ahead of the integers because it is integral as well.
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

// Splits a method pointer into its parameter types. The specialisations cover non-const and const
// methods; a noexcept method has a different type and matches neither, so it fails to compile.
template <class T, class Method>
struct MethodInvoker;

template <class T, class C, class R, class... Args>
struct MethodInvoker<T, R (C::*)(Args...)> {
    static_assert(sizeof...(Args) <= 1, "operations called by name take at most one argument");
    // A method without parameters ignores the argument, and any return value is dropped. C may be
    // a base of T, which lets a type offer a method it inherits.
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

    // Hides the base version in order to return a TypeBuilder; with the base's return type, a call
    // to Operation could not follow Field in the same chain.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member, FieldOptions options = {}) {
        FieldListBuilder<T>::Field(name, member, options);
        return *this;
    }

    template <class Method>
    TypeBuilder& Operation(const char* name, Method method) {
        // Qualified because inside this class the bare name means this method and not the engine's
        // type.
        engine::Operation op;
        op.name = name;
        // Keeps the method pointer by value, so it outlives the builder. The cast to T is
        // unchecked: the operation must be invoked on a component that really is a T.
        op.invoke = [method](Component& component, const CallArg& arg) {
            detail::MethodInvoker<T, Method>::Call(static_cast<T&>(component), method, arg);
        };
        this->_info._operations.push_back(std::move(op));
        return *this;
    }

    // Which hooks T overrides: a hook T does not override still has Component's type.
    static constexpr std::uint32_t HooksOf() {
        // The test works because &T::OnFrame has the type of the class that declares the method.
        // If a base of T overrides OnFrame, the type names that base and not Component, so T gets
        // the bit too. Hooks that share a bit need just one override: OnTriggerEnd alone sets
        // kHookTriggers.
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

    // Fills the one static TypeInfo of T and must run once per type, because Describe appends: a
    // second call would list the fields and operations twice.
    static const TypeInfo& Build(const char* name) {
        static TypeInfo info;
        info._name = name;
        using Base = typename T::Super;
        if constexpr (!std::is_void_v<Base>) {
            // Asking the base for its type here links the two descriptions. T's own entry lists
            // what T describes, and inherited fields are reached through this pointer; a Super of
            // void ends the chain.
            info._base = &Base::StaticType();
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            info._hooks = HooksOf();
            // Turns an untyped Component address into the T address that the field accessors
            // expect. The two can differ under multiple inheritance, so the step through
            // Component* must stay, and the void pointer must have been made from a Component*.
            info._fieldOwner = [](void* object) -> void* {
                return static_cast<T*>(static_cast<Component*>(object));
            };
            // Without a factory a type can still be described and serve as a base. Abstract types
            // and those that need constructor arguments are left this way.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info._createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            // As for components, but the untyped pointer must have been made from an Asset*.
            info._fieldOwner = [](void* object) -> void* { return static_cast<T*>(static_cast<Asset*>(object)); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info._createAsset = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
            }
        } else if constexpr (std::is_base_of_v<PolymorphicRecord, T>) {
            info._fieldOwner = [](void* object) -> void* {
                return static_cast<T*>(static_cast<PolymorphicRecord*>(object));
            };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info._createRecord = []() -> std::unique_ptr<PolymorphicRecord> { return std::make_unique<T>(); };
            }
        }
        TypeBuilder builder(info);
        // T needs its own Describe: one inherited from a base that takes a TypeBuilder of that
        // base does not accept this builder, so forgetting it is a compile error.
        T::Describe(builder);
        return info;
    }
};

} // namespace engine
