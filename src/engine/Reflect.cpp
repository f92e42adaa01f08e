/*
 * Converts data nodes into typed objects and back, guided by each type's list of described fields.
 * ReadFields matches keys to fields and hands each value to that field's reader, which checks
 * kind, range and count before storing. ReadContext carries the file, object and field path along,
 * so that Fail can throw an error naming the exact spot. References to objects by path wait as
 * fixups until RunFixups, which must come once those objects can be found. Writing and copying
 * walk the same field lists, base types first.
 */
#include "Reflect.h"

#include "Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

// The base class is initialised before the members, so the message is put together from the
// strings before they are moved away. Empty parts are left out, giving for example "a.json: object
// 'Root': field 'speed': missing".
DataError::DataError(std::string file, std::string objectPath, std::string field, std::string problem)
    : std::runtime_error(file + (objectPath.empty() ? std::string() : ": object '" + objectPath + "'") +
                         (field.empty() ? std::string() : ": field '" + field + "'") + ": " + problem),
      _file(std::move(file)), _objectPath(std::move(objectPath)), _field(std::move(field)) {}

DataError::DataError(std::string message) : std::runtime_error(std::move(message)) {}

// ---------------------------------------------------------------- context

std::string ReadContext::FieldText() const {
    std::string text;
    for (const std::string& part : fieldPath) {
        // Parts are joined with dots, except that an index follows directly: "calls", "[2]" and
        // "arg" become "calls[2].arg".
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
    // Copied rather than referenced, because the reader pops its path as soon as it moves on, long
    // before the fixup runs. The field options and the fixup list are not carried over.
    at.file = file;
    at.objectPath = objectPath;
    at.fieldPath = fieldPath;
    at.resolveObject = resolveObject;
    fixups.push_back([at = std::move(at), resolve = std::move(resolve)] { resolve(at); });
}

void ReadContext::RunFixups() {
    // Fixups may add fixups (nothing does today, but stay safe).
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        // Moved out and reached by index, since a fixup that adds another may make the vector
        // reallocate while it is running. One that throws ends the run there.
        auto fixup = std::move(fixups[i]);
        fixup();
    }
    fixups.clear();
}

// ---------------------------------------------------------------- numbers

namespace {

std::string NumberText(double value) {
    // Seventeen significant digits tell any two doubles apart. The longest such text, like
    // -1.7976931348623157e+308, has 24 characters, so the buffer holds it with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    // Whole numbers read best without an exponent while they are exact.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
    }
    return text;
}

// The field's own range narrows the type's.
void Narrow(const ReadContext& c, double& lowest, double& highest) {
    // Both limits can only tighten: a type's 0 to 255 with a field maximum of 100 becomes 0 to
    // 100. With no options the type's range stands.
    if (c.options != nullptr) {
        lowest = std::max(lowest, c.options->min);
        highest = std::min(highest, c.options->max);
    }
}

[[noreturn]] void OutOfRange(const ReadContext& c, const char* what, double lowest, double highest,
                             const DataNode& j) {
    c.Fail(std::string("expected ") + what + " from " + NumberText(lowest) + " to " + NumberText(highest) +
           ", got " + j.Dump());
}

// A whole number written as such or with a fraction of zero ("3.0", "1e2"),
// kept exactly when it is written as an integer.
struct Whole {
    // Sign and size are kept apart because no 64-bit type holds both the largest unsigned and the
    // lowest signed value.
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Tries the exact integer readings first and falls back to a double. False means that it is not a
// number, has a fraction or does not fit in 64 bits; the caller tells these apart for its message.
bool ReadWhole(const DataNode& j, Whole& out) {
    if (const auto value = j.UInt64()) {
        out = {false, *value};
        return true;
    }
    if (const auto value = j.Int64()) {
        // Negating as unsigned avoids the overflow that the lowest value would cause: -2^63
        // correctly gives a magnitude of 2^63.
        out = {*value < 0, *value < 0 ? 0 - static_cast<std::uint64_t>(*value) : static_cast<std::uint64_t>(*value)};
        return true;
    }
    if (!j.IsNumber()) {
        return false;
    }
    const double value = j.Number();
    // Checked before any conversion: a cast of a double beyond 64 bits is undefined.
    if (value != std::trunc(value) || !(std::abs(value) < 18446744073709551616.0)) {
        return false;
    }
    out = {value < 0, static_cast<std::uint64_t>(std::abs(value))};
    return true;
}

} // namespace

