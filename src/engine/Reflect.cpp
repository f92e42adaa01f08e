#include "Reflect.h"

#include "Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

DataError::DataError(std::string file, std::string objectPath, std::string field, std::string problem)
    : std::runtime_error(file + (objectPath.empty() ? std::string() : ": object '" + objectPath + "'") +
                         (field.empty() ? std::string() : ": field '" + field + "'") + ": " + problem),
      _file(std::move(file)), _objectPath(std::move(objectPath)), _field(std::move(field)) {}

DataError::DataError(std::string message) : std::runtime_error(std::move(message)) {}

// ---------------------------------------------------------------- context

std::string ReadContext::FieldText() const {
    std::string text;
    for (const std::string& part : fieldPath) {
        if (!text.empty() && part.front() != '[') {
            text += '.';
        }
        text += part;
    }
    return text;
}

void ReadContext::Fail(const std::string& problem) const { throw DataError(file, objectPath, FieldText(), problem); }

void ReadContext::Defer(std::function<void(const ReadContext&)> resolve) {
    // Keep where we are so a failure later still names the right place.
    ReadContext at;
    at.file = file;
    at.objectPath = objectPath;
    at.fieldPath = fieldPath;
    at.resolveObject = resolveObject;
    fixups.push_back([at = std::move(at), resolve = std::move(resolve)] { resolve(at); });
}

void ReadContext::RunFixups() {
    // Fixups may add fixups (nothing does today, but stay safe).
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        auto fixup = std::move(fixups[i]);
        fixup();
    }
    fixups.clear();
}

// ---------------------------------------------------------------- helpers

static float Number(const Json& j, const ReadContext& c, const char* what) {
    if (!j.is_number()) {
        c.Fail(std::string("expected a number for ") + what + ", got " + j.dump());
    }
    return j.get<float>();
}

static std::vector<float> Numbers(const Json& j, const ReadContext& c, std::size_t least, std::size_t most) {
    if (!j.is_array() || j.size() < least || j.size() > most) {
        c.Fail("expected a list of " + std::to_string(least) +
               (most != least ? " to " + std::to_string(most) : std::string()) + " numbers, got " + j.dump());
    }
    std::vector<float> out;
    for (const Json& v : j) {
        out.push_back(Number(v, c, "an entry"));
    }
    return out;
}

void FieldTraits<bool>::Read(const Json& j, bool& out, ReadContext& c) {
    if (!j.is_boolean()) {
        c.Fail("expected true or false, got " + j.dump());
    }
    out = j.get<bool>();
}

void FieldTraits<std::string>::Read(const Json& j, std::string& out, ReadContext& c) {
    if (!j.is_string()) {
        c.Fail("expected text, got " + j.dump());
    }
    out = j.get<std::string>();
}

void FieldTraits<Vector2>::Read(const Json& j, Vector2& out, ReadContext& c) {
    if (j.is_object()) {
        out = {Number(j.value("x", Json(0)), c, "x"), Number(j.value("y", Json(0)), c, "y")};
        return;
    }
    const auto v = Numbers(j, c, 2, 2);
    out = {v[0], v[1]};
}
void FieldTraits<Vector2>::Write(const Vector2& in, Json& j) { j = Json::array({in.x, in.y}); }

void FieldTraits<Vector3>::Read(const Json& j, Vector3& out, ReadContext& c) {
    if (j.is_object()) {
        out = {Number(j.value("x", Json(0)), c, "x"), Number(j.value("y", Json(0)), c, "y"),
               Number(j.value("z", Json(0)), c, "z")};
        return;
    }
    const auto v = Numbers(j, c, 2, 3);
    out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
}
void FieldTraits<Vector3>::Write(const Vector3& in, Json& j) { j = Json::array({in.x, in.y, in.z}); }

void FieldTraits<Quaternion>::Read(const Json& j, Quaternion& out, ReadContext& c) {
    // A number is degrees about the depth axis; a list is Euler degrees.
    if (j.is_number()) {
        out = Quaternion::Euler(0, 0, j.get<float>());
        return;
    }
    if (j.is_object()) {
        out = Quaternion(Number(j.value("x", Json(0)), c, "x"), Number(j.value("y", Json(0)), c, "y"),
                         Number(j.value("z", Json(0)), c, "z"), Number(j.value("w", Json(1)), c, "w"))
                  .Normalized();
        return;
    }
    const auto v = Numbers(j, c, 3, 3);
    out = Quaternion::Euler(v[0], v[1], v[2]);
}
void FieldTraits<Quaternion>::Write(const Quaternion& in, Json& j) {
    const Vector3 e = in.EulerAngles();
    j = Json::array({e.x, e.y, e.z});
}

