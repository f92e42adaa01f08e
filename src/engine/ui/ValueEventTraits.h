#pragma once
// Internal to the UI module: how a ValueEvent field is read from data (as a
// list of calls, like an Event) and copied. Included by the source files that
// describe types with such fields, after Reflect.h.

#include "engine/Reflect.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

template <class T> struct FieldTraits<ui::ValueEvent<T>> {
    static void Read(const Json& j, ui::ValueEvent<T>& out, ReadContext& c) {
        FieldTraits<Event>::Read(j, out.Calls(), c);
    }
    static void Write(const ui::ValueEvent<T>& in, Json& j) { FieldTraits<Event>::Write(in.Calls(), j); }
    static void Copy(const ui::ValueEvent<T>& s, ui::ValueEvent<T>& d, const CloneContext& c) {
        d.RemoveAllListeners();
        FieldTraits<Event>::Copy(s.Calls(), d.Calls(), c);
    }
};

} // namespace engine