namespace detail {

namespace {
// One check for every whole-number type: a long double holds every 64-bit
// value and limit exactly.
long double ReadWholeNumber(const DataNode& j, const ReadContext& c, long double lowest, long double highest) {
    double low = static_cast<double>(lowest);
    double high = static_cast<double>(highest);
    Narrow(c, low, high);
    if (!j.IsNumber()) {
        c.Fail("expected a whole number, got " + j.Dump());
    }
    Whole whole;
    if (!ReadWhole(j, whole)) {
        // ReadWhole failed on a number without a fraction, so it is too large for 64 bits and gets
        // the range message; 2.5 falls through to the other one.
        if (j.Number() == std::trunc(j.Number())) {
            OutOfRange(c, "a whole number", low, high, j);
        }
        c.Fail("expected a whole number, got " + j.Dump());
    }
    const long double magnitude = static_cast<long double>(whole.magnitude);
    const long double value = whole.negative ? -magnitude : magnitude;
    // Both pairs of limits are needed. The field's own range is only in low and high, but as
    // doubles these can be rounded: 2^63 - 1 becomes 2^63, which would let a value one too large
    // through.
    if (value < lowest || value > highest || value < low || value > high) {
        OutOfRange(c, "a whole number", low, high, j);
    }
    return value;
}
} // namespace

std::int64_t ReadSigned(const DataNode& j, const ReadContext& c, std::int64_t lowest, std::int64_t highest) {
    return static_cast<std::int64_t>(
        ReadWholeNumber(j, c, static_cast<long double>(lowest), static_cast<long double>(highest)));
}

std::uint64_t ReadUnsigned(const DataNode& j, const ReadContext& c, std::uint64_t highest) {
    return static_cast<std::uint64_t>(ReadWholeNumber(j, c, 0.0L, static_cast<long double>(highest)));
}

double ReadFloating(const DataNode& j, const ReadContext& c, double highest) {
    double low = -highest;
    double high = highest;
    Narrow(c, low, high);
    if (!j.IsNumber()) {
        c.Fail("expected a number, got " + j.Dump());
    }
    const double value = j.Number();
    // The negated form also refuses NaN, for which each comparison is false.
    if (!(value >= low && value <= high)) {
        OutOfRange(c, "a number", low, high, j);
    }
    return value;
}

void CheckCount(const DataNode& j, const ReadContext& c) {
    // Counts the entries before they are read; a field without options has no limit.
    if (c.options != nullptr && j.Size() > c.options->maxCount) {
        c.Fail("at most " + std::to_string(c.options->maxCount) + " entries, got " + std::to_string(j.Size()));
    }
}

} // namespace detail

// ---------------------------------------------------------------- helpers

static float Number(const DataNode& j, const ReadContext& c, const char* what) {
    if (!j.IsNumber()) {
        c.Fail(std::string("expected a number for ") + what + ", got " + j.Dump());
    }
    const double value = j.Number();
    // Checked before the cast, because converting a double beyond float's range is undefined. The
    // negated test refuses NaN as well.
    if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        c.Fail(std::string("the number for ") + what + " is too large, got " + j.Dump());
    }
    return static_cast<float>(value);
}

// A member of an {"x": .., "y": ..} object, or `fallback` when it is left out.
static float NumberOr(const DataNode& j, const char* key, float fallback, const ReadContext& c) {
    const DataNode member = j.Member(key);
    // Only a member that is left out gets the fallback; one that is present but not a number still
    // fails.
    return member.IsMissing() ? fallback : Number(member, c, key);
}

static std::vector<float> Numbers(const DataNode& j, const ReadContext& c, std::size_t least, std::size_t most) {
    // Both bounds are included. Callers index the result without checking again, so the length has
    // to be settled here.
    if (!j.IsArray() || j.Size() < least || j.Size() > most) {
        c.Fail("expected a list of " + std::to_string(least) +
               (most != least ? " to " + std::to_string(most) : std::string()) + " numbers, got " + j.Dump());
    }
    std::vector<float> out;
    for (const DataNode v : j) {
        out.push_back(Number(v, c, "an entry"));
    }
    return out;
}

static void WriteNumbers(DataWriter j, std::initializer_list<float> values) {
    j.SetArray(values.size());
    std::size_t i = 0;
    for (const float value : values) {
        j.Element(i++).SetNumber(value);
    }
}