void FieldTraits<Color>::Read(const Json& j, Color& out, ReadContext& c) {
    if (j.is_string()) {
        const auto parsed = Color::ParseHtml(j.get<std::string>());
        if (!parsed) {
            c.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        }
        out = *parsed;
        return;
    }
    const auto v = Numbers(j, c, 3, 4);
    out = {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}
static std::string HashHex(const Color& c) {
    // Built by insert: g++ 12 warns falsely about "#" + std::string here.
    std::string text = c.ToHex();
    text.insert(text.begin(), '#');
    return text;
}
void FieldTraits<Color>::Write(const Color& in, Json& j) { j = HashHex(in); }

void FieldTraits<Rect>::Read(const Json& j, Rect& out, ReadContext& c) {
    const auto v = Numbers(j, c, 4, 4);
    out = {v[0], v[1], v[2], v[3]};
}
void FieldTraits<Rect>::Write(const Rect& in, Json& j) { j = Json::array({in.x, in.y, in.width, in.height}); }

void FieldTraits<Curve>::Read(const Json& j, Curve& out, ReadContext& c) {
    // "linear" (the default line), "easeInOut", or keys [time, value] or
    // [time, value, inTangent, outTangent]. Keys without tangents get the
    // slopes of their neighbouring segments, so such a curve is piecewise linear.
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "linear") {
            out = Curve();
        } else if (name == "easeInOut") {
            out = Curve::EaseInOut(0, 0, 1, 1);
        } else {
            c.Fail("unknown curve '" + name + "' (use \"linear\", \"easeInOut\" or a list of keys)");
        }
        return;
    }
    if (!j.is_array() || j.empty()) {
        c.Fail("expected a list of curve keys, got " + j.dump());
    }
    std::vector<Keyframe> keys;
    std::vector<bool> hasTangents;
    for (const Json& k : j) {
        const auto v = Numbers(k, c, 2, 4);
        if (v.size() == 3) {
            c.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        }
        keys.push_back({v[0], v[1], v.size() == 4 ? v[2] : 0.0f, v.size() == 4 ? v[3] : 0.0f});
        hasTangents.push_back(v.size() == 4);
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].time < keys[i - 1].time) {
            c.Fail("curve keys must be in time order");
        }
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (hasTangents[i]) {
            continue;
        }
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = keys[b].time - keys[a].time;
            return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0.0f);
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : keys[i].inTangent;
    }
    out = Curve(std::move(keys));
}
void FieldTraits<Curve>::Write(const Curve& in, Json& j) {
    j = Json::array();
    for (const Keyframe& k : in.Keys()) {
        j.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    }
}

void FieldTraits<Gradient>::Read(const Json& j, Gradient& out, ReadContext& c) {
    if (j.is_string()) {
        Color colour;
        FieldTraits<Color>::Read(j, colour, c);
        out = Gradient({{colour, 0.0f}, {colour, 1.0f}}, {{colour.a, 0.0f}, {colour.a, 1.0f}});
        return;
    }
    if (!j.is_object()) {
        c.Fail("expected a gradient {\"colors\": [[t, \"#hex\"]...], \"alphas\": [[t, a]...]}, got " + j.dump());
    }
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    for (const Json& k : j.value("colors", Json::array())) {
        if (!k.is_array() || k.size() != 2) {
            c.Fail("a gradient colour key is [time, colour]");
        }
        Color colour;
        FieldTraits<Color>::Read(k[1], colour, c);
        colours.push_back({colour, Number(k[0], c, "a key time")});
    }
    for (const Json& k : j.value("alphas", Json::array())) {
        const auto v = Numbers(k, c, 2, 2);
        alphas.push_back({v[1], v[0]});
    }
    const std::string mode = j.value("mode", std::string("blend"));
    if (mode != "blend" && mode != "fixed") {
        c.Fail("gradient mode is \"blend\" or \"fixed\"");
    }
    if (alphas.empty()) {
        alphas = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    }
    out = Gradient(std::move(colours), std::move(alphas), mode == "fixed" ? Gradient::Mode::Fixed : Gradient::Mode::Blend);
}
void FieldTraits<Gradient>::Write(const Gradient& in, Json& j) {
    j = Json::object();
    for (const auto& k : in.ColorKeys()) {
        j["colors"].push_back(Json::array({k.time, HashHex(k.color)}));
    }
    for (const auto& k : in.AlphaKeys()) {
        j["alphas"].push_back(Json::array({k.time, k.alpha}));
    }
    j["mode"] = in.BlendMode() == Gradient::Mode::Fixed ? "fixed" : "blend";
}