void FieldTraits<bool>::Read(const DataNode& j, bool& out, ReadContext& c) {
    if (!j.IsBool()) {
        c.Fail("expected true or false, got " + j.Dump());
    }
    out = j.Bool();
}

void FieldTraits<std::string>::Read(const DataNode& j, std::string& out, ReadContext& c) {
    if (!j.IsString()) {
        c.Fail("expected text, got " + j.Dump());
    }
    out = j.String();
}

void FieldTraits<Vector2>::Read(const DataNode& j, Vector2& out, ReadContext& c) {
    // The object form may leave members out: {"x": 3} reads as (3, 0). The list form needs exactly
    // two numbers.
    if (j.IsObject()) {
        out = {NumberOr(j, "x", 0, c), NumberOr(j, "y", 0, c)};
        return;
    }
    const auto v = Numbers(j, c, 2, 2);
    out = {v[0], v[1]};
}
void FieldTraits<Vector2>::Write(const Vector2& in, DataWriter j) { WriteNumbers(j, {in.x, in.y}); }

void FieldTraits<Vector3>::Read(const DataNode& j, Vector3& out, ReadContext& c) {
    if (j.IsObject()) {
        out = {NumberOr(j, "x", 0, c), NumberOr(j, "y", 0, c), NumberOr(j, "z", 0, c)};
        return;
    }
    // A list of two is a position in the plane: [4, 5] reads as (4, 5, 0).
    const auto v = Numbers(j, c, 2, 3);
    out = {v[0], v[1], v.size() > 2 ? v[2] : 0.0f};
}
void FieldTraits<Vector3>::Write(const Vector3& in, DataWriter j) { WriteNumbers(j, {in.x, in.y, in.z}); }

void FieldTraits<Quaternion>::Read(const DataNode& j, Quaternion& out, ReadContext& c) {
    // A number is degrees about the depth axis; a list is Euler degrees.
    if (j.IsNumber()) {
        out = Quaternion::Euler(0, 0, Number(j, c, "the angle"));
        return;
    }
    if (j.IsObject()) {
        // With w defaulting to 1, an empty object is the identity. Normalising lets the parts be
        // given in any proportion: {"z": 1} has z and w equal, which is a 90 degree turn about z.
        out = Quaternion(NumberOr(j, "x", 0, c), NumberOr(j, "y", 0, c), NumberOr(j, "z", 0, c),
                         NumberOr(j, "w", 1, c))
                  .Normalized();
        return;
    }
    const auto v = Numbers(j, c, 3, 3);
    out = Quaternion::Euler(v[0], v[1], v[2]);
}
void FieldTraits<Quaternion>::Write(const Quaternion& in, DataWriter j) {
    // Written in the list form that Read takes. The angles may differ from the ones first given,
    // as -90 comes back as 270, but the rotation is the same.
    const Vector3 e = in.EulerAngles();
    WriteNumbers(j, {e.x, e.y, e.z});
}

void FieldTraits<Color>::Read(const DataNode& j, Color& out, ReadContext& c) {
    if (j.IsString()) {
        const auto parsed = Color::ParseHtml(j.String());
        if (!parsed) {
            c.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.Dump());
        }
        out = *parsed;
        return;
    }
    const auto v = Numbers(j, c, 3, 4);
    // Three numbers give an opaque colour.
    out = {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}
static std::string HashHex(const Color& c) {
    // Built by insert: g++ 12 warns falsely about "#" + std::string here.
    std::string text = c.ToHex();
    text.insert(text.begin(), '#');
    return text;
}
void FieldTraits<Color>::Write(const Color& in, DataWriter j) { j.SetString(HashHex(in)); }

void FieldTraits<Rect>::Read(const DataNode& j, Rect& out, ReadContext& c) {
    const auto v = Numbers(j, c, 4, 4);
    out = {v[0], v[1], v[2], v[3]};
}
void FieldTraits<Rect>::Write(const Rect& in, DataWriter j) { WriteNumbers(j, {in.x, in.y, in.width, in.height}); }