void FieldTraits<CallArg>::Read(const Json& j, CallArg& out, ReadContext& c) {
    if (j.is_null()) {
        out = std::monostate{};
    } else if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        out = j.get<int>();
    } else if (j.is_number()) {
        out = j.get<float>();
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        c.Fail("an argument is nothing, true/false, a number or text");
    }
}
void FieldTraits<CallArg>::Write(const CallArg& in, Json& j) {
    std::visit(
        [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                j = nullptr;
            } else {
                j = v;
            }
        },
        in);
}

// ---------------------------------------------------------------- enums

namespace detail {

std::string IndexText(std::size_t index) {
    std::string text = std::to_string(index);
    text.insert(text.begin(), '[');
    text.push_back(']');
    return text;
}

std::int64_t ReadEnumValue(const Json& j, const EnumTable& table, const ReadContext& c) {
    auto byName = [&](const std::string& name) -> std::int64_t {
        for (const auto& [value, n] : table.names) {
            if (n == name) {
                return value;
            }
        }
        std::string known;
        for (const auto& entry : table.names) {
            known += (known.empty() ? "" : ", ") + entry.second;
        }
        c.Fail("unknown value '" + name + "'" + (known.empty() ? std::string() : " (one of " + known + ")"));
    };
    if (j.is_number_integer()) {
        return j.get<std::int64_t>();
    }
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (table.flags && text.find('|') != std::string::npos) {
            std::int64_t value = 0;
            std::size_t start = 0;
            while (start <= text.size()) {
                const auto bar = text.find('|', start);
                std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
                part.erase(0, part.find_first_not_of(' '));
                part.erase(part.find_last_not_of(' ') + 1);
                value |= byName(part);
                if (bar == std::string::npos) {
                    break;
                }
                start = bar + 1;
            }
            return value;
        }
        return byName(text);
    }
    if (j.is_array() && table.flags) {
        std::int64_t value = 0;
        for (const Json& part : j) {
            if (!part.is_string()) {
                c.Fail("flag lists hold names");
            }
            value |= byName(part.get<std::string>());
        }
        return value;
    }
    c.Fail("expected a name or a number, got " + j.dump());
}

void WriteEnumValue(std::int64_t value, const EnumTable& table, Json& j) {
    for (const auto& [v, name] : table.names) {
        if (v == value) {
            j = name;
            return;
        }
    }
    j = value;
}

// ---------------------------------------------------------------- references

void ReadObjectReference(const Json& j, ReadContext& c, std::function<void(SceneObject*, const ReadContext&)> assign) {
    if (j.is_null()) {
        assign(nullptr, c);
        return;
    }
    if (j.is_object()) {
        if (!j.contains("template") || !j["template"].is_string() || j.size() != 1) {
            c.Fail("an object reference is a path, \"#id\", null or {\"template\": \"path\"}");
        }
        SceneObject* root = nullptr;
        try {
            root = Assets::LoadTemplate(j["template"].get<std::string>());
        } catch (const DataError& e) {
            c.Fail(e.what());
        }
        assign(root, c);
        return;
    }
    if (!j.is_string()) {
        c.Fail("an object reference is a path, \"#id\", null or {\"template\": \"path\"}, got " + j.dump());
    }
    const std::string reference = j.get<std::string>();
    c.Defer([reference, assign = std::move(assign)](const ReadContext& at) {
        SceneObject* object = at.resolveObject ? at.resolveObject(reference) : nullptr;
        if (object == nullptr) {
            at.Fail("no object '" + reference + "' in this file");
        }
        assign(object, at);
    });
}

// ---------------------------------------------------------------- field lists

static std::vector<const TypeInfo*> Chain(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        chain.push_back(t);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void ReadFields(const TypeInfo& type, void* object, const Json& json, ReadContext& context,
                std::initializer_list<const char*> reservedKeys) {
    const auto chain = Chain(type);
    for (const auto& [key, value] : json.items()) {
        if (std::find_if(reservedKeys.begin(), reservedKeys.end(), [&](const char* r) { return key == r; }) !=
            reservedKeys.end()) {
            continue;
        }
        const FieldDesc* field = nullptr;
        const TypeInfo* owner = nullptr;
        for (const TypeInfo* t : chain) {
            for (const FieldDesc& f : t->OwnFields()) {
                if (f.name == key) {
                    field = &f;
                    owner = t;
                }
            }
        }
        context.fieldPath.push_back(key);
        if (field == nullptr) {
            context.Fail("unknown field on " + (type.Name().empty() ? std::string("record") : type.Name()));
        }
        field->ops->read(value, field->access->Get(owner->FieldOwner(object)), context);
        context.fieldPath.pop_back();
    }
}

void WriteFields(const TypeInfo& type, const void* object, Json& json) {
    if (!json.is_object()) {
        json = Json::object();
    }
    for (const TypeInfo* t : Chain(type)) {
        for (const FieldDesc& f : t->OwnFields()) {
            void* owner = t->FieldOwner(const_cast<void*>(object));
            f.ops->write(f.access->Get(owner), json[f.name]);
        }
    }
}

void CopyFields(const TypeInfo& type, const void* source, void* destination, const CloneContext& context) {
    for (const TypeInfo* t : Chain(type)) {
        for (const FieldDesc& f : t->OwnFields()) {
            const void* from = f.access->Get(t->FieldOwner(const_cast<void*>(source)));
            void* to = f.access->Get(t->FieldOwner(destination));
            f.ops->copy(from, to, context);
        }
    }
}

} // namespace detail

// ---------------------------------------------------------------- events

void FieldTraits<Event>::Read(const Json& j, Event& out, ReadContext& c) {
    if (!j.is_array()) {
        c.Fail("an event is a list of {\"target\", \"call\"} entries, got " + j.dump());
    }
    auto& calls = out.Calls();
    calls.clear();
    calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& entry = j[i];
        c.fieldPath.push_back(detail::IndexText(i));
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("call")) {
            c.Fail("an event call needs \"target\" and \"call\"");
        }
        for (const auto& [key, _] : entry.items()) {
            if (key != "target" && key != "component" && key != "call" && key != "arg") {
                c.Fail("unknown member '" + key + "' of an event call");
            }
        }
        EventCall& call = calls[i];
        call.operation = entry["call"].get<std::string>();
        call.component = entry.value("component", std::string());
        if (entry.contains("arg")) {
            FieldTraits<CallArg>::Read(entry["arg"], call.argument, c);
        }
        const std::string component = call.component;
        const std::string operation = call.operation;
        detail::ReadObjectReference(entry["target"], c, [&call, component, operation](SceneObject* target,
                                                                                     const ReadContext& at) {
            if (target == nullptr) {
                at.Fail("an event call needs a target");
            }
            // Check now that the call can land, rather than at the moment it fires.
            if (!component.empty()) {
                const TypeInfo* type = TypeRegistry::Find(component);
                if (type == nullptr) {
                    at.Fail("unknown component type '" + component + "'");
                }
                if (target->GetComponent(*type) == nullptr) {
                    at.Fail("object '" + target->Path() + "' has no " + component);
                }
                if (type->FindOperation(operation) == nullptr) {
                    at.Fail(component + " has no operation '" + operation + "'");
                }
            } else if (operation != "SetActive") {
                bool found = false;
                for (const auto& comp : target->Components()) {
                    found = found || comp->Type().FindOperation(operation) != nullptr;
                }
                if (!found) {
                    at.Fail("no component of '" + target->Path() + "' has an operation '" + operation + "'");
                }
            }
            call.target = target;
        });
        c.fieldPath.pop_back();
    }
}

void FieldTraits<Event>::Write(const Event& in, Json& j) {
    j = Json::array();
    for (const EventCall& call : in.Calls()) {
        Json entry;
        FieldTraits<ObjectRef>::Write(call.target, entry["target"]);
        if (!call.component.empty()) {
            entry["component"] = call.component;
        }
        entry["call"] = call.operation;
        if (!std::holds_alternative<std::monostate>(call.argument)) {
            FieldTraits<CallArg>::Write(call.argument, entry["arg"]);
        }
        j.push_back(std::move(entry));
    }
}

void FieldTraits<Event>::Copy(const Event& s, Event& d, const CloneContext& c) {
    d.RemoveAllListeners();
    auto& calls = d.Calls();
    calls = s.Calls();
    for (EventCall& call : calls) {
        if (SceneObject* target = call.target.Get()) {
            call.target = c.Map(target);
        }
    }
}

} // namespace engine