void FieldTraits<Curve>::Read(const DataNode& j, Curve& out, ReadContext& c) {
    // "linear" (the default line), "easeInOut", or keys [time, value] or
    // [time, value, inTangent, outTangent]. Keys without tangents get the
    // slopes of their neighbouring segments, so such a curve is piecewise linear.
    if (j.IsString()) {
        const std::string& name = j.String();
        if (name == "linear") {
            out = Curve();
        } else if (name == "easeInOut") {
            out = Curve::EaseInOut(0, 0, 1, 1);
        } else {
            c.Fail("unknown curve '" + name + "' (use \"linear\", \"easeInOut\" or a list of keys)");
        }
        return;
    }
    if (!j.IsArray() || j.Empty()) {
        c.Fail("expected a list of curve keys, got " + j.Dump());
    }
    std::vector<Keyframe> keys;
    std::vector<bool> hasTangents;
    for (const DataNode k : j) {
        const auto v = Numbers(k, c, 2, 4);
        // The length check above admits 2 to 4 numbers, but one tangent without the other has no
        // meaning here.
        if (v.size() == 3) {
            c.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        }
        keys.push_back({v[0], v[1], v.size() == 4 ? v[2] : 0.0f, v.size() == 4 ? v[3] : 0.0f});
        hasTangents.push_back(v.size() == 4);
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Equal times pass, so two keys may form a jump; the slope function below has to cope with
        // that.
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
            // Two keys at the same time have no finite slope, so 0 is used instead of dividing by
            // zero.
            return dt > 0.0f ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // Inner keys take the slope of the segment on each side, and the end keys use their only
        // segment for both. For [0, 0], [1, 2], [3, 2] the in and out tangents are 2 and 2, then 2
        // and 0, then 0 and 0. A lone key gets 0.
        keys[i].inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0.0f);
        keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : keys[i].inTangent;
    }
    out = Curve(std::move(keys));
}
void FieldTraits<Curve>::Write(const Curve& in, DataWriter j) {
    const auto& keys = in.Keys();
    j.SetArray(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // All four numbers are written even for derived tangents, so reading them back takes the
        // values as given and derives nothing.
        const Keyframe& k = keys[i];
        WriteNumbers(j.Element(i), {k.time, k.value, k.inTangent, k.outTangent});
    }
}

void FieldTraits<Gradient>::Read(const DataNode& j, Gradient& out, ReadContext& c) {
    if (j.IsString()) {
        Color colour;
        FieldTraits<Color>::Read(j, colour, c);
        // A plain colour becomes a gradient with the same colour and alpha at both ends.
        out = Gradient({{colour, 0.0f}, {colour, 1.0f}}, {{colour.a, 0.0f}, {colour.a, 1.0f}});
        return;
    }
    if (!j.IsObject()) {
        c.Fail("expected a gradient {\"colors\": [[t, \"#hex\"]...], \"alphas\": [[t, a]...]}, got " + j.Dump());
    }
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    const DataNode colourKeys = j.Member("colors");
    const DataNode alphaKeys = j.Member("alphas");
    // Either list may be left out, but one that is present has to be a list; without this check a
    // wrong value would not be reported as such.
    if ((!colourKeys.IsMissing() && !colourKeys.IsArray()) || (!alphaKeys.IsMissing() && !alphaKeys.IsArray())) {
        c.Fail("a gradient's \"colors\" and \"alphas\" are lists of keys");
    }
    for (const DataNode k : colourKeys) {
        if (!k.IsArray() || k.Size() != 2) {
            c.Fail("a gradient colour key is [time, colour]");
        }
        Color colour;
        FieldTraits<Color>::Read(k[1], colour, c);
        // The data puts the time first while the key structs put it last, so the two are swapped
        // here and for the alphas below.
        colours.push_back({colour, Number(k[0], c, "a key time")});
    }
    for (const DataNode k : alphaKeys) {
        const auto v = Numbers(k, c, 2, 2);
        alphas.push_back({v[1], v[0]});
    }
    std::string mode = "blend";
    if (const DataNode m = j.Member("mode"); !m.IsMissing()) {
        FieldTraits<std::string>::Read(m, mode, c);
    }
    if (mode != "blend" && mode != "fixed") {
        c.Fail("gradient mode is \"blend\" or \"fixed\"");
    }
    if (alphas.empty()) {
        // Without alpha keys the gradient is opaque from end to end.
        alphas = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    }
    out = Gradient(std::move(colours), std::move(alphas), mode == "fixed" ? Gradient::Mode::Fixed : Gradient::Mode::Blend);
}
void FieldTraits<Gradient>::Write(const Gradient& in, DataWriter j) {
    j.SetObject();
    // An empty list is left out altogether, which Read accepts.
    if (!in.ColorKeys().empty()) {
        DataWriter colours = j.Member("colors");
        colours.SetArray(in.ColorKeys().size());
        for (std::size_t i = 0; i < in.ColorKeys().size(); ++i) {
            const auto& k = in.ColorKeys()[i];
            DataWriter entry = colours.Element(i);
            entry.SetArray(2);
            entry.Element(0).SetNumber(k.time);
            entry.Element(1).SetString(HashHex(k.color));
        }
    }
    if (!in.AlphaKeys().empty()) {
        DataWriter alphas = j.Member("alphas");
        alphas.SetArray(in.AlphaKeys().size());
        for (std::size_t i = 0; i < in.AlphaKeys().size(); ++i) {
            WriteNumbers(alphas.Element(i), {in.AlphaKeys()[i].time, in.AlphaKeys()[i].alpha});
        }
    }
    j.Member("mode").SetString(in.BlendMode() == Gradient::Mode::Fixed ? "fixed" : "blend");
}

void FieldTraits<CallArg>::Read(const DataNode& j, CallArg& out, ReadContext& c) {
    if (j.IsNull()) {
        out = std::monostate{};
    } else if (j.IsBool()) {
        out = j.Bool();
    } else if (j.IsInteger()) {
        int value = 0;
        FieldTraits<int>::Read(j, value, c);
        out = value;
    } else if (j.IsNumber()) {
        out = Number(j, c, "the argument");
    } else if (j.IsString()) {
        out = j.String();
    } else {
        c.Fail("an argument is nothing, true/false, a number or text");
    }
}
void FieldTraits<CallArg>::Write(const CallArg& in, DataWriter j) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The order of the tests matters: bool is itself an integral type, so it has to be
            // picked out before the integral branch or true would be written as a number.
            if constexpr (std::is_same_v<V, std::monostate>) {
                j.SetNull();
            } else if constexpr (std::is_same_v<V, bool>) {
                j.SetBool(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                j.SetString(v);
            } else if constexpr (std::is_integral_v<V>) {
                j.SetInteger(v);
            } else {
                j.SetNumber(v);
            }
        },
        in);
}

// ---------------------------------------------------------------- enums

namespace detail {

std::string IndexText(std::size_t index) {
    // FieldText recognises an index by its leading bracket and then leaves out the dot.
    std::string text = std::to_string(index);
    text.insert(text.begin(), '[');
    text.push_back(']');
    return text;
}

std::int64_t ReadEnumValue(const DataNode& j, const EnumTable& table, const ReadContext& c, std::int64_t lowest,
                           std::int64_t highest) {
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
        // Fail throws on each call, so the lambda needs no return after it. The message lists the
        // known names to choose from.
        c.Fail("unknown value '" + name + "'" + (known.empty() ? std::string() : " (one of " + known + ")"));
    };
    if (j.IsInteger()) {
        // A number needs no matching name, only to lie in range. WriteEnumValue depends on this
        // for values that have no name.
        return ReadSigned(j, c, lowest, highest);
    }
    if (j.IsString()) {
        const std::string& text = j.String();
        // Names joined by bars are combined bit by bit: with A = 1 and B = 4, "A | B" gives 5. An
        // enum that is not marked as flags looks up the whole text as one name.
        if (table.flags && text.find('|') != std::string::npos) {
            std::int64_t value = 0;
            std::size_t start = 0;
            // The "or equal" makes a bar at the very end yield one more, empty part, so "A|" is
            // looked up as "A" and "" rather than having its end ignored.
            while (start <= text.size()) {
                const auto bar = text.find('|', start);
                std::string part = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
                // Trims spaces on both sides. For a part of spaces only, the first erase empties
                // it and the second gets npos + 1, which is 0, and has nothing left to remove.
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
    if (j.IsArray() && table.flags) {
        // An empty list gives 0, meaning no flags.
        std::int64_t value = 0;
        for (const DataNode part : j) {
            if (!part.IsString()) {
                c.Fail("flag lists hold names");
            }
            value |= byName(part.String());
        }
        return value;
    }
    c.Fail("expected a name or a number, got " + j.Dump());
}

void WriteEnumValue(std::int64_t value, const EnumTable& table, DataWriter j) {
    // Only an exact match gives a name, the first one if several share the value. A combination of
    // flags without a name of its own is written as a number.
    for (const auto& [v, name] : table.names) {
        if (v == value) {
            j.SetString(name);
            return;
        }
    }
    j.SetInteger(value);
}

// ---------------------------------------------------------------- references

void ReadObjectReference(const DataNode& j, ReadContext& c,
                         std::function<void(SceneObject*, const ReadContext&)> assign) {
    // Null and templates are assigned at once. A path or id waits for RunFixups, as the object it
    // names may come later in the file. Whatever `assign` writes to must therefore stay at the
    // same address until then.
    if (j.IsNull()) {
        assign(nullptr, c);
        return;
    }
    if (j.IsObject()) {
        const DataNode path = j.Member("template");
        // The size check refuses further members next to "template", so a misplaced key is
        // reported.
        if (!path.IsString() || j.Size() != 1) {
            c.Fail("an object reference is a path, \"#id\", null or {\"template\": \"path\"}");
        }
        SceneObject* root = nullptr;
        try {
            root = Assets::LoadTemplate(path.String());
        } catch (const DataError& e) {
            // Fails again through this context, so the message leads with the place that asked for
            // the template and then gives the template's own problem.
            c.Fail(e.what());
        }
        assign(root, c);
        return;
    }
    if (!j.IsString()) {
        c.Fail("an object reference is a path, \"#id\", null or {\"template\": \"path\"}, got " + j.Dump());
    }
    // A copy of the text, as the fixup may run after the node is gone.
    const std::string reference = j.String();
    c.Defer([reference, assign = std::move(assign)](const ReadContext& at) {
        // A context without a resolver is treated like an object that was not found.
        SceneObject* object = at.resolveObject ? at.resolveObject(reference) : nullptr;
        if (object == nullptr) {
            at.Fail("no object '" + reference + "' in this file");
        }
        assign(object, at);
    });
}

void WriteObjectReference(const SceneObject* target, DataWriter j) {
    if (target == nullptr) {
        j.SetNull();
    } else {
        j.SetString(target->Path());
    }
}

Asset* ReadAssetPath(const DataNode& j, const TypeInfo& type, const ReadContext& c) {
    if (j.IsNull()) {
        return nullptr;
    }
    if (!j.IsString()) {
        c.Fail("expected an asset path, got " + j.Dump());
    }
    try {
        return Assets::Load(type, j.String());
    } catch (const DataError& e) {
        // Adds the file, object and field that named the asset to the loader's own message.
        c.Fail(e.what());
    }
}

// ---------------------------------------------------------------- field lists

static std::vector<const TypeInfo*> Chain(const TypeInfo& type) {
    // Collected from the type up to its root and then reversed, so that fields inherited from a
    // base come before those of the types derived from it.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        chain.push_back(t);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

namespace {
// Reads one field; a node read as the wrong kind deep inside becomes an error
// that names the field being read.
void ReadOne(const FieldDesc& field, const DataNode& value, void* member, ReadContext& context) {
    // Nested records come through here again with options of their own, so the outer ones are put
    // back afterwards. Otherwise the remaining values of the outer field would be checked against
    // the wrong range.
    const FieldOptions* outer = context.options;
    const std::size_t depth = context.fieldPath.size();
    context.options = &field.options;
    try {
        field.ops->read(value, member, context);
    } catch (const DataKindError& e) {
        // The path is not cut back before this, so it still includes the deeper parts that were
        // being read.
        context.Fail(e.what());
    }
    // Drops parts that the field's reader left on the path, so the next field starts from a clean
    // one.
    context.fieldPath.resize(depth);
    context.options = outer;
}
} // namespace

void ReadFields(const TypeInfo& type, void* object, const DataNode& data, ReadContext& context,
                std::initializer_list<const char*> reservedKeys, Presence presence) {
    const auto chain = Chain(type);
    std::vector<const FieldDesc*> given;
    // Goes by the keys in the data rather than by the type's fields, so a misspelt key is an
    // error. Fields without a key keep the value the object already has.
    for (const auto& [key, value] : data.Members()) {
        if (std::find_if(reservedKeys.begin(), reservedKeys.end(), [&](const char* r) { return key == r; }) !=
            reservedKeys.end()) {
            continue;
        }
        const FieldDesc* field = nullptr;
        const TypeInfo* owner = nullptr;
        // The search does not stop at the first match: the chain runs from base to derived, so
        // where names repeat the most derived field wins.
        for (const TypeInfo* t : chain) {
            for (const FieldDesc& f : t->OwnFields()) {
                if (f.name == key) {
                    field = &f;
                    owner = t;
                }
            }
        }
        context.fieldPath.emplace_back(key);
        if (field == nullptr) {
            context.Fail("unknown field on " + (type.Name().empty() ? std::string("record") : type.Name()));
        }
        // The member's address is worked out from the type that declares the field, which may be a
        // base of the object's type.
        ReadOne(*field, value, field->access->Get(owner->FieldOwner(object)), context);
        given.push_back(field);
        context.fieldPath.pop_back();
    }
    // Data that only changes an existing object may leave out required fields, because the object
    // already has them.
    if (presence == Presence::ChangesOnly) {
        return;
    }
    for (const TypeInfo* t : chain) {
        for (const FieldDesc& f : t->OwnFields()) {
            // Compares the addresses of the field descriptions, not their names. The first missing
            // field ends the read.
            if (f.options.required && std::find(given.begin(), given.end(), &f) == given.end()) {
                context.fieldPath.push_back(f.name);
                context.Fail("missing, and " + (type.Name().empty() ? std::string("the record") : type.Name()) +
                             " needs it");
            }
        }
    }
}

void WriteFields(const TypeInfo& type, const void* object, DataWriter data) {
    data.SetObject();
    for (const TypeInfo* t : Chain(type)) {
        for (const FieldDesc& f : t->OwnFields()) {
            // The accessors take a plain void pointer, hence the cast; the object is only read.
            // Each field is written, including those that still have their default.
            void* owner = t->FieldOwner(const_cast<void*>(object));
            f.ops->write(f.access->Get(owner), data.Member(f.name));
        }
    }
}

void CopyFields(const TypeInfo& type, const void* source, void* destination, const CloneContext& context) {
    for (const TypeInfo* t : Chain(type)) {
        for (const FieldDesc& f : t->OwnFields()) {
            // Both objects must be of `type`, since the same accessor is applied to each. The
            // context goes to each field's copy function, which lets references be mapped to other
            // objects.
            const void* from = f.access->Get(t->FieldOwner(const_cast<void*>(source)));
            void* to = f.access->Get(t->FieldOwner(destination));
            f.ops->copy(from, to, context);
        }
    }
}

} // namespace detail

// ---------------------------------------------------------------- kinds

const TypeInfo& PolymorphicRecord::StaticType() {
    static const TypeInfo& info = TypeBuilder<PolymorphicRecord>::Build("PolymorphicRecord");
    return info;
}
void PolymorphicRecord::Describe(TypeBuilder<PolymorphicRecord>&) {}

namespace detail {

std::unique_ptr<PolymorphicRecord> ReadKind(const DataNode& j, const TypeInfo& base, ReadContext& c) {
    // Null is a valid value and yields an empty pointer, which WriteKind writes as null again.
    if (j.IsNull()) {
        return nullptr;
    }
    const DataNode type = j.Member("type");
    if (!j.IsObject() || !type.IsString()) {
        c.Fail("expected {\"type\": \"<kind of " + base.Name() + ">\", ...}, got " + j.Dump());
    }
    const TypeInfo* kind = base.FindKind(type.String());
    // The name must belong to a kind under `base` that can be created as a record; otherwise the
    // message lists the ones that are known.
    if (kind == nullptr || !kind->IsRecordKind()) {
        const std::string known = base.KindNames();
        c.Fail("unknown kind '" + type.String() + "' of " + base.Name() +
               (known.empty() ? std::string(" (none is registered)") : " (one of " + known + ")"));
    }
    std::unique_ptr<PolymorphicRecord> record = kind->CreateRecord();
    // "type" is reserved because it chose the kind above and would otherwise fail as an unknown
    // field. The record lives on the heap, so deferred references into it stay valid when its
    // ownership passes to the caller.
    ReadFields(*kind, record.get(), j, c, {"type"});
    return record;
}

void WriteKind(const PolymorphicRecord* record, DataWriter j) {
    if (record == nullptr) {
        j.SetNull();
        return;
    }
    j.SetObject();
    // Stores the name of the record's actual type, which is what ReadKind needs to create the same
    // kind again.
    j.Member("type").SetString(record->Type().Name());
    WriteFields(record->Type(), record, j);
}

std::unique_ptr<PolymorphicRecord> CopyKind(const PolymorphicRecord* record, const CloneContext& c) {
    if (record == nullptr) {
        return nullptr;
    }
    // Created through the record's actual type, so a copy made through a base pointer keeps its
    // derived kind and all its fields.
    std::unique_ptr<PolymorphicRecord> copy = record->Type().CreateRecord();
    CopyFields(record->Type(), record, copy.get(), c);
    return copy;
}

} // namespace detail

// ---------------------------------------------------------------- events

void FieldTraits<Event>::Read(const DataNode& j, Event& out, ReadContext& c) {
    if (!j.IsArray()) {
        c.Fail("an event is a list of {\"target\", \"call\"} entries, got " + j.Dump());
    }
    auto& calls = out.Calls();
    calls.clear();
    // Sized before the loop because the deferred lambda below holds a reference to its call;
    // growing the vector later would move the calls and leave it dangling. For the same reason the
    // event's list must not be moved or resized until the fixups have run.
    calls.resize(j.Size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const DataNode entry = j[i];
        c.fieldPath.push_back(detail::IndexText(i));
        if (!entry.IsObject() || !entry.Has("target") || !entry.Has("call")) {
            c.Fail("an event call needs \"target\" and \"call\"");
        }
        for (const auto& [key, _] : entry.Members()) {
            // Reports a misspelt "component" or "arg", which would otherwise be dropped silently
            // as these two are optional.
            if (key != "target" && key != "component" && key != "call" && key != "arg") {
                c.Fail("unknown member '" + std::string(key) + "' of an event call");
            }
        }
        EventCall& call = calls[i];
        c.fieldPath.emplace_back("call");
        FieldTraits<std::string>::Read(entry.Member("call"), call.operation, c);
        c.fieldPath.pop_back();
        if (const DataNode component = entry.Member("component"); !component.IsMissing()) {
            c.fieldPath.emplace_back("component");
            FieldTraits<std::string>::Read(component, call.component, c);
            c.fieldPath.pop_back();
        }
        if (const DataNode arg = entry.Member("arg"); !arg.IsMissing()) {
            c.fieldPath.emplace_back("arg");
            FieldTraits<CallArg>::Read(arg, call.argument, c);
            c.fieldPath.pop_back();
        }
        const std::string component = call.component;
        const std::string operation = call.operation;
        // A path is resolved in a fixup, and that is when the checks below run. A null target
        // calls the lambda at once and fails. The path holds only the index here, so these errors
        // name the entry as a whole.
        detail::ReadObjectReference(entry.Member("target"), c, [&call, component, operation](SceneObject* target,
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
                // With a component named, that type must exist, be present on the target and have
                // the operation, checked in this order so the message names the first thing that
                // is wrong.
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
            // Set last, so a call that failed a check is left without a target.
            call.target = target;
        });
        c.fieldPath.pop_back();
    }
}

void FieldTraits<Event>::Write(const Event& in, DataWriter j) {
    j.SetArray(in.Calls().size());
    for (std::size_t i = 0; i < in.Calls().size(); ++i) {
        const EventCall& call = in.Calls()[i];
        DataWriter entry = j.Element(i);
        FieldTraits<ObjectRef>::Write(call.target, entry.Member("target"));
        // Component and argument are left out when unset, which matches the members that Read
        // treats as optional.
        if (!call.component.empty()) {
            entry.Member("component").SetString(call.component);
        }
        entry.Member("call").SetString(call.operation);
        if (!std::holds_alternative<std::monostate>(call.argument)) {
            FieldTraits<CallArg>::Write(call.argument, entry.Member("arg"));
        }
    }
}

void FieldTraits<Event>::Copy(const Event& s, Event& d, const CloneContext& c) {
    // Listeners on the destination are dropped and its calls replaced by the source's, so nothing
    // of its earlier state remains.
    d.RemoveAllListeners();
    auto& calls = d.Calls();
    calls = s.Calls();
    for (EventCall& call : calls) {
        if (SceneObject* target = call.target.Get()) {
            // Targets go through the clone context, so that it decides which object the copied
            // event calls. A call without a target is left as it is.
            call.target = c.Map(target);
        }
    }
}

} // namespace engine
